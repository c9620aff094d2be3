// What a program learns of the store's changes: every writer's, in commit
// order, told apart from its own, on files and on a server.
#include "StoreFixture.h"

#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/SqlCipherChanges.h"

#include <libpq-fe.h>
#include <sqlcipher/sqlite3.h>

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {

const QByteArray kPassword = "changes pw";

// Runs the other station to its end; its standard output.
QByteArray station(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(STORE_STATION), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << "station" << args << "failed:" << p.readAllStandardError();
    return p.readAllStandardOutput();
}

// A writer that is not this program: a plain SQL client.
bool plainInsert(const QString& title) {
    if (usesServer()) {
        PGconn* conn = PQconnectdb(serverConnection().constData());
        const QByteArray sql =
            "INSERT INTO " + serverSchema() +
            ".\"Tivet\" (recordnumber, title) SELECT coalesce(max(recordnumber), "
            "0) + 1, '" +
            title.toUtf8() + "' FROM " + serverSchema() + ".\"Tivet\"";
        PGresult* r = PQexec(conn, sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            qWarning() << PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
        return ok;
    }
    sqlite3* db = nullptr;
    sqlite3_open(recordFilePath(FileId::Notivar).toUtf8().constData(), &db);
    sqlite3_key(db, kPassword.constData(), kPassword.size());
    const QByteArray sql = "INSERT INTO Tivet (title) VALUES ('" + title.toUtf8() + "')";
    char* error = nullptr;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        qWarning() << error;
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// The feed running for one test, stopped whatever way the test ends.
struct Running {
    ChangeFeed& feed = ChangeFeed::instance();
    bool started = feed.start();
    ~Running() { feed.stop(); }
};

// Every change the feed tells while it runs.
struct Heard {
    QList<Change> changes;
    int lost = 0;
    explicit Heard(ChangeFeed& feed) {
        m_changed = QObject::connect(&feed, &ChangeFeed::changed,
                                     [this](const QList<Change>& c) { changes += c; });
        m_lost = QObject::connect(&feed, &ChangeFeed::lost, [this] { ++lost; });
    }
    ~Heard() {
        QObject::disconnect(m_changed);
        QObject::disconnect(m_lost);
    }
    QList<Change> ofTivet() const {
        QList<Change> out;
        for (const Change& c : changes)
            if (c.table == TableId::Tivet)
                out.append(c);
        return out;
    }

private:
    QMetaObject::Connection m_changed;
    QMetaObject::Connection m_lost;
};

// Under the file engine's own layer: a VFS that passes everything on, and
// can refuse one shared lock with SQLITE_BUSY, as a station's commit does
// when it holds the file at that moment.
namespace refusing {
sqlite3_vfs g_vfs;
sqlite3_vfs* g_under = nullptr;
sqlite3_io_methods g_methods;
const sqlite3_io_methods* g_underMethods = nullptr;
int g_sharedUntilRefusal = -1; // shared locks to grant before refusing one; -1: never

struct File {
    sqlite3_file base;
    sqlite3_file* under;
};

sqlite3_file* under(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->under;
}

int lock(sqlite3_file* f, int level) {
    if (level == SQLITE_LOCK_SHARED && g_sharedUntilRefusal >= 0 && g_sharedUntilRefusal-- == 0)
        return SQLITE_BUSY;
    return under(f)->pMethods->xLock(under(f), level);
}

// The layer's methods over those of the file below.
void makeMethods(const sqlite3_io_methods* below) {
    g_underMethods = below;
    g_methods = *below;
    g_methods.iVersion = 1; // no shared memory or mapping: a rollback journal
    g_methods.xClose = [](sqlite3_file* f) {
        const int r = under(f)->pMethods->xClose(under(f));
        sqlite3_free(under(f));
        return r;
    };
    g_methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return under(f)->pMethods->xRead(under(f), b, n, o);
    };
    g_methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return under(f)->pMethods->xWrite(under(f), b, n, o);
    };
    g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        return under(f)->pMethods->xTruncate(under(f), n);
    };
    g_methods.xSync = [](sqlite3_file* f, int flags) {
        return under(f)->pMethods->xSync(under(f), flags);
    };
    g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        return under(f)->pMethods->xFileSize(under(f), n);
    };
    g_methods.xLock = lock;
    g_methods.xUnlock = [](sqlite3_file* f, int level) {
        return under(f)->pMethods->xUnlock(under(f), level);
    };
    g_methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return under(f)->pMethods->xCheckReservedLock(under(f), out);
    };
    g_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return under(f)->pMethods->xFileControl(under(f), op, arg);
    };
    g_methods.xSectorSize = [](sqlite3_file* f) {
        return under(f)->pMethods->xSectorSize(under(f));
    };
    g_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return under(f)->pMethods->xDeviceCharacteristics(under(f));
    };
}

