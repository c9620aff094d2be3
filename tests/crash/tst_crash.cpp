// Power cuts: each workload runs once with every write logged, then the disk
// is rebuilt as a cut at many points of it could have left it, and each
// rebuilt folder is opened with the real engine. Sound means: both files
// pass integrity_check, every entry reported as stored is there, and nothing
// is half-written. The table of results is printed at the end.
#include "CrashDisk.h"
#include "FolderSeam.h"

#include "../store/StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/Administration.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"
#include "store/inout/Importer.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

#include <functional>

using namespace notivar;
using namespace notivar::store;
using notivar::crash::CrashDisk;
using notivar::crash::Unsynced;
using notivar::store::test::StoreFixture;

namespace {

// Given to the fixture and used again in openAsOlderStation(), which makes its key from it; the
// two must agree.
const QByteArray kPassword = "power cut pw";
// The index into this list is the index into Row's sound and states and the column of the printed
// table, so the arrays of four must follow its length.
constexpr Unsynced kVariants[] = {Unsynced::Dropped, Unsynced::Kept, Unsynced::HalfKept,
                                  Unsynced::Torn};

// What a workload was told, as marks in the log.
enum Told : qint64 { EntryStored = 1, CopyStored = 2, Imported = 3, Rebuilt = 4, BackedUp = 5 };
// Puts kind and number in one mark: entry 3, first version, is told(EntryStored, 30) = 1000030,
// and the second import told(Imported, 1) = 3000001. The kinds stay apart as long as n is below a
// million.
qint64 told(Told what, qint64 n = 0) {
    return what * 1000000 + n;
}

struct Entry {
    QString title;
    QString memo;
    // Title and memo both count: a new title with an old memo equals neither version, which is how
    // half-written entries show.
    bool operator==(const Entry&) const = default;
};

struct Found {
    QString fault; // empty when the files opened and read
    QMap<quint32, Entry> entries;
    QStringList copies; // titles of the journal's records
};

// The folder as the program finds it: integrity of each file there, then
// every entry and journal record read through the managers.
Found readFolder(const QString& dir) {
    Found found;
    // A missing file is passed over here and no fault by itself: a backup cut short may hold one
    // of the two.
    for (FileId file : {FileId::Notivar, FileId::UpDate}) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(fileName(file)));
        if (!QFileInfo::exists(path))
            continue;
        // Read-write, as the program opens: that settles a hot journal,
        // which a read-only check cannot.
        SqlCipherEngine engine(file);
        Engine::OpenOptions open;
        // The check must not make a file and then find it in order.
        open.create = false;
        EngineStatus st = engine.open(path, open);
        QStringList findings;
        if (st.ok())
            st = engine.checkFile(true, &findings);
        // Either a failed open or a failed check ends up here; the check is skipped when the open
        // failed, so its error is kept.
        if (!st.ok()) {
            found.fault = QStringLiteral("%1: %2").arg(QString::fromLatin1(fileName(file)),
                                                       st.error.errorText());
            return found;
        }
    }
    const QString previous = QDir::currentPath();
    // The managers are given no folder and work in the current one, so it is changed around them
    // and put back after the Context has gone.
    QDir::setCurrent(dir);
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        if (const auto st =
                ctx.table(TableId::Tivet)
                    .readAll(Key::TivetRecordNumber,
                             [&](const RecordBuffer& b) {
                                 found.entries.insert(
                                     b.as<TivetRecord>().recordNumber,
                                     {fieldText(b.as<TivetRecord>().title), b.memoText()});
                                 return true;
                             });
            !st.ok())
            QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
        ctx.relation(TableId::Tivet).close();
        // Opened only if present, so that reading a folder without a journal does not depend on
        // what opening a missing one does.
        if (QFileInfo::exists(QStringLiteral("UpDate.TPS"))) {
            TableManager& j = ctx.table(TableId::UpDate);
            j.open();
            if (const auto st =
                    j.readAll(Key::UpDateRecordNumber,
                              [&](const RecordBuffer& b) {
                                  found.copies.append(fieldText(b.as<UpDateRecord>().title));
                                  return true;
                              });
                !st.ok())
                QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
            j.close();
        }
    }
    QDir::setCurrent(previous);
    return found;
}

