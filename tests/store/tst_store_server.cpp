// What only the server engine does: its plans, a hot standby, a role
// without write rights, a server that restarts or cannot be reached.
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/SearchSession.h"
#include "store/core/TableManager.h"
#include "store/core/TivetBrowseView.h"
#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sql/SqlSchema.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::addEntry;
using notivar::store::test::StoreFixture;

namespace {

// Runs administrative SQL as the cluster's superuser.
bool admin(const QByteArray& sqlText, QByteArray* firstValue = nullptr,
           const QByteArray& connection = qgetenv("NOTIVAR_SERVER")) {
    PGconn* conn = PQconnectdb(connection.constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(conn, sqlText.constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok)
            qWarning("%s", PQresultErrorMessage(r));
        if (ok && firstValue && PQntuples(r) > 0)
            *firstValue = PQgetvalue(r, 0, 0);
        PQclear(r);
    }
    PQfinish(conn);
    return ok;
}

// pg_cluster.sh's actions on the primary: restart, synced, cut.
bool cluster(const char* action) {
    QProcess p;
    p.start("bash", {qEnvironmentVariable("NOTIVAR_TEST_PG_CLUSTER"), QString::fromLatin1(action),
                     qEnvironmentVariable("NOTIVAR_TEST_PG_DIR")});
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

bool restartServer() {
    return cluster("restart");
}

// Uses another connection setting for one test.
struct ConnectionAs {
    explicit ConnectionAs(const QByteArray& connection) { setServerConnection(connection); }
    ~ConnectionAs() { setServerConnection(qgetenv("NOTIVAR_SERVER")); }
};

} // namespace

class TestStoreServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyOrderedReadSeeksAnIndex();
    void standbyAndReadOnlyRoleFallBack_data();
    void standbyAndReadOnlyRoleFallBack();
    void restartMidSessionLosesNothingCommitted();
    void stationsRideOutARestart();
    void immediateStopLosesNothingReported();
    void lostCommitIsLookedUpThenRunAgain();
    void unreachableServerIsSaidInItsWordsAndTriedAgain();
    void refusalsAreSaidAsWhatTheyAre();
    void serverConditionsMapOntoTheStoresFaults();
    void teamRecipeOfTheReadme();
    void schemaTheRoleMayNotCreateIsNamed();
    void descriptionNeverShowsThePassword();
    void serverTriggersKeepTheSearchIndexForEveryWriter();
};

void TestStoreServer::init() {
    if (!usesServer())
        QSKIP("no server given (NOTIVAR_SERVER)");
}

void TestStoreServer::everyOrderedReadSeeksAnIndex() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    ctx.relation(TableId::UpDate).open();
    addEntry(ctx, "x");
    QVERIFY(ctx.table(TableId::UpDate).primeRecord());
    QList<BrowseRow> rows;
    QVERIFY(TivetBrowseView(ctx).firstPage(1, rows).ok()); // makes Category and OpSys

    const Seek seeks[] = {Seek::After, Seek::Before, Seek::AtOrAfter, Seek::AtOrBefore};
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        const KeyDef& def = keyDef(key);
        auto& e = static_cast<PostgresEngine&>(ctx.engine(tableInfo(def.table).file));
        const QString index = def.primary ? QString::fromLatin1(sql::rawTableName(def.table)) +
                                                QStringLiteral("_pkey")
                                          : QString::fromLatin1(sql::indexName(key)).toLower();
        KeyTuple t;
        boundTuple(key, false, t);
        QVariantList params;
        for (int i = 0; i < t.count; ++i)
            params.append(t.parts[i]);
        params.append(20);
        for (Seek s : seeks) {
            QList<QByteArray> statements{sql::selectOrdered(key, s)};
            if (TivetBrowseView::isBrowseOrder(key))
                statements.append(sql::browse(key, s));
            for (const QByteArray& q : statements) {
                const QString plan = e.queryPlan(q, params).join(" | ");
                // One index serves the seek and the order: no sort, no scan.
                QVERIFY2(plan.contains(QStringLiteral("using \"%1\"").arg(index)) ||
                             plan.contains(QStringLiteral("using %1 ").arg(index)),
                         qPrintable(QString::fromLatin1(def.name) + ": " + plan));
                QVERIFY2(!plan.contains("Sort") && !plan.contains("Seq Scan") &&
                             plan.contains("Index Cond"),
                         qPrintable(QString::fromLatin1(def.name) + ": " + plan));
            }
        }
    }
    ctx.relation(TableId::UpDate).close();
    ctx.relation(TableId::Tivet).close();
}

