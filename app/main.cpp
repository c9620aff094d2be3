#include "app/frame/CloseDown.h"
#include "app/frame/Main.h"
#include "app/startup/ProgramEntry.h"
#include "browse/list/BrowseTivet.h"
#include "browse/view/ViewTivet.h"
#include "edit/category/CategoryForm.h"
#include "edit/opsys/OpSysForm.h"
#include "edit/tivet/UpdateTivet.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/ProcessHardening.h"
#include "platform/core/Procedures.h"
#include "platform/spell/WordApplication.h"
#include "store/Context.h"
#include "store/KeyCache.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdlib>

int main(int argc, char* argv[]) {
    notivar::hardenProcess(); // before anything can hold the owner password
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Notivar"));
    QApplication::setApplicationVersion(QStringLiteral("1.000"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption noSpellCheck(QStringLiteral("no-spellcheck"),
                                          QStringLiteral("Do not offer spell checking."));
    parser.addOption(noSpellCheck);
    parser.process(app);

    // The window procedures, by the names the windows call each other with.
    notivar::browse::registerBrowseTivet();
    notivar::browse::registerViewTivet();
    notivar::edit::registerUpdateTivet();
    notivar::edit::registerUpdateCategory();
    notivar::edit::registerUpdateOpSys();
    notivar::Procedures::setStarter(QStringLiteral("CloseDown"), [] { notivar::frame::postCloseDown(); });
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
    options.noSpellCheck = parser.isSet(noSpellCheck);
    notivar::startup::ProgramEntry entry(options);
    // Step 8: the frame window, until it has closed.
    entry.setFrame([](notivar::startup::ProgramEntry& e) {
        return notivar::frame::Main({}, &e.mainContext());
    });
    return entry.run();
}
