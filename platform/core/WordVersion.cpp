/*
 * Finds spell-check dictionaries as pairs of files sharing a base path. findDictionary() stops at
 * the first match in order of preference, while installedDictionaries() gathers one per language
 * from the same folders. The user's choice passes through usersettings, and lookUpWordVersion()
 * turns the search result into a short text.
 */
#include "WordVersion.h"

#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

namespace notivar {

namespace {

constexpr const char* kEngine = "Hunspell 1.7";

std::optional<DictionaryInfo> fromBase(const QString& base) {
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    // Half a pair counts as no dictionary, so the search moves on to the next folder.
    if (!QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
        return std::nullopt;
    return DictionaryInfo{aff, dic, QFileInfo(base).fileName()};
}

QString localeLanguage() {
    for (const char* var : {"NOTIVAR_DICTIONARY_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = qEnvironmentVariable(var);
        // Drops encoding and modifier: "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
        // "C.UTF-8" becomes "C", which is skipped so that the next variable is tried.
        value = value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (value.size() >= 2 && value != QLatin1String("C") && value != QLatin1String("POSIX"))
            return value;
    }
    return {};
}

QStringList dictionaryDirs() {
    QStringList dirs =
        qEnvironmentVariable("NOTIVAR_DICTIONARY_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell");
    return dirs;
}

const QString kDictionaryKey = QStringLiteral("Dictionary");

} // namespace

std::optional<DictionaryInfo> findDictionary() {
    const QString explicitBase = qEnvironmentVariable("NOTIVAR_DICTIONARY");
    // An explicit path is final: if its files cannot be read, the result is empty and no other
    // language is tried.
    if (!explicitBase.isEmpty())
        return fromBase(explicitBase);

    const QStringList dirs = dictionaryDirs();
    QStringList languages;
    const QString chosen = chosenDictionary();
    if (!chosen.isEmpty())
        languages << chosen;
    const QString lang = localeLanguage();
    if (!lang.isEmpty())
        languages << lang;
    languages << QStringLiteral("en_US");

    // Languages form the outer loop, so a preferred language in the last folder still wins over
    // en_US in the first.
    for (const QString& language : languages)
        for (const QString& dir : dirs)
            if (auto found = fromBase(QDir(dir).filePath(language)))
                return found;
    return std::nullopt;
}

QList<DictionaryInfo> installedDictionaries() {
    QMap<QString, DictionaryInfo> byLanguage;
    for (const QString& dir : dictionaryDirs()) {
        const QFileInfoList affs =
            QDir(dir).entryInfoList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable);
        for (const QFileInfo& aff : affs) {
            const QString base = aff.absolutePath() + QLatin1Char('/') + aff.completeBaseName();
            if (byLanguage.contains(aff.completeBaseName()) ||
                aff.completeBaseName().startsWith('.'))
                continue;
            // Symbolic links name one dictionary under several languages
            // (de_AT -> de_DE): each name is a language the user may choose.
            if (auto found = fromBase(base))
                byLanguage.insert(found->language, *found);
        }
    }
    // QMap keeps its keys sorted, which gives the order by language.
    return byLanguage.values();
}

QString chosenDictionary() {
    return usersettings::value(QLatin1String(usersettings::kSpelling), kDictionaryKey);
}

void setChosenDictionary(const QString& language) {
    usersettings::setValue(QLatin1String(usersettings::kSpelling), kDictionaryKey, language);
}

// The separator is part of the prefix, so "en_GB" and "en-GB" match but a longer code such as
// "enm" does not.
bool isEnglish(const QString& language) {
    return language == QLatin1String("en") || language.startsWith(QLatin1String("en_")) ||
           language.startsWith(QLatin1String("en-"));
}

QString lookUpWordVersion() {
    const QString off = qEnvironmentVariable("NOTIVAR_NO_SPELLCHECK");
    if (!off.isEmpty() && off != QLatin1String("0"))
        return {};
    const auto dictionary = findDictionary();
    if (!dictionary)
        return {};
    // Cuts the text to at most 124 characters, however long the dictionary's file name is.
    return QStringLiteral("%1 %2").arg(QLatin1String(kEngine), dictionary->language).left(124);
}

} // namespace notivar
