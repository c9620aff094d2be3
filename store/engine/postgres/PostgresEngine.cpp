#include "PostgresEngine.h"

#include "store/core/FieldText.h"
#include "store/core/LockWaits.h"
#include "store/core/StoreErrors.h"
#include "store/engine/postgres/CommitCalls.h"
#include "store/engine/postgres/PostgresChanges.h"
#include "store/engine/postgres/PostgresSearch.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sql/SqlSchema.h"

#include <libpq-fe.h>

#include <string_view>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <limits>

namespace notivar::store {

namespace {

// Advisory lock keys: one per record file for its write transactions, one
// for creating the schema and tables.
constexpr qint64 kLockBase = 0x4e6f746976610000LL; // "Notiva"
constexpr qint64 kCreateLock = kLockBase + 0xff;
// A station waiting for the file lock looks at the holder's progress this
// often; a long writer publishes at most this often.
constexpr int kLookEveryMs = 250;
constexpr int kPublishEveryMs = 250;

// Type OIDs of the columns we read.
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt4Oid = 23;

QByteArray quoteIdentifier(const QByteArray& name) {
    QByteArray out = name;
    out.replace('"', "\"\"");
    return '"' + out + '"';
}

// Above every folded text under the binary ("C") collation.
const QString& highestText() {
    static const QString text = [] {
        const char32_t top[] = {0x10FFFF, 0x10FFFF, 0x10FFFF, 0x10FFFF};
        return QString::fromUcs4(top, 4);
    }();
    return text;
}

KeyTuple boundTupleFor(Key key, Seek seek, const KeyTuple& from) {
    if (seek != Seek::First && seek != Seek::Last)
        return from;
    KeyTuple t;
    boundTuple(key, seek == Seek::Last, t);
    for (int i = 0; i < t.count; ++i)
        if (t.parts[i].typeId() == QMetaType::QByteArray)
            t.parts[i] = highestText();
    return t;
}

QVariantList tupleParams(const KeyTuple& t) {
    QVariantList out;
    for (int i = 0; i < t.count; ++i)
        out.append(t.parts[i]);
    return out;
}

QString text(const PGresult* r, int row, int col) {
    return QString::fromUtf8(PQgetvalue(r, row, col), PQgetlength(r, row, col));
}

qint64 integer(const PGresult* r, int row, int col) {
    return QByteArray::fromRawData(PQgetvalue(r, row, col), PQgetlength(r, row, col)).toLongLong();
}

QString serverText(PGconn* conn, const PGresult* r) {
    // The server's own sentence, without libpq's "ERROR:" and position lines.
    if (const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr)
        return QString::fromUtf8(primary).trimmed();
    const char* msg = r ? PQresultErrorMessage(r) : nullptr;
    if ((!msg || !*msg) && !conn)
        return QCoreApplication::translate("PostgresEngine", "no connection");
    if (!msg || !*msg)
        msg = PQerrorMessage(conn);
    return QString::fromUtf8(msg).trimmed();
}

} // namespace

QByteArray PostgresEngine::numberedMarks(const QByteArray& sql) {
    // None of our statements has a ? inside a literal.
    QByteArray out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (char c : sql) {
        if (c == '?')
            out += '$' + QByteArray::number(++n);
        else
            out += c;
    }
    return out;
}

void PostgresEngine::ResultFree::operator()(PGresult* r) const {
    PQclear(r);
}

PostgresEngine::PostgresEngine(FileId file) : m_file(file) {}

PostgresEngine::~PostgresEngine() {
    close();
}

SearchIndex* PostgresEngine::searchIndex() {
    if (!m_conn)
        return nullptr;
    if (!m_search)
        m_search = std::make_unique<PostgresSearch>(*this);
    return m_search.get();
}

EngineStatus PostgresEngine::fail(const PGresult* result, std::optional<TableId> table) {
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD)
        return lostConnection();
    EngineStatus st;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    // The server's words, with its condition code where SQLite's number
    // would stand: no record-file number ever stands for a server condition.
    st.error = ErrorInfo::unnumbered(serverText(m_conn, result), QString::fromLatin1(code));
    st.fault = faultOf(code);
    if (st.fault == Fault::Duplicate && table)
        st.duplicateKey = tableInfo(*table).keys[0].key;
    return st;
}

Fault PostgresEngine::faultOf(const QByteArray& code) {
    if (code == "23505")
        return Fault::Duplicate;
    if (code == "55P03" || code == "40P01" || code == "40001")
        return Fault::Busy;
    if (code == "25006")
        return Fault::ReadOnly;
    if (code == "42501")
        return Fault::Denied;
    if (code == "42P01" || code == "3F000")
        return Fault::Missing;
    // Only these two mean damaged data; XX000 is the server's own fault.
    if (code == "XX001" || code == "XX002")
        return Fault::Corrupt;
    if (code.startsWith("08") || code == "57P01" || code == "57P02" || code == "57P03")
        return Fault::Lost;
    return Fault::Other;
}

EngineStatus PostgresEngine::lostConnection() {
    EngineStatus st;
    st.fault = Fault::Lost;
    st.error = ErrorInfo::unnumbered(
        QCoreApplication::translate("PostgresEngine", "The connection to the server was lost: %1")
            .arg(serverText(m_conn, nullptr)));
    return st;
}

EngineStatus PostgresEngine::open(const QString&, const OpenOptions& options) {
    close();
    m_transactionLost = false;
    m_options = options;
    m_schema = quoteIdentifier(serverSchema());
    m_collator = Collator(); // the schema's own collation is taken in checkKeys
    m_keysForeign = false;
    EngineStatus st = connect();
    if (!st.ok()) {
        close();
        return st;
    }
    if (m_options.write && m_readOnly) {
        close();
        return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};
    }
    return {};
}

EngineStatus PostgresEngine::connect() {
    // A setting that cannot be used is said as it is, never taken for an
    // unreachable server.
    const QString problem = serverConnectionProblem();
    if (!problem.isEmpty())
        return {Fault::Other, ErrorInfo::unnumbered(problem), {}};
    // The lock-recover time bounds the wait for the server, unless the
    // connection string says otherwise (later keywords win).
    const QByteArray timeout = QByteArray::number(qMax(2, (m_options.lockRecoverMs + 999) / 1000));
    const QByteArray conninfo = serverConnection();
    const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {timeout.constData(), "notivar", conninfo.constData(), nullptr};
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        // libpq's reason alone: there is no file and no number to name.
        return {Fault::Lost, ErrorInfo::unnumbered(serverText(m_conn, nullptr)), {}};
    }
    return setUpSession();
}

