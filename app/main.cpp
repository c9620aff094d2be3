#include "app/frame/Main.h"
#include "app/startup/ProgramEntry.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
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

    notivar::startup::StartupOptions options;
    options.noSpellCheck = parser.isSet(noSpellCheck);
    notivar::startup::ProgramEntry entry(options);
    // Step 8: the frame window, until it has closed.
    entry.setFrame([](notivar::startup::ProgramEntry&) { return notivar::frame::Main(); });
    return entry.run();
}
