// notivar-admin history and prune, as a separate process, on either engine.
#include "AdminFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::AdminFixture;
using notivar::store::test::AdminRun;

namespace {

// primeRecord(true) is the last call and no insert() follows, so it is the call that stores the
// version; the title and the stamp must be in the buffer before it. The Tivet record below goes
// the other way round: prime, fill, insert.
void appendVersion(Context& ctx, quint32 entry, JournalKind kind, const QString& title) {
    RecordBuffer& b = ctx.buffer(TableId::UpDate);
    setFieldText(b.as<UpDateRecord>().title, title);
    // The same buffer is filled again for the next version, so the stamp is emptied first and
    // nothing from the version before is carried into this one.
    b.stamp() = {};
    b.stamp().entry = entry;
    b.stamp().kind = kind;
    QVERIFY(ctx.table(TableId::UpDate).primeRecord(true));
}

// Entry 1 saved three times and still there; entry 2 added, then deleted.
void seedJournal() {
    // Only entry 1 gets a Tivet record. Entry 2 lives in the journal alone, and that is what makes
    // it a deleted entry for the tool.
    Context ctx;
    ctx.table(TableId::Tivet).open();
    ctx.table(TableId::UpDate).open();
    QVERIFY(ctx.table(TableId::Tivet).primeRecord());
    setFieldText(ctx.tivet().title, QStringLiteral("Third title"));
    QVERIFY(ctx.table(TableId::Tivet).insert());
    // The tests ask for entry 1 by that literal number, so a store that started numbering
    // elsewhere would make the later checks meaningless.
    QCOMPARE(ctx.tivet().recordNumber, 1u);
    // The two entries are interleaved on purpose of numbering: entry 1 gets journal records 1, 3
    // and 4, entry 2 gets 2 and 5. The expected numbers in the tests follow from this order.
    appendVersion(ctx, 1, JournalKind::Added, QStringLiteral("First title"));
    appendVersion(ctx, 2, JournalKind::Added, QStringLiteral("Short-lived"));
    appendVersion(ctx, 1, JournalKind::Changed, QStringLiteral("Second title"));
    appendVersion(ctx, 1, JournalKind::Changed, QStringLiteral("Third title"));
    appendVersion(ctx, 2, JournalKind::Deleted, QStringLiteral("Short-lived"));
    // Both tables are closed here, before the tool opens the same store from its own process.
    ctx.table(TableId::UpDate).close();
    ctx.table(TableId::Tivet).close();
}

// Blank lines are dropped but empty fields inside a line are kept, so the column index holds. A
// line with too few fields gives an empty string: "1\t3" has "" in column 2.
QStringList column(const QString& out, int i) {
    QStringList values;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        values.append(line.split(u'\t').value(i));
    return values;
}

} // namespace

// Qt Test runs a slot that has a _data partner once for each row of it; the other slots run once.
class TestAdminHistory : public QObject {
    Q_OBJECT
private slots:
    void historyOfAnEntry();
    void usageAndUnknownNumbers_data();
    void usageAndUnknownNumbers();
    void pruneKeepsLastVersions();
};

