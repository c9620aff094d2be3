// Journal records say which entry they copy, when, who and why; older
// journals gain those columns in place and keep their records as they were.
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <libpq-fe.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <QDateTime>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {

// Appends a journal copy of `title` for `entry` as the entry form does.
bool append(Context& ctx, quint32 entry, JournalKind kind, const QString& title) {
    // The context's own buffer, not a copy: primeRecord(true) below stores what it holds, so
    // everything has to be filled in first.
    RecordBuffer& b = ctx.buffer(TableId::UpDate);
    setFieldText(b.as<UpDateRecord>().title, title);
    b.setMemoText(title + QStringLiteral(" text"));
    // The buffer is reused from one append to the next, so the stamp is emptied first and nothing
    // of the previous record stays in it. The time and author are left empty here; the store fills
    // them in, as the tests check.
    b.stamp() = {};
    b.stamp().entry = entry;
    b.stamp().kind = kind;
    return ctx.table(TableId::UpDate).primeRecord(true);
}

// Holds copies of the values the tests compare, so they stay valid after the visit that delivered
// the record.
struct Read {
    QString title;
    JournalStamp stamp;
    int addedToTivet;
};

// Reads in record number order, so item i is the copy appended as number i + 1, and the tests can
// go by index.
QList<Read> journal(Context& ctx) {
    QList<Read> out;
    if (const auto st = ctx.table(TableId::UpDate)
                            .readAll(Key::UpDateRecordNumber,
                                     [&](const RecordBuffer& r) {
                                         out.append({fieldText(r.as<UpDateRecord>().title),
                                                     r.stamp(), r.as<UpDateRecord>().addedToTivet});
                                         return true;
                                     });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    return out;
}

// Raw SQL on the journal's own connection, as an older program's file or
// schema would have been made.
bool raw(Engine& e, const QByteArray& sqlText) {
    // The type of the engine decides the way: the cast gives null for anything but a
    // SqlCipherEngine, and the engine is then taken to be a PostgresEngine.
    if (auto* files = dynamic_cast<SqlCipherEngine*>(&e))
        return sqlite3_exec(rawConnection(*files), sqlText.constData(), nullptr, nullptr,
                            nullptr) == SQLITE_OK;
    auto* server = dynamic_cast<PostgresEngine*>(&e);
    PGresult* r = PQexec(server->handle(), sqlText.constData());
    // A command without rows and a query with rows report success differently, so both are
    // accepted.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        qWarning("%s", PQresultErrorMessage(r));
    // Comes after the warning, because the error text belongs to the result and is freed with it.
    PQclear(r);
    return ok;
}

// First column of the first row as text, or an empty array if there is no row. Only for an engine
// on a server. The value is copied before PQclear() frees the result.
QByteArray serverValue(Engine& e, const char* sqlText) {
    auto* server = dynamic_cast<PostgresEngine*>(&e);
    PGresult* r = PQexec(server->handle(), sqlText);
    const QByteArray out = PQntuples(r) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
    PQclear(r);
    return out;
}

// Unwritable even for root, where permission bits do not bind.
bool makeReadOnly(const QString& path, bool on) {
    // False tells the caller that the file could not be protected, so that it skips the test
    // instead of failing it.
    if (geteuid() == 0)
        return QProcess::execute("chattr", {on ? "+i" : "-i", path}) == 0;
    return QFile::setPermissions(path,
                                 on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
}

// QVERIFY leaves with a plain return, which does not compile in a function that returns a value;
// this returns an empty one. Only the helper is left that way, so its caller has to ask
// QTest::currentTestFailed(). The do/while makes it one statement, usable under a for or if
// without braces.
#define VERIFY_OR_EMPTY(cond)                                                                      \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>(cond), #cond, "", __FILE__, __LINE__))               \
            return {};                                                                             \
    } while (false)

// A journal as an older program left it: one record, no provenance
// columns. Returns the server table's storage (relfilenode) on a server.
QByteArray makeOlderJournal() {
    // Stays empty when the journal is a file; only the server test compares it.
    QByteArray storageBefore;
    {
        Context ctx;
        ctx.table(TableId::UpDate).open();
        // Makes the table in its present shape with one record in it, which the steps below then
        // cut back.
        VERIFY_OR_EMPTY(append(ctx, 0, JournalKind::Unknown, QStringLiteral("Old copy")));
        Engine& e = ctx.engine(FileId::UpDate);
        // Take the journal back to the shape it had before the stamps.
        if (usesServer()) {
            // PostgreSQL drops a column without rewriting the table, so the record stays where it
            // is.
            for (const QByteArray& c : sql::stampColumns())
                VERIFY_OR_EMPTY(raw(e, "ALTER TABLE \"UpDate\" DROP COLUMN " + c));
            // Read after the columns are dropped, so a later difference can only come from adding
            // them again.
            storageBefore = serverValue(e, "SELECT relfilenode FROM pg_class WHERE oid = "
                                           "'\"UpDate\"'::regclass");
        } else {
            // On files the table is rebuilt from the present CREATE statement with the stamp
            // columns cut out of its text. Each is removed with the comma before it, so the rest
            // remains a valid list.
            QByteArray old = sql::createTable(TableId::UpDate);
            for (int i = 0; i < sql::kStampColumns; ++i)
                old.replace(", " + sql::stampColumnDef(i), "");
            // Replacing text that is not found changes nothing and reports nothing, so this makes
            // sure that a stamp column really went.
            VERIFY_OR_EMPTY(!old.contains("author"));
            // Only a place to keep the rows: a table made from a SELECT has neither the primary
            // key nor the indexes of the real one.
            VERIFY_OR_EMPTY(raw(e, "CREATE TABLE old AS SELECT * FROM \"UpDate\""));
            VERIFY_OR_EMPTY(raw(e, "DROP TABLE \"UpDate\""));
            VERIFY_OR_EMPTY(raw(e, old));
            // The columns to bring back: the fields, the folded copy of each text field, and
            // rowversion. They are named on both sides of the INSERT, because the saved rows still
            // have the stamp columns and SELECT * would give more values than the older table
            // takes.
            QList<QByteArray> cols;
            for (const FieldDescriptor& fd : tableInfo(TableId::UpDate).fields)
                cols.append(sql::column(fd));
            for (const FieldDescriptor& fd : tableInfo(TableId::UpDate).fields)
                if (fd.type == FieldType::String)
                    cols.append(sql::foldColumn(fd));
            cols.append("rowversion");
            const QByteArray list = cols.join(", ");
            VERIFY_OR_EMPTY(
                raw(e, "INSERT INTO \"UpDate\" (" + list + ") SELECT " + list + " FROM old"));
            VERIFY_OR_EMPTY(raw(e, "DROP TABLE old"));
            // Dropping the table took its indexes with it. The primary key is part of the table
            // and came back with it.
            for (const KeyDef& k : tableInfo(TableId::UpDate).keys)
                if (!k.primary)
                    VERIFY_OR_EMPTY(raw(e, sql::createIndex(k.key)));
        }
        ctx.table(TableId::UpDate).close();
    }
    return storageBefore;
}

} // namespace

// The first test covers a journal in its present shape; the other two start from
// makeOlderJournal(), once writable and once read-only.
class TestStoreJournal : public QObject {
    Q_OBJECT
private slots:
    void stampsWrittenAndReadBack();
    void olderJournalGainsColumnsInPlace();
    void readOnlyOlderJournalReadsWithoutThem();
};

void TestStoreJournal::stampsWrittenAndReadBack() {
    StoreFixture f("pw");
    Context ctx;
    ctx.table(TableId::UpDate).open();
    // Taken just before and after the three appends, so each saved time has to fall between the
    // two, give or take the drift allowed below.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(append(ctx, 7, JournalKind::Added, QStringLiteral("First")));
    QVERIFY(append(ctx, 7, JournalKind::Changed, QStringLiteral("Second")));
    QVERIFY(append(ctx, 9, JournalKind::Deleted, QStringLiteral("Gone")));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QList<Read> read = journal(ctx);
    QCOMPARE(read.size(), 3);
    const QList<JournalKind> kinds{JournalKind::Added, JournalKind::Changed, JournalKind::Deleted};
    // Entry 7 appears twice because an entry has one journal record for each change, so its number
    // does not have to be unique.
    const QList<quint32> entries{7, 7, 9};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(read[i].stamp.kind, kinds[i]);
        QCOMPARE(read[i].stamp.entry, entries[i]);
        QCOMPARE(read[i].addedToTivet, 0);
        // The server's clock on a server: allow it a little drift.
        QVERIFY2(read[i].stamp.savedAtMs >= before - 2000 &&
                     read[i].stamp.savedAtMs <= after + 2000,
                 qPrintable(QString::number(read[i].stamp.savedAtMs - before)));
    }
    // Two saves may fall in the same millisecond, so equal times are allowed.
    QVERIFY(read[0].stamp.savedAtMs <= read[2].stamp.savedAtMs);
    Engine& e = ctx.engine(FileId::UpDate);
    if (usesServer()) {
        // The expected author is worked out on the connection that wrote the records, since
        // application_name is set per session. An empty name becomes null, which makes the whole
        // bracket null and then an empty text: user "u" with application "app" gives "u (app)",
        // without one just "u".
        QCOMPARE(read[0].stamp.author,
                 QString::fromUtf8(serverValue(
                     e, "SELECT current_user || coalesce(' (' || "
                        "nullif(current_setting('application_name'), '') || ')', '')")));
    } else {
        QVERIFY2(read[0].stamp.author.endsWith(u'@' + QSysInfo::machineHostName()),
                 qPrintable(read[0].stamp.author));
        // Longer than "@" and the host name together, so there is a user name in front: with host
        // "pc", "@pc" has 3 characters and fails, while "u@pc" has 4 and passes.
        QVERIFY(read[0].stamp.author.size() > QSysInfo::machineHostName().size() + 1);
    }
    ctx.table(TableId::UpDate).close();
}

