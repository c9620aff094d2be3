// A COMMIT whose answer the server's stop lost, made to happen at one chosen
// COMMIT (LostCommitSeam): a transaction that committed is not run again,
// and one whose id the restarted server never handed out is, once.
#include "LostCommitSeam.h"
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/ServerSetting.h"

#include <libpq-fe.h>

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::LostAnswer;
using notivar::store::test::StoreFixture;

namespace {

// Every entry on the server as "number title", in number order.
QByteArray storedEntries() {
    PGconn* conn = PQconnectdb(qgetenv("NOTIVAR_SERVER").constData());
    QByteArray out = "(no connection)";
    if (PQstatus(conn) == CONNECTION_OK) {
        const QByteArray sqlText =
            "SELECT coalesce(string_agg(recordnumber || ' ' || title, ',' ORDER BY recordnumber), "
            "'') FROM \"" +
            serverSchema() + "\".\"Tivet\"";
        PGresult* r = PQexec(conn, sqlText.constData());
        out = PQresultStatus(r) == PGRES_TUPLES_OK ? QByteArray(PQgetvalue(r, 0, 0))
                                                   : QByteArray(PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(conn);
    return out;
}

enum class Step { Numbering, Save };

} // namespace

Q_DECLARE_METATYPE(LostAnswer)
Q_DECLARE_METATYPE(Step)

class TestStoreLostCommit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lostAnswerIsSettledBeforeAnythingRunsAgain_data();
    void lostAnswerIsSettledBeforeAnythingRunsAgain();
};

void TestStoreLostCommit::init() {
    if (!usesServer())
        QSKIP("no server given (NOTIVAR_SERVER)");
}

void TestStoreLostCommit::lostAnswerIsSettledBeforeAnythingRunsAgain_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<LostAnswer>("lost");
    QTest::addColumn<int>("commits"); // the step's COMMITs
    // The number held by a transaction of its own; the entry saved over it
    // by a write alone (which the engine wraps in a transaction).
    QTest::newRow("numbering, committed") << Step::Numbering << LostAnswer::AfterCommit << 1;
    QTest::newRow("numbering, id never handed out")
        << Step::Numbering << LostAnswer::BeforeLog << 2;
    QTest::newRow("save, committed") << Step::Save << LostAnswer::AfterCommit << 1;
    QTest::newRow("save, id never handed out") << Step::Save << LostAnswer::BeforeLog << 2;
}

void TestStoreLostCommit::lostAnswerIsSettledBeforeAnythingRunsAgain() {
    QFETCH(Step, step);
    QFETCH(LostAnswer, lost);
    QFETCH(int, commits);
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.ensureOpen());

    // The COMMITs and lookups of the step whose answer is lost.
    int commitsBefore = 0;
    int statusesBefore = 0;
    for (Step at : {Step::Numbering, Step::Save}) {
        if (at == step) {
            test::loseNextCommitAnswer(lost);
            commitsBefore = test::commitsSent();
            statusesBefore = test::statusesAsked();
        }
        if (at == Step::Numbering) {
            QVERIFY(t.primeRecord());
        } else {
            QCOMPARE(storedEntries(), QByteArray("1 ")); // one number held, not two
            setFieldText(ctx.tivet().title, QStringLiteral("typed once"));
            QVERIFY(t.insert());
        }
        if (at == step) {
            QCOMPARE(test::commitsSent() - commitsBefore, commits);
            QCOMPARE(test::statusesAsked() - statusesBefore, 1); // looked up, once
        }
    }
    QCOMPARE(ctx.tivet().recordNumber, 1u);
    QCOMPARE(storedEntries(), QByteArray("1 typed once")); // once, and nothing blank beside it
    QVERIFY(f.presenter.titles().isEmpty());
    QVERIFY(f.fatals.isEmpty());
    ctx.relation(TableId::Tivet).close();
}

QTEST_GUILESS_MAIN(TestStoreLostCommit)
#include "tst_store_lost_commit.moc"
