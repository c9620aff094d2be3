// browse_screenshots <folder>: the browse on a few dozen entries inside a
// frame-like window, one PNG per tab. Run under xvfb-run to look at it.
#include "BrowseFixture.h"

#include <QScrollBar>

#include <QApplication>
#include <QTabWidget>
#include <QTableView>

using namespace notivar;
using namespace notivar::test;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an argument the pictures land in the current directory. Saving does not create a
    // folder, so one named here must exist already.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    BrowseFixture fx;
    {
        // The writer's block ends before fx.open(), so the browse opens on a store that is already
        // filled.
        StoreWriter w;
        const QStringList cats = {"Networking", "Printing", "Disks", "Registry", "Shell"};
        const QStringList systems = {"Linux", "Windows 98", "Windows NT 4.0", "FreeBSD"};
        QList<int> catNo, osNo;
        for (const QString& c : cats)
            catNo << w.addCategory(c);
        for (const QString& s : systems)
            osNo << w.addOpSys(s);
        const QStringList verbs = {"Configure", "Reset", "Find", "Repair", "Map", "Share", "Mount"};
        const QStringList things = {"a network drive", "the print spooler", "swap space",
                                    "the boot menu",   "user quotas",       "DNS lookups"};
        for (int i = 0; i < 36; ++i) {
            Entry e;
            // Seven verbs and six things have no common factor, so the pairs repeat only after 42
            // entries and the 36 titles all differ; i = 1 gives "Reset DNS lookups".
            e.title = verbs[i % verbs.size()] + " " + things[(i * 5) % things.size()];
            e.category = catNo[i % cats.size()];
            e.catName = cats[i % cats.size()];
            // Halving i gives neighbours the same system: entries 1 and 2 get Linux, 3 and 4 get
            // Windows 98.
            e.os = osNo[(i / 2) % systems.size()];
            e.osName = systems[(i / 2) % systems.size()];
            // The dates run 17 days apart, from 5 January 2006 to 23 August 2007 for i = 35.
            e.date = pictures::dayNumberFromDate(QDate(2006, 1, 5).addDays(i * 17));
            e.description = QString("Entry %1. Open the control panel and choose the entry that "
                                    "matches the device.\nThe setting takes effect after the "
                                    "next restart, not at once.")
                                .arg(i + 1);
            w.addEntry(e);
        }
    }
    fx.frame.resize(760, 540);
    fx.frame.setWindowTitle("Notivar");
    browse::BrowseTivetWindow* b = fx.open();
    if (!b)
        return 1;
    QApplication::setActiveWindow(&fx.frame);
    b->findChild<QTableView*>("?BROWSE:1")->setFocus();
    auto* sheet = b->findChild<QTabWidget*>("?CURRENTTAB");
    for (int tab = 0; tab < 4; ++tab) {
        sheet->setCurrentIndex(tab);
        // Repeated rounds let work that is queued by earlier events finish before the window is
        // grabbed.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        fx.frame.grab().save(QString("%1/browse-tab%2.png").arg(out).arg(tab + 1));
    }
    // The list alone, enlarged, to look at the details.
    QWidget* list = b->findChild<QTableView*>("?BROWSE:1");
    const QPixmap shot = list->grab();
    // The default scaling does no smoothing, so each pixel becomes a sharp block of two by two.
    shot.scaled(shot.size() * 2).save(QString("%1/browse-list.png").arg(out));
    qInfo("thumb %d,%d %dx%d visible %d value %d", b->list()->thumb()->x(), b->list()->thumb()->y(),
          b->list()->thumb()->width(), b->list()->thumb()->height(),
          b->list()->thumb()->isVisible(), b->list()->thumb()->value());
    return 0;
}