EngineStatus PostgresEngine::reconnect() {
    // The server restarts or the network is back within moments: try again
    // soon, then less often, for up to the lock-recover time.
    QElapsedTimer clock;
    clock.start();
    int pause = 20;
    for (;;) {
        PQreset(m_conn);
        if (PQstatus(m_conn) == CONNECTION_OK) {
            const EngineStatus st = setUpSession();
            if (st.fault != Fault::Lost)
                return st;
        }
        if (clock.elapsed() >= m_options.lockRecoverMs)
            return {Fault::Lost,
                    ErrorInfo::unnumbered(
                        QCoreApplication::translate("PostgresEngine",
                                                    "The connection to the server was lost: %1")
                            .arg(serverText(m_conn, nullptr))),
                    {}};
        QThread::msleep(pause + QRandomGenerator::global()->bounded(pause / 2 + 1));
        pause = qMin(pause * 2, 500);
    }
}

EngineStatus PostgresEngine::setUpSession() {
    m_prepared.clear();
    const QByteArray setup = "SET client_min_messages = warning; SET lock_timeout = " +
                             QByteArray::number(m_options.lockRecoverMs) +
                             "; SET search_path = " + m_schema +
                             (m_options.write ? "" : "; SET default_transaction_read_only = on");
    Result r(PQexec(m_conn, setup.constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        return fail(r.get());
    changelog::markSession(m_conn);

    // Write access can be refused by a standby, a read-only default, or the
    // role's rights on the tables.
    QByteArray names = "{";
    for (TableId t : tablesOf(m_file))
        names += QByteArray(names.size() > 1 ? "," : "") + sql::rawTableName(t);
    names += '}';
    const QByteArray schema = serverSchema();
    const char* params[] = {schema.constData(), names.constData()};
    r.reset(PQexecParams(
        m_conn,
        "SELECT pg_is_in_recovery() OR current_setting('transaction_read_only') = 'on', "
        "(SELECT count(*) FROM pg_class c WHERE c.relnamespace = n.oid AND c.relkind = 'r' "
        "   AND c.relname = ANY($2::text[])), "
        "(SELECT COALESCE(bool_and(has_table_privilege(c.oid, 'INSERT, UPDATE, DELETE')), true) "
        "   FROM pg_class c WHERE c.relnamespace = n.oid AND c.relkind = 'r' "
        "   AND c.relname = ANY($2::text[])), "
        "COALESCE(has_schema_privilege(n.oid, 'USAGE'), true) "
        "FROM (SELECT $1::text AS s) AS x LEFT JOIN pg_namespace AS n ON n.nspname = x.s",
        2, nullptr, params, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return fail(r.get());
    const bool standby = PQgetvalue(r.get(), 0, 0)[0] == 't';
    const int present = int(integer(r.get(), 0, 1));
    const bool mayWrite = PQgetvalue(r.get(), 0, 2)[0] == 't';
    const bool mayUse = PQgetvalue(r.get(), 0, 3)[0] == 't';
    // A role that may not create the missing tables is told so when they
    // are made, not taken for a read-only station; one that may not even
    // use the schema hears the server's refusal at the first read.
    m_readOnly = !m_options.write || standby || (present > 0 && mayUse && !mayWrite);
    return {};
}

void PostgresEngine::close() {
    endProgress();
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_prepared.clear();
    m_readOnly = false;
    m_transactionLost = false;
    m_txid = 0;
    m_unsettledTxid = 0;
}

EngineStatus PostgresEngine::run(const QByteArray& sqlText, const QVariantList& params,
                                 Result& result, std::optional<TableId> table) {
    if (!m_conn)
        return {Fault::Other, storeError(StoreError::FileNotOpen), {}};
    if (m_transactionLost)
        return lostConnection();

    QList<QByteArray> values;
    QList<const char*> pointers;
    QList<int> lengths;
    QList<int> formats;
    values.reserve(params.size());
    for (const QVariant& v : params) {
        if (v.isNull() && v.typeId() != QMetaType::QString) {
            values.append(QByteArray());
            pointers.append(nullptr);
            lengths.append(0);
            formats.append(0);
            continue;
        }
        const bool binary = v.typeId() == QMetaType::QByteArray;
        if (binary)
            values.append(v.toByteArray());
        else if (v.typeId() == QMetaType::QString)
            values.append(v.toString().toUtf8());
        else if (v.typeId() == QMetaType::Double)
            values.append(QByteArray::number(v.toDouble(), 'g', 17)); // exact both ways
        else
            values.append(QByteArray::number(v.toLongLong()));
        pointers.append(values.last().constData());
        lengths.append(int(values.last().size()));
        formats.append(binary ? 1 : 0);
    }

    const Params p{int(params.size()), pointers.constData(), lengths.constData(),
                   formats.constData()};
    if (inTransaction()) {
        // Inside a transaction nothing is sent again: the caller runs the
        // whole transaction again once it has rolled back.
        const EngineStatus st = send(sqlText, p, result, table);
        if (st.fault == Fault::Lost)
            m_transactionLost = true;
        return st;
    }
    if (!resendable(sqlText))
        return runAlone(sqlText, p, result, table);
    // A read (or a session setting) changes nothing, so it is simply sent
    // again on a new connection.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        EngineStatus st;
        if (PQstatus(m_conn) == CONNECTION_BAD)
            st = reconnect();
        if (st.ok())
            st = send(sqlText, p, result, table);
        if (st.fault != Fault::Lost || clock.elapsed() >= m_options.lockRecoverMs)
            return st;
    }
}

EngineStatus PostgresEngine::runPlannedEachTime(const QByteArray& sqlText,
                                                const QVariantList& params, Result& result) {
    m_planEachTime = true;
    const EngineStatus st = run(sqlText, params, result);
    m_planEachTime = false;
    return st;
}

bool PostgresEngine::resendable(const QByteArray& sqlText) {
    for (const char* start : {"SELECT ", "EXPLAIN ", "SHOW ", "SET ", "RESET ", "BEGIN"})
        if (sqlText.startsWith(start))
            return !sqlText.contains("advisory");
    return false;
}

EngineStatus PostgresEngine::send(const QByteArray& sqlText, const Params& p, Result& result,
                                  std::optional<TableId> table) {
    if (PQstatus(m_conn) == CONNECTION_BAD)
        return lostConnection();
    if (m_planEachTime) {
        // The unnamed statement is planned with the values it is bound to.
        result.reset(PQexecParams(m_conn, numberedMarks(sqlText).constData(), p.count, nullptr,
                                  p.values, p.lengths, p.formats, 0));
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            return {};
        return fail(result.get(), table);
    }
    QByteArray name = m_prepared.value(sqlText);
    if (name.isEmpty()) {
        name = "nv" + QByteArray::number(m_prepared.size() + 1);
        Result prep(PQprepare(m_conn, name.constData(), numberedMarks(sqlText).constData(), p.count,
                              nullptr));
        if (PQresultStatus(prep.get()) != PGRES_COMMAND_OK)
            return fail(prep.get(), table);
        m_prepared.insert(sqlText, name);
    }
    result.reset(
        PQexecPrepared(m_conn, name.constData(), p.count, p.values, p.lengths, p.formats, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return {};
    return fail(result.get(), table);
}

EngineStatus PostgresEngine::runAlone(const QByteArray& sqlText, const Params& p, Result& result,
                                      std::optional<TableId> table) {
    // A write outside a transaction gets one of its own, whose id is known
    // before COMMIT: an answer lost on the way is then looked up, and the
    // write is sent again only when it certainly did not land.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        EngineStatus st;
        if (PQstatus(m_conn) == CONNECTION_BAD)
            st = reconnect();
        if (st.ok())
            st = beginWithId("BEGIN; SELECT txid_current()");
        if (st.ok()) {
            st = send(sqlText, p, result, table);
            if (!st.ok() && st.fault != Fault::Lost) {
                Result(PQexec(m_conn, "ROLLBACK"));
                m_txid = 0;
                return st;
            }
        }
        if (st.ok()) {
            st = commit();
            if (st.ok())
                return st;
            // No transaction of the caller's is left to roll back; a COMMIT
            // not yet settled waits for recover().
            m_transactionLost = false;
        }
        if (st.fault != Fault::Lost || m_unsettledTxid != 0 ||
            clock.elapsed() >= m_options.lockRecoverMs)
            return st;
    }
}

EngineStatus PostgresEngine::beginWithId(const QByteArray& statement) {
    Result r(PQexec(m_conn, statement.constData()));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        EngineStatus st = fail(r.get());
        if (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            Result(PQexec(m_conn, "ROLLBACK"));
        return st;
    }
    m_txid = integer(r.get(), 0, PQnfields(r.get()) - 1);
    return {};
}

EngineStatus PostgresEngine::settle() {
    // Where the COMMIT went: the transaction's id tells once the server
    // answers again. An id still running belongs to a connection the server
    // has not yet seen end; ask until it has.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        EngineStatus st;
        if (PQstatus(m_conn) == CONNECTION_BAD)
            st = reconnect();
        if (!st.ok())
            return st; // still away: the id is kept for recover()
        Result r(askTxidStatus(m_conn, m_unsettledTxid));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            // "Transaction ID … is in the future": the server stopped before
            // anything of that transaction reached its log, so after its
            // recovery the id was never handed out. It cannot have committed.
            const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            if (state && std::string_view(state) == "22023") {
                m_unsettledTxid = 0;
                return lostConnection();
            }
            st = fail(r.get());
            if (st.fault == Fault::Lost && clock.elapsed() < m_options.lockRecoverMs)
                continue;
            return st;
        }
        const QByteArray status(PQgetvalue(r.get(), 0, 0));
        if (status == "committed") {
            m_unsettledTxid = 0;
            return {};
        }
        if (status != "in progress" || clock.elapsed() >= m_options.lockRecoverMs) {
            // Aborted (or too old to know, which a moment's outage never is).
            m_unsettledTxid = 0;
            return lostConnection();
        }
        QThread::msleep(20);
    }
}

EngineStatus PostgresEngine::recover(bool& committed) {
    committed = false;
    if (!m_conn)
        return {Fault::Other, storeError(StoreError::FileNotOpen), {}};
    if (m_unsettledTxid != 0) {
        const EngineStatus st = settle();
        if (st.ok()) {
            committed = true;
            return {};
        }
        if (m_unsettledTxid != 0)
            return st;
    }
    if (PQstatus(m_conn) == CONNECTION_BAD)
        return reconnect();
    return {};
}

EngineStatus PostgresEngine::exec(const QByteArray& sqlText) {
    Result r;
    return run(sqlText, {}, r);
}

EngineStatus PostgresEngine::lockFile() {
    // Always in file order, so two writers of both files never wait on each
    // other. The transaction's id is taken with the lock, for a COMMIT whose
    // answer may be lost.
    QList<qint64> keys{kLockBase + int(m_file)};
    if (m_attached && *m_attached != m_file)
        keys.append(kLockBase + int(*m_attached));
    QByteArray tryLocks;
    QByteArray locks;
    QByteArray keyArray = "{";
    for (qint64 k : keys) {
        const QByteArray key = QByteArray::number(k);
        tryLocks += QByteArray(tryLocks.isEmpty() ? "" : " AND ") + "pg_try_advisory_xact_lock(" +
                    key + ")";
        locks += QByteArray(locks.isEmpty() ? "" : ", ") + "pg_advisory_xact_lock(" + key + ")";
        keyArray += QByteArray(keyArray.size() > 1 ? "," : "") + key;
    }
    keyArray += '}';
    const QByteArray txid = m_readOnly ? QByteArray() : QByteArrayLiteral(", txid_current()");
    // A free lock is taken at once, in one round trip as ever; only a held
    // one is waited for.
    Result r;
    EngineStatus st = run("SELECT " + tryLocks + txid, {}, r);
    if (st.ok() && PQgetvalue(r.get(), 0, 0)[0] != 't')
        st = waitForLock("SELECT " + locks + txid, keyArray, r);
    if (st.ok() && !m_readOnly)
        m_txid = integer(r.get(), 0, PQnfields(r.get()) - 1);
    return st;
}

EngineStatus PostgresEngine::waitForLock(const QByteArray& lockSql, const QByteArray& keys,
                                         Result& result) {
    // In slices, each ended by the lock timeout inside a savepoint, which
    // leaves the caller's transaction as it was. Between them the holder's
    // progress is read: the limit counts from its last advance, so a
    // station waits as long as a long writer's work goes on.
    const auto plain = [this](const QByteArray& sqlText) {
        Result r(PQexec(m_conn, sqlText.constData()));
        return PQresultStatus(r.get()) == PGRES_COMMAND_OK ? EngineStatus{} : fail(r.get());
    };
    const int limit = m_options.lockRecoverMs;
    EngineStatus st = plain("SAVEPOINT nv_lock_wait");
    if (!st.ok())
        return st;
    QElapsedTimer quiet;
    quiet.start();
    std::optional<qint64> beat;
    bool told = false;
    EngineStatus timedOut;
    for (;;) {
        const qint64 left = limit - quiet.elapsed();
        if (left <= 0 && !timedOut.ok()) {
            st = plain("ROLLBACK TO SAVEPOINT nv_lock_wait; RELEASE SAVEPOINT nv_lock_wait");
            st = st.ok() ? timedOut : st;
            break;
        }
        st = plain("SET LOCAL lock_timeout = " +
                   QByteArray::number(qBound(qint64(1), left, qint64(kLookEveryMs))));
        if (st.ok())
            st = send(lockSql, {}, result, {});
        if (st.ok()) {
            // Held to the end of the transaction; its other waits as before.
            st = plain("RELEASE SAVEPOINT nv_lock_wait; SET LOCAL lock_timeout = " +
                       QByteArray::number(limit));
            break;
        }
        if (st.fault != Fault::Busy) {
            m_transactionLost = st.fault == Fault::Lost;
            break; // the caller rolls back
        }
        timedOut = st;
        st = plain("ROLLBACK TO SAVEPOINT nv_lock_wait");
        if (!st.ok())
            break;
        Holder holder;
        if (holderProgress(keys, holder)) {
            if (beat && *beat != holder.beat) {
                quiet.restart();
                lockwaits::notice(
                    lockwaits::waitingText(holder.work, holder.station, holder.percent));
                told = true;
            }
            beat = holder.beat;
        }
    }
    if (told)
        lockwaits::notice({});
    return st;
}

bool PostgresEngine::holderProgress(const QByteArray& keys, Holder& out) {
    // A station that publishes nothing (an ordinary write, or a role that
    // may not make the table) leaves no row, or one of a pid that no longer
    // holds the lock.
    Result r;
    const EngineStatus st =
        run("SELECT p.beat, p.percent, p.work, p.station FROM nv_progress AS p "
            "JOIN pg_locks AS l ON l.pid = p.pid WHERE l.locktype = 'advisory' AND l.granted "
            "AND l.objsubid = 1 AND l.database = (SELECT oid FROM pg_database WHERE datname = "
            "current_database()) AND ((l.classid::bigint << 32) | l.objid::bigint) = "
            "ANY(?::bigint[]) LIMIT 1",
            {QString::fromLatin1(keys)}, r);
    if (!st.ok()) {
        // The table is missing: the savepoint takes the failure back.
        Result(PQexec(m_conn, "ROLLBACK TO SAVEPOINT nv_lock_wait"));
        return false;
    }
    if (PQntuples(r.get()) == 0)
        return false;
    out.beat = integer(r.get(), 0, 0);
    out.percent = int(integer(r.get(), 0, 1));
    out.work = text(r.get(), 0, 2);
    out.station = text(r.get(), 0, 3);
    return true;
}

bool PostgresEngine::openProgress() {
    const QByteArray timeout = QByteArray::number(qMax(2, (m_options.lockRecoverMs + 999) / 1000));
    const QByteArray conninfo = serverConnection();
    const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {timeout.constData(), "notivar", conninfo.constData(), nullptr};
    m_progress = PQconnectdbParams(keywords, values, 1);
    if (!m_progress || PQstatus(m_progress) != CONNECTION_OK)
        return false;
    const QByteArray setup =
        "SET client_min_messages = warning; SET search_path = " + m_schema +
        "; CREATE TABLE IF NOT EXISTS nv_progress (pid integer PRIMARY KEY, beat bigint NOT "
        "NULL, percent integer NOT NULL, work text NOT NULL, station text NOT NULL)";
    Result r(PQexec(m_progress, setup.constData()));
    // Two stations making it at once: one of them is told of a duplicate.
    return PQresultStatus(r.get()) == PGRES_COMMAND_OK ||
           qstrcmp(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE), "23505") == 0;
}

void PostgresEngine::publishProgress(const char* work, int percent) {
    if (!m_conn || m_readOnly || !inTransaction() || m_progressFailed)
        return;
    const bool finished = percent == 100 && m_publishedPercent != 100;
    if (m_published.isValid() && m_published.elapsed() < kPublishEveryMs && !finished)
        return;
    if (!m_progress && !openProgress()) {
        m_progressFailed = true; // waiting stations keep their limit, as before
        return;
    }
    const QByteArray pid = QByteArray::number(PQbackendPID(m_conn));
    const QByteArray beat = QByteArray::number(++m_beat);
    const QByteArray shown = QByteArray::number(percent);
    const QByteArray station = thisStation().toUtf8();
    const char* params[] = {pid.constData(), beat.constData(), shown.constData(), work,
                            station.constData()};
    Result r(PQexecParams(m_progress,
                          "INSERT INTO nv_progress VALUES ($1, $2, $3, $4, $5) ON CONFLICT (pid) "
                          "DO UPDATE SET beat = excluded.beat, percent = excluded.percent, "
                          "work = excluded.work, station = excluded.station",
                          5, nullptr, params, nullptr, nullptr, 0));
    m_progressFailed = PQresultStatus(r.get()) != PGRES_COMMAND_OK;
    m_published.start();
    m_publishedPercent = percent;
}

void PostgresEngine::endProgress() {
    if (m_progress) {
        if (PQstatus(m_progress) == CONNECTION_OK && m_conn) {
            const QByteArray pid = QByteArray::number(PQbackendPID(m_conn));
            const char* params[] = {pid.constData()};
            Result(PQexecParams(m_progress, "DELETE FROM nv_progress WHERE pid = $1", 1, nullptr,
                                params, nullptr, nullptr, 0));
        }
        PQfinish(m_progress);
        m_progress = nullptr;
    }
    m_progressFailed = false;
    m_published.invalidate();
    m_publishedPercent = -1;
}

EngineStatus PostgresEngine::attach(FileId other) {
    // Every table lives in the one schema, so this connection reaches the
    // other file's tables as they are; only its lock must be taken too.
    m_attached = other;
    return {};
}

EngineStatus PostgresEngine::detach(FileId) {
    m_attached.reset();
    return {};
}

EngineStatus PostgresEngine::tableExists(TableId table, bool& exists) {
    Result r;
    EngineStatus st =
        run("SELECT 1 FROM pg_class AS c JOIN pg_namespace AS n "
            "ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = ?",
            {QString::fromUtf8(serverSchema()), QString::fromLatin1(sql::rawTableName(table))}, r);
    exists = st.ok() && PQntuples(r.get()) > 0;
    return st;
}

EngineStatus PostgresEngine::prepareTable(TableId table, bool create) {
    bool exists = false;
    EngineStatus st = tableExists(table, exists);
    if (!st.ok())
        return st;
    if (exists) {
        // A role the server will not let read the table hears its refusal
        // here, before the catalogue (which hides what it may not see) makes
        // its keys look missing.
        Result probe;
        st = run("SELECT 1 FROM " + m_schema + "." + sql::tableName(table) + " LIMIT 0", {}, probe);
        if (!st.ok())
            return st;
        if (table == TableId::UpDate) {
            st = stampJournal();
            if (!st.ok())
                return st;
        }
        return checkKeys(table);
    }
    if (!create)
        return {Fault::Missing, storeError(StoreError::FileNotFound), {}};
    if (m_readOnly)
        return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};
    st = createTable(table);
    if (!st.ok()) {
        // The creation's failure is the one to report.
        std::ignore = rollback();
        if (st.fault == Fault::ReadOnly || st.fault == Fault::Denied)
            st = {Fault::Other,
                  ErrorInfo::unnumbered(
                      QCoreApplication::translate("PostgresEngine",
                                                  "The server refuses to create schema %1 or "
                                                  "its tables for this role (%2)")
                          .arg(QString::fromUtf8(m_schema), st.error.text),
                      st.error.state),
                  {}};
        return st;
    }
    return checkKeys(table);
}