// How an older station (or the sqlcipher shell) meets the folder first: a
// plain open of each file, which settles any hot journal its own way.
void openAsOlderStation(const QString& dir) {
    for (FileId file : {FileId::Notivar, FileId::UpDate}) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(fileName(file)));
        QFile f(path);
        // No file, no open: the flags below lack SQLITE_OPEN_CREATE as well, so this step adds
        // nothing to the folder.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // SQLCipher keeps the salt in the first 16 bytes of the file, unencrypted, and the raw key
        // depends on it.
        const QByteArray salt = f.read(16);
        f.close();
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray key = KeyCache::keyBlob(KeyCache::instance().rawKey(kPassword, salt));
        sqlite3_key(db, key.constData(), int(key.size()));
        // Opening and keying read nothing from the database yet. This first read is what makes
        // SQLite look for a hot journal and roll it back or discard it. The result is not looked
        // at: the judge reads the folder afterwards.
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // In a helper a failed QVERIFY returns from the helper alone; the test is marked as failed but
    // its caller goes on. The same holds for addEntry() and makeStore().
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The record is primed before its fields are filled, and insert() stores them afterwards. A cut
// between the two steps may leave a blank row, which judgeEntries() allows for as long as the
// entry was not reported.
void addEntry(Context& ctx, const Entry& e, quint32* number = nullptr) {
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.primeRecord());
    setFieldText(ctx.tivet().title, e.title);
    ctx.buffer(TableId::Tivet).setMemoText(e.memo);
    QVERIFY(t.insert());
    if (number)
        *number = ctx.tivet().recordNumber;
}

// Long enough to spill out of its row onto pages of its own.
QString memoFor(const QString& title) {
    // Made from the title alone, so a judge can make the expected text again: memoFor("1") is "1:
    // " and 1800 times "m", 1803 characters.
    return title + QStringLiteral(": ") + QString(1800, u'm');
}

// The keys 1 to count are the record numbers a new store is expected to give, as makeStore()
// inserts the entries in this order.
QMap<quint32, Entry> baseEntries(int count) {
    QMap<quint32, Entry> out;
    for (int i = 1; i <= count; ++i)
        out.insert(quint32(i), {QStringLiteral("base %1").arg(i), memoFor(QString::number(i))});
    return out;
}

// A store folder with `count` entries and a journal with one record.
void makeStore(const QString& dir, int count) {
    QDir().mkpath(dir);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir);
    {
        // The inner block ends the Context while the store is still the current folder. The tests
        // call this before start(), so what it writes is part of the baseline and not of the log.
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        for (const Entry& e : baseEntries(count))
            addEntry(ctx, e);
        ctx.relation(TableId::Tivet).close();
        TableManager& j = ctx.table(TableId::UpDate);
        j.open();
        setFieldText(ctx.upDate().title, QStringLiteral("first copy"));
        // The title is set before this call and no insert() follows, unlike in addEntry(): this
        // one call stores the journal record.
        QVERIFY(j.primeRecord(true));
        j.close();
    }
    QDir::setCurrent(previous);
}

// One line of the table: a workload under one setting.
struct Row {
    QString workload;
    QString setting;
    int points = 0;
    // Per variant: rebuilt folders found sound, out of those judged, which `states` counts.
    int sound[4] = {};
    int states[4] = {};
    // The first fault only, with its point and variant; sweep() draws its seed from these, so they
    // are enough to build that disk again.
    QString firstFault{};
};
QList<Row> g_rows;

// Judges one rebuilt folder against what had been reported when the cut
// came; empty when sound.
using Judge = std::function<QString(const QString& root, const QSet<qint64>& reported)>;

struct Sweep {
    QString root;      // where the workload ran (holds store/, maybe backup/)
    // The path matters for a commit over several files: each rollback journal then names the
    // super-journal by its full path. On a disk rebuilt elsewhere that name still points to the
    // old place.
    QString elsewhere; // another path to rebuild at
    int stride = 2;
    bool atOwnPath = false;                         // rebuild where the workload ran, not elsewhere
    std::function<void(const QString&)> beforeOpen; // how the folder is met first
};