void TestStoreJournal::olderJournalGainsColumnsInPlace() {
    StoreFixture f("pw");
    const QByteArray storageBefore = makeOlderJournal();
    // A failed check inside the helper only ended the helper, so the test has to stop here itself.
    QVERIFY(!QTest::currentTestFailed());
    Context ctx;
    ctx.table(TableId::UpDate).open();
    // The first write to the older journal; the stamp read back below shows that the columns were
    // there to take it.
    QVERIFY(append(ctx, 4, JournalKind::Changed, QStringLiteral("New copy")));
    const QList<Read> read = journal(ctx);
    QCOMPARE(read.size(), 2);
    // The older record keeps its meaning: no entry, no time, no author.
    QCOMPARE(read[0].title, QStringLiteral("Old copy"));
    // Empty values, not today's time or user: the added columns must not claim to know who saved
    // the old record or when.
    QCOMPARE(read[0].stamp.entry, 0u);
    QCOMPARE(read[0].stamp.kind, JournalKind::Unknown);
    QCOMPARE(read[0].stamp.savedAtMs, 0);
    QCOMPARE(read[0].stamp.author, QString());
    QCOMPARE(read[1].title, QStringLiteral("New copy"));
    QCOMPARE(read[1].stamp.entry, 4u);
    QCOMPARE(read[1].stamp.kind, JournalKind::Changed);
    QVERIFY(!read[1].stamp.author.isEmpty());
    // A key order still reads both.
    int byTitle = 0;
    QVERIFY(ctx.table(TableId::UpDate)
                .readAll(Key::UpDateTitle, [&](const RecordBuffer&) { return ++byTitle, true; })
                .ok());
    QCOMPARE(byTitle, 2);
    if (usesServer()) // not rewritten: the table keeps its storage
        QCOMPARE(serverValue(ctx.engine(FileId::UpDate),
                             "SELECT relfilenode FROM pg_class WHERE oid = '\"UpDate\"'::regclass"),
                 storageBefore);
    ctx.table(TableId::UpDate).close();
}

