#pragma once

#include "platform/spell/FlaggedPassage.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace notivar::spell {

class HunspellChecker;
class PassageFinder;

// One run of the check over a text: the user's answers walk through the
// flagged passages in order. The session starts once the first passage is
// found; the rest are found by findAll(), which every answer calls first. A
// change shifts the passages after it; a passage that a change altered or
// that an earlier answer covers (Ignore All, Add to Dictionary) is skipped.
class SpellCheckSession {
public:
    SpellCheckSession(HunspellChecker& checker, const QString& text);
    ~SpellCheckSession();

    // Finds the passages after the current one; nothing when done already.
    void findAll();
    bool allFound() const { return !m_finder; }

    const QString& text() const { return m_text; }
    qsizetype foundCount() {
        findAll();
        return m_passages.size();
    }
    qsizetype position() const { return m_index; } // index of the current passage
    bool atEnd() const { return m_index >= m_passages.size(); }
    const FlaggedPassage& current() const { return m_passages[m_index]; }

    // The words of the next spelling flags after the current passage, each
    // once, at most `count`: the ones whose suggestions are wanted next.
    // Only passages found already count.
    QStringList nextMisspelt(int count) const;

    // The sentence around the current passage, and where the passage is in it.
    struct Context {
        QString sentence;
        int highlightStart = 0;
        int highlightLength = 0;
    };
    Context context() const;

    void change(const QString& replacement);
    // The current word and every later passage flagging the same word.
    void changeAll(const QString& replacement);
    void ignoreOnce();
    // A spelling flag: this word for the rest of the run. A grammar flag:
    // this rule for the rest of the run.
    void ignoreAll();
    // Spelling flags only. False when the personal list could not be
    // written; the word is accepted for this run anyway.
    bool addToDictionary();

    int changeCount() const { return m_changes; }

private:
    void replace(qsizetype index, const QString& replacement);
    bool isLive(qsizetype index);
    void advance();

    HunspellChecker& m_checker;
    QString m_text;
    std::unique_ptr<PassageFinder> m_finder; // null once every passage is found
    QList<FlaggedPassage> m_passages;
    QList<bool> m_dead;
    qsizetype m_index = 0;
    QSet<QString> m_ignoredWords;
    QSet<int> m_ignoredRules;
    int m_changes = 0;
};

} // namespace notivar::spell
