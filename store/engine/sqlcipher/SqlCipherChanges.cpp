#include "SqlCipherChanges.h"

#include "store/core/TableManager.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlStatement.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

namespace notivar::store {

namespace {

constexpr int kKept = 10000;
constexpr int kReadLimit = 2000;
constexpr const char* kNow = "CAST(round((julianday('now') - 2440587.5) * 86400000) AS INTEGER)";

QByteArray literal(const QByteArray& text) {
    QByteArray out = text;
    out.replace('\'', "''");
    return '\'' + out + '\'';
}

// Each object of the log: its name and how it is made. A table's triggers
// are made once the table is.
struct LogObject {
    QByteArray name;
    QByteArray sql;
    std::optional<TableId> on;
};

QList<LogObject> schema() {
    QList<LogObject> out;
    out.append({"nv_changes",
                "CREATE TABLE IF NOT EXISTS nv_changes (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
                "tbl TEXT NOT NULL, number INTEGER NOT NULL, kind TEXT NOT NULL, at INTEGER NOT "
                "NULL, station TEXT, origin TEXT)",
                std::nullopt});
    out.append({"nv_changes_prune",
                "CREATE TRIGGER IF NOT EXISTS nv_changes_prune AFTER INSERT ON nv_changes BEGIN "
                "DELETE FROM nv_changes WHERE serial <= new.serial - " +
                    QByteArray::number(kKept) + "; END",
                std::nullopt});
    for (TableId t : tablesOf(FileId::Notivar)) {
        const QByteArray name = sql::rawTableName(t);
        const QByteArray table = sql::tableName(t);
        const QByteArray pk = sql::primaryColumn(t);
        const QByteArray prefix = "nv_changes_" + name.toLower();
        const auto log = [&](const char* row, const char* kind) {
            return "INSERT INTO nv_changes (tbl, number, kind, at) VALUES ('" + name + "', " + row +
                   "." + pk + ", '" + kind + "', " + kNow + ");";
        };
        const auto trigger = [&](const char* suffix, const QByteArray& event, const char* row,
                                 const char* kind) {
            out.append({prefix + suffix,
                        "CREATE TRIGGER IF NOT EXISTS " + prefix + suffix + " AFTER " + event +
                            " BEGIN " + log(row, kind) + " END",
                        t});
        };
        trigger("_ai", "INSERT ON " + table, "new", "added");
        trigger("_au", "UPDATE ON " + table, "new", "changed");
        // A renumbered record leaves its old number.
        trigger("_an", "UPDATE OF " + pk + " ON " + table + " WHEN old." + pk + " IS NOT new." + pk,
                "old", "deleted");
        trigger("_ad", "DELETE ON " + table, "old", "deleted");
    }
    // The number of entries, kept by triggers: counting a large enciphered
    // file means deciphering all of it, seconds at a million entries. Each
    // object, when made, counts once again, so a tally whose triggers went
    // (a rebuild) never drifts.
    const QByteArray tivet = sql::tableName(TableId::Tivet);
    const QByteArray recount = " DELETE FROM nv_tally; INSERT INTO nv_tally SELECT 'Tivet', "
                               "count(*) FROM " +
                               tivet + ";";
    out.append({"nv_tally",
                "CREATE TABLE IF NOT EXISTS nv_tally (tbl TEXT PRIMARY KEY, n INTEGER NOT NULL);" +
                    recount,
                TableId::Tivet});
    const auto tally = [&](const char* name, const char* event, const char* step) {
        out.append({name,
                    QByteArray("CREATE TRIGGER IF NOT EXISTS ") + name + " AFTER " + event +
                        " ON " + tivet + " BEGIN UPDATE nv_tally SET n = n " + step +
                        " WHERE tbl = 'Tivet'; END;" + recount,
                    TableId::Tivet});
    };
    tally("nv_tally_ai", "INSERT", "+ 1");
    tally("nv_tally_ad", "DELETE", "- 1");
    return out;
}

// What of the log `db` lacks, for the tables it has.
QList<QByteArray> missing(sqlite3* db, int& rc) {
    QList<QByteArray> names;
    {
        SqlStatement st(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'trigger')");
        rc = st.prepareResult();
        if (!st)
            return {};
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            names.append(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        if (rc != SQLITE_DONE)
            return {};
        rc = SQLITE_OK;
    }
    QList<QByteArray> out;
    for (const LogObject& o : schema())
        if (!names.contains(o.name) && (!o.on || names.contains(sql::rawTableName(*o.on))))
            out.append(o.sql);
    return out;
}

std::optional<TableId> tableNamed(const char* name) {
    for (TableId t : tablesOf(FileId::Notivar))
        if (qstrcmp(sql::rawTableName(t).constData(), name) == 0)
            return t;
    return std::nullopt;
}

ChangeKind kindNamed(const char* kind) {
    if (qstrcmp(kind, "added") == 0)
        return ChangeKind::Added;
    if (qstrcmp(kind, "deleted") == 0)
        return ChangeKind::Deleted;
    return ChangeKind::Changed;
}

QString text(sqlite3_stmt* st, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? QString::fromUtf8(p) : QString();
}

// A row of nv_changes read from column `first` on: serial, tbl, number,
// kind, at, station, origin. False for a table this program does not know.
bool readChange(sqlite3_stmt* st, int first, Change& c) {
    const auto table =
        tableNamed(reinterpret_cast<const char*>(sqlite3_column_text(st, first + 1)));
    if (!table)
        return false;
    c.serial = sqlite3_column_int64(st, first);
    c.table = *table;
    c.number = sqlite3_column_int64(st, first + 2);
    c.kind = kindNamed(reinterpret_cast<const char*>(sqlite3_column_text(st, first + 3)));
    c.at = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(st, first + 4), Qt::UTC);
    c.station = text(st, first + 5);
    c.ours = text(st, first + 6).toUtf8() == thisOrigin();
    return true;
}

} // namespace

namespace changelog {

bool present(sqlite3* db, int& rc) {
    SqlStatement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'nv_changes'");
    rc = st.prepareResult();
    if (!st)
        return false;
    rc = sqlite3_step(st.get());
    const bool found = rc == SQLITE_ROW;
    rc = found || rc == SQLITE_DONE ? SQLITE_OK : rc;
    return found;
}

EngineStatus install(SqlCipherEngine& engine) {
    int rc = SQLITE_OK;
    const auto fault = [&](int code) {
        return EngineStatus{code == SQLITE_BUSY ? Fault::Busy : Fault::Other,
                            {QString::fromUtf8(sqlite3_errmsg(rawConnection(engine))), code & 0xff},
                            {}};
    };
    if (missing(rawConnection(engine), rc).isEmpty())
        return rc == SQLITE_OK ? EngineStatus{} : fault(rc);
    EngineStatus st = engine.begin(true);
    if (!st.ok())
        return st;
    // Looked at again under the write lock: another station may have been first.
    for (const QByteArray& statement : missing(rawConnection(engine), rc)) {
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(rawConnection(engine), statement.constData(), nullptr, nullptr,
                              nullptr);
    }
    if (rc != SQLITE_OK) {
        st = fault(rc);
        // The first failure is the one to report.
        std::ignore = engine.rollback();
        return st;
    }
    return engine.commit();
}

void markWrites(sqlite3* db) {
    int rc = SQLITE_OK;
    if (!present(db, rc))
        return;
    const QByteArray sql =
        "CREATE TEMP TRIGGER IF NOT EXISTS nv_changes_mark AFTER INSERT ON main.nv_changes BEGIN "
        "UPDATE nv_changes SET station = " +
        literal(thisStation().toUtf8()) + ", origin = " + literal(thisOrigin()) +
        " WHERE serial = new.serial; END";
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

} // namespace changelog

SqlCipherChangeSource::SqlCipherChangeSource() : m_engine(FileId::Notivar) {}

SqlCipherChangeSource::~SqlCipherChangeSource() {
    close();
}

EngineStatus SqlCipherChangeSource::failure(int rc) const {
    sqlite3* db = rawConnection(m_engine);
    const int primary = rc & 0xff;
    return {primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Fault::Busy : Fault::Other,
            {db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)),
             primary},
            {}};
}

