// The record files: creation at first use, enciphering, read-only fallback,
// rebuilt keys, and the plans of every ordered read.
#include "DamageFixture.h"
#include "StoreFixture.h"

#include "platform/core/Globals.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/core/TivetBrowseView.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QProcess>
#include <QtTest>

#include <unistd.h>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {

// Entries of these tests have an operating system, so every key holds them.
quint32 addEntry(Context& ctx, const QString& title) {
    return test::addEntry(ctx, title, {}, 1);
}

// The cast is unchecked: the context must be running on SqlCipherEngine, or the reference is not
// valid.
SqlCipherEngine& sqlEngine(Context& ctx, FileId file = FileId::Notivar) {
    return static_cast<SqlCipherEngine&>(ctx.engine(file));
}

// Gives fewer than n bytes for a shorter file, and none if it cannot be opened.
QByteArray firstBytes(const QString& path, int n) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.read(n);
}

// Makes a file unwritable even for root (where permission bits do not bind).
bool makeReadOnly(const QString& path, bool on) {
    // The immutable flag stops root as well. A chattr that is missing, or refused by the file
    // system, gives a result other than 0, so the caller sees false and can skip its test. While
    // the flag is set the file cannot be deleted either, so each call with true needs a later one
    // with false.
    if (geteuid() == 0)
        return QProcess::execute("chattr", {on ? "+i" : "-i", path}) == 0;
    return QFile::setPermissions(path,
                                 on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

// Each test has a StoreFixture of its own. Its argument is the owner password the files are made
// under; without one they are plain SQLite files, which some tests need in order to damage a
// chosen page.
class TestStoreFiles : public QObject {
    Q_OBJECT
private slots:
    void filesCreatedAtFirstRealUse();
    void cipheredFileNeedsItsPassword_data();
    void cipheredFileNeedsItsPassword();
    void keyDerivedOncePerFile();
    void keyDerivedAheadServesTheOpen();
    void otherStationCreatesFileFirst();
    void readOnlyFileFallsBack();
    void missingKeyRebuilt();
    void damagedIndexPageRecoveredByCopy();
    void copyRefoldsKeysOfAnotherVersion();
    void everyOrderedReadSeeksAnIndex();
};

void TestStoreFiles::filesCreatedAtFirstRealUse() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    ctx.table(TableId::UpDate).open();
    QVERIFY(!QFile::exists("Notivar.TPS"));
    QCOMPARE(addEntry(ctx, "first"), 1u);
    QVERIFY(QFile::exists(f.path("Notivar.TPS")));
    QVERIFY(!QFile::exists("UpDate.TPS"));
    // Only the Tivet table is made so far; the others at their own first use.
    int rc = 0;
    sqlite3* db = rawConnection(sqlEngine(ctx));
    // Asks on the engine's own connection. count(*) gives one row even when nothing matches, so
    // the result is 0 or 1 and one step is enough.
    auto count = [&](const char* name) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                           -1, &st, nullptr);
        // SQLITE_STATIC lets SQLite use the name without copying it, which holds because the
        // string outlives the statement.
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        rc = sqlite3_step(st);
        // Has to be read before sqlite3_finalize(), which frees the row.
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    QCOMPARE(count("Tivet"), 1);
    QCOMPARE(count("Category"), 0);
    // No Category record has been added, so the read alone takes the count from 0 to 1: reading is
    // a first use as much as writing is.
    QVERIFY(ctx.table(TableId::Category)
                .readAll(Key::CategoryDescription, [](auto&) { return true; })
                .ok());
    QCOMPARE(count("Category"), 1);
    QVERIFY(ctx.table(TableId::UpDate).primeRecord(true));
    QVERIFY(QFile::exists(f.path("UpDate.TPS")));
    // Making files and tables is ordinary work, so the user is asked nothing.
    QVERIFY(f.presenter.asked().isEmpty());
    ctx.table(TableId::UpDate).close();
    ctx.relation(TableId::Tivet).close();
    QVERIFY(!sqlEngine(ctx).isOpen()); // the last use closes the file
}

// The first column is the password the file is made under, the second the one it is opened with
// later. Only matching pairs can be read; a plain file opened with a password is refused too,
// since its pages do not decipher to a database.
void TestStoreFiles::cipheredFileNeedsItsPassword_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<bool>("readable");
    QTest::newRow("same password") << QByteArray("owner pw") << QByteArray("owner pw") << true;
    QTest::newRow("wrong password") << QByteArray("owner pw") << QByteArray("owner px") << false;
    QTest::newRow("no password") << QByteArray("owner pw") << QByteArray() << false;
    QTest::newRow("plain file, password") << QByteArray() << QByteArray("owner pw") << false;
    QTest::newRow("plain file") << QByteArray() << QByteArray() << true;
}