// Rebuilds the last recorded log at each chosen point in all four variants, has every folder
// judged, and keeps the counts as a line of the table. Recording must have been stopped, since
// reading the rebuilt folders goes through the same layer.
Row sweep(const QString& workload, const QString& setting, const Sweep& s, const Judge& judge) {
    Row row{workload, setting};
    const QList<crash::Op> ops = CrashDisk::instance().ops();
    const QString target = s.atOwnPath ? s.root : s.elsewhere;
    QList<int> points;
    // Offset by the stride's half, so the points are not all on one kind of op.
    for (int k = s.stride / 2 + 1; k < ops.size(); k += s.stride)
        points.append(k);
    points.append(int(ops.size()));
    for (int k : points) {
        // What the program had been told by this cut: the marks among the first k ops. Later ones
        // are left out, as a loss after the cut is no fault.
        QSet<qint64> reported;
        for (int i = 0; i < k; ++i)
            if (ops[i].kind == crash::Op::Mark)
                reported.insert(ops[i].offset);
        for (int v = 0; v < 4; ++v) {
            // Built anew for each variant, because opening the folder may change it. The seed
            // differs for each pair of point and variant: point 3 with variant 2 gives 14.
            if (!CrashDisk::instance().rebuild(k, kVariants[v], quint32(k * 4 + v), target)) {
                row.firstFault = QStringLiteral("rebuild failed");
                continue;
            }
            // Runs before the judge, so a hot journal may already be settled when the real engine
            // sees the folder.
            if (s.beforeOpen)
                s.beforeOpen(target + QStringLiteral("/store"));
            const QString fault = judge(target, reported);
            ++row.states[v];
            if (fault.isEmpty())
                ++row.sound[v];
            else if (row.firstFault.isEmpty())
                row.firstFault =
                    QStringLiteral("point %1 of %2, %3: %4")
                        .arg(k)
                        .arg(ops.size())
                        .arg(QString::fromLatin1(crash::unsyncedName(kVariants[v])), fault);
        }
    }
    row.points = int(points.size());
    g_rows.append(row);
    return row;
}

// True when no judged folder of any variant had a fault; one unsound folder in one variant is
// enough for false.
bool allSound(const Row& row) {
    for (int v = 0; v < 4; ++v)
        if (row.sound[v] != row.states[v])
            return false;
    return true;
}

// Every entry reported (or there before the workload) is there as stored;
// any other is one of the versions written, or the blank record that holds
// a number that was never filled.
QString judgeEntries(const Found& found, const QMap<quint32, Entry>& base,
                     const QMap<quint32, QList<Entry>>& written, const QSet<qint64>& reported) {
    if (!found.fault.isEmpty())
        return found.fault;
    // Entries that were there before the workload must still be there at any cut, either as they
    // were or in a version written since.
    for (auto it = base.cbegin(); it != base.cend(); ++it) {
        const QList<Entry> versions = written.value(it.key());
        bool changedReported = false;
        // Version i of entry n is marked as n * 10 + i, so the first change of entry 2 is
        // told(EntryStored, 20). This leaves room for ten versions of an entry before its marks
        // run into the next one's.
        for (int i = 0; i < versions.size(); ++i)
            changedReported |= reported.contains(told(EntryStored, it.key() * 10 + i));
        if (!found.entries.contains(it.key()))
            return QStringLiteral("entry %1 lost").arg(it.key());
        const Entry& e = found.entries[it.key()];
        // Before a change is reported, old and new are both right; anything else is a mixture of
        // the two.
        if (!(e == it.value()) && !versions.contains(e))
            return QStringLiteral("entry %1 half-written").arg(it.key());
        // Once a change is reported, the old text is no longer good enough.
        if (changedReported && !versions.contains(e))
            return QStringLiteral("change of entry %1 lost").arg(it.key());
    }
    // Now the entries the workload added. Those also in the base were judged above.
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        if (base.contains(it.key()))
            continue;
        const bool wasReported = reported.contains(told(EntryStored, it.key() * 10));
        // An entry that is missing is a fault only if its insert had been reported before the cut.
        if (!found.entries.contains(it.key())) {
            if (wasReported)
                return QStringLiteral("entry %1 lost").arg(it.key());
            continue;
        }
        const Entry& e = found.entries[it.key()];
        const bool blank = e.title.isEmpty() && e.memo.isEmpty();
        // Once reported, even a blank row counts as a loss; it gets its own wording because it
        // shows the numbering survived and the insert did not.
        if (wasReported && !it.value().contains(e))
            return blank ? QStringLiteral("entry %1 came back as a blank held row").arg(it.key())
                         : QStringLiteral("entry %1 half-written").arg(it.key());
        // Not reported: blank is accepted, and so is the full entry, as a commit may be on the
        // disk before the program hears of it.
        if (!blank && !it.value().contains(e))
            return QStringLiteral("entry %1 half-written").arg(it.key());
    }
    // A number that nobody wrote would mean that the file holds rows from nowhere, even though its
    // integrity check passed.
    for (quint32 n : found.entries.keys())
        if (!base.contains(n) && !written.contains(n))
            return QStringLiteral("entry %1 was never written").arg(n);
    return {};
}

} // namespace

