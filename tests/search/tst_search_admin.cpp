/*
 * Drives the admin tool's search, check and rebuild commands against small record files and judges
 * them by exit code, output and error text. The entries are written through the store itself, by a
 * helper that takes no path, so the fixture has to exist before any of them. Numbers follow the
 * order of insertion in a new file, and the tests name entries by those numbers. In these tests
 * exit code 0 stands for success, 1 for a file that is missing, stale or cannot be indexed, and 2
 * for a query or option that was refused.
 */
#include "admin/AdminFixture.h"

#include "store/core/RelationManager.h"
#include "store/core/SearchSession.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"
#include "store/engine/sqlcipher/SqlCipherSearch.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <unistd.h>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::AdminFixture;

namespace {

// Returns the new record number, or 0 when priming or inserting fails. Title and description go in
// by different ways, record struct and memo buffer, but both have to be set between primeRecord()
// and insert().
quint32 entry(Context& ctx, const QString& title, const QString& description) {
    TableManager& t = ctx.table(TableId::Tivet);
    if (!t.primeRecord())
        return 0;
    setFieldText(ctx.tivet().title, title);
    t.buffer().setMemoText(description);
    return t.insert() ? ctx.tivet().recordNumber : 0;
}

// Writes the entries with the program's store, without an index (an older file).
void olderFile() {
    Context ctx;
    RelationManager& rel = ctx.relation(TableId::Tivet);
    rel.open();
    // The tests count on these texts: "network" stands in entries 1 to 3, "printer" only in entry
    // 2 and "disk" as a word only in entry 4.
    entry(ctx, "Mount a network drive", "Use the network share; the drive letter stays.");
    entry(ctx, "Printer", "The network printer is shared.");
    entry(ctx, "Network", "network network network");
    entry(ctx, "Disks", "Format the disk.");
    rel.close();
}

// Makes a file unwritable even for root (where permission bits do not
// bind), for as long as it lives.
class ReadOnlyFile {
public:
    // A lock that could not be set raises no error here, so the user of the class has to ask on()
    // before relying on it.
    explicit ReadOnlyFile(const QString& path) : m_path(path) { set(true); }
    ~ReadOnlyFile() { set(false); }
    bool on() const { return m_on; }

private:
    void set(bool on) {
        // With on false the && stops at once: m_on becomes false and neither locking call runs.
        // With on true, m_on tells whether the call chosen for this user succeeded.
        m_on = on && (geteuid() == 0 ? QProcess::execute("chattr", {"+i", m_path}) == 0
                                     : QFile::setPermissions(m_path, QFile::ReadOwner));
        // Undone even when locking failed. A file left with the immutable flag could not be
        // deleted afterwards, not even by root.
        if (!on && geteuid() == 0)
            QProcess::execute("chattr", {"-i", m_path});
        else if (!on)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QString m_path;
    bool m_on = false;
};

} // namespace

class TestSearchAdmin : public QObject {
    Q_OBJECT
private slots:
    void searchPrintsRankedResults();
    void refusedQueriesAndMissingFiles();
    void checkFindsAStaleIndexAndRebuildMendsIt();
    void checkPassesAnUnfinishedIndex_data();
    void checkPassesAnUnfinishedIndex();
    void readOnlyFileWithoutIndexSaysWhatHelps();
};

void TestSearchAdmin::searchPrintsRankedResults() {
    AdminFixture fx;
    olderFile();
    // The first search builds the index of the older file.
    const auto run = fx.admin({"search", "network"});
    QCOMPARE(run.exitCode, 0);
    // The output ends its lines with a newline; without SkipEmptyParts the empty piece after the
    // last one would count as a result.
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // Number, score, title; the title and repeated words rank first.
    QVERIFY2(lines[0].startsWith("3\t"), qPrintable(run.out));
    QCOMPARE(lines[0].section('\t', 2), QStringLiteral("Network"));
    // Starts above any score expected here, so the first line passes; after that a score may
    // repeat but not rise.
    double previous = 1e9;
    for (const QString& l : lines) {
        const double score = l.section('\t', 1, 1).toDouble();
        QVERIFY(score > 0 && score <= previous);
        previous = score;
    }

    // The prefix matches entries 1, 2 and 3 and the exclusion drops 2, which leaves 3 and then 1,
    // just as many as the limit allows.
    const auto json = fx.admin({"search", "--json", "--limit", "2", "netw* -printer"});
    QCOMPARE(json.exitCode, 0);
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(array.size(), 2);
    QCOMPARE(array[0].toObject()["number"].toInt(), 3);
    QCOMPARE(array[1].toObject()["title"].toString(), QStringLiteral("Mount a network drive"));
    QVERIFY(array[0].toObject()["score"].toDouble() >= array[1].toObject()["score"].toDouble());
}

void TestSearchAdmin::refusedQueriesAndMissingFiles() {
    AdminFixture fx;
    auto run = fx.admin({"search", "network"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("no record files"));
    // A search that finds no store must not leave a new file behind.
    QVERIFY(!QFile::exists(fx.path("Notivar.TPS")));
    olderFile();
    // None of these names a word to look for: a lone OR, only an excluded word, a field without a
    // word, and blanks. The file exists by now, so the exit code 2 comes from the query and not
    // from a missing file.
    for (const QString& q : {QStringLiteral("OR"), QStringLiteral("-- -network"),
                             QStringLiteral("title:"), QStringLiteral("  ")}) {
        // The "--" ends the options, so that a query starting with a dash reaches the parser as
        // text.
        run = fx.admin({"search", "--", q});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(!run.err.isEmpty() && run.out.isEmpty(), qPrintable(q));
    }
    run = fx.admin({"search", "--limit", "x", "network"});
    QCOMPARE(run.exitCode, 2);
}

void TestSearchAdmin::checkFindsAStaleIndexAndRebuildMendsIt() {
    AdminFixture fx;
    olderFile();
    auto run = fx.admin({"check"});
    // An index that was never built is no damage, so the check still passes.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("search index: not built"), qPrintable(run.out));
    // Run for its side effect: it builds the index that the next check compares with the entries.
    QCOMPARE(fx.admin({"search", "disk"}).exitCode, 0);
    run = fx.admin({"check"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("search index: matches the entries"), qPrintable(run.out));
    QVERIFY(!run.out.contains("search_upto"));

    // A tool that writes past the triggers leaves the index behind.
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(ctx.table(TableId::Tivet).ensureOpen());
        sqlite3* db = rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar)));
        // The update triggers go before the UPDATE and the delete trigger before the DELETE, so
        // the index hears of neither. It still holds "disk" for entry 4 and all of entry 2.
        // sqlite3_exec stops at the first error, so SQLITE_OK means that every statement ran.
        QCOMPARE(sqlite3_exec(db,
                              "DROP TRIGGER tivet_search_bu; DROP TRIGGER tivet_search_au; "
                              "UPDATE Tivet SET description = 'tape' WHERE recordnumber = 4; "
                              "DROP TRIGGER tivet_search_bd; DELETE FROM Tivet WHERE "
                              "recordnumber = 2",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Put back as they were: the index no longer knows of these writes.
        for (const QByteArray& s : SqlCipherSearch::schema())
            if (s.startsWith("CREATE TRIGGER tivet_search_b") ||
                s.startsWith("CREATE TRIGGER tivet_search_au"))
                QCOMPARE(sqlite3_exec(db, s.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        ctx.relation(TableId::Tivet).close();
    }
    run = fx.admin({"check"});
    QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
    // The one entry gone is number 2, deleted behind the index's back.
    QVERIFY2(run.out.contains("1 entries in the search index are gone"), qPrintable(run.out));
    QVERIFY(run.out.contains("do not match the entries"));

    run = fx.admin({"rebuild", "--file", "Notivar"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("search index rebuilt"), qPrintable(run.out));
    run = fx.admin({"check"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("search index: matches the entries"), qPrintable(run.out));
    // No trigger ever saw the word "tape", so finding entry 4 by it shows that the rebuild read
    // the table itself.
    run = fx.admin({"search", "tape"});
    QCOMPARE(run.out.section('\t', 0, 0), QStringLiteral("4"));
}

void TestSearchAdmin::checkPassesAnUnfinishedIndex_data() {
    QTest::addColumn<bool>("building"); // a station goes on building while check runs
    QTest::newRow("cut short") << false;
    QTest::newRow("still being built") << true;
}

// An index built up to its mark and no further, as a build cut short or
// still under way leaves it, is sound as far as it goes.
void TestSearchAdmin::checkPassesAnUnfinishedIndex() {
    QFETCH(bool, building);
    AdminFixture fx;
    QProcess gen;
    // The generator and the later check get the fixture's environment and directory, so both work
    // on the same files as the Context below.
    gen.setProcessEnvironment(fx.environment());
    gen.setWorkingDirectory(fx.path(QString()));
    gen.start(QStringLiteral(NOTIVAR_GEN), {"--entries", "6000", "--bulk", "--seed", "3"});
    QVERIFY(gen.waitForFinished(120000) && gen.exitCode() == 0);

    Context ctx;
    ctx.relation(TableId::Tivet).open();
    SearchSession session(ctx);
    QVERIFY(session.open());
    SearchIndex* index = session.index();
    QVERIFY(index && index->create().ok());
    SearchIndexState state;
    // Stops at 2000 of 6000 entries. The 4000 left over are enough for 2000 of the two-entry steps
    // below, so the build can outlast the check.
    QVERIFY(index->buildStep(2000, state).ok());
    QCOMPARE(state.indexedUpTo, 2000);

    QProcess check;
    check.setProcessEnvironment(fx.environment());
    check.setWorkingDirectory(fx.path(QString()));
    check.start(QStringLiteral(NOTIVAR_ADMIN), {"check"});
    QVERIFY(check.waitForStarted());
    int steps = 0;
    // waitForFinished() returns false on a timeout, so each pass is one wait. When building, a
    // wait of 1 ms is followed by a step of two entries; otherwise the loop only waits.
    while (!check.waitForFinished(building ? 1 : 100))
        if (building) {
            QVERIFY(index->buildStep(2, state).ok());
            ++steps;
        }
    // The build went on all through the check, and was not done by its end.
    if (building)
        QVERIFY2(steps > 0 && !state.complete(), qPrintable(QString::number(state.indexedUpTo)));
    const QString out = QString::fromUtf8(check.readAllStandardOutput());
    QVERIFY2(check.exitCode() == 0, qPrintable(out + check.readAllStandardError()));
    // The number is left open because the mark moves while the build goes on; the total stays
    // 6000.
    QVERIFY2(out.contains(QRegularExpression("search index: built up to entry \\d+ of 6000")),
             qPrintable(out));
    QVERIFY(!out.contains("DAMAGED"));
    ctx.relation(TableId::Tivet).close();
}

void TestSearchAdmin::readOnlyFileWithoutIndexSaysWhatHelps() {
    AdminFixture fx;
    olderFile();
    {
        // The tables the index reads beside the entries, as a file in use has them.
        Context ctx;
        for (TableId t : {TableId::Category, TableId::OpSys}) {
            ctx.relation(t).open();
            QVERIFY(ctx.table(t).ensureOpen());
            ctx.relation(t).close();
        }
    }
    // Declared after the fixture and so destroyed before it: the file is writable again by the
    // time the fixture goes.
    const ReadOnlyFile readOnly(fx.path("Notivar.TPS"));
    QVERIFY(readOnly.on());
    const auto run = fx.admin({"search", "network"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("the file is read-only and has no search index yet") &&
                 run.err.contains("open the program once, or run notivar-admin rebuild"),
             qPrintable(run.err));
    // The user is to read what helps, not the SQL error that a missing index table would give.
    QVERIFY(!run.err.contains("no such table"));
}

// A main without a GUI still provides the core application object. The .moc include below is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSearchAdmin)
#include "tst_search_admin.moc"