void TestStoreFiles::cipheredFileNeedsItsPassword() {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, opened);
    QFETCH(bool, readable);
    StoreFixture f(written);
    {
        // Closed again before the raw bytes are looked at and before the password changes, so the
        // second context has to open the file afresh.
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(addEntry(ctx, "secret entry"), 1u);
        ctx.relation(TableId::Tivet).close();
    }
    // A plain SQLite file starts with this text and its closing zero byte, 16 bytes in all; the
    // explicit length keeps the zero in the comparison. SQLCipher keeps its salt in that place.
    const QByteArray head = firstBytes(f.path("Notivar.TPS"), 16);
    QCOMPARE(head == QByteArray("SQLite format 3\0", 16), written.isEmpty());
    QFile file(f.path("Notivar.TPS"));
    file.open(QIODevice::ReadOnly);
    // The plain rows show that this search does find the title, which gives its absence from the
    // enciphered file a meaning.
    QCOMPARE(file.readAll().contains("secret entry"), written.isEmpty());

    // Set before the second context is built, so that the file meets the password of this row.
    globals::setOwnerPassword(opened);
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    const Outcome read = ctx.table(TableId::Tivet).fetchByPosition(1);
    QCOMPARE(read.ok(), readable);
    if (readable) {
        QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("secret entry"));
        QVERIFY(f.fatals.isEmpty());
    } else {
        // Exactly one fatal error is expected. The 26 in its text is SQLITE_NOTADB, SQLite's
        // answer when the first page, read with the given key, does not make a database header.
        QCOMPARE(f.fatals, QList<Msg>{Msg::FileAccessError});
        QVERIFY(f.presenter.asked().last().text.contains("(26)"));
    }
    ctx.relation(TableId::Tivet).close();
}

void TestStoreFiles::keyDerivedOncePerFile() {
    StoreFixture f("pw");
    // The cache is shared by the whole process. Clearing it drops keys left by earlier tests, and
    // comparing with the count before makes their derivations irrelevant.
    KeyCache::instance().clear();
    const int before = KeyCache::instance().derivations();
    // Each round opens and closes the file in a new context. A key kept only by the connection
    // would be derived three times; the expected difference of 1 shows that it outlives them.
    for (int i = 0; i < 3; ++i) {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(addEntry(ctx, "x"));
        ctx.relation(TableId::Tivet).close();
    }
    QCOMPARE(KeyCache::instance().derivations() - before, 1);
}

void TestStoreFiles::keyDerivedAheadServesTheOpen() {
    // The open right after deriveAhead() waits for that thread's key
    // instead of deriving it a second time, and opens the file with it.
    StoreFixture f("pw");
    {
        // The file has to exist beforehand, because the key depends on the salt stored in it.
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(addEntry(ctx, "x"));
        ctx.relation(TableId::Tivet).close();
    }
    // Making the file has already put its key in the cache, so that key is dropped before counting
    // starts.
    KeyCache::instance().clear();
    const int before = KeyCache::instance().derivations();
    const QString path = f.path("Notivar.TPS");
    KeyCache::instance().deriveAhead(globals::ownerPassword(), path);
    KeyCache::instance().deriveAhead(globals::ownerPassword(), path); // under way: nothing
    // There is no such file and so no salt to derive from; the total of 1 at the end shows that
    // this call added nothing.
    KeyCache::instance().deriveAhead(globals::ownerPassword(), f.path("missing.TPS"));
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    // Counting the entry proves that the key derived ahead really opens the file, not just that it
    // was counted.
    int entries = 0;
    QVERIFY(
        ctx.table(TableId::Tivet)
            .readAll(Key::TivetRecordNumber, [&](const RecordBuffer&) { return ++entries, true; })
            .ok());
    QCOMPARE(entries, 1);
    ctx.relation(TableId::Tivet).close();
    QCOMPARE(KeyCache::instance().derivations() - before, 1);
}

