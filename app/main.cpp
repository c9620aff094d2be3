#include "app/frame/Main.h"
#include "app/frame/CloseDown.h"
#include "app/startup/CommandLine.h"
#include "app/startup/DataFolder.h"
#include "app/startup/FirstStartWindow.h"
#include "app/startup/ProgramEntry.h"
#include "browse/history/EntryHistory.h"
#include "browse/journal/JournalBrowse.h"
#include "browse/list/BrowseTivet.h"
#include "browse/search/SearchTivet.h"
#include "browse/view/ViewTivet.h"
#include "edit/category/CategoryForm.h"
#include "edit/opsys/OpSysForm.h"
#include "edit/tivet/UpdateTivet.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/Procedures.h"
#include "platform/core/ProcessHardening.h"
#include "platform/core/Translations.h"
#include "platform/spell/WordApplication.h"
#include "platform/widgets/AccessibleWindows.h"
#include "store/core/Context.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/inout/SearchEntries.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    notivar::hardenProcess(); // before anything can hold the owner password

    // Read before the window application exists: --help, --version and a
    // mistake need no display, only the texts in the user's language.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    using notivar::startup::CommandLine;
    CommandLine line;
    {
        QCoreApplication words(argc, argv);
        notivar::installTranslations();
        line = notivar::startup::parseCommandLine(arguments);
        const QString program = QFileInfo(arguments.value(0, QStringLiteral("notivar"))).fileName();
        switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(qPrintable(notivar::startup::usageText(program)), stdout);
            return EXIT_SUCCESS;
        case CommandLine::Action::Version:
            std::fputs(qPrintable(notivar::startup::versionText() + QLatin1Char('\n')), stdout);
            return EXIT_SUCCESS;
        case CommandLine::Action::Mistake:
            std::fputs(qPrintable(notivar::startup::mistakeText(program, line.mistake)), stderr);
            return 2;
        case CommandLine::Action::Run:
            break;
        }
    }

    if (!line.server.isEmpty())
        notivar::store::setServerConnection(line.server.toUtf8());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Notivar"));
    QApplication::setApplicationVersion(QStringLiteral(NOTIVAR_VERSION));
    // The menu entry's name, so the desktop ties the window to its icon and entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("notivar"));
    // Texts in the user's language, where a translation exists.
    notivar::installTranslations();
    notivar::installAccessibleWindowRoles();

    // The window procedures, by the names the windows call each other with.
    notivar::browse::registerBrowseTivet();
    notivar::browse::registerViewTivet();
    notivar::browse::registerSearchTivet();
    notivar::browse::registerEntryHistory();
    notivar::browse::registerJournalBrowse();
    notivar::edit::registerUpdateTivet();
    notivar::edit::registerUpdateCategory();
    notivar::edit::registerUpdateOpSys();
    notivar::Procedures::setStarter(QStringLiteral("CloseDown"),
                                    [] { notivar::frame::postCloseDown(); });
    // Print and export of a search's results read them through the store.
    notivar::store::inout::installSearchSource();
    // The built-in checker answers the spell check's automation object.
    notivar::spell::registerWordApplication();

    // A fatal message ends the program once dismissed: the data files are
    // closed first (open transactions rolled back), then the process ends
    // without running the windows' destructors half way through an operation.
    notivar::ErrorManager::instance().setFatalHandler([](notivar::Msg) {
        notivar::store::closeAllFiles();
        notivar::store::KeyCache::instance().clear();
        notivar::globals::wipeOwnerPassword();
        std::_Exit(EXIT_FAILURE);
    });

    notivar::startup::StartupOptions options;
    options.noSpellCheck = line.noSpellCheck;
    notivar::startup::ProgramEntry entry(options);
    // Step 8: the frame window, until it has closed, in the data folder.
    entry.setFrame([&line](notivar::startup::ProgramEntry& e) {
        if (!notivar::startup::enterDataFolder(line.dataFolder()))
            return EXIT_FAILURE;
        notivar::startup::askOnFirstStart(); // before the frame loads the owner password
        return notivar::frame::Main({}, &e.mainContext());
    });
    return entry.run();
}