void TestStoreServer::standbyAndReadOnlyRoleFallBack_data() {
    QTest::addColumn<bool>("standby");
    QTest::newRow("hot standby") << true;
    QTest::newRow("role without write rights") << false;
}

void TestStoreServer::standbyAndReadOnlyRoleFallBack() {
    QFETCH(bool, standby);
    StoreFixture f;
    const QByteArray schema = serverSchema();
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(addEntry(ctx, "kept"), 1u);
        ctx.relation(TableId::Tivet).close();
    }
    QByteArray connection;
    if (standby) {
        connection = qgetenv("NOTIVAR_TEST_STANDBY");
        // The standby shows the entry once it has replayed it.
        const QByteArray probe = "SELECT count(*) FROM \"" + schema + "\".\"Tivet\"";
        QByteArray count;
        QTRY_VERIFY_WITH_TIMEOUT(admin(probe, &count, connection) && count == "1", 10000);
    } else {
        QVERIFY(admin("DO $$ BEGIN CREATE ROLE nv_reader LOGIN; EXCEPTION WHEN duplicate_object "
                      "THEN NULL; END $$"));
        QVERIFY(admin("GRANT USAGE ON SCHEMA \"" + schema +
                      "\" TO nv_reader; GRANT SELECT ON "
                      "ALL TABLES IN SCHEMA \"" +
                      schema + "\" TO nv_reader"));
        connection = qgetenv("NOTIVAR_SERVER") + " user=nv_reader";
    }
    ConnectionAs as(connection);

    // As with a read-only file: a notice, then reading works and writing
    // is refused with the same messages.
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.fetchByPosition(1).ok());
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("kept"));
    QVERIFY(t.isReadOnly());
    QCOMPARE(f.presenter.titles(), QStringList{"Access Denied"});
    QCOMPARE(f.presenter.asked().first().text,
             QStringLiteral("Could not get write access to Tivet so trying read-only."));
    f.presenter.answer("Auto Increment Error", No);
    QVERIFY(!t.primeRecord());
    QCOMPARE(f.presenter.titles().last(), QStringLiteral("Auto Increment Error"));
    QVERIFY(f.fatals.isEmpty());
    ctx.relation(TableId::Tivet).close();
}

void TestStoreServer::restartMidSessionLosesNothingCommitted() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(ctx, "before"), 1u);

    // A write under way when the server goes: it fails with a clear text
    // and nothing of it is kept.
    Engine& e = ctx.engine(FileId::Notivar);
    QVERIFY(e.begin(true).ok());
    ctx.tivet().recordNumber = 2;
    setFieldText(ctx.tivet().title, QStringLiteral("never committed"));
    qint64 version = 0;
    QVERIFY(e.insertRecord(ctx.buffer(TableId::Tivet), version).ok());
    QVERIFY(restartServer());
    const EngineStatus st = e.commit();
    QVERIFY(!st.ok());
    QVERIFY2(st.error.text.contains("connection to the server was lost"),
             qPrintable(st.error.text));
    QVERIFY(e.inTransaction()); // until the caller rolls back
    QVERIFY(e.rollback().ok());

    // Then the session goes on as before, on a new connection.
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.fetchByPosition(1).ok());
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("before"));
    QVERIFY(t.fetchByPosition(2).notFound());
    QCOMPARE(addEntry(ctx, "after"), 2u);

    // A restart between two calls is not even noticed.
    QVERIFY(restartServer());
    QVERIFY(t.fetchByPosition(2).ok());
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("after"));
    QVERIFY(f.presenter.titles().isEmpty());
    ctx.relation(TableId::Tivet).close();
}

