/*
 * Turns typed search text into a SearchQuery, or into a note saying why it cannot be run. lex()
 * cuts the text into words, phrases and ORs, and parseQuery() tokenizes these, checks them and
 * sorts them into groups of alternatives and excluded terms. From those it writes the match
 * expression for the index and a binary plan, which number their phrases alike and so belong
 * together. readPlan() decodes that plan and checks every value, so the two must change together.
 */
#include "SearchQuery.h"

#include <QtEndian>

namespace notivar::store::search {

namespace {

constexpr qint32 kPlanVersion = 1;

// Fields that can be typed before a colon. There is no entry for the description, so
// "description:x" is read as ordinary text.
const struct {
    const char* name;
    int columns;
} kFields[] = {{"title", TitleColumn}, {"category", CategoryColumn}, {"os", OsColumn}};

const char* columnName(int column) {
    switch (column) {
    case TitleColumn:
        return "title";
    case DescriptionColumn:
        return "description";
    case CategoryColumn:
        return "category";
    default:
        return "os";
    }
}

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

// Splits the text into items; -title:"red hat" becomes one excluded phrase, red hat, limited to
// the title. An empty field ends the work at once, while an unclosed quote is only noted and its
// phrase kept.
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
        // A minus before a blank or at the end excludes nothing; it becomes a word of signs, which
        // parseQuery skips.
        if (q[i] == '-' && i + 1 < n && !isSpace(q[i + 1])) {
            item.excluded = true;
            ++i;
        }
        // A field name and its colon.
        for (const auto& f : kFields) {
            const qsizetype len = qsizetype(qstrlen(f.name));
            // The length test comes first, so the colon is never looked for past the end of the
            // text.
            if (i + len < n && q[i + len] == ':' &&
                QStringView(q).mid(i, len).compare(QLatin1String(f.name), Qt::CaseInsensitive) ==
                    0) {
                item.columns = f.columns;
                item.fieldGiven = true;
                i += len + 1;
                break;
            }
        }
        // "title: red" is refused here, so the field is not silently dropped and red searched
        // everywhere.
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
            // A quote ends a word too, so red"hat" gives the word red and the phrase hat.
            while (i < n && !isSpace(q[i]) && q[i] != '"')
                ++i;
            item.text = q.mid(start, i - start);
            // Only a bare, upper-case OR is the operator; "or", -OR, title:OR and a quoted "OR"
            // stay words.
            if (item.text == QLatin1String("OR") && !item.excluded && !item.fieldGiven)
                item.kind = Item::Or;
        }
        items.append(item);
    }
    return note;
}

// The FTS form of one term: a bare column filter where the syntax allows it
// (one word), else a quoted phrase. Words are the tokenizer's own runs of
// letters and digits, lower-cased so no keyword (OR, NEAR) can appear.
QByteArray phraseText(const Term& t, const QStringList& words) {
    QByteArray out = "\"";
    for (qsizetype w = 0; w < words.size(); ++w)
        out += (w ? " " : "") + words[w].toLower().toUtf8();
    if (t.prefix)
        out += '*';
    return out + '"';
}

bool singleColumn(int columns) {
    return columns == TitleColumn || columns == CategoryColumn || columns == OsColumn ||
           columns == DescriptionColumn;
}