EngineStatus SqlCipherChangeSource::open() {
    close();
    Engine::OpenOptions options;
    options.lockRecoverMs = lockRecoverMs();
    const QString path = recordFilePath(FileId::Notivar);
    EngineStatus st = m_engine.open(path, options);
    if (st.fault == Fault::ReadOnly) {
        // A station that may only read still hears of changes, where another
        // station has put the log in.
        options.write = false;
        st = m_engine.open(path, options);
    }
    if (!st.ok())
        return st;
    if (!m_engine.isReadOnly()) {
        st = changelog::install(m_engine);
        if (!st.ok()) {
            close();
            return st;
        }
    }
    int rc = SQLITE_OK;
    m_hasLog = changelog::present(rawConnection(m_engine), rc);
    if (rc != SQLITE_OK)
        return failure(rc);
    // From here on this connection only looks: a station holding the file
    // is asked again at the next poll, never waited for.
    sqlite3_busy_timeout(rawConnection(m_engine), 0);
    // A journal removed is a commit's end (or a rolled-back write's, which
    // costs one look). Without inotify the timer alone serves.
    m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watch >= 0 &&
        inotify_add_watch(m_watch, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          IN_DELETE | IN_ONLYDIR) < 0) {
        ::close(m_watch);
        m_watch = -1;
    }
    return {};
}

void SqlCipherChangeSource::close() {
    if (m_watch >= 0) {
        ::close(m_watch);
        m_watch = -1;
    }
    m_engine.close();
    m_version = -1;
    m_serial = 0;
}

EngineStatus SqlCipherChangeSource::dataVersion(qint64& version) {
    SqlStatement st(rawConnection(m_engine), "PRAGMA data_version");
    if (!st)
        return failure(st.prepareResult());
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW)
        return failure(rc);
    version = sqlite3_column_int64(st.get(), 0);
    return {};
}

