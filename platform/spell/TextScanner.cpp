/*
 * Splits a text at white space, trims the punctuation around each piece and decides whether the
 * word left over deserves a dictionary look-up. A piece made up wholly of trimmed punctuation
 * yields no token; any other yields one, checkable or not, so words to be skipped still appear in
 * their place.
 */
#include "TextScanner.h"

namespace notivar::spell {

namespace {

constexpr int kLongestWord = 60;

bool isLeadingPunct(QChar c) {
    return QStringView(u"\"'([{<\u201C\u2018\u00AB*").contains(c);
}

bool isTrailingPunct(QChar c) {
    return QStringView(u".,;:!?\"')]}>\u201D\u2019\u00BB*").contains(c);
}

bool isApostrophe(QChar c) {
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool chunkIsCode(QStringView chunk) {
    return chunk.contains(u"://") || chunk.contains(QLatin1Char('@')) ||
           chunk.contains(QLatin1Char('/')) || chunk.contains(QLatin1Char('\\')) ||
           chunk.startsWith(u"www.", Qt::CaseInsensitive);
}

bool wordIsCheckable(QStringView word) {
    if (word.isEmpty() || word.size() > kLongestWord)
        return false;
    int letters = 0;
    int upper = 0;
    bool segmentStart = true;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c.isLetter()) {
            ++letters;
            if (c.isUpper()) {
                ++upper;
                // A capital may only open the word or follow a hyphen: "Jean-Paul" passes, while
                // "NASA" already fails at its second letter.
                if (!segmentStart)
                    return false; // camelCase, iPhone-style names
            }
            segmentStart = false;
        } else if (c == QLatin1Char('-') || isApostrophe(c)) {
            // Only between letters: "well-known", "don't".
            if (i == 0 || i + 1 == word.size() || !word[i - 1].isLetter() ||
                !word[i + 1].isLetter())
                return false;
            segmentStart = c == QLatin1Char('-');
        } else {
            return false; // digits, dots, underscores, symbols
        }
    }
    // What still reaches this test in capitals is single letters joined by hyphens, such as "X-Y",
    // which is refused. A lone "I" has only one letter and passes.
    return !(letters >= 2 && upper == letters); // acronyms
}

} // namespace

QList<WordToken> scanWords(const QString& text) {
    QList<WordToken> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const qsizetype chunkStart = i;
        while (i < n && !text[i].isSpace())
            ++i;
        const qsizetype chunkEnd = i;

        qsizetype start = chunkStart;
        qsizetype end = chunkEnd;
        while (start < end && isLeadingPunct(text[start]))
            ++start;
        // This turns "e.g." into "e.g", whose inner dot then makes the word uncheckable.
        while (end > start && isTrailingPunct(text[end - 1]))
            --end;
        if (start == end)
            continue;

        // With ("Hello, at the start of the text, the chunk runs from 0 to 8 and the word starts
        // at 2 with length 5.
        WordToken token;
        token.chunkStart = int(chunkStart);
        token.chunkEnd = int(chunkEnd);
        token.start = int(start);
        token.length = int(end - start);
        const QStringView chunk = QStringView(text).sliced(chunkStart, chunkEnd - chunkStart);
        token.checkable =
            !chunkIsCode(chunk) && wordIsCheckable(QStringView(text).sliced(start, end - start));
        tokens << token;
    }
    return tokens;
}

} // namespace notivar::spell
