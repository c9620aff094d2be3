// Failures inside a transaction, made on demand by a failing engine: every
// one is rolled back, shown with its message, and leaves nothing half
// written and no lock behind.
#include "FailingEngine.h"
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::FailingEngine;
using notivar::store::test::StoreFixture;

namespace {

using Call = FailingEngine::Call;

// "number title" of every stored entry, read by a context of its own.
QStringList stored() {
    // Reads through a context built inside the function, so the list shows what reached the store
    // and not what the caller's buffers hold. A failed read fails the running test, but the
    // entries gathered so far are still returned.
    QStringList out;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    if (const auto st = ctx.table(TableId::Tivet)
                            .readAll(Key::TivetRecordNumber,
                                     [&](const RecordBuffer& b) {
                                         const auto& r = b.as<TivetRecord>();
                                         // A held record has no title yet, so number 2 would read
                                         // "2 " here; trimming makes it the "2" that the data rows
                                         // expect.
                                         out << QStringLiteral("%1 %2")
                                                    .arg(r.recordNumber)
                                                    .arg(fieldText(r.title))
                                                    .trimmed();
                                         return true;
                                     });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    ctx.relation(TableId::Tivet).close();
    return out;
}

} // namespace

// One data-driven test: each row names an operation, the engine call that fails under it, and the
// state the store must be in afterwards.
class TestStoreFailures : public QObject {
    Q_OBJECT
private slots:
    void failureInsideATransaction_data();
    void failureInsideATransaction();
};

// The columns call, nth, times and lost become the plan of the failing engine. The columns
// succeeds, messages and after are what the operation must return, what the user must be shown and
// what stored() must read.
void TestStoreFailures::failureInsideATransaction_data() {
    QTest::addColumn<QString>("operation");
    // Carried as int and cast back to Call in the test, where the same int also indexes
    // plan->seen.
    QTest::addColumn<int>("call");
    // Counts from 1 among the calls of that kind. In the insert rows write 1 belongs to
    // primeRecord() and write 2 to the insert itself.
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("lost"); // 0: a disk error; 1: a lost answer; 2: lost after landing

    const QStringList original{"1 original"};
    // Numbering: the held record is written in a transaction of its own; a
    // failed attempt is rolled back, so the next one can begin.
    QTest::newRow("prime, one write fails") << "prime" << int(Call::Write) << 1 << 1 << true
                                            << QStringList() << QStringList{"1 original", "2"} << 0;
    // One failure is absorbed by another attempt, as in the row above. Failing three commits in a
    // row uses the attempts up, and only then does the question appear.
    QTest::newRow("prime, every commit fails")
        << "prime" << int(Call::Commit) << 1 << 3 << false << QStringList{"Auto Increment Error"}
        << original << 0;
    QTest::newRow("prime, no transaction") << "prime" << int(Call::Begin) << 1 << 3 << false
                                           << QStringList{"Auto Increment Error"} << original << 0;
    // The insert rewrites the held record in a single write: the number
    // stays held until the insert is cancelled.
    QTest::newRow("insert, rewrite fails")
        << "insert" << int(Call::Write) << 2 << 1 << false << QStringList{"Record Insert Error"}
        << QStringList{"1 original", "2"} << 0;
    QTest::newRow("change, write fails") << "change" << int(Call::Write) << 1 << 1 << false
                                         << QStringList{"Record was not updated"} << original << 0;
    QTest::newRow("change, commit fails") << "change" << int(Call::Commit) << 1 << 1 << false
                                          << QStringList{"Record was not updated"} << original << 0;
    // Failing to begin has a message of its own, unlike a failure at the write or commit, which
    // reports that the record was not updated.
    QTest::newRow("change, no transaction")
        << "change" << int(Call::Begin) << 1 << 1 << false << QStringList{"Transaction cancelled"}
        << original << 0;
    QTest::newRow("delete, write fails") << "delete" << int(Call::Write) << 1 << 1 << false
                                         << QStringList{"Record was not deleted"} << original << 0;
    QTest::newRow("delete, commit fails") << "delete" << int(Call::Commit) << 1 << 1 << false
                                          << QStringList{"Record was not deleted"} << original << 0;

    // A connection to a server that breaks: the whole transaction runs again
    // unless its COMMIT went through, and nothing is stored twice.
    const QStringList held{"1 original", "2"};
    const QStringList added{"1 original", "2 new"};
    const QStringList changed{"1 changed"};
    // Both values set plan->lost, and 2 sets plan->landed as well. The user must not notice a
    // difference, so both share the same expected lists.
    for (int lost : {1, 2}) {
        const char* how = lost == 1 ? "lost" : "lost after landing";
        // The reference return type has to be spelled out: plain auto would try to copy the
        // QTestData, which cannot be copied, and the values must go into the row that Qt Test
        // keeps.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, how)));
        };
        row("prime, commit") << "prime" << int(Call::Commit) << 1 << 1 << true << QStringList()
                             << held << lost;
        // The same write fails as in "insert, rewrite fails", but here the insert succeeds: a lost
        // connection is made good by running again, while a disk error is reported.
        row("insert, rewrite") << "insert" << int(Call::Write) << 2 << 1 << true << QStringList()
                               << added << lost;
        row("change, commit") << "change" << int(Call::Commit) << 1 << 1 << true << QStringList()
                              << changed << lost;
        row("delete, commit") << "delete" << int(Call::Commit) << 1 << 1 << true << QStringList()
                              << QStringList() << lost;
    }
}

