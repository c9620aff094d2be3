#include "WordVersion.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace notivar {

namespace {

constexpr const char* kEngine = "Hunspell 1.7";

std::optional<DictionaryInfo> fromBase(const QString& base)
{
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    if (!QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
        return std::nullopt;
    return DictionaryInfo{aff, dic, QFileInfo(base).fileName()};
}

QString localeLanguage()
{
    for (const char* var : {"NOTIVAR_DICTIONARY_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = qEnvironmentVariable(var);
        value = value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (value.size() >= 2 && value != QLatin1String("C") && value != QLatin1String("POSIX"))
            return value;
    }
    return {};
}

} // namespace

std::optional<DictionaryInfo> findDictionary()
{
    const QString explicitBase = qEnvironmentVariable("NOTIVAR_DICTIONARY");
    if (!explicitBase.isEmpty())
        return fromBase(explicitBase);

    QStringList dirs = qEnvironmentVariable("NOTIVAR_DICTIONARY_DIRS")
                           .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell");

    QStringList languages;
    const QString lang = localeLanguage();
    if (!lang.isEmpty())
        languages << lang;
    languages << QStringLiteral("en_US");

    for (const QString& language : languages)
        for (const QString& dir : dirs)
            if (auto found = fromBase(QDir(dir).filePath(language)))
                return found;
    return std::nullopt;
}

QString lookUpWordVersion()
{
    const QString off = qEnvironmentVariable("NOTIVAR_NO_SPELLCHECK");
    if (!off.isEmpty() && off != QLatin1String("0"))
        return {};
    const auto dictionary = findDictionary();
    if (!dictionary)
        return {};
    return QStringLiteral("%1 %2").arg(QLatin1String(kEngine), dictionary->language).left(124);
}

} // namespace notivar