// The byte order is fixed, so a plan reads the same whatever the machine's own order.
void putInt(QByteArray& out, qint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

// None and Empty have no text. UnclosedQuote is the one message that can accompany a query that
// still runs.
QString noteText(QueryNote note) {
    switch (note) {
    case QueryNote::None:
    case QueryNote::Empty:
        return {};
    case QueryNote::OnlySigns:
        return QStringLiteral("Type a word to search for: the search holds no letters or digits.");
    case QueryNote::OnlyExcluded:
        return QStringLiteral("Say what to look for: a search of only excluded words (-word) "
                              "finds nothing.");
    case QueryNote::LonelyOr:
        return QStringLiteral("OR needs a word on each side.");
    case QueryNote::ExcludedInOr:
        return QStringLiteral("An excluded word (-word) cannot be one side of an OR.");
    case QueryNote::EmptyField:
        return QStringLiteral("title:, category: and os: need a word or \"phrase\" right after "
                              "the colon.");
    case QueryNote::ShortPrefix:
        return QStringLiteral("A word ending in * needs at least %1 letters before the *.")
            .arg(kMinPrefix);
    case QueryNote::TooManyWords:
        return QStringLiteral("The search is too long: use at most %1 words.").arg(kMaxWords);
    case QueryNote::UnclosedQuote:
        return QStringLiteral("The closing quote is missing: the phrase runs to the end.");
    }
    return {};
}

QList<Term> SearchQuery::positiveTerms() const {
    QList<Term> out;
    for (const QList<Term>& g : groups)
        out += g;
    return out;
}

// The query red OR blue title:hat -old gives the groups {red, blue} and {title:hat}, the excluded
// term old, and the match "red" OR "blue" title:hat -old. An early return leaves groups, match and
// plan empty, with the reason in note.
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

    // Terms with their original words (for the expression) beside the folded ones.
    struct Parsed {
        Term term;
        QStringList words;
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
            // An OR needs a wanted term before it and may not follow another OR.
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
            // Several stars count as one, so net** is the same as net*.
            while (body.endsWith('*'))
                body.chop(1);
        }
        const QList<Token> tokens = tokenize(body);
        // Skipping leaves the OR state alone, so "red OR + blue" still joins red and blue.
        if (tokens.isEmpty())
            continue; // signs only: skipped like blanks
        anyWord = true;
        // A * after signs ("net-*") belongs to no word.
        if (prefix && tokens.last().start + tokens.last().length != body.size())
            prefix = false;
        // Only the last word carries the star, so only its length is tested.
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
            p.words.append(body.mid(t.start, t.length));
        }
        // Each word of a phrase counts, and so do excluded words.
        wordCount += int(tokens.size());
        if (wordCount > kMaxWords) {
            q.note = QueryNote::TooManyWords;
            return q;
        }
        if (orPending) {
            // The new term has to join the group before the OR, which an excluded term cannot do.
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
    // The query can run from here on; the note is now either None or UnclosedQuote.
    q.note = lexNote;

    // The expression: groups in order, each atom numbered as the index
    // counts its phrases (left to right, leaving out those after a -).
    // Excluded terms the syntax cannot exclude itself (phrases, fields) go in
    // as alternatives of the first group, so the index reports them and the
    // plan rejects the rows that hold them.
    QByteArray match;
    QByteArray plan;
    int phrase = 0;
    QList<QList<PlanAtom>> planGroups;
    QList<PlanAtom> planExcluded;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QList<PlanAtom> atoms;
        QByteArray part;
        for (const Parsed& p : groups[g]) {
            if (!part.isEmpty())
                part += " OR ";
            // A term for all columns is not a single column, so even one such word is written as a
            // quoted phrase.
            if (p.words.size() == 1 && singleColumn(p.term.columns))
                part += QByteArray(columnName(p.term.columns)) + ':' +
                        p.words[0].toLower().toUtf8() + (p.term.prefix ? "*" : "");
            else
                part += phraseText(p.term, p.words);
            atoms.append({phrase++, p.term.columns});
        }
        if (g == 0)
            for (const Parsed& p : excluded) {
                // A plain excluded word can be written with a minus, so it is added after the
                // groups and takes no phrase number.
                if (p.words.size() == 1 && p.term.columns == kAllColumns)
                    continue;
                // For red -"old hat" the match is "red" OR "old hat", with red as phrase 0 and old
                // hat as phrase 1. Phrase 1 goes to planExcluded and not to atoms, so it does not
                // count as a wanted alternative.
                part += " OR " + phraseText(p.term, p.words);
                planExcluded.append({phrase++, p.term.columns});
            }
        match += (match.isEmpty() ? "" : " ") + part;
        planGroups.append(atoms);
        q.groups.append(QList<Term>());
        for (const Parsed& p : groups[g])
            q.groups.last().append(p.term);
    }
    for (const Parsed& p : excluded) {
        q.excluded.append(p.term);
        if (p.words.size() == 1 && p.term.columns == kAllColumns)
            match += " -" + p.words[0].toLower().toUtf8() + (p.term.prefix ? "*" : "");
    }
    // The layout is version, phrase count and group count, then each group as its size and its
    // pairs of phrase and columns, then the excluded pairs after their own count. The example at
    // parseQuery has 3 phrases and 2 groups and takes 12 integers, 48 bytes.
    putInt(plan, kPlanVersion);
    putInt(plan, phrase);
    putInt(plan, qint32(planGroups.size()));
    for (const QList<PlanAtom>& atoms : planGroups) {
        putInt(plan, qint32(atoms.size()));
        for (const PlanAtom& a : atoms) {
            putInt(plan, a.phrase);
            putInt(plan, a.columns);
        }
    }
    putInt(plan, qint32(planExcluded.size()));
    for (const PlanAtom& a : planExcluded) {
        putInt(plan, a.phrase);
        putInt(plan, a.columns);
    }
    q.match = match;
    q.plan = plan;
    return q;
}

// Decodes what parseQuery wrote and refuses anything that does not fit. A false return can leave
// plan partly filled, so its content counts only after true.
bool readPlan(const char* data, int size, Plan& plan) {
    if (!data || size < 12 || size % 4 != 0)
        return false;
    const int count = size / 4;
    int at = 0;
    // Reads one integer and moves on; at the end of the data it fails without reading.
    auto next = [&](qint32& v) {
        if (at >= count)
            return false;
        v = qFromLittleEndian<qint32>(data + 4 * at++);
        return true;
    };
    qint32 version, phrases, groups;
    // No count can exceed the number of integers present, so an impossible one is refused before
    // any loop runs on it.
    if (!next(version) || version != kPlanVersion || !next(phrases) || !next(groups) ||
        phrases < 0 || phrases > 4 * kMaxWords || groups < 0 || groups > count)
        return false;
    plan = {};
    plan.phrases = phrases;
    // A phrase must be below the phrase count, and the columns must be non-zero and no greater
    // than kAllColumns.
    auto atom = [&](PlanAtom& a) {
        qint32 p, c;
        if (!next(p) || !next(c) || p < 0 || p >= phrases || c <= 0 || c > kAllColumns)
            return false;
        a = {p, c};
        return true;
    };
    for (qint32 g = 0; g < groups; ++g) {
        qint32 n;
        // A group needs at least one alternative, unlike the excluded list below, which may be
        // empty.
        if (!next(n) || n <= 0 || n > count)
            return false;
        QList<PlanAtom> atoms;
        for (qint32 i = 0; i < n; ++i) {
            PlanAtom a;
            if (!atom(a))
                return false;
            atoms.append(a);
        }
        plan.groups.append(atoms);
    }
    qint32 n;
    if (!next(n) || n < 0 || n > count)
        return false;
    for (qint32 i = 0; i < n; ++i) {
        PlanAtom a;
        if (!atom(a))
            return false;
        plan.excluded.append(a);
    }
    // Integers left over mean the counts and the data disagree, so the plan is refused.
    return at == count;
}

} // namespace notivar::store::search