// Qt Test runs the slots in the order they are declared, with initTestCase() first and
// cleanupTestCase() last. The layer is thus in place before a test opens a connection, and the
// table is printed when all rows are in. The tests share the one CrashDisk, so each puts its
// settings back.
class TestCrash : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void extraSyncsTheFolderAfterEachCommit();
    void numberingAndInsert();
    void changeWithItsJournalCopy();
    void importSpanningBothFiles();
    void rebuildInPlace();
    void backup();
    void cleanupTestCase();
};

void TestCrash::initTestCase() {
    // Before the first connection, since one opened earlier would stay on the platform's VFS and
    // go unrecorded.
    CrashDisk::install();
}

// The emulation of the old setting rests on this: in this SQLite the only
// difference of EXTRA is the folder sync asked for with the journal's unlink.
void TestCrash::extraSyncsTheFolderAfterEachCommit() {
    StoreFixture fx(kPassword);
    makeStore(fx.path("store"), 1);
    for (const char* level : {"FULL", "EXTRA"}) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(fx.path(QStringLiteral("plain-%1").arg(level))), &db);
        sqlite3_exec(db, QByteArray("PRAGMA synchronous=").append(level), nullptr, nullptr,
                     nullptr);
        // The connection is already open here. Its file finds its number in the new recording
        // because start() raises the generation.
        CrashDisk::instance().start(fx.path(""));
        // Two statements outside a transaction are two commits, and each unlinks its rollback
        // journal: hence the two unlinks expected below.
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
        CrashDisk::instance().stop();
        sqlite3_close(db);
        QCOMPARE(CrashDisk::instance().unlinks(), 2);
        // qstrcmp() gives 0 for equal strings, so EXTRA expects 2 and FULL 0. Requests are counted
        // whether or not they are honoured.
        QCOMPARE(CrashDisk::instance().unlinksAskingSync(), qstrcmp(level, "EXTRA") ? 0 : 2);
    }
    // The engine's commits, of one file and of both.
    QDir::setCurrent(fx.path("store"));
    CrashDisk::instance().start(fx.path(""));
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        addEntry(ctx, {QStringLiteral("one more"), {}});
        ctx.relation(TableId::Tivet).close();
        // Written with QFile, past the SQLite layer, so it adds nothing to the log or the counts.
        writeFile(fx.path("in.csv"), "title,description\r\nimported,\"d\"\r\n");
        inout::Importer importer(ctx, fx.path("in.csv"), inout::ImportFormat::Csv);
        inout::ImportSummary summary;
        QVERIFY(importer.run(summary, {}, {}).ok());
        QVERIFY(summary.written);
    }
    CrashDisk::instance().stop();
    // The lower bound keeps the next comparison from passing on nothing, as 0 equals 0. After it,
    // every journal unlinked must have asked for the folder sync.
    QVERIFY(CrashDisk::instance().unlinks() >= 4);
    QCOMPARE(CrashDisk::instance().unlinksAskingSync(), CrashDisk::instance().unlinks());
}

