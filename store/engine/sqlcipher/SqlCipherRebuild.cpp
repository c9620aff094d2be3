// Whole-file checks and the rebuild in place of SqlCipherEngine.
#include "SqlCipherEngine.h"

#include "platform/core/Globals.h"
#include "store/core/FieldText.h"
#include "store/core/StoreErrors.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/FolderSync.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherVfs.h"
#include "store/engine/sqlcipher/SqlStatement.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <set>

namespace notivar::store {

namespace {

// Holds the write queue for the length of a rebuild.
class QueueHold {
public:
    explicit QueueHold(WriteQueue& queue) : m_queue(queue) {}
    ~QueueHold() { m_queue.release(); }
    QueueHold(const QueueHold&) = delete;
    QueueHold& operator=(const QueueHold&) = delete;

private:
    WriteQueue& m_queue;
};

// A connection of its own on the fresh copy: the source of the backup.
class FreshSource {
public:
    FreshSource(const QString& path, const QByteArray& key) {
        const QByteArray native = QFile::encodeName(path);
        m_rc = sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READONLY, folderVfs());
        if (m_rc == SQLITE_OK && !key.isEmpty())
            m_rc = sqlite3_key(m_db, key.constData(), key.size());
    }
    ~FreshSource() { sqlite3_close_v2(m_db); }
    FreshSource(const FreshSource&) = delete;
    FreshSource& operator=(const FreshSource&) = delete;
    sqlite3* db() const { return m_db; }
    int openResult() const { return m_rc; }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

QByteArray freshKey() {
    const QByteArray& password = globals::ownerPassword();
    if (password.isEmpty())
        return {};
    const QByteArray salt = KeyCache::newSalt();
    return KeyCache::keyBlob(KeyCache::instance().rawKey(password, salt), salt);
}

} // namespace

EngineStatus SqlCipherEngine::checkFile(bool full, QStringList* findings) {
    if (!m_db)
        return fail(SQLITE_MISUSE);
    if (findings)
        findings->clear();
    const SqlStatement st(m_db, full ? "PRAGMA integrity_check" : "PRAGMA quick_check");
    if (!st)
        return fail(st.prepareResult());
    QStringList found;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        const QString line = QString::fromUtf8(text ? text : "");
        if (line != QLatin1String("ok"))
            found.append(line);
    }
    if (rc != SQLITE_DONE) {
        // Waiting too long is not damage; any other failure to read the
        // pages is (a page the cipher cannot open fails as a plain error).
        const EngineStatus failed = fail(rc);
        if (failed.fault == Fault::Busy)
            return failed;
        found.append(failed.error.errorText());
    }
    if (findings)
        *findings = found;
    if (!found.isEmpty())
        return {Fault::Corrupt, storeError(StoreError::DamagedFile, found.first()), {}};
    return {};
}