EngineStatus PostgresEngine::createTable(TableId table) {
    // Two stations may create at once: one does, the other finds it made.
    Result r;
    EngineStatus st = exec("BEGIN");
    if (st.ok())
        st = run("SELECT pg_advisory_xact_lock(?::bigint)", {kCreateLock}, r);
    bool exists = false;
    if (st.ok())
        st = tableExists(table, exists);
    if (st.ok() && !exists) {
        st = exec("CREATE SCHEMA IF NOT EXISTS " + m_schema);
        QList<QByteArray> cols;
        for (const FieldDescriptor& f : tableInfo(table).fields) {
            if (f.number == 1)
                cols.append(sql::column(f) + " BIGINT PRIMARY KEY");
            else if (f.type == FieldType::String || f.type == FieldType::Memo)
                cols.append(sql::column(f) + " TEXT NOT NULL DEFAULT ''");
            else
                cols.append(sql::column(f) + " BIGINT NOT NULL DEFAULT 0");
        }
        // Binary order, as the files' shadow columns compare.
        for (const FieldDescriptor& f : tableInfo(table).fields)
            if (f.type == FieldType::String)
                cols.append(sql::foldColumn(f) + " TEXT COLLATE \"C\" NOT NULL DEFAULT ''");
        cols.append("rowversion BIGINT NOT NULL DEFAULT 1");
        if (table == TableId::UpDate)
            for (int i = 0; i < sql::kStampColumns; ++i)
                cols.append(sql::stampColumnDef(i, "BIGINT"));
        if (st.ok())
            st = exec("CREATE TABLE " + sql::tableName(table) + " (" + cols.join(", ") + ')');
        for (const KeyDef& k : tableInfo(table).keys)
            if (st.ok() && !k.primary)
                st = exec(serverIndex(k.key));
        if (st.ok() && table == TableId::UpDate)
            st = exec(sql::createJournalIndex());
        if (st.ok())
            st = exec(sql::createMeta());
        if (st.ok())
            st = run("INSERT INTO notivar_meta VALUES ('fold', ?) ON CONFLICT DO NOTHING",
                     {m_collator.identity()}, r);
    }
    if (st.ok())
        st = commit();
    return st;
}