void TestCrash::numberingAndInsert() {
    // The engine runs the same way both times; with false the layer refuses the folder sync after
    // a journal's unlink, which gives the behaviour of FULL.
    for (bool mended : {false, true}) {
        StoreFixture fx(kPassword);
        const QString root = fx.path("disk");
        makeStore(root + "/store", 0);
        const QMap<quint32, Entry> base;
        QMap<quint32, QList<Entry>> written;
        // Set after makeStore(), so the store is made under the normal setting and only the
        // recorded workload is affected.
        CrashDisk::instance().setUnlinkSyncs(mended);
        QDir::setCurrent(root + "/store");
        CrashDisk::instance().start(root);
        {
            Context ctx;
            ctx.relation(TableId::Tivet).open();
            for (int i = 0; i < 4; ++i) {
                const Entry e{QStringLiteral("entry %1").arg(i), memoFor(QString::number(i))};
                quint32 n = 0;
                addEntry(ctx, e, &n);
                written[n].append(e);
                // Placed after addEntry() has returned: from this op on the entry counts as
                // promised. A cut before it may still lose the entry.
                CrashDisk::instance().mark(told(EntryStored, n * 10));
            }
            ctx.relation(TableId::Tivet).close();
        }
        CrashDisk::instance().stop();
        // Back to the default at once, as the setting belongs to the one CrashDisk and would carry
        // over into the next test.
        CrashDisk::instance().setUnlinkSyncs(true);
        QDir::setCurrent(fx.path(""));
        const Row row =
            sweep(QStringLiteral("numbering + insert"),
                  mended ? QStringLiteral("EXTRA") : QStringLiteral("FULL (before)"),
                  {root, fx.path("elsewhere"), 1, false, {}},
                  [&](const QString& at, const QSet<qint64>& reported) {
                      return judgeEntries(readFolder(at + "/store"), base, written, reported);
                  });
        // Without the folder sync a cut can undo the unlink of a journal. The journal is then hot
        // again, and opening the store rolls back a commit already reported.
        if (mended)
            QVERIFY2(allSound(row), qPrintable(row.firstFault));
        else // the harness sees what the old setting loses
            QVERIFY2(!allSound(row), "FULL came through every cut");
    }
}

void TestCrash::changeWithItsJournalCopy() {
    for (bool mended : {false, true}) {
        StoreFixture fx(kPassword);
        const QString root = fx.path("disk");
        makeStore(root + "/store", 3);
        const QMap<quint32, Entry> base = baseEntries(3);
        QMap<quint32, QList<Entry>> written;
        // The titles a journal record may have; a record with any other title is a fault.
        QStringList copies{QStringLiteral("first copy")};
        CrashDisk::instance().setUnlinkSyncs(mended);
        QDir::setCurrent(root + "/store");
        CrashDisk::instance().start(root);
        {
            Context ctx;
            ctx.relation(TableId::Tivet).open();
            TableManager& j = ctx.table(TableId::UpDate);
            j.open();
            for (quint32 n = 1; n <= 3; ++n) {
                const Entry e{QStringLiteral("changed %1").arg(n), memoFor(QStringLiteral("c"))};
                TableManager& t = ctx.table(TableId::Tivet);
                t.watch();
                QVERIFY(t.fetchByPosition(n).ok());
                setFieldText(ctx.tivet().title, e.title);
                // Every changed entry gets the same memo, so the title is what tells them apart.
                ctx.buffer(TableId::Tivet).setMemoText(e.memo);
                // As the entry form saves: the journal's copy first, then the entry.
                setFieldText(ctx.upDate().title, e.title);
                QVERIFY(j.primeRecord(true));
                copies.append(e.title);
                // Copy and entry are reported apart. A cut between the marks for n = 2 has
                // told(CopyStored, 2) but not told(EntryStored, 20): the copy must be there, while
                // the entry may be old or new.
                CrashDisk::instance().mark(told(CopyStored, n));
                written[n].append(e);
                QCOMPARE(ctx.relation(TableId::Tivet).update(true), UpdateResult::Ok);
                CrashDisk::instance().mark(told(EntryStored, n * 10));
            }
            j.close();
            ctx.relation(TableId::Tivet).close();
        }
        CrashDisk::instance().stop();
        CrashDisk::instance().setUnlinkSyncs(true);
        QDir::setCurrent(fx.path(""));
        const Row row =
            sweep(QStringLiteral("change + journal copy"),
                  mended ? QStringLiteral("EXTRA") : QStringLiteral("FULL (before)"),
                  {root, fx.path("elsewhere"), 1, false, {}},
                  [&](const QString& at, const QSet<qint64>& reported) {
                      const Found found = readFolder(at + "/store");
                      // The entries are judged first; the journal is looked at only when they are
                      // in order.
                      QString fault = judgeEntries(found, base, written, reported);
                      if (!fault.isEmpty())
                          return fault;
                      if (!found.copies.contains(QStringLiteral("first copy")))
                          return QStringLiteral("the journal's first record lost");
                      // A copy not yet reported may be missing or present; only a reported one is
                      // demanded.
                      for (quint32 n = 1; n <= 3; ++n)
                          if (reported.contains(told(CopyStored, n)) &&
                              !found.copies.contains(QStringLiteral("changed %1").arg(n)))
                              return QStringLiteral("journal copy %1 lost").arg(n);
                      for (const QString& c : found.copies)
                          if (!copies.contains(c))
                              return QStringLiteral("journal record \"%1\" half-written").arg(c);
                      return QString();
                  });
        // Only the EXTRA run has to be sound. What FULL does here is shown in the table and not
        // tested.
        if (mended)
            QVERIFY2(allSound(row), qPrintable(row.firstFault));
    }
}