void TestStoreFiles::otherStationCreatesFileFirst() {
    // Both open the missing file; the other one writes it first, under its
    // own salt, before this one has looked at it.
    StoreFixture f("pw");
    Engine::OpenOptions create;
    create.create = true;
    // The engines are driven directly, without a Context, to fix the order of the steps: both open
    // while the file is missing, then one makes it.
    SqlCipherEngine late(FileId::Notivar), early(FileId::Notivar);
    QVERIFY(late.open(f.path("Notivar.TPS"), create).ok());
    QVERIFY(early.open(f.path("Notivar.TPS"), create).ok());
    QVERIFY(early.prepareTable(TableId::Tivet, true).ok());
    // Closed before the other goes on, so late finds a finished file that it did not make.
    early.close();
    // Asks for the table to be made although it now exists. late must take up the salt of the file
    // it finds; a key made from any other salt could not read it.
    const EngineStatus st = late.prepareTable(TableId::Tivet, true);
    QVERIFY2(st.ok(), qPrintable(st.error.errorText()));
    // Starts at -1, a value the call has to replace: the 0 expected below then comes from the
    // empty table and not from the variable.
    qint64 highest = -1;
    QVERIFY(late.highestNumber(TableId::Tivet, highest).ok());
    QCOMPARE(highest, 0);
}

void TestStoreFiles::readOnlyFileFallsBack() {
    StoreFixture f;
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(addEntry(ctx, "kept"), 1u);
        ctx.relation(TableId::Tivet).close();
    }
    if (!makeReadOnly(f.path("Notivar.TPS"), true))
        QSKIP("cannot make the file read-only here");
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    TableManager& t = ctx.table(TableId::Tivet);
    // Reading must go on working when writing is refused; the only sign for the user is the one
    // message checked below.
    QVERIFY(t.fetchByPosition(1).ok());
    QVERIFY(t.isReadOnly());
    QCOMPARE(f.presenter.titles(), QStringList{"Access Denied"});
    QCOMPARE(f.presenter.asked().first().text,
             QStringLiteral("Could not get write access to Tivet so trying read-only."));
    // No ends the question, so primeRecord() returns false on the read-only file and nothing
    // becomes fatal.
    f.presenter.answer("Auto Increment Error", No);
    QVERIFY(!t.primeRecord());
    QCOMPARE(f.presenter.titles().last(), QStringLiteral("Auto Increment Error"));
    QVERIFY(f.fatals.isEmpty());
    ctx.relation(TableId::Tivet).close();
    // Made writable again before the fixture goes, because an immutable file cannot be removed
    // even by root.
    makeReadOnly(f.path("Notivar.TPS"), false);
}

void TestStoreFiles::missingKeyRebuilt() {
    StoreFixture f("pw");
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        // Added out of order, so that reading by title (a, b, c) differs from reading by record
        // number (b, c, a).
        for (const char* t : {"b", "c", "a"})
            addEntry(ctx, t);
        // Dropped behind the engine's back once its tables are ready, so the loss is met by the
        // next context that opens the file.
        QCOMPARE(sqlite3_exec(rawConnection(sqlEngine(ctx)), "DROP INDEX tivt_keyTitle", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        ctx.relation(TableId::Tivet).close();
    }
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QStringList titles;
    QVERIFY(ctx.table(TableId::Tivet)
                .readAll(Key::TivetTitle,
                         [&](const RecordBuffer& b) {
                             titles.append(fieldText(b.as<TivetRecord>().title));
                             return true;
                         })
                .ok());
    QCOMPARE(titles, QStringList({"a", "b", "c"}));
    QCOMPARE(f.presenter.titles(), QStringList{"Invalid Key"});
    QCOMPARE(f.presenter.asked().first().text,
             QStringLiteral("Tivet key file is invalid. Key must be rebuilt."));
    // The right order alone would not prove the key was rebuilt, as SQLite can also sort the rows
    // itself. The plan shows that the index is used.
    const QStringList plan =
        sqlEngine(ctx).queryPlan(sql::selectOrdered(Key::TivetTitle, Seek::After));
    QVERIFY2(plan.join(' ').contains("USING INDEX tivt_keyTitle"), qPrintable(plan.join(' ')));
    ctx.relation(TableId::Tivet).close();
}

void TestStoreFiles::damagedIndexPageRecoveredByCopy() {
    StoreFixture f; // plain, so the test can find the index's page
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        // Padded to three digits so that text order is number order: 7 becomes "entry 007".
        // Unpadded, "entry 10" would come before "entry 2".
        for (int i = 0; i < 200; ++i)
            addEntry(ctx, QStringLiteral("entry %1").arg(i, 3, 10, QLatin1Char('0')));
        ctx.relation(TableId::Tivet).close();
    }
    // The file is closed by now, so the damage is first met by the context below.
    QVERIFY(test::spoilRootPage(f.path("Notivar.TPS")));
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    int n = 0;
    QString firstTitle;
    QVERIFY(ctx.table(TableId::Tivet)
                .readAll(Key::TivetTitle,
                         [&](const RecordBuffer& b) {
                             // Only the first visit keeps its title, while n goes on counting; it
                             // ends as the number of records delivered.
                             if (n++ == 0)
                                 firstTitle = fieldText(b.as<TivetRecord>().title);
                             return true;
                         })
                .ok());
    // Exactly 200: no entry was lost with the damaged page and none was delivered twice by the
    // recovery.
    QCOMPARE(n, 200);
    QCOMPARE(firstTitle, QStringLiteral("entry 000"));
    QCOMPARE(f.presenter.titles(), QStringList{"Invalid Key"});
    QVERIFY(f.fatals.isEmpty());
    ctx.relation(TableId::Tivet).close();
}