// Eight stations numbering and storing entries while the server restarts
// under them: each rides it out, and every entry is there once, none blank.
void TestStoreServer::stationsRideOutARestart() {
    StoreFixture f;
    {
        Context ctx; // the tables exist before the stations race to them
        ctx.relation(TableId::Tivet).open();
        QVERIFY(ctx.table(TableId::Tivet).ensureOpen());
        ctx.relation(TableId::Tivet).close();
    }
    constexpr int kStations = 8;
    constexpr int kEntries = 400;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> stations;
    int stored = 0;
    for (int i = 0; i < kStations; ++i) {
        auto p = std::make_unique<QProcess>();
        QObject::connect(p.get(), &QProcess::readyReadStandardOutput, p.get(),
                         [&stored, raw = p.get()] {
                             while (raw->canReadLine()) {
                                 raw->readLine();
                                 ++stored;
                             }
                         });
        p->start(STORE_STATION,
                 {"insert", QString::number(kEntries), QStringLiteral("s%1").arg(i)});
        stations.push_back(std::move(p));
    }
    QTRY_VERIFY_WITH_TIMEOUT(stored >= kStations * kEntries / 3, 120000);
    const int before = stored;
    const qint64 restartAt = clock.elapsed();
    QVERIFY(restartServer());
    const qint64 restarted = clock.elapsed();
    for (auto& p : stations) {
        QVERIFY(p->waitForFinished(180000));
        const QByteArray errors = p->readAllStandardError();
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, errors.constData());
    }
    qInfo("restart after %d of %d entries at %lld ms, server back at %lld ms, all done at %lld ms",
          before, kStations * kEntries, restartAt, restarted, clock.elapsed());
    QVERIFY(stored < kStations * kEntries || before < kStations * kEntries);
    const QByteArray tivet = '"' + serverSchema() + "\".\"Tivet\"";
    QByteArray value;
    QVERIFY(admin("SELECT count(*) FROM " + tivet, &value));
    QCOMPARE(value.toInt(), kStations * kEntries);
    QVERIFY(admin("SELECT count(DISTINCT title) FROM " + tivet, &value));
    QCOMPARE(value.toInt(), kStations * kEntries);
    QVERIFY(admin("SELECT count(*) FROM " + tivet + " WHERE title = ''", &value));
    QCOMPARE(value.toInt(), 0);
}

// The server stopped at once, as a power cut leaves it, while a station
// numbers and stores entries: with syncing on, every entry the station
// reported as stored is there when the server is back, once and whole, and
// the station goes on storing.
void TestStoreServer::immediateStopLosesNothingReported() {
    StoreFixture f;
    // The suite's cluster does not sync; this test's does, and gives it back.
    struct Synced {
        Synced() : ok(cluster("synced")) {}
        ~Synced() { cluster("restart"); }
        bool ok;
    } synced;
    QVERIFY(synced.ok);
    QByteArray fsync, commit;
    QVERIFY(admin("SHOW fsync", &fsync));
    QVERIFY(admin("SHOW synchronous_commit", &commit));
    QCOMPARE(fsync, QByteArray("on"));
    QCOMPARE(commit, QByteArray("on"));
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(ctx.table(TableId::Tivet).ensureOpen());
        ctx.relation(TableId::Tivet).close();
    }

    QTemporaryDir dir;
    const QString stop = dir.filePath(QStringLiteral("stop"));
    QProcess station;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_LOCK_RECOVER_MS", "30000"); // the server's recovery, on a busy box
    station.setProcessEnvironment(env);
    station.start(QStringLiteral(STORE_STATION), {"insert", "1000000", "cut", stop});
    QVERIFY(station.waitForStarted());
    QByteArray out;
    const auto readUntil = [&](qsizetype lines) {
        QElapsedTimer clock;
        clock.start();
        while (out.count('\n') < lines && clock.elapsed() < 120000 &&
               station.state() == QProcess::Running) {
            station.waitForReadyRead(1000);
            out += station.readAllStandardOutput();
        }
        return out.count('\n') >= lines;
    };
    QVERIFY2(readUntil(100), "the station stored too little before the cut");
    QVERIFY(cluster("cut"));
    // What the station stored before the server went is in the pipe by now.
    station.waitForReadyRead(200);
    out += station.readAllStandardOutput();
    const qsizetype beforeCut = out.count('\n');
    QVERIFY2(readUntil(beforeCut + 50), station.readAllStandardError().constData());
    QFile(stop).open(QIODevice::WriteOnly);
    QVERIFY(station.waitForFinished(120000));
    out += station.readAllStandardOutput();
    QVERIFY2(station.exitStatus() == QProcess::NormalExit && station.exitCode() == 0,
             station.readAllStandardError().constData());

    QSet<quint32> reported;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            reported.insert(line.toUInt());
    QCOMPARE(reported.size(), out.count('\n')); // no number reported twice
    QSet<quint32> stored;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QVERIFY(ctx.table(TableId::Tivet)
                .readAll(Key::TivetRecordNumber,
                         [&](const RecordBuffer& b) {
                             if (fieldText(b.as<TivetRecord>().title).startsWith("cut "))
                                 stored.insert(b.as<TivetRecord>().recordNumber);
                             return true;
                         })
                .ok());
    ctx.relation(TableId::Tivet).close();
    const QSet<quint32> lost = reported - stored;
    qInfo("cut after %lld entries; %lld reported, %lld stored", qint64(beforeCut),
          qint64(reported.size()), qint64(stored.size()));
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 of %2 reported entries lost")
                                            .arg(lost.size())
                                            .arg(reported.size())));
    const QByteArray tivet = '"' + serverSchema() + "\".\"Tivet\"";
    QByteArray value;
    QVERIFY(admin("SELECT count(*) - count(DISTINCT title) FROM " + tivet, &value));
    QCOMPARE(value, QByteArray("0")); // nothing stored twice
    QVERIFY(admin("SELECT count(*) FROM " + tivet + " WHERE title = ''", &value));
    QCOMPARE(value, QByteArray("0")); // nor a number held blank
}