void TestCrash::importSpanningBothFiles() {
    // `elsewhere` says whether the disk is rebuilt at another path than the one the workload ran
    // at; for a commit over two files this can change how SQLite settles the journals.
    struct Setting {
        const char* name;
        bool mended;
        bool elsewhere;
    };
    const Setting settings[] = {{"FULL, own path (before)", false, false},
                                {"FULL, elsewhere (before)", false, true},
                                {"mended, own path", true, false},
                                {"mended, elsewhere", true, true}};
    // Two imports of three entries each into a store of two.
    constexpr int kImports = 2;
    constexpr int kPerImport = 3;
    for (const Setting& setting : settings) {
        StoreFixture fx(kPassword);
        const QString root = fx.path("disk");
        makeStore(root + "/store", 2);
        const QMap<quint32, Entry> base = baseEntries(2);
        for (int i = 0; i < kImports; ++i) {
            // The files are written before start() and lie outside the recorded root, so
            // rebuilding at the own path, which empties that root, does not touch them.
            QByteArray csv = "title,description\r\n";
            for (int k = 0; k < kPerImport; ++k)
                csv += QStringLiteral("import %1 entry %2,\"%3\"\r\n")
                           .arg(i)
                           .arg(k)
                           .arg(memoFor(QStringLiteral("i")))
                           .toUtf8();
            writeFile(fx.path(QStringLiteral("in%1.csv").arg(i)), csv);
        }
        CrashDisk::instance().setUnlinkSyncs(setting.mended);
        QDir::setCurrent(root + "/store");
        CrashDisk::instance().start(root);
        {
            Context ctx;
            for (int i = 0; i < kImports; ++i) {
                inout::Importer importer(ctx, fx.path(QStringLiteral("in%1.csv").arg(i)),
                                         inout::ImportFormat::Csv);
                inout::ImportSummary summary;
                QVERIFY(importer.run(summary, {}, {}).ok());
                QVERIFY(summary.written);
                // The mark follows the whole run, so up to here an import may be missing
                // altogether, but not in part.
                CrashDisk::instance().mark(told(Imported, i));
            }
        }
        CrashDisk::instance().stop();
        CrashDisk::instance().setUnlinkSyncs(true);
        // Out of the store before the sweep: at its own path rebuild() deletes and remakes the
        // root, which must not be the current folder of the process.
        QDir::setCurrent(fx.path(""));
        Sweep s{root, fx.path("elsewhere"), 1, !setting.elsewhere, {}};
        // Before the mend the program met the folder with a plain open.
        if (!setting.mended)
            s.beforeOpen = openAsOlderStation;
        const Row row = sweep(
            QStringLiteral("import (two files)"), QString::fromLatin1(setting.name), s,
            [&](const QString& at, const QSet<qint64>& reported) {
                const Found found = readFolder(at + "/store");
                if (!found.fault.isEmpty())
                    return found.fault;
                for (auto it = base.cbegin(); it != base.cend(); ++it)
                    if (found.entries.value(it.key()) != it.value())
                        return QStringLiteral("entry %1 lost").arg(it.key());
                if (!found.copies.contains(QStringLiteral("first copy")))
                    return QStringLiteral("the journal's first record lost");
                for (int i = 0; i < kImports; ++i) {
                    // Entries come from one file and copies from the other; together they show
                    // whether the commit held in both.
                    int entries = 0;
                    int copies = 0;
                    for (int k = 0; k < kPerImport; ++k) {
                        const QString title = QStringLiteral("import %1 entry %2").arg(i).arg(k);
                        for (const Entry& e : found.entries)
                            entries += e.title == title && e.memo == memoFor(QStringLiteral("i"));
                        copies += int(found.copies.count(title));
                    }
                    // Passes with 0 and 0 or with 3 and 3. Counts of 3 and 0 mean that one file
                    // kept the import and the other did not, 2 and 2 that a part is missing in
                    // both.
                    if (entries != copies || (entries != 0 && entries != kPerImport))
                        return QStringLiteral("import %1 half there: %2 entries, %3 records")
                            .arg(i)
                            .arg(entries)
                            .arg(copies);
                    // All or nothing holds by now, so a reported import is lost exactly when it
                    // has no entries.
                    if (reported.contains(told(Imported, i)) && entries == 0)
                        return QStringLiteral("import %1 lost").arg(i);
                }
                // Nothing else: every other row is an import's.
                for (auto it = found.entries.cbegin(); it != found.entries.cend(); ++it)
                    if (!base.contains(it.key()) && !it.value().title.startsWith("import "))
                        return QStringLiteral("entry %1 was never written").arg(it.key());
                for (const QString& c : found.copies)
                    if (c != QLatin1String("first copy") && !c.startsWith("import "))
                        return QStringLiteral("journal record \"%1\" was never written").arg(c);
                return QString();
            });
        // The mended runs must be sound at both paths. For the older behaviour a failure is
        // demanded elsewhere only, where a journal's stored super-journal path no longer leads to
        // the rebuilt folder; at its own path the result just goes into the table.
        if (setting.mended)
            QVERIFY2(allSound(row), qPrintable(row.firstFault));
        else if (setting.elsewhere) // the harness sees what a plain open does there
            QVERIFY2(!allSound(row), "a plain open elsewhere came through every cut");
    }
}