EngineStatus SqlCipherEngine::scanFile(const std::atomic<bool>& stop) {
    if (!m_db)
        return fail(SQLITE_MISUSE);
    constexpr int kSlice = 256;
    int rc;
    for (TableId t : tablesOf(m_file)) {
        const bool exists = tableExists(t, rc);
        if (rc != SQLITE_OK)
            return fail(rc);
        if (!exists)
            continue;
        const QByteArray pk = sql::primaryColumn(t);
        const SqlStatement slice(m_db,
                                 ("SELECT * FROM " + sql::tableName(t) + " WHERE " + pk +
                                  " > ? ORDER BY " + pk + " LIMIT " + QByteArray::number(kSlice))
                                     .constData());
        if (!slice)
            return fail(slice.prepareResult());
        qint64 last = std::numeric_limits<qint64>::min();
        for (int rows = kSlice; rows == kSlice && !stop;) {
            sqlite3_bind_int64(slice.get(), 1, last);
            rows = 0;
            while ((rc = sqlite3_step(slice.get())) == SQLITE_ROW) {
                last = sqlite3_column_int64(slice.get(), 0);
                ++rows;
            }
            sqlite3_reset(slice.get()); // the read lock goes with the slice
            if (rc != SQLITE_DONE)
                return stop ? EngineStatus{} : scanFailure(rc);
        }
        // Every key's own pages, read through the key alone in its order.
        for (const KeyDef& k : tableInfo(t).keys) {
            if (k.primary)
                continue;
            const QList<QByteArray> cols = sql::keyColumns(k.key);
            const QByteArray cond = sql::optionalCondition(k.key);
            const QByteArray head = "SELECT " + cols.join(", ") + " FROM " + sql::tableName(t) +
                                    " INDEXED BY " + sql::indexName(k.key) + " WHERE " +
                                    (cond.isEmpty() ? QByteArray("1") : cond);
            const QByteArray tail =
                " ORDER BY " + cols.join(", ") + " LIMIT " + QByteArray::number(kSlice);
            QList<QByteArray> marks(cols.size(), "?");
            const SqlStatement first(m_db, (head + tail).constData());
            const SqlStatement next(
                m_db, (head + " AND (" + cols.join(", ") + ") > (" + marks.join(", ") + ")" + tail)
                          .constData());
            if (!first || !next)
                return fail(first ? next.prepareResult() : first.prepareResult());
            QList<QVariant> lastKey;
            for (int rows = kSlice; rows == kSlice && !stop;) {
                sqlite3_stmt* st = lastKey.isEmpty() ? first.get() : next.get();
                for (int i = 0; i < lastKey.size(); ++i) {
                    const QVariant& v = lastKey[i];
                    if (v.typeId() == QMetaType::QByteArray) {
                        const QByteArray b = v.toByteArray();
                        sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()),
                                          SQLITE_TRANSIENT);
                    } else if (v.typeId() == QMetaType::QString) {
                        const QByteArray text = v.toString().toUtf8();
                        sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()),
                                          SQLITE_TRANSIENT);
                    } else {
                        sqlite3_bind_int64(st, i + 1, v.toLongLong());
                    }
                }
                rows = 0;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    ++rows;
                    lastKey.clear();
                    for (int i = 0; i < cols.size(); ++i) {
                        const int type = sqlite3_column_type(st, i);
                        if (type == SQLITE_INTEGER)
                            lastKey.append(qint64(sqlite3_column_int64(st, i)));
                        else if (type == SQLITE_TEXT)
                            lastKey.append(QString::fromUtf8(
                                reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                sqlite3_column_bytes(st, i)));
                        else
                            lastKey.append(
                                QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                           sqlite3_column_bytes(st, i)));
                    }
                }
                sqlite3_reset(st);
                if (rc != SQLITE_DONE)
                    return stop ? EngineStatus{} : scanFailure(rc);
            }
        }
    }
    return {};
}

EngineStatus SqlCipherEngine::scanFailure(int rc) {
    const EngineStatus failed = fail(rc);
    if (failed.fault == Fault::Busy)
        return failed;
    return {Fault::Corrupt, storeError(StoreError::DamagedFile, failed.error.errorText()), {}};
}

void SqlCipherEngine::interrupt() {
    if (m_db)
        sqlite3_interrupt(m_db);
}

QString SqlCipherEngine::rebuildCopyPath(const QString& path) {
    return path + QStringLiteral(".rebuild");
}

QString SqlCipherEngine::originalCopyPath(const QString& path) {
    return path + QStringLiteral(".before-rebuild");
}

QString SqlCipherEngine::damagedCopyPrefix(const QString& path) {
    return path + QStringLiteral(".damaged-");
}

