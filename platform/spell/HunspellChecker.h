#pragma once

#include "platform/core/WordVersion.h"
#include "platform/spell/PersonalWordList.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace notivar::spell {

// Hunspell over one dictionary plus the user's personal word list. Answers
// for words already asked are remembered, so a long text costs one lookup a
// distinct word.
class HunspellChecker {
public:
    HunspellChecker(const DictionaryInfo& dictionary, PersonalWordList personal);
    ~HunspellChecker();
    HunspellChecker(const HunspellChecker&) = delete;
    HunspellChecker& operator=(const HunspellChecker&) = delete;

    // The installed dictionary (findDictionary) and the user's list; null
    // when no dictionary is installed.
    static std::unique_ptr<HunspellChecker> create();

    const DictionaryInfo& dictionary() const { return m_dictionary; }
    const QString& language() const { return m_dictionary.language; }
    const PersonalWordList& personal() const { return m_personal; }

    bool isCorrect(const QString& word);
    QStringList suggestions(const QString& word, int max = 15);

    // Accepts `word` from now on and keeps it in the personal list, so a new
    // checker accepts it too. False when the list could not be written (the
    // word is still accepted by this checker).
    bool addToPersonal(const QString& word);
    // Accepts `word` from now on, for this checker alone.
    void accept(const QString& word);

private:
    std::string encode(const QString& word) const;
    QString decode(const std::string& word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    PersonalWordList m_personal;
    DictionaryInfo m_dictionary;
    bool m_latin1 = false;
    QHash<QString, bool> m_known;
};

} // namespace notivar::spell