void TestStoreJournal::readOnlyOlderJournalReadsWithoutThem() {
    NOTIVAR_FILES_ONLY();
    StoreFixture f("pw");
    // The returned storage is of no use here, as it only has a meaning on a server.
    makeOlderJournal();
    QVERIFY(!QTest::currentTestFailed());
    if (!makeReadOnly(f.path("UpDate.TPS"), true))
        QSKIP("cannot make the file read-only here");
    Context ctx;
    ctx.table(TableId::UpDate).open();
    // Brings the file into use now, so that isReadOnly() tells how it was really opened.
    QVERIFY(ctx.table(TableId::UpDate).ensureOpen());
    QVERIFY(ctx.table(TableId::UpDate).isReadOnly());
    // The columns cannot be added to a file that cannot be written, so the read has to do without
    // them and give the record an empty stamp.
    const QList<Read> read = journal(ctx);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].title, QStringLiteral("Old copy"));
    QCOMPARE(read[0].stamp.kind, JournalKind::Unknown);
    // No entry's versions in it, and asking says so rather than failing.
    RecordBuffer scratch(TableId::UpDate);
    // The visitor must not be called at all, yet the call has to report success: a journal without
    // the columns holds no versions of entry 1, which is an answer and not an error.
    int found = 0;
    QVERIFY(ctx.engine(FileId::UpDate)
                .readJournal(1, JournalKind::Unknown, scratch,
                             [&](const RecordBuffer&, Position, qint64) { return ++found, true; })
                .ok());
    QCOMPARE(found, 0);
    ctx.table(TableId::UpDate).close();
    // Lifted before the fixture ends, since a file with the immutable flag cannot be deleted.
    makeReadOnly(f.path("UpDate.TPS"), false);
}

QTEST_GUILESS_MAIN(TestStoreJournal)
#include "tst_store_journal.moc"