// Stores one entry through the normal engine, runs the operation through the failing one, then
// checks the result, the messages, the stored entries and, with a further context, the locks.
void TestStoreFailures::failureInsideATransaction() {
    QFETCH(QString, operation);
    QFETCH(int, call);
    QFETCH(int, nth);
    QFETCH(int, times);
    QFETCH(bool, succeeds);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);
    QFETCH(int, lost);
    StoreFixture f;
    {
        // Runs before the failing engine is installed, so its writes and commits do not count
        // towards nth.
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(test::addEntry(ctx, "original"), 1u);
        ctx.relation(TableId::Tivet).close();
    }
    // The prime rows that use up their attempts ask this question. With No, primeRecord() gives up
    // and returns false, as those rows expect.
    f.presenter.answer("Auto Increment Error", No);
    // Shared by the test and the engines the factory makes, so the counts in seen can still be
    // read once the operation is over.
    auto plan = std::make_shared<FailingEngine::Plan>();
    plan->call = Call(call);
    plan->nth = nth;
    plan->times = times;
    // With lost at 0 both flags stay false and the call fails as a disk error.
    plan->lost = lost > 0;
    plan->landed = lost == 2;
    setEngineFactory([plan](FileId file) { return std::make_unique<FailingEngine>(file, plan); });
    {
        Context ctx;
        // Cleared as soon as ctx exists: the contexts made later, in stored() and at the end, must
        // get normal engines and leave the plan's counts alone.
        setEngineFactory({});
        RelationManager& rel = ctx.relation(TableId::Tivet);
        TableManager& t = ctx.table(TableId::Tivet);
        rel.open();
        bool done = false;
        if (operation == "prime") {
            done = t.primeRecord();
        } else if (operation == "insert") {
            // Must succeed, because it uses up write 1; the planned failure at write 2 then falls
            // on insert().
            QVERIFY(t.primeRecord());
            setFieldText(ctx.tivet().title, QStringLiteral("new"));
            done = t.insert();
        } else {
            t.watch();
            // Position 1 is the entry stored above. Fetching it fills ctx.tivet(), which update()
            // and deleteRecord() then work from.
            QVERIFY(t.fetchByPosition(1).ok());
            if (operation == "change") {
                setFieldText(ctx.tivet().title, QStringLiteral("changed"));
                done = rel.update() == UpdateResult::Ok;
            } else {
                done = rel.deleteRecord() == DeleteResult::Ok;
            }
        }
        QCOMPARE(done, succeeds);
        QCOMPARE(f.presenter.titles(), messages);
        // Without this check a row that expects success would also pass if the plan had never
        // struck.
        QVERIFY(plan->seen[call] >= nth); // the failure was really met
        // Still being in a transaction here would mean that some path returned without a commit or
        // a rollback.
        QVERIFY(!ctx.engine(FileId::Notivar).inTransaction());
        QCOMPARE(stored(), after);
        // After a failed insert the store holds "1 original" and "2"; deleting the current record
        // must leave only the first.
        if (operation == "insert" && !succeeds) {
            // Cancelling gives the held number back.
            QCOMPARE(rel.deleteRecord(), DeleteResult::Ok);
            QCOMPARE(stored(), QStringList{"1 original"});
        }
        rel.close();
    }
    // No lock was left behind: another context writes without waiting.
    qputenv("NOTIVAR_LOCK_RECOVER_MS", "200");
    Context other;
    other.relation(TableId::Tivet).open();
    // The rows leave different entries behind, so the new number differs too; it only matters that
    // one was given.
    QVERIFY(test::addEntry(other, "later") > 0);
    other.relation(TableId::Tivet).close();
    // The environment belongs to the whole process, so the setting is taken back before the next
    // row runs.
    qunsetenv("NOTIVAR_LOCK_RECOVER_MS");
    QVERIFY(f.fatals.isEmpty());
}

QTEST_GUILESS_MAIN(TestStoreFailures)
#include "tst_store_failures.moc"
