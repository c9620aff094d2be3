#pragma once

#include "platform/core/WordVersion.h"
#include "platform/spell/PersonalWordList.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace notivar::spell {

// Hunspell over one dictionary plus the user's personal word list. Answers
// for words already asked are remembered, so a long text costs one lookup a
// distinct word.
//
// One checker is used on one thread at a time. Its Hunspell handle may be
// shared with a checker for another thread (sharingHandle()): the suggester
// then finds replacements from the dictionary loaded once, the calls taking
// turns on the handle.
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
    // Accepts the words added to the personal list since this checker read
    // it (by another copy of the program, say), and answers them.
    QStringList readPersonalAgain();
    // Accepts `word` from now on, for this checker and those sharing its
    // handle. Does not wait for a call in hand on another thread: the word
    // reaches the handle before its next call.
    void accept(const QString& word);

    // A checker over the same handle and word list, for another thread; its
    // remembered answers are its own.
    std::unique_ptr<HunspellChecker> sharingHandle() const;

private:
    struct Handle;
    HunspellChecker(std::shared_ptr<Handle> handle, PersonalWordList personal,
                    DictionaryInfo dictionary);

    std::shared_ptr<Handle> m_handle;
    PersonalWordList m_personal;
    DictionaryInfo m_dictionary;
    QHash<QString, bool> m_known;
    QSet<QString> m_personalRead; // words of the list the handle has
};

} // namespace notivar::spell