EngineStatus PostgresEngine::stampJournal() {
    // How many of the stamp columns and the entry index are missing.
    const auto missing = [this](int& count, bool& columnsThere) {
        Result r;
        const EngineStatus st = run(
            "SELECT (SELECT count(*) FROM pg_attribute AS a JOIN pg_class AS c ON c.oid = "
            "a.attrelid JOIN pg_namespace AS n ON n.oid = c.relnamespace WHERE n.nspname = ? AND "
            "c.relname = ? AND a.attname IN ('entry', 'kind', 'savedat', 'author') AND NOT "
            "a.attisdropped), (SELECT count(*) FROM pg_indexes WHERE schemaname = ? AND "
            "indexname = ?)",
            {QString::fromUtf8(serverSchema()),
             QString::fromLatin1(sql::rawTableName(TableId::UpDate)),
             QString::fromUtf8(serverSchema()), QString::fromLatin1(sql::journalIndexName())},
            r);
        if (!st.ok())
            return st;
        const int columns = int(integer(r.get(), 0, 0));
        columnsThere = columns == sql::kStampColumns;
        count = sql::kStampColumns - columns + 1 - int(integer(r.get(), 0, 1));
        return st;
    };
    int count = 0;
    bool columnsThere = false;
    EngineStatus st = missing(count, columnsThere);
    if (!st.ok() || count == 0)
        return st;
    if (m_readOnly) {
        m_stampless = !columnsThere;
        return {};
    }
    // A constant default is kept in the catalogue: the table is not
    // rewritten, and its rows read the default.
    const bool own = !inTransaction();
    if (own)
        st = exec("BEGIN");
    Result r;
    if (st.ok())
        st = run("SELECT pg_advisory_xact_lock(?::bigint)", {kCreateLock}, r);
    for (int i = 0; st.ok() && i < sql::kStampColumns; ++i)
        st = exec(sql::addStampColumn(i, "BIGINT")
                      .replace("ADD COLUMN ", "ADD COLUMN IF NOT EXISTS ")
                      .replace("ALTER TABLE ", "ALTER TABLE " + m_schema + "."));
    if (st.ok())
        st = exec(sql::createJournalIndex()
                      .replace("INDEX ", "INDEX IF NOT EXISTS ")
                      .replace(" ON ", " ON " + m_schema + "."));
    if (st.ok() && own)
        st = commit();
    if (!st.ok() && own) {
        // The first failure is the one to report.
        std::ignore = rollback();
    }
    if (st.fault == Fault::Denied || st.fault == Fault::ReadOnly) {
        // A role that does not own the table reads it as it is.
        m_stampless = !columnsThere;
        return {};
    }
    return st;
}