EngineStatus SqlCipherChangeSource::tally(qint64& entries, std::optional<Change>& last) {
    entries = -1;
    last.reset();
    sqlite3* db = rawConnection(m_engine);
    // One read transaction: the count, the serial to go on from and the
    // data version belong to the same moment.
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failure(rc);
    const auto done = [&](int code) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return code == SQLITE_OK ? EngineStatus{} : failure(code);
    };
    {
        // The triggers' tally where the file has one, else the slow count.
        SqlStatement kept(db, "SELECT n FROM nv_tally WHERE tbl = 'Tivet'");
        if (kept && sqlite3_step(kept.get()) == SQLITE_ROW) {
            entries = sqlite3_column_int64(kept.get(), 0);
        } else {
            SqlStatement count(db, "SELECT count(*) FROM " + sql::tableName(TableId::Tivet));
            if (!count)
                return done(count.prepareResult());
            if ((rc = sqlite3_step(count.get())) != SQLITE_ROW)
                return done(rc);
            entries = sqlite3_column_int64(count.get(), 0);
        }
    }
    m_serial = 0;
    if (m_hasLog) {
        SqlStatement top(db, "SELECT coalesce(max(serial), 0) FROM nv_changes");
        if (!top)
            return done(top.prepareResult());
        if ((rc = sqlite3_step(top.get())) != SQLITE_ROW)
            return done(rc);
        m_serial = sqlite3_column_int64(top.get(), 0);
        SqlStatement newest(db, "SELECT serial, tbl, number, kind, at, station, origin FROM "
                                "nv_changes WHERE tbl = 'Tivet' ORDER BY serial DESC LIMIT 1");
        if (!newest)
            return done(newest.prepareResult());
        rc = sqlite3_step(newest.get());
        Change c;
        if (rc == SQLITE_ROW && readChange(newest.get(), 0, c))
            last = c;
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return done(rc);
    }
    qint64 version = -1;
    const EngineStatus st = dataVersion(version);
    if (!st.ok()) {
        // The data version's failure is the one to report.
        std::ignore = done(SQLITE_OK);
        return st;
    }
    m_version = version;
    return done(SQLITE_OK);
}

EngineStatus SqlCipherChangeSource::take(QList<Change>& out, bool& lost) {
    lost = false;
    if (m_watch >= 0) {
        // What woke us is read away; the data version tells the rest.
        char events[4096];
        while (::read(m_watch, events, sizeof events) > 0) {
        }
    }
    qint64 version = -1;
    EngineStatus st = dataVersion(version);
    if (!st.ok() || version == m_version)
        return st;
    ++m_logReads;
    if (!m_hasLog) {
        // Without a log this station cannot tell what changed, only that.
        int rc = SQLITE_OK;
        m_hasLog = changelog::present(rawConnection(m_engine), rc);
        if (rc != SQLITE_OK)
            return failure(rc);
        m_version = version;
        lost = true;
        if (m_hasLog) {
            qint64 entries;
            std::optional<Change> last;
            return tally(entries, last);
        }
        return {};
    }
    // The version counts as seen only once the log was read: a read that
    // meets a writer's commit (busy) is tried again soon, and would find
    // the version unchanged, and the commit unread until the next one.
    st = readLog(out, lost);
    if (st.ok())
        m_version = version;
    return st;
}

EngineStatus SqlCipherChangeSource::readLog(QList<Change>& out, bool& lost) {
    SqlStatement read(rawConnection(m_engine),
                      "SELECT serial, tbl, number, kind, at, station, origin FROM nv_changes "
                      "WHERE serial > ? ORDER BY serial LIMIT " +
                          QByteArray::number(kReadLimit));
    if (!read)
        return failure(read.prepareResult());
    for (;;) {
        sqlite3_bind_int64(read.get(), 1, m_serial);
        int rc;
        int rows = 0;
        while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
            const qint64 serial = sqlite3_column_int64(read.get(), 0);
            // Serials have no gaps; one past the next means the log dropped some.
            if (rows == 0 && serial > m_serial + 1)
                lost = true;
            ++rows;
            m_serial = serial;
            Change c;
            if (readChange(read.get(), 0, c))
                out.append(c);
        }
        if (rc != SQLITE_DONE)
            return failure(rc);
        sqlite3_reset(read.get());
        if (rows == 0 && !out.isEmpty())
            return {};
        if (rows == 0) {
            // A log made afresh (the file was rebuilt) starts its serials again.
            SqlStatement top(rawConnection(m_engine),
                             "SELECT coalesce(max(serial), 0) FROM nv_changes");
            if (!top)
                return failure(top.prepareResult());
            if ((rc = sqlite3_step(top.get())) != SQLITE_ROW)
                return failure(rc);
            const qint64 highest = sqlite3_column_int64(top.get(), 0);
            if (highest < m_serial) {
                lost = true;
                m_serial = highest;
            }
            return {};
        }
        if (rows < kReadLimit)
            return {};
    }
}

} // namespace notivar::store
