#include "SearchText.h"

#include <algorithm>

namespace notivar::store::search {

namespace {

char32_t codePointAt(QStringView text, qsizetype i, int& units) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
}

bool isMark(char32_t c) {
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
           cat == QChar::Mark_Enclosing;
}

bool matchesAt(const QList<Token>& tokens, qsizetype i, const Term& term) {
    if (term.words.isEmpty() || i + term.words.size() > tokens.size())
        return false;
    for (qsizetype w = 0; w < term.words.size(); ++w) {
        const QString& have = tokens[i + w].folded;
        const bool last = w + 1 == term.words.size();
        if (last && term.prefix ? !have.startsWith(term.words[w]) : have != term.words[w])
            return false;
    }
    return true;
}

// Marks as token spans [first, last] in `tokens`.
struct Span {
    qsizetype first;
    qsizetype last;
};

QList<Span> findSpans(const QList<Token>& tokens, const QList<Term>& terms, Column column) {
    QList<Span> spans;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        for (const Term& t : terms)
            if ((t.columns & column) && matchesAt(tokens, i, t)) {
                const qsizetype last = i + t.words.size() - 1;
                if (!spans.isEmpty() && spans.last().last >= i)
                    spans.last().last = std::max(spans.last().last, last);
                else
                    spans.append({i, last});
            }
    return spans;
}

} // namespace

QString fold(QStringView word) {
    // Plain ASCII (most words): lower case is all the folding there is.
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QString out(word.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t c = word[i].unicode();
            out[i] = QChar(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        return out;
    }
    const QString decomposed = word.toString().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size();) {
        int units;
        const char32_t c = codePointAt(decomposed, i, units);
        if (!isMark(c))
            out.append(decomposed.mid(i, units));
        i += units;
    }
    return out.toCaseFolded();
}

QList<Token> tokenize(QStringView text) {
    QList<Token> tokens;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size();) {
        int units = 1;
        const char32_t c = i < text.size() ? codePointAt(text, i, units) : 0;
        const bool inWord =
            i < text.size() && (QChar::isLetterOrNumber(c) || (start >= 0 && isMark(c)));
        if (inWord && start < 0)
            start = i;
        if (!inWord && start >= 0) {
            tokens.append({start, i - start, fold(text.mid(start, i - start))});
            start = -1;
        }
        i += units;
    }
    return tokens;
}

QList<Mark> findMarks(QStringView text, const QList<Term>& terms, Column column) {
    const QList<Token> tokens = tokenize(text);
    QList<Mark> marks;
    for (const Span& s : findSpans(tokens, terms, column))
        marks.append({tokens[s.first].start,
                      tokens[s.last].start + tokens[s.last].length - tokens[s.first].start});
    return marks;
}

Snippet makeSnippet(QStringView text, const QList<Term>& terms, int words) {
    const QList<Token> tokens = tokenize(text);
    Snippet out;
    if (tokens.isEmpty())
        return out;
    const QList<Span> spans = findSpans(tokens, terms, DescriptionColumn);
    // The window of `words` tokens that holds the most marks; the earliest wins.
    qsizetype first = 0;
    if (!spans.isEmpty()) {
        int best = -1;
        for (qsizetype s = 0, e = 0; s < spans.size(); ++s) {
            while (e < spans.size() && spans[e].last < spans[s].first + words)
                ++e;
            if (e - s > best) {
                best = int(e - s);
                // Start a few words before the first mark, for context.
                first = std::max<qsizetype>(0, spans[s].first - words / 6);
            }
        }
    }
    // A full window where the text allows: start earlier near the end.
    first = std::max<qsizetype>(0, std::min<qsizetype>(first, tokens.size() - words));
    const qsizetype last = std::min<qsizetype>(tokens.size() - 1, first + words - 1);
    const qsizetype from = first == 0 ? 0 : tokens[first].start;
    const qsizetype to =
        last == tokens.size() - 1 ? text.size() : tokens[last].start + tokens[last].length;
    const QString lead = first > 0 ? QStringLiteral("… ") : QString();
    out.text = lead + text.mid(from, to - from).toString().simplified();
    // simplified() moves characters; find the marks again in the passage.
    out.marks = findMarks(out.text, terms, DescriptionColumn);
    if (last < tokens.size() - 1)
        out.text += QStringLiteral(" …");
    return out;
}

} // namespace notivar::store::search