EngineStatus PostgresEngine::readJournal(quint32 entry, JournalKind kind, RecordBuffer& scratch,
                                         const RecordVisitor& visit) {
    if (m_stampless)
        return Engine::readJournal(entry, kind, scratch, visit);
    QVariantList params;
    if (entry != 0)
        params.append(qint64(entry));
    if (kind != JournalKind::Unknown)
        params.append(qint64(kind));
    Result r;
    const EngineStatus st =
        run(sql::selectJournal(entry != 0, kind != JournalKind::Unknown), params, r);
    if (!st.ok())
        return st;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        qint64 version = 0;
        readRecord(r.get(), i, scratch, version);
        if (!visit(scratch, scratch.fieldValue(1).toLongLong(), version))
            break;
    }
    return {};
}

QByteArray PostgresEngine::serverIndex(Key key) {
    // The position ends every key (as SQLite's rowid ends its indexes), so
    // a row value over the whole key tuple seeks in one index.
    QByteArray create = sql::createIndex(key);
    const QByteArray pk = sql::primaryColumn(keyDef(key).table);
    const int close = create.indexOf(')');
    return create.insert(close, ", " + pk);
}

EngineStatus PostgresEngine::checkKeys(TableId table) {
    Result r;
    EngineStatus st =
        run("SELECT indexname FROM pg_indexes WHERE schemaname = ? AND tablename = ?",
            {QString::fromUtf8(serverSchema()), QString::fromLatin1(sql::rawTableName(table))}, r);
    if (!st.ok())
        return st;
    QSet<QByteArray> present;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        present.insert(PQgetvalue(r.get(), i, 0));
    for (const KeyDef& k : tableInfo(table).keys)
        if (!k.primary && !present.contains(sql::indexName(k.key).toLower()))
            return {Fault::Corrupt,
                    storeError(StoreError::KeyMissingOrChanged, QString::fromLatin1(k.name)),
                    {}};
    QString recorded;
    st = recordedFold(recorded);
    if (!st.ok())
        return st;
    return adoptFold(recorded);
}