EngineStatus SqlCipherEngine::rebuildFile(RebuildReport& report) {
    report = {};
    if (!m_db)
        return fail(SQLITE_MISUSE);
    if (m_readOnly)
        return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};
    // BEGIN IMMEDIATE below fails if a transaction is still open.
    std::ignore = rollback();
    finalizeAll();
    // Stations queue behind the whole rebuild, so nothing they commit can
    // fall between the copy and writing it back.
    if (m_queue.acquire(m_options.lockRecoverMs) == WriteQueue::Wait::TimedOut)
        return lockTimedOut();
    const QueueHold hold(m_queue);
    const Beating beating(*this, "rebuild");

    const QString fresh = rebuildCopyPath(m_path);
    const QString original = originalCopyPath(m_path);
    // What a rebuild cut short left: the file itself is whole either way (its
    // journal puts back a write-back that did not finish).
    QFile::remove(fresh);
    QFile::remove(original);
    {
        // ATTACH opens with this connection's flags, which do not create.
        QFile empty(fresh);
        empty.open(QIODevice::WriteOnly);
    }
    QByteArray key = freshKey();
    int rc;
    {
        SqlStatement attach(m_db, "ATTACH DATABASE ? AS fresh KEY ?");
        rc = attach.prepareResult();
        if (attach) {
            const QByteArray path = QFile::encodeName(fresh);
            sqlite3_bind_text(attach.get(), 1, path.constData(), path.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(attach.get(), 2, key.isEmpty() ? "" : key.constData(), key.size(),
                              SQLITE_TRANSIENT);
            rc = sqlite3_step(attach.get());
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        key.fill('\0');
        QFile::remove(fresh);
        return fail(rc);
    }
    // The copy need not survive a crash: it is made again.
    EngineStatus st = exec("PRAGMA fresh.journal_mode = MEMORY");
    if (st.ok())
        st = exec("PRAGMA fresh.synchronous = OFF");
    // The write lock on both files from here until the copy is made.
    const bool attached = st.ok();
    if (st.ok())
        st = exec("BEGIN IMMEDIATE");
    if (st.ok())
        st = copyInto(report, false);
    if (st.ok())
        st = exec("COMMIT");
    else if (!sqlite3_get_autocommit(m_db)) {
        // The copy's failure is the one to report.
        std::ignore = exec("ROLLBACK");
    }
    finalizeAll();
    bool originalKept = false;
    if (attached && (st.fault == Fault::Corrupt || st.fault == Fault::Other)) {
        // A page that cannot be read. The original is copied aside first
        // (under the write lock, so no commit is half in it), for the rows
        // that may be lost. The cipher gives the whole transaction up when it
        // meets such a page, so each record is copied on its own, the
        // stations still held off by the queue.
        st = exec("BEGIN IMMEDIATE");
        // On the disk before the rebuilt file commits: it holds the rows a
        // power cut must not take with the copy.
        if (st.ok() && !(QFile::copy(m_path, original) && syncFile(original) &&
                         syncFolder(QFileInfo(original).absolutePath())))
            st = {Fault::Other, storeError(StoreError::RebuildNotWritten), {}};
        originalKept = st.ok();
        if (!sqlite3_get_autocommit(m_db)) {
            // The second copy must not run inside the first one's transaction.
            const EngineStatus back = exec("ROLLBACK");
            if (st.ok())
                st = back;
        }
        if (st.ok()) {
            report = {};
            st = copyInto(report, true);
        }
        finalizeAll();
    }
    // Left attached, the copy would block the next rebuild's ATTACH: fail
    // now, before the file changes.
    const EngineStatus detached = exec("DETACH DATABASE fresh");
    if (st.ok())
        st = detached;
    // Named for what it is before the file changes, so a rebuild cut short
    // from here leaves no record that was lost without its copy.
    const QString damaged = damagedCopyPrefix(m_path) + QDateTime::currentDateTime().toString(
                                                            QStringLiteral("yyyyMMdd-HHmmss"));
    if (st.ok() && originalKept && report.rowsLost > 0) {
        QFile::remove(damaged);
        if (!renameDurably(original, damaged))
            st = {Fault::Other, storeError(StoreError::RebuildNotWritten), {}};
    }

    if (st.ok()) {
        // Page by page into the open file, in one write transaction of its
        // own: a crash half way leaves the journal that puts the old file back.
        const FreshSource source(fresh, key);
        rc = source.openResult();
        if (rc == SQLITE_OK)
            rc = writeBack(source.db());
        if (rc != SQLITE_OK) {
            st = fail(rc);
            st.error.text = storeError(StoreError::RebuildNotWritten).text + QStringLiteral(": ") +
                            st.error.text;
        }
    }
    key.fill('\0');
    QFile::remove(fresh);
    QFile::remove(original);
    if (!st.ok() || report.rowsLost == 0)
        QFile::remove(damaged); // the live file is still the original when the rebuild failed
    else
        report.damagedCopy = damaged;
    return st;
}

// The fresh copy, page by page, into the open file. Every page written over
// is journalled first, which means reading it; a page the cipher cannot
// open any more is found that way and blanked in the file (the cipher reads
// an all-zero page as an empty one), then the copy starts again.
int SqlCipherEngine::writeBack(sqlite3* source) {
    constexpr int kMostBlanked = 256;
    const qint64 pageSize = [&] {
        const SqlStatement size(m_db, "PRAGMA page_size");
        return size && sqlite3_step(size.get()) == SQLITE_ROW ? sqlite3_column_int64(size.get(), 0)
                                                              : 0;
    }();
    for (int blanked = 0;; ++blanked) {
        // All at once; when that fails, one page a step to learn which.
        sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source, "main");
        if (!backup)
            return sqlite3_errcode(m_db);
        int rc = sqlite3_backup_step(backup, -1);
        int finished = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE)
            return finished;
        if ((rc != SQLITE_ERROR && rc != SQLITE_CORRUPT) || blanked == kMostBlanked ||
            pageSize <= 0)
            return rc;
        backup = sqlite3_backup_init(m_db, "main", source, "main");
        if (!backup)
            return sqlite3_errcode(m_db);
        do
            rc = sqlite3_backup_step(backup, 1);
        while (rc == SQLITE_OK);
        const qint64 page = sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup) + 1;
        finished = sqlite3_backup_finish(backup);
        if (rc == SQLITE_DONE)
            return finished;
        if (page <= 1)
            return rc; // page 1 holds the salt: nothing to blank
        QFile file(m_path);
        if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize) ||
            file.write(QByteArray(pageSize, '\0')) != pageSize)
            return rc;
    }
}