// The server ends the connection while it commits the rewrite of a held
// entry: the station asks the server what became of that transaction (it
// did not commit) and runs it again, once.
void TestStoreServer::lostCommitIsLookedUpThenRunAgain() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.primeRecord());
    const QByteArray schema = '"' + serverSchema() + '"';
    // Deferred to the commit; a sequence, not rolled back, makes it once.
    QVERIFY(admin("CREATE SEQUENCE " + schema +
                  ".nv_once; "
                  "CREATE FUNCTION " +
                  schema +
                  ".nv_drop_me() RETURNS trigger "
                  "LANGUAGE plpgsql AS $$ BEGIN IF nextval('" +
                  schema +
                  ".nv_once') = 1 THEN "
                  "PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END $$; "
                  "CREATE CONSTRAINT TRIGGER nv_drop_me AFTER UPDATE ON " +
                  schema +
                  ".\"Tivet\" DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " +
                  schema + ".nv_drop_me()"));
    setFieldText(ctx.tivet().title, QStringLiteral("typed once"));
    QVERIFY(t.insert());
    QByteArray value;
    QVERIFY(admin("SELECT nextval('" + schema + ".nv_once')", &value));
    QCOMPARE(value, QByteArray("3")); // the lost commit, then the one that held
    QVERIFY(
        admin("SELECT string_agg(recordnumber || ' ' || title, ',') FROM " + schema + ".\"Tivet\"",
              &value));
    QCOMPARE(value, QByteArray("1 typed once"));
    QVERIFY(f.presenter.titles().isEmpty());
    ctx.relation(TableId::Tivet).close();
}

void TestStoreServer::unreachableServerIsSaidInItsWordsAndTriedAgain() {
    StoreFixture f;
    qputenv("NOTIVAR_LOCK_RECOVER_MS", "2000");
    ConnectionAs as("host=/nonexistent/notivar port=1 user=nobody");
    f.presenter.answer("Server Not Reached", Yes);
    f.presenter.answer("Server Not Reached", No);
    QElapsedTimer clock;
    clock.start();
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QVERIFY(!ctx.table(TableId::Tivet).ensureOpen());
    qunsetenv("NOTIVAR_LOCK_RECOVER_MS");
    QCOMPARE(f.presenter.titles(), (QStringList{"Server Not Reached", "Server Not Reached"}));
    QVERIFY(f.fatals.isEmpty()); // the program goes on; the next use asks again
    const QString text = f.presenter.asked().first().text;
    QVERIFY2(text.contains("/nonexistent/notivar"), qPrintable(text)); // libpq's own words
    QVERIFY2(!text.contains("(0)") && !text.contains("Tivet"), qPrintable(text));
    QVERIFY(clock.elapsed() < 10000);
    ctx.relation(TableId::Tivet).close();
}