EngineStatus PostgresEngine::recordedFold(QString& identity) {
    Result r;
    identity.clear();
    const EngineStatus st = run(sql::selectFold(), {}, r);
    if (st.fault == Fault::Missing)
        return {}; // no bookkeeping table: nothing recorded
    if (st.ok() && PQntuples(r.get()) > 0)
        identity = text(r.get(), 0, 0);
    return st;
}

EngineStatus PostgresEngine::adoptFold(const QString& recorded) {
    // As the file engine: the schema's recorded locale is every station's;
    // a later ICU refolds, an earlier one reads but writes no keys.
    switch (Collator::adopt(recorded, m_collator)) {
    case Collator::Adoption::Same:
        return {};
    case Collator::Adoption::Refold:
        return {Fault::Corrupt, storeError(StoreError::FoldedByOtherVersion), {}};
    case Collator::Adoption::LaterKeys:
        m_keysForeign = true;
        return {};
    }
    return {};
}

EngineStatus PostgresEngine::foldChanged() {
    m_keysForeign = true;
    return {Fault::Other,
            ErrorInfo::unnumbered(storeError(StoreError::KeysSortedByLaterCollation).text),
            {}};
}

EngineStatus PostgresEngine::refold(TableId table) {
    QList<const FieldDescriptor*> strings;
    for (const FieldDescriptor& f : tableInfo(table).fields)
        if (f.type == FieldType::String)
            strings.append(&f);
    if (strings.isEmpty())
        return {};
    QByteArray select = "SELECT " + sql::primaryColumn(table);
    QList<QByteArray> sets;
    for (const FieldDescriptor* f : strings) {
        select += ", " + sql::column(*f);
        sets.append(sql::foldColumn(*f) + " = ?");
    }
    select += " FROM " + sql::tableName(table);
    const QByteArray update = "UPDATE " + sql::tableName(table) + " SET " + sets.join(", ") +
                              " WHERE " + sql::primaryColumn(table) + " = ?";
    Result rows;
    EngineStatus st = run(select, {}, rows);
    const int count = PQntuples(rows.get());
    for (int i = 0; st.ok() && i < count; ++i) {
        publishProgress("refold", int(qint64(i) * 100 / count));
        QVariantList params;
        for (int c = 0; c < strings.size(); ++c)
            params.append(fold(text(rows.get(), i, c + 1)));
        params.append(integer(rows.get(), i, 0));
        Result r;
        st = run(update, params, r);
    }
    return st;
}

EngineStatus PostgresEngine::rebuildKeys(TableId table) {
    if (!m_conn || m_readOnly)
        return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};
    if (m_keysForeign)
        return foldChanged();
    EngineStatus st = exec("BEGIN");
    if (st.ok())
        st = lockFile();
    // A changed folding is recorded once for the file: refold every table.
    QList<TableId> tables{table};
    QString recorded;
    if (st.ok())
        st = recordedFold(recorded);
    if (st.ok() && recorded != m_collator.identity()) {
        if (!Collator::localeOf(recorded).isEmpty() && !m_collator.laterThan(recorded)) {
            // A later station refolded it meanwhile: that is the answer.
            std::ignore = rollback();
            return foldChanged(); // a later station refolded it meanwhile
        }
        tables.clear();
        for (TableId t : tablesOf(m_file)) {
            bool exists = false;
            if (st.ok())
                st = tableExists(t, exists);
            if (exists)
                tables.append(t);
        }
    }
    for (TableId t : tables) {
        if (st.ok())
            st = refold(t);
        for (const KeyDef& k : tableInfo(t).keys) {
            if (k.primary || !st.ok())
                continue;
            publishProgress("refold", -1);
            st = exec("DROP INDEX IF EXISTS " + sql::indexName(k.key));
            if (st.ok())
                st = exec(serverIndex(k.key));
        }
    }
    Result r;
    if (st.ok())
        st = exec(sql::createMeta());
    if (st.ok())
        st = run("INSERT INTO notivar_meta VALUES ('fold', ?) "
                 "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                 {m_collator.identity()}, r);
    if (st.ok())
        st = commit();
    if (!st.ok()) {
        // The first failure is the one to report.
        std::ignore = rollback();
    }
    return st;
}

EngineStatus PostgresEngine::begin(bool immediate) {
    EngineStatus st = exec("BEGIN");
    if (st.ok() && immediate) {
        st = lockFile();
        // Under the lock the recorded folding cannot change: a station
        // that refolded meanwhile stops this one's writes here.
        QString recorded;
        if (st.ok())
            st = recordedFold(recorded);
        if (st.ok() && !recorded.isEmpty() && recorded != m_collator.identity())
            st = foldChanged();
        if (!st.ok()) {
            // The first failure is the one to report.
            std::ignore = rollback();
        }
    }
    return st;
}

EngineStatus PostgresEngine::commit() {
    if (m_transactionLost)
        return lostConnection();
    if (!m_conn)
        return {Fault::Other, storeError(StoreError::FileNotOpen), {}};
    EngineStatus st;
    if (m_txid == 0) {
        // Not taken at the start (no file lock): whether it wrote at all.
        Result id;
        st = send("SELECT txid_current_if_assigned()", {}, id, {});
        if (!st.ok()) {
            m_transactionLost = st.fault == Fault::Lost;
            return st;
        }
        if (!PQgetisnull(id.get(), 0, 0))
            m_txid = integer(id.get(), 0, 0);
    }
    const qint64 txid = m_txid;
    m_txid = 0;
    Result r(sendCommit(m_conn));
    endProgress();
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) {
        // A transaction that failed earlier answers COMMIT with a rollback.
        if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
            return {Fault::Other,
                    ErrorInfo::unnumbered(QCoreApplication::translate(
                        "PostgresEngine", "The transaction was rolled back")),
                    {}};
        return {};
    }
    st = fail(r.get());
    if (st.fault != Fault::Lost)
        return st;
    // The answer is lost: the COMMIT may or may not have landed.
    m_transactionLost = true;
    if (txid == 0)
        return st; // it wrote nothing, so nothing can have landed
    m_unsettledTxid = txid;
    st = settle();
    if (st.ok())
        m_transactionLost = false; // it did commit
    return st;
}

