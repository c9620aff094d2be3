// Renders the search window with a query, its snippets and highlights into
// search.png (run under xvfb-run -a; not a test).
#include "app/FormTestSupport.h"

#include "browse/search/SearchTivet.h"
#include "browse/search/SearchTivetWindow.h"
#include "browse/view/ViewTivet.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/WindowControls.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

using namespace notivar;

// Fills a fresh store first, then opens the search window inside an MDI area, types a query and
// grabs the whole area. The optional first argument replaces the output path.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("search.png");
    test::FormFixture fixture;
    // Each row is category, title and text. Every row has a word beginning with "netw", while
    // "Backup" occurs only as the last row's category, so the two query terms touch different
    // sets.
    const char* const rows[][3] = {
        {"Networking", "Map a network drive",
         "Open Explorer, choose Map Network Drive and give the share as \\\\server\\name. The "
         "drive letter stays after a restart when Reconnect at sign-in is checked."},
        {"Printing", "Share a printer on the network",
         "In the printer's properties, the Sharing tab: give it a short share name. Other stations "
         "add it as a network printer by that name."},
        {"Networking", "Trace DNS lookups",
         "nslookup asks the configured server; a slow network answer usually means the first DNS "
         "server is down."},
        {"Security", "Firewall rules for file sharing",
         "Allow SMB on the private network profile only. Networking on public networks stays "
         "closed."},
        {"Backup", "Copy user folders",
         "Robocopy keeps timestamps; run it at night when nobody is on the network."},
    };
    store::Context ctx;
    ctx.relation(store::TableId::Tivet).open();
    for (const auto& r : rows) {
        auto& cat = ctx.table(store::TableId::Category);
        cat.primeRecord();
        cat.buffer().setFieldValue(2, QString::fromUtf8(r[0]));
        cat.insert();
        // The category goes in before its entry because the number read back here is stored in the
        // entry.
        const int c = int(cat.buffer().fieldValue(1).toLongLong());
        auto& t = ctx.table(store::TableId::Tivet);
        t.primeRecord();
        store::setFieldText(ctx.tivet().title, QString::fromUtf8(r[1]));
        ctx.tivet().category = c;
        // Spreads the dates by category: number 1 gives 78037 and number 2 gives 78074.
        ctx.tivet().dateOfRecord = 78000 + c * 37;
        t.buffer().setMemoText(QString::fromUtf8(r[2]));
        t.insert();
    }
    QMdiArea area;
    area.resize(920, 620);
    area.setWindowTitle(QStringLiteral("Notivar v1.000"));
    area.show();
    // Set before the search window is opened, since the picture is taken of this area.
    Procedures::setDocumentArea(&area);
    browse::registerViewTivet();
    auto* w = browse::openSearchTivet();
    auto* q = w->controls()->get<QLineEdit>(QStringLiteral("?SEARCH:QUERY"));
    QTest::keyClicks(q, QStringLiteral("netw* -backup"));
    // A fixed wait that keeps the event loop running, so the search and its repaint can happen
    // before the next key.
    QTest::qWait(1200);
    // Sent to the query field, which keeps the focus while the selection moves.
    QTest::keyClick(q, Qt::Key_Down);
    QTest::qWait(300);
    // The image format follows from the suffix of the file name.
    area.grab().save(out);
    std::printf("%s: %s\n", qPrintable(out), qPrintable(w->note()));
    return 0;
}