void TestCrash::rebuildInPlace() {
    for (bool mended : {false, true}) {
        StoreFixture fx(kPassword);
        const QString root = fx.path("disk");
        makeStore(root + "/store", 4);
        const QMap<quint32, Entry> base = baseEntries(4);
        CrashDisk::instance().setUnlinkSyncs(mended);
        CrashDisk::instance().start(root);
        MaintenanceOptions options;
        // The folder is passed in, so this test does not change the current one.
        options.directory = root + "/store";
        RebuildReport report;
        const EngineStatus st = rebuildFile(FileId::Notivar, &report, options);
        CrashDisk::instance().stop();
        CrashDisk::instance().setUnlinkSyncs(true);
        // Checked after recording has stopped and the setting is back, because a failed QVERIFY2
        // leaves the test at once.
        QVERIFY2(st.ok(), qPrintable(st.error.errorText()));
        // Shows that the workload did copy the four base entries; otherwise the sweep could pass
        // on a run that did nothing.
        QCOMPARE(report.rowsCopied, 4);
        const Row row =
            sweep(QStringLiteral("rebuild in place"),
                  mended ? QStringLiteral("EXTRA") : QStringLiteral("FULL (before)"),
                  {root, fx.path("elsewhere"), 1, false, {}},
                  [&](const QString& at, const QSet<qint64>& reported) {
                      // No versions are given as written, so at every cut the store must read
                      // exactly as before the rebuild: all four entries, unchanged, and no others.
                      return judgeEntries(readFolder(at + "/store"), base, {}, reported);
                  });
        if (mended)
            QVERIFY2(allSound(row), qPrintable(row.firstFault));
    }
}