void TestStoreServer::refusalsAreSaidAsWhatTheyAre() {
    {
        // A role with no rights on the schema: the server's words, never a
        // key to rebuild.
        StoreFixture f;
        {
            Context ctx;
            ctx.relation(TableId::Tivet).open();
            QCOMPARE(addEntry(ctx, "kept"), 1u);
            ctx.relation(TableId::Tivet).close();
        }
        QVERIFY(admin("DO $$ BEGIN CREATE ROLE nv_nobody LOGIN; EXCEPTION WHEN duplicate_object "
                      "THEN NULL; END $$"));
        ConnectionAs as(qgetenv("NOTIVAR_SERVER") + " user=nv_nobody");
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(!ctx.table(TableId::Tivet).ensureOpen());
        QCOMPARE(f.presenter.titles(), QStringList{"Access Denied"});
        const QString text = f.presenter.asked().first().text;
        QVERIFY2(text.contains("permission denied for schema " + serverSchema()), qPrintable(text));
        QCOMPARE(f.fatals, QList<Msg>{Msg::ServerRefused});
        ctx.relation(TableId::Tivet).close();
    }
    const auto openWith = [](const QByteArray& connection, bool given) {
        StoreFixture f;
        if (given) {
            setServerConnection(connection);
        } else {
            setServerConnection({});
            qputenv("NOTIVAR_SERVER", connection);
        }
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        const bool opened = ctx.table(TableId::Tivet).ensureOpen();
        ctx.relation(TableId::Tivet).close();
        return opened ? QString() : f.presenter.asked().value(0).text;
    };
    const QByteArray server = qgetenv("NOTIVAR_SERVER");
    const QString bogus = openWith(server + " bogus=1", true);
    const QString password = openWith(server + " password=do-not-show-me", false);
    qputenv("NOTIVAR_SERVER", server);
    setServerConnection(server);
    // libpq's own parse message, and the password refused as on the
    // command line, without showing it.
    QVERIFY2(bogus.contains("invalid connection option \"bogus\""), qPrintable(bogus));
    QVERIFY2(!bogus.contains("password"), qPrintable(bogus));
    QVERIFY2(password.contains("NOTIVAR_SERVER must not hold a password"), qPrintable(password));
    QVERIFY(!password.contains("do-not-show-me"));
    QCOMPARE(connectionProblem("host=x bogus=1", "--server"),
             QStringLiteral("--server: invalid connection option \"bogus\""));
}

void TestStoreServer::serverConditionsMapOntoTheStoresFaults() {
    const struct {
        const char* state;
        Fault fault;
    } cases[] = {
        {"XX001", Fault::Corrupt}, {"XX002", Fault::Corrupt},   {"XX000", Fault::Other},
        {"42501", Fault::Denied},  {"25006", Fault::ReadOnly},  {"55P03", Fault::Busy},
        {"40P01", Fault::Busy},    {"23505", Fault::Duplicate}, {"42P01", Fault::Missing},
        {"57P01", Fault::Lost},    {"08006", Fault::Lost},      {"22001", Fault::Other},
    };
    for (const auto& c : cases)
        QVERIFY2(PostgresEngine::faultOf(c.state) == c.fault, c.state);
}

void TestStoreServer::schemaTheRoleMayNotCreateIsNamed() {
    StoreFixture f;
    QVERIFY(admin("DO $$ BEGIN CREATE ROLE nv_guest LOGIN; EXCEPTION WHEN duplicate_object "
                  "THEN NULL; END $$; REVOKE CREATE ON DATABASE notivar FROM PUBLIC"));
    ConnectionAs as(qgetenv("NOTIVAR_SERVER") + " user=nv_guest");
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QVERIFY(!ctx.table(TableId::Tivet).ensureOpen());
    QCOMPARE(f.presenter.titles(), QStringList{"File Creation Error"});
    const QString text = f.presenter.asked().first().text;
    QVERIFY2(text.contains("refuses to create schema \"" + serverSchema() + '"'), qPrintable(text));
    ctx.relation(TableId::Tivet).close();
}