namespace {

// The columns a table of the file being copied has, by name: a journal from
// before the provenance columns lacks them, and the fresh table's rows then
// read their defaults, as the old rows did.
QByteArray sourceColumns(sqlite3* db, TableId table) {
    SqlStatement info(db, ("PRAGMA main.table_info(" + sql::tableName(table) + ')').constData());
    QByteArray out;
    while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
        if (!out.isEmpty())
            out += ", ";
        out += reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
    }
    return out;
}

} // namespace

EngineStatus SqlCipherEngine::copyInto(RebuildReport& report, bool salvage) {
    EngineStatus st;
    int rc;
    for (TableId t : tablesOf(m_file)) {
        const bool exists = tableExists(t, rc);
        if (rc != SQLITE_OK)
            return fail(rc);
        if (!exists)
            continue;
        st = exec(("DROP TABLE IF EXISTS fresh." + sql::tableName(t)).constData());
        if (st.ok())
            st = exec(
                sql::createTable(t).replace("CREATE TABLE ", "CREATE TABLE fresh.").constData());
        if (!st.ok())
            return st;
        if (salvage) {
            st = salvageTable(t, report);
        } else {
            const QByteArray cols = sourceColumns(m_db, t);
            st = exec(("INSERT INTO fresh." + sql::tableName(t) + " (" + cols + ") SELECT " + cols +
                       " FROM main." + sql::tableName(t) + " NOT INDEXED")
                          .constData());
            if (st.ok())
                report.rowsCopied += sqlite3_changes(m_db);
        }
        if (!st.ok())
            return st;
        // The folded values may be another version's: fold them afresh.
        const QByteArray refold = sql::refoldColumns(t, "fresh.");
        if (!refold.isEmpty())
            st = exec(refold.constData());
        for (const KeyDef& k : tableInfo(t).keys)
            if (st.ok() && !k.primary)
                st = exec(sql::createIndex(k.key).replace("INDEX ", "INDEX fresh.").constData());
        if (!st.ok())
            return st;
    }
    return recordFold("fresh.", false);
}

// The rows of a table with damaged pages: every record number that the
// table's b-tree yields from either end and that any key still lists, each
// copied on its own, so only the records on unreadable pages are lost.
EngineStatus SqlCipherEngine::salvageTable(TableId table, RebuildReport& report) {
    const QByteArray name = "main." + sql::tableName(table);
    const QByteArray pk = sql::primaryColumn(table);
    std::set<qint64> numbers;
    const auto collect = [&](const QByteArray& query) {
        SqlStatement st(m_db, query.constData());
        if (st)
            while (sqlite3_step(st.get()) == SQLITE_ROW)
                numbers.insert(sqlite3_column_int64(st.get(), 0));
    };
    collect("SELECT " + pk + " FROM " + name + " NOT INDEXED ORDER BY " + pk);
    collect("SELECT " + pk + " FROM " + name + " NOT INDEXED ORDER BY " + pk + " DESC");
    for (const KeyDef& k : tableInfo(table).keys) {
        if (k.primary)
            continue;
        const QByteArray cond = sql::optionalCondition(k.key);
        collect("SELECT " + pk + " FROM " + name + " INDEXED BY " + sql::indexName(k.key) +
                (cond.isEmpty() ? QByteArray() : " WHERE " + cond));
    }
    const QByteArray cols = sourceColumns(m_db, table);
    SqlStatement copy(m_db,
                      ("INSERT INTO fresh." + sql::tableName(table) + " (" + cols + ") SELECT " +
                       cols + " FROM " + name + " NOT INDEXED WHERE " + pk + " = ?")
                          .constData());
    if (!copy)
        return fail(copy.prepareResult());
    for (qint64 number : numbers) {
        sqlite3_bind_int64(copy.get(), 1, number);
        const int rc = sqlite3_step(copy.get());
        sqlite3_reset(copy.get());
        if (rc == SQLITE_DONE && sqlite3_changes(m_db) == 1)
            ++report.rowsCopied;
        else
            ++report.rowsLost;
    }
    return {};
}

} // namespace notivar::store