void TestCrash::backup() {
    for (bool mended : {false, true}) {
        StoreFixture fx(kPassword);
        const QString root = fx.path("disk");
        makeStore(root + "/store", 4);
        const QMap<quint32, Entry> base = baseEntries(4);
        CrashDisk::instance().setUnlinkSyncs(mended);
        // Off, the store's folder sync returns at once and logs no SyncDir, so new names in the
        // backup folder stay pending. This is apart from the journal setting above, and both are
        // put back below.
        crash::setFolderSyncs(mended);
        CrashDisk::instance().start(root);
        const admin::BackupSetResult result = admin::backupFiles(root + "/store", root + "/backup");
        // Marked while still recording, and only on success: a failed backup promises nothing.
        if (result.status.ok())
            CrashDisk::instance().mark(told(BackedUp));
        CrashDisk::instance().stop();
        CrashDisk::instance().setUnlinkSyncs(true);
        crash::setFolderSyncs(true);
        QVERIFY2(result.status.ok(), qPrintable(result.status.error.errorText()));
        const Row row = sweep(
            QStringLiteral("backup"), mended ? QStringLiteral("mended") : QStringLiteral("before"),
            {root, fx.path("elsewhere"), 1, false, {}},
            [&](const QString& at, const QSet<qint64>& reported) {
                // The source is judged first, since making a copy must not harm the store at any
                // cut.
                QString fault = judgeEntries(readFolder(at + "/store"), base, {}, reported);
                if (!fault.isEmpty())
                    return fault;
                // A set reported made is whole; one cut short is either no
                // copy under its final name or shows a part still there.
                const auto there = [&](const char* name) {
                    return QFileInfo::exists(at + "/backup/" + name);
                };
                // Two bools added give 0, 1 or 2 files under their final names.
                const int finals = there("Notivar.TPS") + there("UpDate.TPS");
                const bool parts = there("Notivar.TPS.part") || there("UpDate.TPS.part");
                // An incomplete set is a fault if it was reported made. Otherwise, no final names
                // at all is in order, and a single one needs a .part file beside it as the sign of
                // a copy cut short. That single file is still read and judged below.
                if (finals < 2) {
                    if (reported.contains(told(BackedUp)))
                        return QStringLiteral("the set is lost");
                    if (finals == 1 && !parts)
                        return QStringLiteral("half a set, and nothing shows it");
                    if (finals == 0)
                        return QString();
                }
                const Found copy = readFolder(at + "/backup");
                // Judged with no marks and no written versions: whatever has a final name must
                // hold all four base entries as they were.
                fault = judgeEntries(copy, base, {}, {});
                // The journal's copy is asked for its record only if it is there; in a set cut
                // short it may be missing.
                if (fault.isEmpty() && there("UpDate.TPS") &&
                    !copy.copies.contains(QStringLiteral("first copy")))
                    fault = QStringLiteral("the journal's record lost");
                return fault.isEmpty() ? QString() : QStringLiteral("the copy: ") + fault;
            });
        if (mended)
            QVERIFY2(allSound(row), qPrintable(row.firstFault));
    }
}

void TestCrash::cleanupTestCase() {
    QString table =
        QStringLiteral("\n%1 %2 %3").arg("workload", -22).arg("setting", -26).arg("points", 6);
    for (Unsynced v : kVariants)
        table += QStringLiteral(" %1").arg(QString::fromLatin1(crash::unsyncedName(v)), 12);
    for (const Row& r : g_rows) {
        table +=
            QStringLiteral("\n%1 %2 %3").arg(r.workload, -22).arg(r.setting, -26).arg(r.points, 6);
        for (int v = 0; v < 4; ++v)
            table += QStringLiteral(" %1").arg(
                QStringLiteral("%1/%2").arg(r.sound[v]).arg(r.states[v]), 12);
        if (!r.firstFault.isEmpty())
            table += QStringLiteral("\n    first fault: ") + r.firstFault;
    }
    // noquote() keeps the line breaks as they are; quoted, the table would come out as one line
    // with escapes.
    qInfo().noquote() << table;
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