void TestStoreServer::descriptionNeverShowsThePassword() {
    {
        ConnectionAs as("postgresql://team:s3cret@notes.example:6543/notivar?sslmode=verify-full");
        const QString shown = serverDescription();
        QVERIFY2(shown.contains("host=notes.example") && shown.contains("port=6543") &&
                     shown.contains("dbname=notivar") && shown.contains("user=team"),
                 qPrintable(shown));
        QVERIFY(!shown.contains("s3cret"));
    }
    ConnectionAs as("service=notes password=s3cret");
    QVERIFY(serverDescription().contains("service=notes"));
    QVERIFY(!serverDescription().contains("s3cret"));
}

// Another program writing with plain SQL (as psql would) keeps the index
// right through the server's triggers: entries, a rename, a removal.
void TestStoreServer::serverTriggersKeepTheSearchIndexForEveryWriter() {
    StoreFixture f;
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    QCOMPARE(addEntry(ctx, "Printer queue stuck", {}, 0, 7), 1u);
    QVERIFY(s.build({}).ok());
    const auto found = [&](const QString& text) {
        QList<SearchHit> hits;
        qint64 matches = -1;
        const EngineStatus st = s.index()->search(search::parseQuery(text), {}, 20, hits, &matches);
        QList<qint64> out;
        for (const SearchHit& h : hits)
            out.append(h.position);
        return st.ok() && matches == out.size() ? out : QList<qint64>{-1};
    };
    QCOMPARE(found("printer"), QList<qint64>{1});

    const QByteArray schema = '"' + serverSchema() + '"';
    QVERIFY(admin("INSERT INTO " + schema +
                  ".\"Category\" (category, description, rowversion) "
                  "VALUES (7, 'Hardware Über', 1)"));
    QCOMPARE(found("category:uber"), QList<qint64>{1});
    QVERIFY(admin("UPDATE " + schema +
                  ".\"Category\" SET description = 'Devices' "
                  "WHERE category = 7"));
    QCOMPARE(found("category:uber"), QList<qint64>{});
    QCOMPARE(found("devices printer"), QList<qint64>{1});
    QVERIFY(admin("UPDATE " + schema +
                  ".\"Tivet\" SET description = 'Restart the spooler' "
                  "WHERE recordnumber = 1"));
    QCOMPARE(found("spool*"), QList<qint64>{1});
    QCOMPARE(found("title:spooler"), QList<qint64>{});
    QVERIFY(admin("DELETE FROM " + schema + ".\"Tivet\" WHERE recordnumber = 1"));
    QCOMPARE(found("printer"), QList<qint64>{});
    // Every write adds to a word's counts; a search of the word gathers
    // them into one, and the count stays right.
    QVERIFY(admin("INSERT INTO " + schema +
                  ".\"Tivet\" (recordnumber, title, description) SELECT g, CASE WHEN g % 3 = 0 "
                  "THEN 'Toner ' ELSE 'Ink ' END || g, CASE WHEN g % 2 = 0 THEN 'low toner' ELSE "
                  "'' END FROM generate_series(10, 49) AS g"));
    QVERIFY(admin("DELETE FROM " + schema + ".\"Tivet\" WHERE recordnumber IN (11, 12)"));
    const auto count = [&](const char* text) {
        QList<SearchHit> hits;
        qint64 matches = -1;
        return s.index()->search(search::parseQuery(text), {}, 5, hits, &matches).ok() ? matches
                                                                                       : -1;
    };
    QCOMPARE(count("toner"), 25);
    QCOMPARE(count("title:toner"), 12);
    QByteArray rows;
    QVERIFY(
        admin("SELECT count(*) FROM " + schema + ".tivet_search_docs WHERE word = 'toner'", &rows));
    QCOMPARE(rows, QByteArray("1"));
    QCOMPARE(count("toner"), 25);
    QStringList problems;
    QVERIFY(s.index()->verify(problems).ok());
    QCOMPARE(problems, QStringList{});
    // Counts out of step with the words are a finding.
    QVERIFY(admin("INSERT INTO " + schema + ".tivet_search_docs VALUES ('toner', 1, 0, 1, 0, 0)"));
    QVERIFY(s.index()->verify(problems).ok());
    QCOMPARE(problems.size(), 1);
}

