// A program killed with a new entry's form open leaves the blank record
// that held the entry's number; the next list to open gives it back.
#include "store/StoreFixture.h"

#include "browse/list/BrowseList.h"
#include "browse/list/BrowseListModel.h"
#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/Procedures.h"
#include "store/core/EntryClaims.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QMdiArea>
#include <QProcess>
#include <QtTest>

using namespace notivar;
using namespace notivar::browse;
using store::TableId;

namespace {

const QByteArray kPassword = "held pw";

QList<quint32> shown(BrowseTivetWindow* browse) {
    QList<quint32> out;
    const auto* model = browse->list()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->row(r).recordNumber;
    return out;
}

} // namespace

class TestLiveHeld : public QObject {
    Q_OBJECT
private slots:
    // A program killed with a new entry's form open leaves the blank that
    // held the number; the next list to open gives it back. A blank still
    // held by a live program stays, and so does an entry with content whose
    // claimer died, and one saved blank on purpose.
    void blankHeldByAKilledFormIsGivenBack() {
        store::test::StoreFixture f(kPassword);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
        const auto station = [&](QProcess& p, const QString& arg) {
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(CLAIM_STATION), {arg});
            return p.waitForReadyRead(20000) ? p.readLine().trimmed() : QByteArray();
        };
        {
            store::Context ctx;
            ctx.relation(TableId::Tivet).open();
            QVERIFY(store::test::addEntry(ctx, QStringLiteral("one")));
            // Saved blank by a user: journaled, so never taken for a held one.
            QCOMPARE(store::test::addEntry(ctx, QString()), 2u);
            store::TableManager& journal = ctx.table(TableId::UpDate);
            journal.open();
            QVERIFY(journal.primeRecord());
            ctx.buffer(TableId::UpDate).stamp().entry = 2;
            ctx.buffer(TableId::UpDate).stamp().kind = store::JournalKind::Added;
            QVERIFY(journal.insert());
            journal.close();
            ctx.relation(TableId::Tivet).close();
        }
        QProcess killedNew, liveNew, killedChange, killedBlank;
        QCOMPARE(station(killedNew, "new"), QByteArray("held 3"));
        QCOMPARE(station(liveNew, "new"), QByteArray("held 4"));
        QCOMPARE(station(killedChange, "1"), QByteArray("claimed"));
        QCOMPARE(station(killedBlank, "2"), QByteArray("claimed"));
        for (QProcess* p : {&killedNew, &killedChange, &killedBlank}) {
            p->kill();
            QVERIFY(p->waitForFinished(5000));
        }
        QTest::qWait(2 * store::claimTimings().expiryMs);

        const auto numbers = [] {
            QList<quint32> out;
            store::Context ctx;
            store::TableManager& t = ctx.table(TableId::Tivet);
            t.open();
            t.setOrder(store::Key::TivetRecordNumber);
            while (t.next().ok())
                out << ctx.tivet().recordNumber;
            t.close();
            return out;
        };
        QCOMPARE(numbers(), (QList<quint32>{1, 2, 3, 4}));
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        BrowseTivetWindow* browse = BrowseTivetWindow::open(&area);
        QVERIFY(browse);
        QTRY_COMPARE(numbers(), (QList<quint32>{1, 2, 4}));
        // And the list shows it gone, as any other station's change.
        QTRY_VERIFY(!shown(browse).contains(3u));
        QVERIFY(shown(browse).contains(4u));
        // The lapsed claims are gone; the live one is still told.
        QVERIFY(store::EntryClaims::instance().lapsed().isEmpty());
        QVERIFY(store::EntryClaims::instance().holder(4));
        liveNew.kill();
        QVERIFY(liveNew.waitForFinished(5000));
        area.closeAllSubWindows();
        QTest::qWait(0);
    }
};

QTEST_MAIN(TestLiveHeld)
#include "tst_live_held.moc"
