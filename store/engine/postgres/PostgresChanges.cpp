/*
 * Puts a change log into the store's schema and turns the server's notifications into Change
 * values. open() connects, has install() add the log table, its function and the triggers where
 * they are lacking, and then LISTENs; take() drains what has arrived through parse(). tally() asks
 * for the entry count and the last logged Tivet change instead of waiting for them. The function's
 * SQL, parse() and tally() share one payload layout, so a change to it must be made in all three.
 */
#include "PostgresChanges.h"

#include "store/core/TableManager.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sql/SqlSchema.h"

#include <libpq-fe.h>

namespace notivar::store {

namespace {

// Each logged change deletes the row whose serial lies this far behind its own: serial 10001
// removes serial 1.
constexpr int kKept = 10000;
// Taken while the log is put in, so two stations starting together do not
// both replace the function.
constexpr qint64 kInstallLock = 0x4e6f746976610000LL + 0xfe;

// The channel name holds a colon, so LISTEN takes it only as a quoted identifier. Inner quotes are
// doubled: a"b becomes "a""b".
QByteArray quoted(const QByteArray& name) {
    QByteArray out = name;
    out.replace('"', "\"\"");
    return '"' + out + '"';
}

// Must equal the name nv_change() builds from TG_TABLE_SCHEMA, or its notifications go unheard.
QByteArray channel() {
    return "notivar:" + serverSchema();
}

// The log and its function; the triggers are made per table (triggers()).
QList<QByteArray> schema() {
    QList<QByteArray> out;
    out.append("CREATE TABLE IF NOT EXISTS nv_changes (serial bigserial PRIMARY KEY, tbl text NOT "
               "NULL, number bigint NOT NULL, kind text NOT NULL, at timestamptz NOT NULL DEFAULT "
               "clock_timestamp(), station text, origin text)");
    // One function serves all the tables: the trigger's argument names the primary column, and the
    // number is picked from the row as jsonb by that name. The search path is fixed at creation,
    // so nv_changes is found whatever path the writing client uses. concat_ws skips nulls, so a
    // missing origin is sent as '-'; otherwise the station would slip into its place. The result
    // of an AFTER row trigger is ignored, hence RETURN NULL.
    out.append(
        "CREATE OR REPLACE FUNCTION nv_change() RETURNS trigger LANGUAGE plpgsql SET search_path "
        "FROM CURRENT AS $nv$ DECLARE n bigint; k text; s bigint; t timestamptz; st text; o text; "
        "BEGIN "
        "IF TG_OP = 'DELETE' THEN n := (to_jsonb(OLD) ->> TG_ARGV[0])::bigint; k := 'deleted'; "
        "ELSE n := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint; "
        "k := CASE WHEN TG_OP = 'INSERT' THEN 'added' ELSE 'changed' END; END IF; "
        "st := coalesce(nullif(current_setting('notivar.station', true), ''), session_user || "
        "coalesce(' (' || nullif(current_setting('application_name', true), '') || ')', '')); "
        "o := nullif(current_setting('notivar.origin', true), ''); "
        "INSERT INTO nv_changes (tbl, number, kind, station, origin) VALUES (TG_TABLE_NAME, n, k, "
        "st, o) RETURNING serial, at INTO s, t; "
        "DELETE FROM nv_changes WHERE serial = s - " +
        QByteArray::number(kKept) +
        "; "
        "PERFORM pg_notify('notivar:' || TG_TABLE_SCHEMA, concat_ws(' ', s, TG_TABLE_NAME, n, k, "
        "(extract(epoch FROM t) * 1000)::bigint, coalesce(o, '-'), st)); "
        "RETURN NULL; END $nv$");
    return out;
}

QList<QByteArray> triggers(TableId t) {
    const QByteArray table = sql::tableName(t);
    // CREATE TRIGGER fails on a name that exists. Another station may have added it between
    // install()'s look and its lock, so it is dropped first.
    return {"DROP TRIGGER IF EXISTS nv_changes ON " + table,
            "CREATE TRIGGER nv_changes AFTER INSERT OR UPDATE OR DELETE ON " + table +
                " FOR EACH ROW EXECUTE FUNCTION nv_change('" + sql::primaryColumn(t) + "')"};
}

std::optional<TableId> tableNamed(const QByteArray& name) {
    for (TableId t : tablesOf(FileId::Notivar))
        if (sql::rawTableName(t) == name)
            return t;
    return std::nullopt;
}

// A word that is neither "added" nor "deleted" reads as Changed.
ChangeKind kindNamed(const QByteArray& kind) {
    if (kind == "added")
        return ChangeKind::Added;
    if (kind == "deleted")
        return ChangeKind::Deleted;
    return ChangeKind::Changed;
}

} // namespace

namespace changelog {

// The false in set_config makes the values last for the session, not just the transaction. They
// belong to the connection, so the engine calls this again whenever it sets up a session.
void markSession(PGconn* conn) {
    const QByteArray station = thisStation().toUtf8();
    const QByteArray origin = thisOrigin();
    const char* params[] = {station.constData(), origin.constData()};
    PGresult* r = PQexecParams(conn,
                               "SELECT set_config('notivar.station', $1, false), "
                               "set_config('notivar.origin', $2, false)",
                               2, nullptr, params, nullptr, nullptr, 0);
    // The result is not examined: if the settings were refused, nv_change() falls back to the role
    // and application name, and to '-' for the origin.
    PQclear(r);
}

} // namespace changelog

PostgresChangeSource::PostgresChangeSource() : m_engine(FileId::Notivar) {}

PostgresChangeSource::~PostgresChangeSource() {
    close();
}

// Takes a null result too; the message then comes from the connection.
EngineStatus PostgresChangeSource::failure(const PGresult* r) const {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = r ? PQresultErrorMessage(r) : nullptr;
    if (!message || !*message)
        message = PQerrorMessage(m_engine.handle());
    EngineStatus st;
    // Trouble that libpq finds itself, such as a broken connection, carries no SQLSTATE, so a
    // missing one counts as Lost.
    st.fault = state ? PostgresEngine::faultOf(state) : Fault::Lost;
    // A failure must not leave here with a status that reads as success.
    if (st.fault == Fault::None)
        st.fault = Fault::Other;
    st.error = ErrorInfo::unnumbered(QString::fromUtf8(message).trimmed());
    return st;
}

// Looks before it writes: when the log and all triggers are there, opening costs one query and
// takes no lock.
EngineStatus PostgresChangeSource::install() {
    PGconn* conn = m_engine.handle();
    QByteArray names = "{";
    // Builds an array literal such as {A,B}: the comma is added once the text is longer than its
    // opening brace.
    for (TableId t : tablesOf(FileId::Notivar))
        names += QByteArray(names.size() > 1 ? "," : "") + sql::rawTableName(t);
    names += '}';
    const QByteArray schemaName = serverSchema();
    const char* params[] = {schemaName.constData(), names.constData()};
    // The tables there are, whether each has its trigger, and the log.
    PostgresEngine::Result r(PQexecParams(
        conn,
        "SELECT c.relname, EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = c.oid AND "
        "g.tgname = 'nv_changes'), to_regclass('nv_changes') IS NOT NULL FROM pg_class c JOIN "
        "pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = $1 AND c.relkind = 'r' AND "
        "c.relname = ANY($2::text[])",
        2, nullptr, params, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return failure(r.get());
    QList<TableId> lacking;
    // With none of the tables there, no row can tell of the log, so this starts false. The log and
    // function are then sent without triggers, and a later open() finds the tables lacking them.
    bool log = PQntuples(r.get()) > 0;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        const auto table = tableNamed(PQgetvalue(r.get(), row, 0));
        if (table && PQgetvalue(r.get(), row, 1)[0] != 't')
            lacking.append(*table);
        log = log && PQgetvalue(r.get(), row, 2)[0] == 't';
    }
    if (log && lacking.isEmpty())
        return {};
    if (m_engine.isReadOnly())
        return {}; // heard of only once a station that may write puts it in
    // Whatever is lacking, the log and function are sent whole; IF NOT EXISTS and OR REPLACE let
    // them be repeated.
    QList<QByteArray> statements = schema();
    for (TableId t : lacking)
        statements += triggers(t);
    // PQexec returns the result of the last command in the string, here the lock's SELECT, so
    // success is PGRES_TUPLES_OK. The lock is held until COMMIT or ROLLBACK.
    r.reset(PQexec(conn,
                   ("BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kInstallLock) + ")")
                       .constData()));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        // Read before the ROLLBACK, which would replace the connection's message that failure()
        // may need.
        const EngineStatus st = failure(r.get());
        PQclear(PQexec(conn, "ROLLBACK"));
        return st;
    }
    // All statements share the one transaction, so a failure leaves neither a log without its
    // triggers nor some of the triggers.
    for (const QByteArray& statement : statements) {
        r.reset(PQexec(conn, statement.constData()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            const EngineStatus st = failure(r.get());
            PQclear(PQexec(conn, "ROLLBACK"));
            return st;
        }
    }
    r.reset(PQexec(conn, "COMMIT"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        return failure(r.get());
    return {};
}

EngineStatus PostgresChangeSource::open() {
    close();
    Engine::OpenOptions options;
    options.lockRecoverMs = lockRecoverMs();
    EngineStatus st = m_engine.open({}, options);
    // A refusal to write need not stop the listening: the second try asks only to read, and
    // install() then adds nothing.
    if (st.fault == Fault::ReadOnly) {
        options.write = false;
        st = m_engine.open({}, options);
    }
    if (!st.ok())
        return st;
    st = install();
    if (st.ok()) {
        PostgresEngine::Result r(
            PQexec(m_engine.handle(), ("LISTEN " + quoted(channel())).constData()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            st = failure(r.get());
    }
    // Closing after a failed install() or LISTEN makes descriptor() give -1, so nobody waits on a
    // socket that will not wake.
    if (!st.ok())
        close();
    return st;
}

void PostgresChangeSource::close() {
    m_engine.close();
}

int PostgresChangeSource::descriptor() const {
    return m_engine.handle() ? PQsocket(m_engine.handle()) : -1;
}

bool PostgresChangeSource::parse(const QByteArray& payload, Change& out) {
    // serial table number kind at origin station...
    const QList<QByteArray> parts = payload.split(' ');
    // Six fixed fields and at least one word of station. The station comes last because it may
    // hold spaces: "12 Tivet 7 changed 1700000000000 - Front desk" has eight parts, and the last
    // two join to "Front desk". Nothing is written to out before the payload is accepted.
    if (parts.size() < 7)
        return false;
    const auto table = tableNamed(parts[1]);
    if (!table)
        return false;
    out.serial = parts[0].toLongLong();
    out.table = *table;
    out.number = parts[2].toLongLong();
    out.kind = kindNamed(parts[3]);
    out.at = QDateTime::fromMSecsSinceEpoch(parts[4].toLongLong(), Qt::UTC);
    out.ours = parts[5] == thisOrigin();
    out.station = QString::fromUtf8(parts.mid(6).join(' '));
    return true;
}

// lost stays false here: a broken connection comes back as a Lost status instead.
EngineStatus PostgresChangeSource::take(QList<Change>& out, bool& lost) {
    lost = false;
    PGconn* conn = m_engine.handle();
    // PQconsumeInput reads what has arrived without waiting for more.
    if (!conn || !PQconsumeInput(conn) || PQstatus(conn) != CONNECTION_OK)
        return failure(nullptr);
    const QByteArray wanted = channel();
    // Also yields notifications that libpq received while a query ran. Those of another channel or
    // with an unreadable payload are dropped, but still freed.
    while (PGnotify* n = PQnotifies(conn)) {
        Change c;
        if (wanted == n->relname && parse(n->extra, c))
            out.append(c);
        PQfreemem(n);
    }
    return {};
}

EngineStatus PostgresChangeSource::tally(qint64& entries, std::optional<Change>& last) {
    // Stays -1 when the query fails, which tells an unknown count from an empty table.
    entries = -1;
    last.reset();
    // The left join from a one-row select gives exactly one row even when the log holds nothing
    // for Tivet, so row 0 can be read unchecked. One statement also takes the count and the last
    // change from the same snapshot.
    const QByteArray sql =
        "SELECT (SELECT count(*) FROM " + sql::tableName(TableId::Tivet) +
        "), s.serial, s.tbl, s.number, s.kind, (extract(epoch FROM s.at) * 1000)::bigint, "
        "coalesce(s.origin, '-'), s.station FROM (SELECT 1) AS x LEFT JOIN LATERAL (SELECT * FROM "
        "nv_changes WHERE tbl = 'Tivet' ORDER BY serial DESC LIMIT 1) AS s ON true";
    PostgresEngine::Result r(PQexec(m_engine.handle(), sql.constData()));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return failure(r.get());
    entries = QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
    // A null serial means no Tivet change is logged; last then stays empty.
    if (!PQgetisnull(r.get(), 0, 1)) {
        QByteArray payload;
        // Columns 1 to 7 are joined in the order of a notification's fields, so that parse() can
        // read them.
        for (int col = 1; col <= 7; ++col)
            payload += (col > 1 ? " " : "") + QByteArray(PQgetvalue(r.get(), 0, col));
        Change c;
        if (parse(payload, c))
            last = c;
    }
    return {};
}

} // namespace notivar::store
