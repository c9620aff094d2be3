#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace notivar {

// The dictionary the built-in spell checker uses.
struct DictionaryInfo {
    QString affPath;
    QString dicPath;
    QString language; // e.g. "en_US"
};

// Looks for a Hunspell dictionary: NOTIVAR_DICTIONARY (path without the
// extension, e.g. /usr/share/hunspell/en_US) first, then the language the
// user chose (chosenDictionary()), then the language of
// NOTIVAR_DICTIONARY_LANG, LC_ALL/LC_MESSAGES/LANG, then en_US, in
// NOTIVAR_DICTIONARY_DIRS (colon-separated), /usr/share/hunspell and
// /usr/share/myspell. Empty when none is installed.
std::optional<DictionaryInfo> findDictionary();

// Every dictionary installed in those folders, one per language (the first
// folder that has it), ordered by language.
QList<DictionaryInfo> installedDictionaries();

// The language the user chose in the spell check ("de_DE"), remembered in
// notivar.INI; empty when none was chosen.
QString chosenDictionary();
void setChosenDictionary(const QString& language);

// Whether a dictionary's language is English, the language the grammar rules
// are written for.
bool isEnglish(const QString& language);

// The Linux counterpart of the word-processor lookup at start-up: the
// checker's engine and dictionary ("Hunspell 1.7 en_US"), or empty when no
// dictionary is found or NOTIVAR_NO_SPELLCHECK is set to anything but "0".
QString lookUpWordVersion();

} // namespace notivar
