/*
 * Keeps claims on record numbers in a table nv_claims inside the record file, so that stations
 * sharing the file can see who holds a record. A claim is a row for a number and an origin, with
 * the time it began and its latest beat; it counts as live while the beat is recent enough.
 * Claiming, renewing and releasing go through one write routine, the queries judge age by the
 * expiry they are passed, and forgetting removes rows whose beat is too old. The store has to be
 * opened first, as the other calls use its connection.
 */
#include "SqlCipherClaims.h"

#include "store/core/ChangeFeed.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlStatement.h"

#include <sqlcipher/sqlite3.h>

namespace notivar::store {

namespace {
// Milliseconds since 1970 by SQLite's clock. The Julian day at that epoch's start is 2440587.5, so
// 2440588.0 gives 0.5 * 86400000 = 43200000. SQLite holds 'now' still within one step, so a new
// claim's since and beat are equal.
constexpr const char* kNow = "CAST(round((julianday('now') - 2440587.5) * 86400000) AS INTEGER)";
} // namespace

SqlCipherClaimStore::SqlCipherClaimStore() : m_engine(FileId::Notivar) {}

// The low byte is the primary code: the extended code 517 (SQLITE_BUSY_SNAPSHOT) gives 5,
// SQLITE_BUSY, and so is reported as Busy. Without a connection the text comes from the code
// alone.
EngineStatus SqlCipherClaimStore::failure(int rc) const {
    sqlite3* db = rawConnection(m_engine);
    const int primary = rc & 0xff;
    return {primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Fault::Busy : Fault::Other,
            {db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)),
             primary},
            {}};
}

// Only a read-only fault leads to a second try; any other is returned as it is.
EngineStatus SqlCipherClaimStore::open() {
    Engine::OpenOptions options;
    options.lockRecoverMs = lockRecoverMs();
    EngineStatus st = m_engine.open(recordFilePath(FileId::Notivar), options);
    if (st.fault == Fault::ReadOnly) {
        // A station that may not write claims nothing, but is still warned.
        options.write = false;
        st = m_engine.open(recordFilePath(FileId::Notivar), options);
    }
    return st;
}

EngineStatus SqlCipherClaimStore::write(const QList<qint64>& numbers, bool remove) {
    // Success here does not mean a claim was stored: a read-only station gets it with nothing
    // written.
    if (m_engine.isReadOnly())
        return {};
    // One transaction covers the table and the whole list, so a failure at the third number undoes
    // the first two as well.
    EngineStatus st = m_engine.begin(true);
    if (!st.ok())
        return st;
    sqlite3* db = rawConnection(m_engine);
    int rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS nv_claims (number INTEGER NOT NULL, origin "
                          "TEXT NOT NULL, station TEXT, since INTEGER NOT NULL, beat INTEGER NOT "
                          "NULL, PRIMARY KEY (number, origin))",
                          nullptr, nullptr, nullptr);
    // Both arrays must outlive the statement: SQLITE_STATIC makes SQLite keep the pointers without
    // copying the bytes.
    const QByteArray origin = thisOrigin();
    const QByteArray station = thisStation().toUtf8();
    {
        // A claim keeps the time it began; one lost meanwhile is made again.
        SqlStatement put(db, remove ? QByteArray("DELETE FROM nv_claims WHERE number = ?1 AND "
                                                 "origin = ?2")
                                    : "INSERT OR REPLACE INTO nv_claims (number, origin, station, "
                                      "since, beat) VALUES (?1, ?2, ?3, coalesce((SELECT since "
                                      "FROM nv_claims WHERE number = ?1 AND origin = ?2), " +
                                          QByteArray(kNow) + "), " + kNow + ")");
        // An earlier failure to create the table is kept and not overwritten by the prepare's
        // result.
        if (rc == SQLITE_OK)
            rc = put.prepareResult();
        for (qint64 number : numbers) {
            if (rc != SQLITE_OK)
                break;
            sqlite3_bind_int64(put.get(), 1, number);
            sqlite3_bind_text(put.get(), 2, origin.constData(), int(origin.size()), SQLITE_STATIC);
            if (!remove)
                sqlite3_bind_text(put.get(), 3, station.constData(), int(station.size()),
                                  SQLITE_STATIC);
            rc = sqlite3_step(put.get());
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            // A statement must be reset before it can be bound again for the next number; the
            // step's result is already in rc.
            sqlite3_reset(put.get());
        }
    }
    if (rc != SQLITE_OK) {
        // Taken before the rollback, as sqlite3_errmsg speaks of the connection's latest call.
        st = failure(rc);
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
        return st;
    }
    return m_engine.commit();
}