void TestStoreFiles::copyRefoldsKeysOfAnotherVersion() {
    // Keys folded by another version, and an index page too damaged to
    // refold in place: the copy must not carry the old folded values over.
    StoreFixture f;
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        for (const char* t : {"b", "c", "a"})
            addEntry(ctx, t);
        sqlite3* db = rawConnection(sqlEngine(ctx));
        // Gives "a" a folded title that sorts last and marks the folds as another version's. If
        // the copy kept the old values, the read below would give b, c, a; folding them again
        // gives a, b, c.
        QCOMPARE(sqlite3_exec(db,
                              "UPDATE Tivet SET title_f = 'zzz' WHERE title = 'a'; "
                              "UPDATE notivar_meta SET value = 'older' WHERE name = 'fold'",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        ctx.relation(TableId::Tivet).close();
    }
    QVERIFY(test::spoilRootPage(f.path("Notivar.TPS")));
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QStringList titles;
    QVERIFY(ctx.table(TableId::Tivet)
                .readAll(Key::TivetTitle,
                         [&](const RecordBuffer& b) {
                             titles.append(fieldText(b.as<TivetRecord>().title));
                             return true;
                         })
                .ok());
    QCOMPARE(titles, QStringList({"a", "b", "c"}));
    QCOMPARE(f.presenter.titles(), QStringList{"Invalid Key"});
    ctx.relation(TableId::Tivet).close();
}

void TestStoreFiles::everyOrderedReadSeeksAnIndex() {
    StoreFixture f("pw");
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    ctx.relation(TableId::UpDate).open();
    // A plan can only be made for tables that exist. This makes Tivet, the next line UpDate, and
    // the browse view the other two.
    addEntry(ctx, "x");
    QVERIFY(ctx.table(TableId::UpDate).primeRecord());
    QList<BrowseRow> rows;
    QVERIFY(TivetBrowseView(ctx).firstPage(1, rows).ok()); // makes Category and OpSys

    const Seek seeks[] = {Seek::First,  Seek::Last,      Seek::After,
                          Seek::Before, Seek::AtOrAfter, Seek::AtOrBefore};
    // Relies on the Key values running from 0 to kKeyCount - 1 without gaps; a new key is then
    // covered without a change here.
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        const KeyDef& def = keyDef(key);
        // The keys are spread over two files, so the engine is looked up through the table of each
        // key.
        SqlCipherEngine& e = sqlEngine(ctx, tableInfo(def.table).file);
        // A primary key is the table's own row number and has no named index, so SQLite reports it
        // in different words.
        const QByteArray want = def.primary ? QByteArray("USING INTEGER PRIMARY KEY")
                                            : "USING INDEX " + sql::indexName(key);
        for (Seek s : seeks) {
            QList<QByteArray> statements{sql::selectOrdered(key, s)};
            // The browse has a statement only for the orders it offers, so the other keys are
            // tested with the plain ordered read alone.
            if (TivetBrowseView::isBrowseOrder(key))
                statements.append(sql::browse(key, s));
            for (const QByteArray& q : statements) {
                const QString plan = e.queryPlan(q).join(" | ");
                // SEARCH means that SQLite goes straight to a place in the index, SCAN that it
                // walks through everything, TEMP B-TREE that it sorts. An ordered read without a
                // bound on its key counts as a SCAN even on the right index, so First and Last
                // need one too. The wording is SQLite's own and may change with its release.
                QVERIFY2(plan.startsWith("SEARCH TABLE ") && plan.contains(want) &&
                             !plan.contains("SCAN") && !plan.contains("TEMP B-TREE"),
                         qPrintable(QString::fromLatin1(def.name) + ": " + plan));
            }
        }
        // Looking up a single record by its key must use the index of that key; primary keys are
        // left out of this check.
        if (!def.primary) {
            const QString plan = e.queryPlan(sql::selectByKey(key)).join(" | ");
            QVERIFY2(plan.contains(want), qPrintable(plan));
        }
    }
    ctx.relation(TableId::UpDate).close();
    ctx.relation(TableId::Tivet).close();
}

QTEST_GUILESS_MAIN(TestStoreFiles)
#include "tst_store_files.moc"