EngineStatus PostgresEngine::rollback() {
    m_transactionLost = false;
    m_txid = 0;
    endProgress();
    // A broken connection took its transaction with it.
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK || PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        return {};
    Result r(PQexec(m_conn, "ROLLBACK"));
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQstatus(m_conn) == CONNECTION_BAD)
        return {};
    return fail(r.get());
}

bool PostgresEngine::inTransaction() const {
    return m_conn && (m_transactionLost || (PQstatus(m_conn) == CONNECTION_OK &&
                                            PQtransactionStatus(m_conn) != PQTRANS_IDLE));
}

QVariantList PostgresEngine::recordParams(const RecordBuffer& record, qint64 number) const {
    QVariantList out;
    for (const FieldDescriptor& f : record.info().fields) {
        if (f.number == 1)
            out.append(number);
        else if (f.type == FieldType::Memo)
            out.append(QString::fromUtf8(record.memo()));
        else
            out.append(record.fieldValue(f.number));
    }
    for (const FieldDescriptor& f : record.info().fields)
        if (f.type == FieldType::String)
            out.append(fold(record.fieldValue(f.number).toString()));
    if (sql::stamped(record.table(), m_stampless)) {
        out.append(qint64(record.stamp().entry));
        out.append(qint64(record.stamp().kind));
    }
    return out;
}

const sql::StampSql& PostgresEngine::stampSql() {
    // When and who as the server knows them: its clock, the role and the
    // application name the station connected with.
    static const sql::StampSql stamp{
        "(extract(epoch FROM clock_timestamp()) * 1000)::bigint",
        "current_user || coalesce(' (' || nullif(current_setting('application_name'), '') || "
        "')', '')"};
    return stamp;
}

void PostgresEngine::readRecord(const PGresult* r, int row, RecordBuffer& out,
                                qint64& version) const {
    int i = 0;
    for (const FieldDescriptor& f : out.info().fields) {
        const QByteArray value(PQgetvalue(r, row, i), PQgetlength(r, row, i));
        if (f.type == FieldType::Memo)
            out.setMemo(value);
        else if (f.type == FieldType::String)
            writeFixedUtf8(out.image() + f.offset, f.size, value);
        else
            out.setFieldValue(f.number, value.toLongLong());
        ++i;
    }
    version = integer(r, row, i);
    if (sql::stamped(out.table(), m_stampless)) {
        JournalStamp& stamp = out.stamp();
        stamp.entry = quint32(integer(r, row, i + 1));
        stamp.kind = kindOf(integer(r, row, i + 2));
        stamp.savedAtMs = integer(r, row, i + 3);
        stamp.author = text(r, row, i + 4);
    }
}

EngineStatus PostgresEngine::highestNumber(TableId table, qint64& number) {
    Result r;
    EngineStatus st = run("SELECT COALESCE(max(" + sql::primaryColumn(table) + "), 0) FROM " +
                              sql::tableName(table),
                          {}, r, table);
    if (st.ok())
        number = integer(r.get(), 0, 0);
    return st;
}

EngineStatus PostgresEngine::insertRecord(const RecordBuffer& record, qint64& version) {
    const TableId table = record.table();
    qint64 number = record.fieldValue(1).toLongLong();
    // Each stored row starts at a version of its own (see the file engine).
    const qint64 start = QRandomGenerator::global()->bounded(qint64(1), qint64(1) << 52);
    QVariantList params;
    Result r;
    // Carried stamps are bound; else the server says when and who.
    const bool carried = m_keepStamps && sql::stamped(table, m_stampless);
    static const sql::StampSql kBound;
    const QByteArray text =
        sql::insertRecord(table, false, m_stampless, carried ? kBound : stampSql());
    const auto withStamp = [&](QVariantList p) {
        if (carried) {
            p.append(record.stamp().savedAtMs);
            p.append(record.stamp().author);
        }
        p.append(start);
        return p;
    };
    if (m_keysForeign)
        return foldChanged();
    if (number != 0) {
        params = withStamp(recordParams(record, number));
        EngineStatus st = run(text, params, r, table);
        if (st.ok())
            version = start;
        return st;
    }
    // The next free number: under the file's lock, as numbering takes it.
    const bool own = !inTransaction();
    EngineStatus st = own ? begin(true) : lockFile();
    if (st.ok())
        st = highestNumber(table, number);
    if (st.ok()) {
        params = withStamp(recordParams(record, number + 1));
        st = run(text, params, r, table);
    }
    if (st.ok() && own)
        st = commit();
    if (!st.ok() && own) {
        // The first failure is the one to report.
        std::ignore = rollback();
    }
    if (st.ok())
        version = start;
    return st;
}

EngineStatus PostgresEngine::updateRecord(const RecordBuffer& record, Position position,
                                          const qint64* expectedVersion, qint64& version) {
    const TableId table = record.table();
    if (m_keysForeign)
        return foldChanged();
    QVariantList params = recordParams(record, record.fieldValue(1).toLongLong());
    params.append(qint64(position));
    if (expectedVersion)
        params.append(*expectedVersion);
    params.append(m_collator.identity()); // written only under the recorded folding
    Result r;
    EngineStatus st =
        run(sql::updateRecord(table, expectedVersion != nullptr, true, m_stampless, stampSql()) +
                " RETURNING rowversion",
            params, r, table);
    if (!st.ok())
        return st;
    if (PQntuples(r.get()) == 0) {
        QString recorded;
        st = recordedFold(recorded);
        if (st.ok() && recorded != m_collator.identity())
            return foldChanged();
        return {Fault::NoRow, storeError(StoreError::ChangedByOther), {}};
    }
    version = integer(r.get(), 0, 0);
    return {};
}

EngineStatus PostgresEngine::deleteRecord(TableId table, Position position,
                                          const qint64* expectedVersion) {
    QVariantList params{qint64(position)};
    if (expectedVersion)
        params.append(*expectedVersion);
    Result r;
    EngineStatus st =
        run("DELETE FROM " + sql::tableName(table) + " WHERE " + sql::primaryColumn(table) +
                " = ?" + (expectedVersion ? " AND rowversion = ?" : ""),
            params, r, table);
    if (!st.ok())
        return st;
    if (qstrcmp(PQcmdTuples(r.get()), "0") == 0)
        return {Fault::NoRow, storeError(StoreError::RecordNotAvailable), {}};
    return {};
}

