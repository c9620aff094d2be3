// The notices of other stations' saves and claims, on a real X screen, to
// look at (not a test):
//   xvfb-run -a -s "-screen 0 1280x900x24" live_screenshots <out-folder>
// Works in a temporary folder; another station (store_station, claim_station)
// writes there while a browse, a search and two view windows are open.
#include "app/frame/StoreStatus.h"
#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"
#include "browse/search/SearchTivetWindow.h"
#include "browse/view/ViewTivetWindow.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/MessageBoxPresenter.h"
#include "platform/widgets/WindowControls.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace notivar;

namespace {

// Shared by this program and the stations it starts, which work on the same store.
const QByteArray kPassword = "shots pw";

QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    // Starts from this program's own environment, so that the station keeps everything else it was
    // given.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Blocks for up to a minute until the station is done, so that its write is over before the
    // next one starts.
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

void shoot(const QString& path) {
    // The wait runs the event loop, which lets pending repaints reach the screen before it is
    // grabbed.
    QTest::qWait(300);
    QApplication::screens().first()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Made absolute before the current folder changes below; a relative path would otherwise end
    // up in the temporary folder, which is deleted at the end.
    const QString out = QDir(app.arguments().value(1, ".")).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir dir;
    // Child processes inherit the current folder, and so the stations work in the same place.
    QDir::setCurrent(dir.path());
    globals::setOwnerPassword(kPassword);
    MessageBoxPresenter presenter;
    ErrorManager::instance().setPresenter(&presenter);
    {
        // The entries are written in a block of their own, so this context is closed and gone
        // before any window opens the store.
        store::Context ctx;
        ctx.relation(store::TableId::Tivet).open();
        const char* titles[] = {
            "Printer queue stalls after sleep",  "Reset a forgotten BIOS password",
            "Mount a network share at login",    "Clear the DNS cache",
            "Roll back a driver update",         "Find large files quickly",
            "Map a drive letter from the shell", "Rebuild the icon cache"};
        for (const char* t : titles) {
            store::TableManager& tivet = ctx.table(store::TableId::Tivet);
            // The record is primed first and then filled in; the buffer is reused for every title,
            // so each round needs this.
            tivet.primeRecord();
            store::setFieldText(ctx.tivet().title, QString::fromLatin1(t));
            ctx.buffer(store::TableId::Tivet)
                .setMemoText(QStringLiteral("Steps for: %1.").arg(QString::fromLatin1(t)));
            tivet.insert();
        }
        ctx.relation(store::TableId::Tivet).close();
    }

    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Notivar"));
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    auto* message = new QLabel(QStringLiteral("Browsing Records"));
    frame.statusBar()->addWidget(message, 1);
    auto* entriesZone = new QLabel;
    auto* savedZone = new QLabel;
    entriesZone->setFixedWidth(120);
    savedZone->setFixedWidth(260);
    frame.statusBar()->addPermanentWidget(entriesZone);
    frame.statusBar()->addPermanentWidget(savedZone);
    // Not leaked: the frame is its parent and deletes it.
    new frame::StoreStatus(entriesZone, savedZone, &frame);
    frame.resize(1270, 840);
    frame.move(5, 5);
    frame.show();
    Procedures::setDocumentArea(area);

    auto* browse = browse::BrowseTivetWindow::open(area);
    browse->list()->moveBy(2);
    auto* search = new browse::SearchTivetWindow;
    search->start();
    search->controls()->get<QLineEdit>(QStringLiteral("?SEARCH:QUERY"))->setText("the");
    search->searchNow();
    // The number to view is handed over in a global, so it is set anew before each view window: 3
    // is changed by another station later, and 5 is deleted.
    globals::setPassedRecordNumber(3);
    auto* changed = new browse::ViewTivetWindow;
    changed->start();
    globals::setPassedRecordNumber(5);
    auto* deleted = new browse::ViewTivetWindow;
    deleted->start();
    area->tileSubWindows();
    // Gives the windows time to fill, so that the writes below arrive as changes to what they
    // already show.
    QTest::qWait(800);

    run(QStringLiteral(STORE_STATION), {"change", "3", "Mount a share at login (changed)"});
    run(QStringLiteral(STORE_STATION), {"delete", "5"});
    run(QStringLiteral(STORE_STATION), {"insert", "1", "Added at another station"});
    // The other station's writes are noticed while events run, so time is given for the notices to
    // appear.
    QTest::qWait(1500);
    shoot(out + "/notices.png");
    // The frame is taller than the screen with four windows tiled in it.
    frame.statusBar()->grab().save(out + "/statusbar.png");

    // A claim at another station, then Edit on that entry here.
    QProcess claimer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    claimer.setProcessEnvironment(env);
    claimer.start(QStringLiteral(CLAIM_STATION), {"2"});
    // The station prints its line only after the claim is written, so Edit below is sure to come
    // later than the claim.
    claimer.waitForReadyRead(20000);
    // Back to the first row and one down, which is entry 2, the one claimed above.
    browse->list()->fillFirst();
    browse->list()->moveBy(1);
    // Set up before change(), which does not return while its question is open. The timer fires
    // inside the box's own event loop, takes the picture and closes the box so that the program
    // can go on.
    QTimer::singleShot(800, [&] {
        shoot(out + "/claim.png");
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    browse->change();
    // The claiming station runs until it is killed; waiting for its end keeps the QProcess from
    // being destroyed while it still runs.
    claimer.kill();
    claimer.waitForFinished();
    // Withdrawn before the frame, and the area with it, is destroyed on return.
    Procedures::setDocumentArea(nullptr);
    return 0;
}
