#include "SearchQuery.h"

#include <QCoreApplication>

namespace notivar::store::search {

namespace {

const struct {
    const char* name;
    int columns;
} kFields[] = {{"title", TitleColumn}, {"category", CategoryColumn}, {"os", OsColumn}};

bool isSpace(QChar c) {
    // Control characters (NUL among them) separate words like blanks do.
    return c.isSpace() || c.category() == QChar::Other_Control || c.isNull();
}

// One lexical item of the query.
struct Item {
    enum Kind { Word, Phrase, Or } kind = Word;
    QString text;
    bool excluded = false;
    int columns = kAllColumns;
    bool fieldGiven = false;
};

QueryNote lex(const QString& q, QList<Item>& items) {
    QueryNote note = QueryNote::None;
    qsizetype i = 0;
    const qsizetype n = q.size();
    while (i < n) {
        while (i < n && isSpace(q[i]))
            ++i;
        if (i >= n)
            break;
        Item item;
        if (q[i] == '-' && i + 1 < n && !isSpace(q[i + 1])) {
            item.excluded = true;
            ++i;
        }
        // A field name and its colon.
        for (const auto& f : kFields) {
            const qsizetype len = qsizetype(qstrlen(f.name));
            if (i + len < n && q[i + len] == ':' &&
                QStringView(q).mid(i, len).compare(QLatin1String(f.name), Qt::CaseInsensitive) ==
                    0) {
                item.columns = f.columns;
                item.fieldGiven = true;
                i += len + 1;
                break;
            }
        }
        if (item.fieldGiven && (i >= n || isSpace(q[i])))
            return QueryNote::EmptyField;
        if (i < n && q[i] == '"') {
            const qsizetype close = q.indexOf('"', i + 1);
            item.kind = Item::Phrase;
            if (close < 0) {
                item.text = q.mid(i + 1);
                note = QueryNote::UnclosedQuote;
                i = n;
            } else {
                item.text = q.mid(i + 1, close - i - 1);
                i = close + 1;
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isSpace(q[i]) && q[i] != '"')
                ++i;
            item.text = q.mid(start, i - start);
            if (item.text == QLatin1String("OR") && !item.excluded && !item.fieldGiven)
                item.kind = Item::Or;
        }
        items.append(item);
    }
    return note;
}

} // namespace

QString noteText(QueryNote note) {
    switch (note) {
    case QueryNote::None:
    case QueryNote::Empty:
        return {};
    case QueryNote::OnlySigns:
        return QCoreApplication::translate(
            "SearchQuery", "Type a word to search for: the search holds no letters or digits.");
    case QueryNote::OnlyExcluded:
        return QCoreApplication::translate(
            "SearchQuery", "Say what to look for: a search of only excluded words (-word) "
                           "finds nothing.");
    case QueryNote::LonelyOr:
        return QCoreApplication::translate("SearchQuery", "OR needs a word on each side.");
    case QueryNote::ExcludedInOr:
        return QCoreApplication::translate("SearchQuery",
                                           "An excluded word (-word) cannot be one side of an OR.");
    case QueryNote::EmptyField:
        return QCoreApplication::translate(
            "SearchQuery", "title:, category: and os: need a word or \"phrase\" right after "
                           "the colon.");
    case QueryNote::ShortPrefix:
        return QCoreApplication::translate(
                   "SearchQuery", "A word ending in * needs at least %1 letters before the *.")
            .arg(kMinPrefix);
    case QueryNote::TooManyWords:
        return QCoreApplication::translate("SearchQuery",
                                           "The search is too long: use at most %1 words.")
            .arg(kMaxWords);
    case QueryNote::UnclosedQuote:
        return QCoreApplication::translate(
            "SearchQuery", "The closing quote is missing: the phrase runs to the end.");
    }
    return {};
}

QList<Term> SearchQuery::positiveTerms() const {
    QList<Term> out;
    for (const QList<Term>& g : groups)
        out += g;
    return out;
}

SearchQuery parseQuery(const QString& text) {
    SearchQuery q;
    QList<Item> items;
    const QueryNote lexNote = lex(text, items);
    if (lexNote == QueryNote::EmptyField) {
        q.note = lexNote;
        return q;
    }
    if (items.isEmpty())
        return q; // Empty

    struct Parsed {
        Term term;
        bool excluded;
    };
    QList<QList<Parsed>> groups;
    QList<Parsed> excluded;
    int wordCount = 0;
    bool orPending = false;
    bool lastWasTerm = false;
    bool anyWord = false;
    for (const Item& item : items) {
        if (item.kind == Item::Or) {
            if (!lastWasTerm || orPending) {
                q.note = QueryNote::LonelyOr;
                return q;
            }
            orPending = true;
            continue;
        }
        QString body = item.text;
        bool prefix = false;
        if (body.endsWith('*')) {
            prefix = true;
            while (body.endsWith('*'))
                body.chop(1);
        }
        const QList<Token> tokens = tokenize(body);
        if (tokens.isEmpty())
            continue; // signs only: skipped like blanks
        anyWord = true;
        // A * after signs ("net-*") belongs to no word.
        if (prefix && tokens.last().start + tokens.last().length != body.size())
            prefix = false;
        if (prefix && tokens.last().length < kMinPrefix) {
            q.note = QueryNote::ShortPrefix;
            return q;
        }
        Parsed p;
        p.excluded = item.excluded;
        p.term.prefix = prefix;
        p.term.columns = item.columns;
        for (const Token& t : tokens) {
            p.term.words.append(t.folded);
            p.term.typed.append(body.mid(t.start, t.length));
        }
        wordCount += int(tokens.size());
        if (wordCount > kMaxWords) {
            q.note = QueryNote::TooManyWords;
            return q;
        }
        if (orPending) {
            if (p.excluded || groups.isEmpty() || !lastWasTerm) {
                q.note = QueryNote::ExcludedInOr;
                return q;
            }
            groups.last().append(p);
            orPending = false;
        } else if (p.excluded) {
            excluded.append(p);
        } else {
            groups.append(QList<Parsed>{p});
        }
        lastWasTerm = !p.excluded;
        if (p.excluded)
            lastWasTerm = false;
    }
    if (orPending) {
        q.note = QueryNote::LonelyOr;
        return q;
    }
    if (!anyWord) {
        q.note = QueryNote::OnlySigns;
        return q;
    }
    if (groups.isEmpty()) {
        q.note = QueryNote::OnlyExcluded;
        return q;
    }
    q.note = lexNote;

    for (const QList<Parsed>& g : groups) {
        q.groups.append(QList<Term>());
        for (const Parsed& p : g)
            q.groups.last().append(p.term);
    }
    for (const Parsed& p : excluded)
        q.excluded.append(p.term);
    return q;
}

} // namespace notivar::store::search
