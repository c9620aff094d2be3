#pragma once

#include "platform/spell/FlaggedPassage.h"
#include "platform/spell/TextScanner.h"

#include <QList>
#include <QString>

namespace notivar::spell {

class HunspellChecker;

// Finds the passages the check stops at, spelling and grammar, in text order
// (a spelling flag before a grammar flag at the same place), as far into the
// text as asked: the first can be shown before the words after it are looked
// up. One dictionary lookup a distinct word; suggestions are left for when a
// passage is shown.
class PassageFinder {
public:
    // Scans the text and applies the grammar rules; looks up no word yet
    // but the few those rules ask about.
    PassageFinder(const QString& text, HunspellChecker& checker);

    // Looks words up, appending to `passages` what it finds, until it holds
    // more than `index` or the text is done; false when it holds `index` or
    // fewer.
    bool findPast(qsizetype index, QList<FlaggedPassage>& passages);
    void findAll(QList<FlaggedPassage>& passages);
    bool done() const;

private:
    void takeGrammarBefore(int position, QList<FlaggedPassage>& passages);

    const QString m_text; // as scanned, whatever becomes of the caller's
    HunspellChecker& m_checker;
    QList<WordToken> m_tokens;
    qsizetype m_next = 0; // the first token not looked up
    QList<FlaggedPassage> m_grammar;
    qsizetype m_nextGrammar = 0;
};

// Every passage of `text` at once.
QList<FlaggedPassage> findFlaggedPassages(const QString& text, HunspellChecker& checker);

} // namespace notivar::spell