int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->under = static_cast<sqlite3_file*>(sqlite3_malloc(g_under->szOsFile));
    file->base.pMethods = nullptr;
    const int rc = g_under->xOpen(g_under, name, file->under, flags, outFlags);
    if (file->under->pMethods) {
        if (!g_underMethods)
            makeMethods(file->under->pMethods);
        file->base.pMethods = &g_methods;
    } else {
        sqlite3_free(file->under);
    }
    return rc;
}

// Made the default before the file engine's layer is (at its first use).
void install() {
    g_under = sqlite3_vfs_find(nullptr);
    g_vfs = *g_under;
    g_vfs.iVersion = 2;
    g_vfs.zName = "refusing";
    g_vfs.szOsFile = sizeof(File);
    g_vfs.xOpen = open;
    sqlite3_vfs_register(&g_vfs, 1);
}
} // namespace refusing

} // namespace

class TestStoreChanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { refusing::install(); }

    // Another station adds, changes and deletes: each arrives once, in
    // order, with its kind, number, station and time, and the tally follows.
    void anotherStationsChanges() {
        StoreFixture f(kPassword);
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(test::addEntry(ctx, QStringLiteral("before the log")));
        Running running;
        QVERIFY(running.started);
        ChangeFeed& feed = running.feed;
        QVERIFY(!feed.lastSave());
        // Our connection is opened again after the log came.
        ctx.closeFiles();
        const quint32 first = test::addEntry(ctx, QStringLiteral("mine"));
        QVERIFY(first);
        // Both of our writes told (the entry held, then stored) before listening.
        QTRY_VERIFY_WITH_TIMEOUT(feed.lastSave() && feed.lastSave()->kind == ChangeKind::Changed,
                                 5000);
        QCOMPARE(feed.entries(), 2);
        QVERIFY(feed.lastSave());
        QCOMPARE(feed.lastSave()->number, first);
        Heard heard(feed);

        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const QList<QByteArray> numbers = station({"insert", "2", "other"}).split('\n');
        QCOMPARE(numbers.size(), 3);
        const qint64 a = numbers[0].toLongLong();
        const qint64 b = numbers[1].toLongLong();
        QCOMPARE(station({"change", QString::number(a), "changed there"}), QByteArray());
        station({"delete", QString::number(b)});
        // Priming stores the entry, then the insert writes it over.
        const QList<std::pair<ChangeKind, qint64>> wanted = {
            {ChangeKind::Added, a},   {ChangeKind::Changed, a}, {ChangeKind::Added, b},
            {ChangeKind::Changed, b}, {ChangeKind::Changed, a}, {ChangeKind::Deleted, b}};
        QTRY_COMPARE_WITH_TIMEOUT(heard.ofTivet().size(), wanted.size(), 5000);
        const QList<Change> got = heard.ofTivet();
        for (int i = 0; i < wanted.size(); ++i) {
            QCOMPARE(got[i].kind, wanted[i].first);
            QCOMPARE(got[i].number, wanted[i].second);
            QVERIFY(!got[i].ours);
            QCOMPARE(got[i].station, thisStation()); // the same user on the same host
            QVERIFY(got[i].at >= before && got[i].at <= QDateTime::currentDateTimeUtc());
            if (i > 0)
                QVERIFY(got[i].serial != got[i - 1].serial);
        }
        QCOMPARE(heard.lost, 0);
        QCOMPARE(feed.entries(), 3);
        QCOMPARE(feed.lastSave()->kind, ChangeKind::Deleted);
        QCOMPARE(feed.lastSave()->number, b);

        // Our own save is told too, as ours.
        heard.changes.clear();
        QVERIFY(ctx.table(TableId::Tivet).fetchByPosition(first).ok());
        setFieldText(ctx.tivet().title, QStringLiteral("mine again"));
        QCOMPARE(ctx.relation(TableId::Tivet).update(false), UpdateResult::Ok);
        QTRY_COMPARE_WITH_TIMEOUT(heard.ofTivet().size(), 1, 5000);
        QVERIFY(heard.ofTivet()[0].ours);
        QCOMPARE(heard.ofTivet()[0].number, first);
        ctx.relation(TableId::Tivet).close();
    }

    // A plain SQL client's insert is logged too; it names no station of ours.
    void plainSqlWriter() {
        StoreFixture f(kPassword);
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(test::addEntry(ctx, QStringLiteral("first")));
        Running running;
        QVERIFY(running.started);
        ChangeFeed& feed = running.feed;
        Heard heard(feed);
        QVERIFY(plainInsert(QStringLiteral("typed in by hand")));
        QTRY_COMPARE_WITH_TIMEOUT(heard.ofTivet().size(), 1, 5000);
        const Change c = heard.ofTivet()[0];
        QCOMPARE(c.kind, ChangeKind::Added);
        QCOMPARE(c.number, 2);
        QVERIFY(!c.ours);
        // Files cannot tell who; a server names the role and the client.
        if (usesServer())
            QCOMPARE(c.station, QStringLiteral("notivar"));
        else
            QVERIFY(c.station.isEmpty());
        QCOMPARE(feed.entries(), 2);
        ctx.relation(TableId::Tivet).close();
    }

    // Idle, the file source asks for the data version only; the log is read
    // once per commit of another connection.
    void idleFileReadsNoLog() {
        NOTIVAR_FILES_ONLY();
        StoreFixture f(kPassword);
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(test::addEntry(ctx, QStringLiteral("first")));
        SqlCipherChangeSource source;
        const EngineStatus opened = source.open();
        QVERIFY2(opened.ok(), qPrintable(opened.error.text));
        qint64 entries = 0;
        std::optional<Change> last;
        QVERIFY(source.tally(entries, last).ok());
        QList<Change> out;
        bool lost = true;
        for (int i = 0; i < 5; ++i)
            QVERIFY(source.take(out, lost).ok());
        QVERIFY(out.isEmpty());
        QVERIFY(!lost);
        QCOMPARE(source.logReads(), 0);
        QVERIFY(test::addEntry(ctx, QStringLiteral("second")));
        QVERIFY(source.take(out, lost).ok());
        QCOMPARE(source.logReads(), 1);
        QCOMPARE(out.size(), 2); // primed, then stored
        QVERIFY(source.take(out, lost).ok());
        QCOMPARE(source.logReads(), 1);
        ctx.relation(TableId::Tivet).close();
    }

    // A station's commit may take the file between the data version's read
    // and the log's: the log is read again at the next look, not left
    // until the data version moves once more.
    void logReadMeetingAWriter() {
        NOTIVAR_FILES_ONLY();
        StoreFixture f(kPassword);
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(test::addEntry(ctx, QStringLiteral("first")));
        SqlCipherChangeSource source;
        QVERIFY(source.open().ok());
        qint64 entries = 0;
        std::optional<Change> last;
        QVERIFY(source.tally(entries, last).ok());
        QVERIFY(test::addEntry(ctx, QStringLiteral("second")));
        QList<Change> out;
        bool lost = false;
        refusing::g_sharedUntilRefusal = 1; // the data version's lock, then the log's
        QCOMPARE(source.take(out, lost).fault, Fault::Busy);
        QCOMPARE(refusing::g_sharedUntilRefusal, -1);
        QVERIFY(source.take(out, lost).ok());
        QCOMPARE(out.size(), 2); // primed, then stored
        QVERIFY(!lost);
        ctx.relation(TableId::Tivet).close();
    }

    // A rebuild writes the file afresh without the log: the feed says it
    // lost track, puts the log back, and goes on telling changes.
    void rebuildLosesTheLog() {
        NOTIVAR_FILES_ONLY();
        StoreFixture f(kPassword);
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(test::addEntry(ctx, QStringLiteral("first")));
        Running running;
        QVERIFY(running.started);
        ChangeFeed& feed = running.feed;
        Heard heard(feed);
        ctx.closeFiles();
        QVERIFY(rebuildFile(FileId::Notivar).ok());
        QTRY_VERIFY_WITH_TIMEOUT(heard.lost > 0, 5000);
        QCOMPARE(feed.entries(), 1);
        // Our own connection opened again after the log came back.
        heard.changes.clear();
        station({"insert", "1", "after"});
        QTRY_COMPARE_WITH_TIMEOUT(heard.ofTivet().size(), 2, 5000);
        QCOMPARE(heard.ofTivet().last().kind, ChangeKind::Changed);
        QCOMPARE(feed.entries(), 2);
        ctx.relation(TableId::Tivet).close();
    }
};

QTEST_GUILESS_MAIN(TestStoreChanges)
#include "tst_store_changes.moc"
