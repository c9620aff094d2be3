/*
 * Keeps one translator slot for Qt's texts and one for the program's, and refills both on each
 * call. Qt searches the latest installed translator first, so the program's texts take precedence.
 */
#include "Translations.h"

#include "ProgramFolders.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace notivar {

namespace {

std::unique_ptr<QTranslator>& slot(int which) {
    static std::unique_ptr<QTranslator> translators[2];
    return translators[which];
}

bool install(int which, const QLocale& locale, const QString& name, const QString& folder) {
    auto& translator = slot(which);
    // The old translator goes before the new one is loaded, so a failed load leaves the slot empty
    // and the previous language does not linger.
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    auto next = std::make_unique<QTranslator>();
    if (!next->load(locale, name, QStringLiteral("_"), folder))
        return false;
    QCoreApplication::installTranslator(next.get());
    translator = std::move(next);
    return true;
}

} // namespace

bool installTranslations(const QLocale& locale) {
    install(0, locale, QStringLiteral("qtbase"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return install(1, locale, QStringLiteral("notivar"),
                   translationsFolderFor(QCoreApplication::applicationDirPath()));
}

} // namespace notivar
