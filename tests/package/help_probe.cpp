// help_probe PROGRAM_DIR: finds the help collection as a program installed in
// PROGRAM_DIR does, opens it with the program's help engine and shows its
// contents page. Prints the collection's path; exit 0 when the contents
// page was shown.
#include "platform/core/ProgramFolders.h"
#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpEngine.h"
#include "platform/help/HelpWindow.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_probe PROGRAM_DIR\n");
        return 2;
    }
    const QString file = notivar::helpCollectionFor(QString::fromLocal8Bit(argv[1]));
    std::printf("%s\n", qPrintable(file));
    notivar::help::HelpEngine engine(file);
    if (!engine.open()) {
        std::fprintf(stderr, "help_probe: the collection does not open\n");
        return 1;
    }
    engine.showContents();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const notivar::help::HelpWindow* window = engine.window();
        if (window &&
            window->browser()->source().toString().endsWith(QLatin1String("contents.html")) &&
            !window->browser()->toPlainText().trimmed().isEmpty())
            return 0;
    }
    std::fprintf(stderr, "help_probe: the contents page was not shown\n");
    return 1;
}
