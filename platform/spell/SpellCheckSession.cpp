/*
 * Walks the user through the flagged passages of a text and applies each answer to the session's
 * own copy of it. Two parallel lists hold the state: the passages with their positions, and a mark
 * for each one that a change has used up. An answer ends in advance(), which finds whatever
 * passages remain and moves to the next one that isLive() still accepts. Found positions refer to
 * the text as first given, so the search has to be complete before the first edit; after that
 * replace() keeps the later positions in step.
 */
#include "SpellCheckSession.h"

#include "platform/spell/HunspellChecker.h"
#include "platform/spell/PassageFinder.h"

#include <algorithm>

namespace notivar::spell {

namespace {

constexpr int kContextReach = 200; // characters shown either side at most

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isSentenceEnd(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

} // namespace

SpellCheckSession::SpellCheckSession(HunspellChecker& checker, const QString& text)
    : m_checker(checker), m_text(text), m_finder(std::make_unique<PassageFinder>(text, checker)) {
    m_finder->findPast(0, m_passages);
    m_dead.resize(m_passages.size(), false);
    if (!atEnd() && !isLive(0))
        advance();
}

SpellCheckSession::~SpellCheckSession() = default;

void SpellCheckSession::findAll() {
    if (!m_finder)
        return;
    m_finder->findAll(m_passages);
    // Marks already set keep their values; those of the new passages start as false.
    m_dead.resize(m_passages.size(), false);
    m_finder.reset();
}

QStringList SpellCheckSession::nextMisspelt(int count) const {
    QStringList words;
    for (qsizetype j = m_index + 1; j < m_passages.size() && words.size() < count; ++j) {
        const FlaggedPassage& q = m_passages[j];
        // A guess, not isLive(): a word wrongly guessed costs one look-up.
        if (q.flag == Flag::Spelling && !m_dead[j] && !m_ignoredWords.contains(q.text) &&
            (atEnd() || q.text != current().text) && !words.contains(q.text))
            words << q.text;
    }
    return words;
}

// Scans outwards from the passage. In "One. Two teh now. Then" the passage "teh" starts at 9:
// going back stops at 5, after the full stop and blank, and going forward stops at 17, past the
// next full stop. The result is "Two teh now." with the highlight at 4, length 3.
SpellCheckSession::Context SpellCheckSession::context() const {
    if (atEnd())
        return {};
    const FlaggedPassage& p = current();
    const int floor = std::max(0, p.start - kContextReach);
    int from = p.start;
    while (from > floor && !isLineBreak(m_text[from - 1]) &&
           !(from >= 2 && m_text[from - 1].isSpace() && isSentenceEnd(m_text[from - 2])))
        --from;
    const int ceiling = std::min(int(m_text.size()), p.end() + kContextReach);
    int to = p.end();
    while (to < ceiling && !isLineBreak(m_text[to])) {
        ++to;
        // The dot in "3.5" does not end the sentence: a blank or the end of the text must follow.
        if (isSentenceEnd(m_text[to - 1]) && (to == m_text.size() || m_text[to].isSpace()))
            break;
    }
    return {m_text.mid(from, to - from), p.start - from, p.length};
}

void SpellCheckSession::replace(qsizetype index, const QString& replacement) {
    const FlaggedPassage changed = m_passages[index];
    m_text.replace(changed.start, changed.length, replacement);
    m_dead[index] = true;
    ++m_changes;
    // Replacing "teh" at 10 with "their" gives 2, so a passage at 20 moves to 22, while one that
    // ends by 10 stays put.
    const int delta = int(replacement.size()) - changed.length;
    for (qsizetype j = m_index; j < m_passages.size(); ++j) {
        if (j == index || m_dead[j])
            continue;
        FlaggedPassage& q = m_passages[j];
        if (q.start >= changed.end())
            q.start += delta;
        else if (q.end() > changed.start)
            m_dead[j] = true; // overlapped the changed passage
    }
}

bool SpellCheckSession::isLive(qsizetype index) {
    if (m_dead[index])
        return false;
    const FlaggedPassage& p = m_passages[index];
    // The range is tested first because sliced() requires it to lie inside the text.
    if (p.end() > m_text.size() || QStringView(m_text).sliced(p.start, p.length) != p.text)
        return false;
    if (p.isGrammar())
        return !m_ignoredRules.contains(int(p.flag));
    // Asking the checker again skips later copies of a word that addToDictionary() accepted after
    // they were flagged.
    return !m_ignoredWords.contains(p.text) && !m_checker.isCorrect(p.text);
}

void SpellCheckSession::advance() {
    findAll();
    ++m_index;
    while (!atEnd() && !isLive(m_index))
        ++m_index;
}

void SpellCheckSession::change(const QString& replacement) {
    if (atEnd())
        return;
    findAll(); // before the text changes under the finder's positions
    if (replacement != current().text)
        replace(m_index, replacement);
    advance();
}

void SpellCheckSession::changeAll(const QString& replacement) {
    if (atEnd())
        return;
    const FlaggedPassage first = current();
    if (first.isGrammar() || replacement == first.text) {
        change(replacement);
        return;
    }
    findAll();
    replace(m_index, replacement);
    for (qsizetype j = m_index + 1; j < m_passages.size(); ++j) {
        const FlaggedPassage& q = m_passages[j];
        if (q.flag == Flag::Spelling && q.text == first.text && isLive(j))
            replace(j, replacement);
    }
    advance();
}

void SpellCheckSession::ignoreOnce() {
    if (!atEnd())
        advance();
}

void SpellCheckSession::ignoreAll() {
    if (atEnd())
        return;
    // Recorded before advance(), whose isLive() test then passes over the later flags covered by
    // this answer.
    if (current().isGrammar())
        m_ignoredRules.insert(int(current().flag));
    else
        m_ignoredWords.insert(current().text);
    advance();
}

bool SpellCheckSession::addToDictionary() {
    if (atEnd() || current().isGrammar())
        return false;
    const bool written = m_checker.addToPersonal(current().text);
    advance();
    return written;
}

} // namespace notivar::spell