void TestAdminHistory::historyOfAnEntry() {
    AdminFixture f;
    seedJournal();
    AdminRun r = f.admin({"history", "1"});
    QCOMPARE(r.exitCode, 0);
    // entry, journal number, time, author, kind, title; oldest first
    QCOMPARE(column(r.out, 5), (QStringList{"First title", "Second title", "Third title"}));
    QCOMPARE(column(r.out, 4), (QStringList{"added", "changed", "changed"}));
    // The gap at 2 is entry 2's first record, so this also shows that the other entry's versions
    // are left out.
    QCOMPARE(column(r.out, 1), (QStringList{"1", "3", "4"}));
    for (const QString& time : column(r.out, 2))
        QVERIFY2(QDateTime::fromString(time, Qt::ISODate).isValid() && time.endsWith('Z'),
                 qPrintable(time));

    r = f.admin({"history", "2", "--json"});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray versions = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(versions.size(), 2);
    QCOMPARE(versions[1]["kind"].toString(), QStringLiteral("deleted"));
    QCOMPARE(versions[1]["entry"].toInt(), 2);
    QCOMPARE(versions[1]["title"].toString(), QStringLiteral("Short-lived"));
    // The seed never sets an author, so a name found here was filled in on the way through the
    // store.
    QVERIFY(!versions[1]["author"].toString().isEmpty());

    // Entry 2's last record is a delete and no entry holds 2 now; entry 1 lives.
    r = f.admin({"history", "--deleted"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(column(r.out, 0), QStringList{"2"});
    // One line for the entry, and it is the delete, record 5, not the earlier add, record 2.
    QCOMPARE(column(r.out, 1), QStringList{"5"});
    QCOMPARE(column(r.out, 4), QStringList{"deleted"});
}

// Exit code 2 goes with arguments that can't be understood, 1 with a well-formed request that is
// turned down.
void TestAdminHistory::usageAndUnknownNumbers_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("unknown number")
        << QStringList{"history", "99"} << 1 << "no journal record holds entry 99";
    QTest::newRow("not a number") << QStringList{"history", "x1"} << 2
                                  << "x1 is not an entry number";
    QTest::newRow("zero") << QStringList{"history", "0"} << 2 << "0 is not an entry number";
    QTest::newRow("neither") << QStringList{"history"} << 2 << "give an entry NUMBER or --deleted";
    QTest::newRow("both") << QStringList{"history", "1", "--deleted"} << 2
                          << "give an entry NUMBER or --deleted";
    // The text has the right shape, but there is no month 13, so a check of the pattern alone
    // would let it pass.
    QTest::newRow("bad date") << QStringList{"prune", "--before", "2026-13-01"} << 2
                              << "--before takes a date as YYYY-MM-DD, not 2026-13-01";
    QTest::newRow("not a date") << QStringList{"prune", "--before", "yesterday"} << 2
                                << "not yesterday";
    QTest::newRow("no rule") << QStringList{"prune"} << 2 << "give --before DATE or --keep N";
    QTest::newRow("two rules") << QStringList{"prune", "--before", "2020-01-01", "--keep", "2"} << 2
                               << "give --before DATE or --keep N";
    // 0 is a valid number, so this is a refusal with code 1, where the word in the next row is
    // wrong usage with code 2.
    QTest::newRow("keep nothing") << QStringList{"prune", "--keep", "0"} << 1
                                  << "would remove every entry's last version";
    QTest::newRow("keep a word") << QStringList{"prune", "--keep", "some"} << 2
                                 << "--keep takes a number of versions, not some";
}

void TestAdminHistory::usageAndUnknownNumbers() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    AdminFixture f;
    seedJournal();
    const AdminRun r = f.admin(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
    // Nothing was removed by a refused prune.
    QCOMPARE(column(f.admin({"history", "1"}).out, 1).size(), 3);
}

// The three prunes work on one store, so each count depends on the prune before: 5 records, still
// 5 after the first, 4 after the second, 2 after the third.
void TestAdminHistory::pruneKeepsLastVersions() {
    AdminFixture f;
    seedJournal();
    AdminRun r = f.admin({"prune", "--before", "2000-01-01"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("removed 0 journal records"), qPrintable(r.out));

    // Entry 1 has three versions and loses its oldest, record 1. Entry 2 has exactly two and loses
    // none, hence one record of one entry.
    r = f.admin({"prune", "--keep", "2"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("removed 1 journal records of 1 entries"), qPrintable(r.out));
    QCOMPARE(column(f.admin({"history", "1"}).out, 5),
             (QStringList{"Second title", "Third title"}));

    // Everything was saved before 2100: all but each entry's last version go.
    r = f.admin({"prune", "--before", "2100-01-01"});
    QCOMPARE(r.exitCode, 0);
    // Records 2, 3, 4 and 5 were left. Entry 1 loses 3 and keeps 4, entry 2 loses 2 and keeps 5.
    QVERIFY2(r.out.contains("removed 2 journal records of 2 entries"), qPrintable(r.out));
    QVERIFY2(r.out.contains("kept 2 last versions saved before 2100-01-01"), qPrintable(r.out));
    QCOMPARE(column(f.admin({"history", "1"}).out, 5), QStringList{"Third title"});
    // Entry 2's last version is its delete record, so keeping last versions also keeps the entry
    // findable as deleted.
    QCOMPARE(column(f.admin({"history", "--deleted"}).out, 0), QStringList{"2"});
}

QTEST_GUILESS_MAIN(TestAdminHistory)
#include "tst_admin_history.moc"