// The README's roles for a team, run as they are written: the reading role
// reads and is refused writing, the writing role writes (and keeps the
// search index current); the backup and restore bring the entries back.
void TestStoreServer::teamRecipeOfTheReadme() {
    QFile readme(QStringLiteral(NOTIVAR_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QByteArray text = readme.readAll();
    const qsizetype mark = text.indexOf("<!-- team-roles.sql");
    QVERIFY(mark > 0);
    const qsizetype from = text.indexOf("```sql\n", mark) + 7;
    const QByteArray recipe = text.mid(from, text.indexOf("```", from) - from);
    QVERIFY(recipe.contains("GRANT"));

    StoreFixture f;
    qputenv("NOTIVAR_SCHEMA", "notivar"); // as the recipe names it
    QVERIFY(
        admin("DROP SCHEMA IF EXISTS notivar CASCADE; DO $$ DECLARE r text; BEGIN "
              "FOREACH r IN ARRAY ARRAY['notivar_reader', 'notivar_writer', 'notivar_read', "
              "'notivar_write'] LOOP IF EXISTS (SELECT FROM pg_roles WHERE rolname = r) THEN "
              "EXECUTE format('DROP OWNED BY %I; DROP ROLE %I', r, r); END IF; END LOOP; END $$"));
    {
        Context ctx; // the owner makes the tables and the search index
        SearchSession s(ctx);
        QVERIFY(s.open());
        QCOMPARE(addEntry(ctx, "made by the owner"), 1u);
        QVERIFY(s.build({}).ok());
    }
    QVERIFY(admin(recipe));
    const QByteArray server = qgetenv("NOTIVAR_SERVER");
    {
        ConnectionAs as(server + " user=notivar_reader");
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        TableManager& t = ctx.table(TableId::Tivet);
        QVERIFY(t.fetchByPosition(1).ok());
        QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("made by the owner"));
        QVERIFY(t.isReadOnly());
        QCOMPARE(f.presenter.titles(), QStringList{"Access Denied"});
        f.presenter.answer("Auto Increment Error", No);
        QVERIFY(!t.primeRecord());
        ctx.relation(TableId::Tivet).close();
    }
    f.presenter.clear();
    {
        ConnectionAs as(server + " user=notivar_writer");
        Context ctx;
        RelationManager& rel = ctx.relation(TableId::Tivet);
        rel.open();
        QCOMPARE(addEntry(ctx, "made by a writer"), 2u);
        TableManager& t = ctx.table(TableId::Tivet);
        t.watch();
        QVERIFY(t.fetchByPosition(1).ok());
        setFieldText(ctx.tivet().title, QStringLiteral("changed by a writer"));
        QCOMPARE(rel.update(), UpdateResult::Ok);
        QVERIFY(f.presenter.titles().isEmpty());
        rel.close();
    }
    QByteArray value;
    QVERIFY(admin("SELECT count(*) FROM notivar.tivet_search", &value));
    QCOMPARE(value, QByteArray("2"));

    QTemporaryDir dir;
    const QString dump = dir.filePath("notivar.dump");
    QProcess p;
    p.start("pg_dump",
            {"--format=custom", "--schema=notivar", "--file=" + dump, QString::fromUtf8(server)});
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    QVERIFY(admin("DELETE FROM notivar.\"Tivet\""));
    p.start("pg_restore",
            {"--clean", "--if-exists", "--dbname=" + QString::fromUtf8(server), dump});
    QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(admin("SELECT string_agg(title, ',' ORDER BY recordnumber) FROM notivar.\"Tivet\"",
                  &value));
    QCOMPARE(value, QByteArray("changed by a writer,made by a writer"));
    {
        // The restored schema keeps the rights: the writer writes on.
        ConnectionAs as(server + " user=notivar_writer");
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(addEntry(ctx, "after the restore"), 3u);
        ctx.relation(TableId::Tivet).close();
    }
    QVERIFY(f.presenter.titles().isEmpty());
    QVERIFY(admin("DROP SCHEMA notivar CASCADE"));
}

QTEST_GUILESS_MAIN(TestStoreServer)
#include "tst_store_server.moc"
