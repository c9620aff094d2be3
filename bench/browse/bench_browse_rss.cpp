// bench_browse_rss <1k|1m>: opens the browse on that store, offscreen, works
// it (pages, every tab, locator, thumb drag, end and home), and prints the
// peak and current resident memory in kB. One process per size, so the
// figures can be compared.
#include "BrowseBench.h"

#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"

#include <QFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

#include <cstdio>

using namespace notivar;
using namespace notivar::bench;

namespace {
QByteArray status(const char* field) {
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).simplified();
    return {};
}
} // namespace

int main(int argc, char** argv) {
    setUpProcess();
    QApplication app(argc, argv);
    if (argc < 2 || !loadPassword())
        return 2;
    useDataSet(QString::fromLocal8Bit(argv[1]));
    Frame frame;
    browse::BrowseTivetWindow* window = browse::BrowseTivetWindow::open(frame.area);
    if (!window)
        return 1;
    QTableView* list = window->findChild<QTableView*>("?BROWSE:1");
    auto* sheet = window->findChild<QTabWidget*>("?CURRENTTAB");
    for (int tab = 0; tab < 4; ++tab) {
        sheet->setCurrentIndex(tab);
        for (int i = 0; i < 200; ++i)
            sendKey(list, Qt::Key_PageDown);
        for (QChar c : QStringLiteral("mnopw"))
            sendText(list, c);
        QScrollBar* thumb = window->list()->thumb();
        thumb->setSliderDown(true);
        thumb->setSliderPosition(50);
        QCoreApplication::processEvents();
        thumb->setSliderDown(false);
        sendKey(list, Qt::Key_End);
        sendKey(list, Qt::Key_Home);
    }
    std::printf("%s rows=%d VmHWM=%s VmRSS=%s\n", argv[1],
                static_cast<int>(window->list()->model()->rowCount()), status("VmHWM:").constData(),
                status("VmRSS:").constData());
    delete window;
    return 0;
}