EngineStatus SqlCipherClaimStore::claim(qint64 number) {
    return write({number}, false);
}

// The same insert as claim(): one begun at 1000 and renewed at 61000 has since 1000 and beat
// 61000.
EngineStatus SqlCipherClaimStore::renew(const QList<qint64>& numbers) {
    return write(numbers, false);
}

// Removes only this origin's row. Releasing a number it does not hold is no error.
EngineStatus SqlCipherClaimStore::release(qint64 number) {
    return write({number}, true);
}

// Finds the longest-standing live claim of another origin; this program's own is passed over. At
// time 100000 with an expiry of 30000, a beat of 70000 still counts and 69999 does not. An empty
// result with a good status means nobody else holds the number.
EngineStatus SqlCipherClaimStore::holder(qint64 number, int expiryMs, std::optional<Claim>& out) {
    out.reset();
    sqlite3* db = rawConnection(m_engine);
    SqlStatement find(db, "SELECT station, since FROM nv_claims WHERE number = ?1 AND origin <> "
                          "?2 AND beat >= " +
                              QByteArray(kNow) + " - ?3 ORDER BY since LIMIT 1");
    if (!find) {
        // No claim was ever made in this file.
        if (std::string_view(sqlite3_errmsg(db)).find("no such table") != std::string_view::npos)
            return {};
        return failure(find.prepareResult());
    }
    const QByteArray origin = thisOrigin();
    sqlite3_bind_int64(find.get(), 1, number);
    sqlite3_bind_text(find.get(), 2, origin.constData(), int(origin.size()), SQLITE_STATIC);
    sqlite3_bind_int64(find.get(), 3, expiryMs);
    const int rc = sqlite3_step(find.get());
    if (rc == SQLITE_ROW) {
        const auto* station = reinterpret_cast<const char*>(sqlite3_column_text(find.get(), 0));
        out = Claim{number, station ? QString::fromUtf8(station) : QString(),
                    QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(find.get(), 1), Qt::UTC)};
        return {};
    }
    return rc == SQLITE_DONE ? EngineStatus{} : failure(rc);
}

// Lists numbers whose every claim, this origin's included, has expired, since the newest beat
// decides: with a limit of 50, beats of 10 and 90 keep a number off the list. After a failure
// midway the list holds the rows read so far.
EngineStatus SqlCipherClaimStore::lapsed(int expiryMs, QList<qint64>& out) {
    out.clear();
    sqlite3* db = rawConnection(m_engine);
    SqlStatement find(db, "SELECT number FROM nv_claims GROUP BY number HAVING max(beat) < " +
                              QByteArray(kNow) + " - ?1 ORDER BY number");
    if (!find) {
        if (std::string_view(sqlite3_errmsg(db)).find("no such table") != std::string_view::npos)
            return {};
        return failure(find.prepareResult());
    }
    sqlite3_bind_int64(find.get(), 1, expiryMs);
    int rc;
    while ((rc = sqlite3_step(find.get())) == SQLITE_ROW)
        out.append(sqlite3_column_int64(find.get(), 0));
    return rc == SQLITE_DONE ? EngineStatus{} : failure(rc);
}

// Tests the age again inside the write transaction, so a claim renewed since lapsed() listed its
// number stays. Expired rows of all origins go, and finding none is a success. Unlike write(), it
// does not create the table.
EngineStatus SqlCipherClaimStore::forget(qint64 number, int expiryMs) {
    if (m_engine.isReadOnly())
        return {};
    EngineStatus st = m_engine.begin(true);
    if (!st.ok())
        return st;
    sqlite3* db = rawConnection(m_engine);
    int rc;
    {
        SqlStatement drop(db, "DELETE FROM nv_claims WHERE number = ?1 AND beat < " +
                                  QByteArray(kNow) + " - ?2");
        rc = drop.prepareResult();
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(drop.get(), 1, number);
            sqlite3_bind_int64(drop.get(), 2, expiryMs);
            rc = sqlite3_step(drop.get());
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
    }
    if (rc != SQLITE_OK) {
        st = failure(rc);
        // The first failure is the one to report.
        std::ignore = m_engine.rollback();
        return st;
    }
    return m_engine.commit();
}

} // namespace notivar::store
