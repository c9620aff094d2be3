/*
 * Merges two streams of flags into one list in text order: misspelt words, looked up token by
 * token on demand, and grammar flags, all worked out at construction. A cursor into each stream
 * keeps the place, so a later call goes on where the last one stopped. The caller passes the same
 * list each time, since its size decides when to stop.
 */
#include "PassageFinder.h"

#include "platform/spell/GrammarRules.h"
#include "platform/spell/HunspellChecker.h"

#include <limits>

namespace notivar::spell {

PassageFinder::PassageFinder(const QString& text, HunspellChecker& checker)
    : m_text(text), m_checker(checker), m_tokens(scanWords(text)) {
    // The grammar rules know English only; in another language they would
    // flag sound sentences ("an dem Bahnhof").
    if (isEnglish(checker.language())) {
        m_grammar = findGrammarFlags(text, m_tokens,
                                     [&checker](const QString& w) { return checker.isCorrect(w); });
    }
}

bool PassageFinder::done() const {
    return m_next >= m_tokens.size() && m_nextGrammar >= m_grammar.size();
}

void PassageFinder::takeGrammarBefore(int position, QList<FlaggedPassage>& passages) {
    while (m_nextGrammar < m_grammar.size() && m_grammar[m_nextGrammar].start < position)
        passages << m_grammar[m_nextGrammar++];
}

bool PassageFinder::findPast(qsizetype index, QList<FlaggedPassage>& passages) {
    constexpr int kEnd = std::numeric_limits<int>::max();
    while (passages.size() <= index && m_next < m_tokens.size()) {
        const WordToken& t = m_tokens[m_next++];
        if (t.checkable) {
            // Grammar flags at this word's start come after its spelling flag.
            takeGrammarBefore(t.start, passages);
            const QString word = m_text.mid(t.start, t.length);
            if (!m_checker.isCorrect(word))
                passages << FlaggedPassage{t.start, t.length, Flag::Spelling, word, {}};
        }
        // Grammar flags that start before the next token go in now, ahead of any spelling flag on
        // that token.
        takeGrammarBefore(m_next < m_tokens.size() ? m_tokens[m_next].start : kEnd, passages);
    }
    // A text without tokens never enters the loop; its grammar flags are taken here.
    if (m_next >= m_tokens.size())
        takeGrammarBefore(kEnd, passages);
    return passages.size() > index;
}

void PassageFinder::findAll(QList<FlaggedPassage>& passages) {
    // No list grows past this index, so only the end of the tokens stops the search.
    findPast(std::numeric_limits<qsizetype>::max() - 1, passages);
}

QList<FlaggedPassage> findFlaggedPassages(const QString& text, HunspellChecker& checker) {
    PassageFinder finder(text, checker);
    QList<FlaggedPassage> passages;
    finder.findAll(passages);
    return passages;
}

} // namespace notivar::spell
