// A claim is written beside the window, not by it. In a program of its own:
// the claims are the program's, made for one data folder or schema.
#include "store/StoreFixture.h"

#include "store/core/EntryClaims.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace notivar;
using store::TableId;

class TestLiveClaimWrites : public QObject {
    Q_OBJECT
private slots:
    // A claim is written beside the window, not by it: while another
    // station holds the write lock (a long import), opening an entry for
    // change does not wait for it; the claim is written once the lock is
    // free.
    void claimingDoesNotWaitForAnotherWriter() {
        store::test::StoreFixture f("claims pw");
        store::Context writer;
        writer.relation(TableId::Tivet).open();
        QVERIFY(store::test::addEntry(writer, QStringLiteral("one")));
        store::TableManager& t = writer.table(TableId::Tivet);
        QVERIFY(t.engine() && t.engine()->begin(true).ok());

        store::EntryClaims& claims = store::EntryClaims::instance();
        QElapsedTimer took;
        took.start();
        claims.claim(1);
        claims.release(1);
        claims.claim(1);
        // The lock wait is 10 s; a window waiting for it would take that long.
        QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
        QVERIFY(t.engine()->rollback().ok());
        claims.settle();
        writer.relation(TableId::Tivet).close();

        // Written once the lock came free (every claim, read as if lapsed
        // an hour from now), and gone when released.
        const auto written = [] {
            std::unique_ptr<store::ClaimStore> s = store::createClaimStore();
            QList<qint64> all;
            if (!s->open().ok() || !s->lapsed(-3600 * 1000, all).ok())
                all = {-1};
            return all;
        };
        QCOMPARE(written(), QList<qint64>{1});
        claims.release(1);
        claims.settle();
        QCOMPARE(written(), QList<qint64>{});
    }
};

QTEST_MAIN(TestLiveClaimWrites)
#include "tst_live_claim_writes.moc"
