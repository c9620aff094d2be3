// Another station adds, changes and deletes entries while a browse, a
// search and a view window are open: each shows it by itself, the browse
// keeping its highlight, the view window keeping its text until asked.
#include "store/StoreFixture.h"

#include "app/frame/StoreStatus.h"
#include "browse/list/BrowseList.h"
#include "browse/list/BrowseListModel.h"
#include "browse/list/BrowseTivetWindow.h"
#include "browse/search/SearchResultsModel.h"
#include "browse/search/SearchTivetWindow.h"
#include "browse/view/ViewTivetWindow.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/WindowControls.h"
#include "store/core/ChangeFeed.h"
#include "store/core/RelationManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QtTest>

using namespace notivar;
using namespace notivar::browse;
using store::TableId;

namespace {

const QByteArray kPassword = "live pw";

// The other station, run to its end: what it printed.
QByteArray station(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(STORE_STATION), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << "station" << args << "failed:" << p.readAllStandardError();
    return p.readAllStandardOutput().trimmed();
}

QList<quint32> shownNumbers(BrowseTivetWindow* b) {
    QList<quint32> out;
    for (const store::BrowseRow& row : b->list()->model()->rows())
        out.append(row.recordNumber);
    return out;
}

QString shownTitle(BrowseTivetWindow* b, quint32 number) {
    for (const store::BrowseRow& row : b->list()->model()->rows())
        if (row.recordNumber == number)
            return row.title;
    return {};
}

} // namespace

class TestLiveWindows : public QObject {
    Q_OBJECT
private slots:
    void anotherStationWhileWindowsAreOpen() {
        store::test::StoreFixture f(kPassword);
        {
            store::Context ctx;
            ctx.relation(TableId::Tivet).open();
            for (int i = 1; i <= 12; ++i) {
                const QString title = QStringLiteral("alpha %1").arg(i, 2, 10, QLatin1Char('0'));
                QVERIFY(store::test::addEntry(ctx, title));
            }
            ctx.relation(TableId::Tivet).close();
        }
        // Zones as narrow as the frame's: the last save must fit or be cut
        // visibly, never push the message zone aside.
        QLabel entriesZone, savedZone;
        entriesZone.setFixedWidth(120);
        savedZone.setFixedWidth(90);
        frame::StoreStatus status(&entriesZone, &savedZone);
        QMdiArea area;
        area.resize(1100, 800);
        area.show();
        Procedures::setDocumentArea(&area);

        BrowseTivetWindow* browse = BrowseTivetWindow::open(&area);
        QVERIFY(browse);
        BrowseList* list = browse->list();
        QTRY_VERIFY(list->pageRows() >= 6);
        // No change logged yet: the count alone.
        QTRY_COMPARE(status.text(), QStringLiteral("12 entries"));
        QTRY_COMPARE(list->model()->rowCount(), list->pageRows());
        // The highlight on entry 5, fourth row down (the view scrolled).
        list->moveBy(5);
        list->moveBy(-1);
        QCOMPARE(list->highlighted()->recordNumber, 5u);
        const int slot = list->highlightIndex();
        const QList<quint32> before = shownNumbers(browse);

        auto* search = new SearchTivetWindow;
        search->start();
        auto* query = search->controls()->get<QLineEdit>(QStringLiteral("?SEARCH:QUERY"));
        query->setText(QStringLiteral("alpha"));
        search->searchNow();
        QTRY_VERIFY(search->note().contains(QStringLiteral("12 entries found")));
        QVERIFY(search->changedNote().isEmpty());

        globals::setPassedRecordNumber(5);
        auto* view = new ViewTivetWindow;
        view->start();
        auto* viewTitle = view->controls()->get<QLineEdit>(QStringLiteral("?TIVT:TITLE"));
        QCOMPARE(viewTitle->text().trimmed(), QStringLiteral("alpha 05"));
        QVERIFY(view->noticeText().isEmpty());

        // Changed elsewhere: the browse shows the new title in place, the
        // view window says so and keeps the old text until Show.
        QCOMPARE(station({"change", "5", "alpha changed there", "said there"}), QByteArray());
        QTRY_COMPARE(shownTitle(browse, 5), QStringLiteral("alpha changed there"));
        // The pane follows the stored description of the entry it stands on.
        QCOMPARE(browse->controls()
                     ->get<QPlainTextEdit>(QStringLiteral("?TIVT:DESCRIPTION"))
                     ->toPlainText(),
                 QStringLiteral("said there"));
        QCOMPARE(list->highlighted()->recordNumber, 5u);
        QCOMPARE(list->highlightIndex(), slot);
        QCOMPARE(shownNumbers(browse), before);
        QTRY_VERIFY(
            view->noticeText().startsWith(QStringLiteral("Changed by another station at ")));
        QVERIFY(view->noticeText().endsWith(QStringLiteral(" — Show")));
        QCOMPARE(viewTitle->text().trimmed(), QStringLiteral("alpha 05"));
        QTRY_COMPARE(search->changedNote(),
                     QStringLiteral("1 entry changed since this search — refresh"));

        // Added elsewhere: past the page, so the page stays as it is.
        const QByteArray added = station({"insert", "1", "alpha new"});
        QVERIFY(!added.isEmpty());
        QTRY_COMPARE(search->changedNote(),
                     QStringLiteral("2 entries changed since this search — refresh"));
        QCOMPARE(list->highlighted()->recordNumber, 5u);
        QCOMPARE(list->highlightIndex(), slot);

        // The reader asks: the text is swapped, the notice goes.
        view->showChanges();
        QCOMPARE(viewTitle->text().trimmed(), QStringLiteral("alpha changed there"));
        QVERIFY(view->noticeText().isEmpty());

        // Deleted elsewhere: the neighbour takes the highlight at its place.
        QCOMPARE(station({"delete", "5"}), QByteArray());
        QTRY_COMPARE(list->highlighted()->recordNumber, 6u);
        QCOMPARE(list->highlightIndex(), slot);
        QVERIFY(!shownNumbers(browse).contains(5u));
        QTRY_COMPARE(view->noticeText(), QStringLiteral("Deleted by another station"));
        QCOMPARE(viewTitle->text().trimmed(), QStringLiteral("alpha changed there"));
        QCOMPARE(search->changedNote(),
                 QStringLiteral("2 entries changed since this search — refresh"));
        const auto& last = store::ChangeFeed::instance().lastSave();
        QVERIFY(last);
        QCOMPARE(status.text(),
                 QStringLiteral("12 entries · last saved %1 at station %2")
                     .arg(last->at.toLocalTime().toString("HH:mm"), store::thisStation()));
        QCOMPARE(entriesZone.text(), QStringLiteral("12 entries"));
        QVERIFY(savedZone.text().endsWith(QChar(0x2026)));
        QVERIFY(savedZone.fontMetrics().horizontalAdvance(savedZone.text()) <= 90);
        QCOMPARE(savedZone.toolTip(), status.text().section(QStringLiteral(" · "), 1));

        // Refresh searches again: the note goes, the results follow.
        QMetaObject::invokeMethod(search->changedNoteLabel(), "linkActivated",
                                  Q_ARG(QString, QStringLiteral("refresh")));
        QTRY_VERIFY(search->note().contains(QStringLiteral("12 entries found")));
        QVERIFY(search->changedNote().isEmpty());

        area.closeAllSubWindows();
        QTest::qWait(0);
        Procedures::setDocumentArea(nullptr);
        QTRY_VERIFY(!store::ChangeFeed::instance().isRunning());
    }
};

QTEST_MAIN(TestLiveWindows)
#include "tst_live_windows.moc"