EngineStatus PostgresEngine::fetchPosition(Position position, RecordBuffer& out, qint64& version) {
    Result r;
    EngineStatus st = run(sql::selectByPosition(out.table(), m_stampless), {qint64(position)}, r);
    if (!st.ok())
        return st;
    if (PQntuples(r.get()) == 0)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    readRecord(r.get(), 0, out, version);
    return {};
}

EngineStatus PostgresEngine::fetchKey(Key key, const RecordBuffer& values, RecordBuffer& out,
                                      Position& position, qint64& version) {
    const KeyDef& def = keyDef(key);
    const KeyTuple t = keyTupleOf(key, values, 0, *this);
    if (def.primary) {
        position = t.parts[0].toLongLong();
        return fetchPosition(position, out, version);
    }
    QVariantList params;
    for (int i = 0; i < def.componentCount; ++i)
        params.append(t.parts[i]);
    Result r;
    EngineStatus st = run(sql::selectByKey(key, m_stampless), params, r);
    if (!st.ok())
        return st;
    if (PQntuples(r.get()) == 0)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    readRecord(r.get(), 0, out, version);
    position = out.fieldValue(1).toLongLong();
    return {};
}

EngineStatus PostgresEngine::readOrderedRows(const QByteArray& sqlText, Key key, Seek seek,
                                             const KeyTuple& from, int limit, Result& result) {
    // The page size goes into the text, not a parameter: with LIMIT unknown
    // the server prices the cached plan as reading a tenth of the table,
    // so on a large one it plans every page afresh (a quarter of a
    // millisecond at 1,000,000 entries) instead of reusing its plan. There
    // are only a few page sizes, so only a few statements.
    static const QByteArray kLimitMark = " LIMIT ?";
    const QVariantList params = tupleParams(boundTupleFor(key, seek, from));
    if (!sqlText.endsWith(kLimitMark)) {
        QVariantList withLimit = params;
        withLimit.append(limit);
        return run(sqlText, withLimit, result);
    }
    return run(sqlText.chopped(kLimitMark.size()) + " LIMIT " + QByteArray::number(limit), params,
               result);
}

EngineStatus PostgresEngine::readOrdered(Key key, Seek seek, const KeyTuple& from, int limit,
                                         RecordBuffer& scratch, const RecordVisitor& visit) {
    Result r;
    EngineStatus st =
        readOrderedRows(sql::selectOrdered(key, seek, m_stampless), key, seek, from, limit, r);
    if (!st.ok())
        return st;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        qint64 version = 0;
        readRecord(r.get(), i, scratch, version);
        if (!visit(scratch, scratch.fieldValue(1).toLongLong(), version))
            break;
    }
    return {};
}

namespace {
void readBrowseRow(const PGresult* r, int i, int keyCount, RowContent content, BrowseRow& row) {
    using namespace sql;
    row.recordNumber = static_cast<quint32>(integer(r, i, RecordNumber));
    row.position = row.recordNumber;
    row.ctgrDescription = text(r, i, CtgrDescription);
    row.dateOfRecord = qint32(integer(r, i, DateOfRecord));
    row.opsName = text(r, i, OpsName);
    row.title = text(r, i, Title);
    row.described = content == RowContent::Whole;
    if (row.described)
        row.description = text(r, i, Description);
    row.osName = text(r, i, OsName);
    row.catName = text(r, i, CatName);
    row.os = qint32(integer(r, i, Os));
    row.category = qint32(integer(r, i, Category));
    row.opsOs = qint32(integer(r, i, OpsOs));
    row.ctgrCategory = qint32(integer(r, i, CtgrCategory));
    row.key = {};
    row.key.count = keyCount;
    for (int k = 0; k < keyCount; ++k) {
        const int c = FirstKey + k;
        const Oid type = PQftype(r, c);
        if (type == kInt8Oid || type == kInt4Oid)
            row.key.parts[k] = integer(r, i, c);
        else if (type == kByteaOid) // a copy: the row outlives the result
            row.key.parts[k] = QByteArray(PQgetvalue(r, i, c), PQgetlength(r, i, c));
        else
            row.key.parts[k] = text(r, i, c);
    }
}
} // namespace

EngineStatus PostgresEngine::browse(Key order, Seek seek, const KeyTuple& from, int limit,
                                    RowContent content, QList<BrowseRow>& rows) {
    Result r;
    EngineStatus st =
        readOrderedRows(sql::browse(order, seek, content), order, seek, from, limit, r);
    if (!st.ok())
        return st;
    const int keyCount = static_cast<int>(sql::keyColumns(order).size());
    const int count = PQntuples(r.get());
    rows.reserve(rows.size() + count);
    for (int i = 0; i < count; ++i)
        readBrowseRow(r.get(), i, keyCount, content, rows.emplace_back());
    return {};
}

EngineStatus PostgresEngine::browseRow(Key order, Position position, RowContent content,
                                       BrowseRow& row) {
    Result r;
    EngineStatus st = run(sql::browseByPosition(order, content), {qint64(position)}, r);
    if (!st.ok())
        return st;
    if (PQntuples(r.get()) == 0)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    readBrowseRow(r.get(), 0, static_cast<int>(sql::keyColumns(order).size()), content, row);
    return {};
}

EngineStatus PostgresEngine::readDescription(Position position, QString& description) {
    Result r;
    EngineStatus st = run(sql::selectDescription(), {qint64(position)}, r);
    if (!st.ok())
        return st;
    if (PQntuples(r.get()) == 0)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    description = text(r.get(), 0, 0);
    return {};
}

QVariant PostgresEngine::fold(const QString& text) const {
    return QString::fromLatin1(m_collator.sortKey(text));
}

QVariant PostgresEngine::foldPrefix(const QString& prefix) const {
    return QString::fromLatin1(m_collator.prefixKey(prefix));
}

EngineStatus PostgresEngine::numberRange(TableId table, qint64& lowest, qint64& highest) {
    Result r;
    const QByteArray pk = sql::primaryColumn(table);
    EngineStatus st = run("SELECT COALESCE(min(" + pk + "), 0), COALESCE(max(" + pk +
                              "), 0) FROM " + sql::tableName(table),
                          {}, r);
    if (!st.ok())
        return st;
    lowest = integer(r.get(), 0, 0);
    highest = integer(r.get(), 0, 1);
    return {};
}

QStringList PostgresEngine::queryPlan(const QByteArray& sqlText, const QVariantList& params) {
    QStringList plan;
    Result r;
    if (!exec("SET enable_seqscan = off").ok())
        return plan;
    if (run("EXPLAIN " + sqlText, params, r).ok())
        for (int i = 0; i < PQntuples(r.get()); ++i)
            plan.append(text(r.get(), i, 0));
    // A plain RESET fails only when the connection, and the setting with it, is gone.
    std::ignore = exec("RESET enable_seqscan");
    return plan;
}

} // namespace notivar::store
