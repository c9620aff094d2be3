/*
 * Keeps one enciphered SQLite file as a store of fixed-layout records: it keys and opens the file,
 * creates or checks tables and indexes, and moves records in and out through cached prepared
 * statements. Opening comes first, then prepareTable for a table, then the record calls; SQLite's
 * result codes become an EngineStatus in fail(). Writers first take a turn in a queue between
 * stations and then SQLite's own lock, and busyWait spends what the queue left of one time budget.
 * String keys are stored folded by m_collator, whose identity the file records, so inserts and
 * updates are refused once the two differ.
 */
#include "SqlCipherEngine.h"
#include "SqlCipherConnection.h"

#include "platform/core/Globals.h"
#include "store/core/FieldText.h"
#include "store/core/LockWaits.h"
#include "store/core/StoreErrors.h"
#include "store/core/Transaction.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherChanges.h"
#include "store/engine/sqlcipher/SqlCipherSearch.h"
#include "store/engine/sqlcipher/SqlCipherVfs.h"
#include "store/engine/sqlcipher/SqlStatement.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <thread>

namespace notivar::store {

namespace {

// SQLCipher keeps the salt in the first 16 bytes of the file, in place of SQLite's plain header,
// so openOnce can read it before any key is set.
constexpr int kSaltBytes = 16;

// nv_fold(text): the folded value of a key component under the engine's
// collator, as bindRecord binds it.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The pointer is to the engine's own m_collator, so a collation adopted after the function was
    // registered takes effect without registering it again.
    const auto& collator = *static_cast<const Collator*>(sqlite3_user_data(ctx));
    // The text must be asked for before its length, since the conversion to UTF-8 settles the byte
    // count. SQL NULL gives a null pointer and folds like an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray key =
        collator.sortKey(QString::fromUtf8(text ? text : "", sqlite3_value_bytes(argv[0])));
    // SQLite does not count an empty text and an empty blob as equal, so an empty key needs one
    // fixed type: it is stored as text, while other keys are blobs.
    if (key.isEmpty())
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    else
        sqlite3_result_blob(ctx, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

EngineStatus keysOfLaterCollation() {
    return {Fault::Other, storeError(StoreError::KeysSortedByLaterCollation), {}};
}

// The variant's type picks the SQLite type: byte arrays become blobs, strings UTF-8 text, and the
// rest 64-bit integers. SQLite must copy the bytes (SQLITE_TRANSIENT), because the buffers here
// are gone on return and the statement is stepped later.
void bindValue(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QString) {
        const QByteArray t = v.toString().toUtf8();
        // A null pointer would bind SQL NULL, which no comparison with = matches; the literal
        // keeps an empty string an empty text.
        sqlite3_bind_text(st, i, t.isEmpty() ? "" : t.constData(), t.size(), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(st, i, v.toLongLong());
    }
}

// Who writes a journal record on files: the login and the machine.
QString stationAuthor() {
    QString user;
    // An account without a password entry, or with an empty name, falls back to its number: user
    // 1000 on the machine desk gives 1000@desk.
    if (const passwd* pw = getpwuid(getuid()))
        user = QString::fromLocal8Bit(pw->pw_name);
    if (user.isEmpty())
        user = QString::number(getuid());
    return user + QLatin1Char('@') + QSysInfo::machineHostName();
}

} // namespace

// Cached statements are used again, so each use must end with a reset: an unfinished SELECT keeps
// its read lock on the file. A reset leaves the bindings in place, hence the second call, which
// also frees the copied values.
StatementUse::~StatementUse() {
    if (st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
}

SqlCipherEngine::SqlCipherEngine(FileId file) : m_file(file) {}

SqlCipherEngine::~SqlCipherEngine() {
    close();
}

// Turns an SQLite result code into a status. It must run before the connection is closed or used
// again, because the message text is that of the connection's latest failure. The table matters
// just for duplicates, where it lets the status name the key.
EngineStatus SqlCipherEngine::fail(int rc, std::optional<TableId> table) {
    EngineStatus st;
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    if (!m_db && primary == SQLITE_MISUSE) {
        // Called on a file that was closed under the caller (closeAllFiles).
        st.fault = Fault::Other;
        st.error = storeError(StoreError::FileNotOpen);
        return st;
    }
    st.error = {m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                     : QString::fromUtf8(sqlite3_errstr(rc)),
                primary};
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        st.fault = Fault::Busy;
        break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        st.fault = Fault::ReadOnly;
        break;
    case SQLITE_NOTADB:
        st.fault = Fault::NotDatabase;
        // Opened under its own salt and read, then unreadable: re-enciphered
        // since (notivar-admin rekey), which no retry here can mend.
        if (m_keyedFromFile)
            st.error = storeError(StoreError::PasswordChanged);
        break;
    case SQLITE_CORRUPT:
        // Say what happened: a damaged or truncated file, not a lock.
        st.fault = Fault::Corrupt;
        st.error = storeError(StoreError::DamagedFile, st.error.text);
        break;
    case SQLITE_CONSTRAINT:
        // Here the full code is compared, which depends on openOnce having switched extended codes
        // on; with primary codes alone a duplicate would look like any other constraint and end as
        // Fault::Other.
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE) {
            st.fault = Fault::Duplicate;
            // SQLite's message names the column as table.column; searching with the dot in front
            // keeps a longer column name with the same ending from matching.
            if (table) {
                // Only the auto-numbered keys are unique here; find the one
                // whose column the engine names.
                for (const KeyDef& k : tableInfo(*table).keys)
                    if (k.unique && st.error.text.contains(
                                        QString::fromLatin1("." + sql::primaryColumn(*table))))
                        st.duplicateKey = k.key;
                // With no match the table's first key stands in, so a duplicate reported for a
                // known table carries a key.
                if (!st.duplicateKey)
                    st.duplicateKey = tableInfo(*table).keys[0].key;
            }
        } else {
            st.fault = Fault::Other;
        }
        break;
    default:
        st.fault = Fault::Other;
    }
    return st;
}

// The cache keeps ownership of the statement: callers wrap it in StatementUse and do not finalize
// it. On null, rc tells why the prepare failed.
sqlite3_stmt* SqlCipherEngine::statement(const QByteArray& sql, int& rc) {
    return m_statements.get(m_db, sql, rc);
}

// Statement pointers taken earlier must not be used after this.
void SqlCipherEngine::finalizeAll() {
    m_statements.clear();
    m_slots.clear();
}

// For SQL without parameters or rows to read. On a closed engine the misuse code makes fail()
// answer that the file is not open, so callers need no check of their own.
EngineStatus SqlCipherEngine::exec(const char* sqlText) {
    if (!m_db)
        return fail(SQLITE_MISUSE);
    const int rc = sqlite3_exec(m_db, sqlText, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? EngineStatus{} : fail(rc);
}

EngineStatus SqlCipherEngine::open(const QString& path, const OpenOptions& options) {
    return openWith(path, options, nullptr);
}

// Only the address of the password is kept, and prepareTable may open the file again later, so the
// caller's array has to outlive the engine's use of this file.
EngineStatus SqlCipherEngine::openUnder(const QString& path, const OpenOptions& options,
                                        const QByteArray& password) {
    return openWith(path, options, &password);
}

EngineStatus SqlCipherEngine::openWith(const QString& path, const OpenOptions& options,
                                       const QByteArray* password) {
    // An engine can be opened again on another path; whatever was open before is let go first.
    close();
    m_path = path;
    m_options = options;
    m_password = password;
    // A new file sorts for the user; an existing one by what it records
    // (checkKeys).
    m_collator = Collator();
    m_keysForeign = false;
    bool freshSalt = false;
    EngineStatus st = openOnce(freshSalt);
    // Two stations creating a missing file at once: the loser keyed the file
    // with a salt that was never written. Open again with the file's salt.
    if (st.fault == Fault::NotDatabase) {
        // There is one retry: if the file still cannot be read under its own salt, the second
        // NotDatabase goes back to the caller.
        close();
        st = openOnce(freshSalt);
    }
    return st;
}

// One attempt at opening, from m_path, m_options and m_password, so that prepareTable can repeat
// it. The steps are ordered: key, busy handler, cipher check, then the first read. A failure
// leaves m_db null. freshSalt tells the caller whether the key was made with a new salt instead of
// the file's.
EngineStatus SqlCipherEngine::openOnce(bool& freshSalt) {
    m_openFailure = {};
    const QFileInfo info(m_path);
    // Asked before sqlite3_open_v2, which may create the file; afterwards a missing file could not
    // be told from one that refused to open.
    const bool exists = info.exists();
    if (!exists && !m_options.create)
        return {Fault::Missing, storeError(StoreError::FileNotFound), {}};

    int flags = m_options.write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (m_options.create)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray nativePath = QFile::encodeName(m_path);
    int rc = sqlite3_open_v2(nativePath.constData(), &m_db, flags, folderVfs());
    if (rc != SQLITE_OK) {
        // The status is taken while the handle still exists, since close() discards the message
        // with it.
        EngineStatus st = fail(rc);
        close();
        if (!exists)
            st.fault = Fault::Missing;
        return st;
    }
    // fail() needs the extended codes to tell a duplicate key from the other constraint failures.
    sqlite3_extended_result_codes(m_db, 1);

    // With an empty password no key is set at all, and m_keyedFromFile stays false below.
    const QByteArray& password = m_password ? *m_password : globals::ownerPassword();
    if (!password.isEmpty()) {
        // A file of 4096 bytes gives its first 16 as the salt. One that is missing, shorter than
        // 16 bytes or not readable gives none, and a new salt is made.
        QByteArray salt;
        QFile file(m_path);
        if (file.size() >= kSaltBytes && file.open(QIODevice::ReadOnly))
            salt = file.read(kSaltBytes);
        freshSalt = salt.size() != kSaltBytes;
        if (freshSalt)
            salt = KeyCache::newSalt();
        const QByteArray raw = KeyCache::instance().rawKey(password, salt);
        // A new salt has to travel in the key blob, because there is no header yet to read it
        // from; for an existing file the cipher takes the salt from the file itself.
        QByteArray def = KeyCache::keyBlob(raw, freshSalt ? salt : QByteArray());
        sqlite3_key(m_db, def.constData(), def.size());
        // Overwrites the key bytes in this buffer before it is freed; sqlite3_key has taken what
        // it needs by then.
        def.fill('\0');
    }
    // The handler has to be in place before the first read of sqlite_master, which already needs a
    // shared lock. No queue wait has come before it, so the whole recover time is available.
    m_busyBudgetMs = m_options.lockRecoverMs;
    sqlite3_busy_handler(m_db, &SqlCipherEngine::busyWait, this);

    // A build that links a plain SQLite would ignore the key and write
    // plaintext: refuse to go on unless the cipher engine answers.
    {
        const SqlStatement st(m_db, "PRAGMA cipher_version");
        if (!st || sqlite3_step(st.get()) != SQLITE_ROW) {
            close();
            return {Fault::Mislinked, storeError(StoreError::NoCipherEngine), {}};
        }
    }

    // sqlite3_key does not test the password. This first read deciphers page one, and a wrong key
    // or salt shows up here as SQLITE_NOTADB, which fail() turns into NotDatabase.
    rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && m_options.write)
        rc = sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // EXTRA syncs the folder after the journal's unlink, the commit point:
    // without it a power cut just after a commit returned can bring the
    // journal back, and the next open rolls the commit back.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        EngineStatus st = fail(rc);
        close();
        // Kept for rebuildKeys, which finds no connection after this failure and would otherwise
        // report just that the file is not open.
        m_openFailure = st;
        return st;
    }

    // Write access is refused either by the file (seen now) or by its folder
    // (seen only when the journal cannot be created): check both.
    const bool folderWritable = QFileInfo(info.absolutePath()).isWritable();
    // Any one of three things makes the engine read-only: the caller asked for it, SQLite could
    // open the file just for reading, or the folder does not admit a journal.
    m_readOnly = !m_options.write || sqlite3_db_readonly(m_db, "main") == 1 || !folderWritable;
    // A caller who asked to write is refused now, not at the first write, when work might already
    // be waiting to be stored.
    if (m_options.write && m_readOnly) {
        close();
        return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};
    }
    if (m_options.write)
        m_queue.open(m_path); // without it (no lock file possible) writers still wait fairly
    sqlite3_create_function(m_db, "nv_fold", 1, SQLITE_UTF8, &m_collator, foldFunction, nullptr,
                            nullptr);
    // Set after the first read succeeded, so it means that this password and the file's own salt
    // did fit once. fail() relies on that to call a later NotDatabase a changed password.
    m_keyedFromFile = !password.isEmpty() && !freshSalt;
    if (m_file == FileId::Notivar && !m_readOnly)
        changelog::markWrites(m_db);
    // A transaction's end, however it comes (an I/O error rolls back on its
    // own), forgets that its first write found the folding ours.
    sqlite3_commit_hook(
        m_db,
        [](void* self) {
            static_cast<SqlCipherEngine*>(self)->m_foldChecked = false;
            // A nonzero answer from a commit hook would make SQLite turn the commit into a
            // rollback.
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        m_db, [](void* self) { static_cast<SqlCipherEngine*>(self)->m_foldChecked = false; }, this);
    m_foldChecked = false;
    // SQLite's cache size belongs to the connection, so an open during bulk work has to set it
    // again.
    if (m_bulkCache)
        applyCacheSize("main");
    return {};
}

// Made at the first request and owned by the engine. The pointer is invalid after close(), which
// prepareTable also runs when it opens the file again, so ask anew instead of keeping it. Null
// means that no file is open.
SearchIndex* SqlCipherEngine::searchIndex() {
    if (!m_db)
        return nullptr;
    if (!m_search)
        m_search = std::make_unique<SqlCipherSearch>(*this);
    return m_search.get();
}

// The search object and the statements go before the connection: sqlite3_close_v2 keeps a
// connection alive in the background while statements on it remain, and the file would stay open.
// Path, options and password are kept for openOnce. Calling it on a closed engine does no harm.
void SqlCipherEngine::close() {
    m_queue.close();
    m_search.reset();
    finalizeAll();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_readOnly = false;
    m_keyedFromFile = false;
}

// The answer is in two parts: false means that the table is absent only if rc is SQLITE_OK, so
// callers look at rc as well.
bool SqlCipherEngine::tableExists(TableId table, int& rc) {
    sqlite3_stmt* st =
        statement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", rc);
    if (!st)
        return false;
    StatementUse use{st};
    const QByteArray name = sql::rawTableName(table);
    sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    const bool found = rc == SQLITE_ROW;
    // A row and the end of the rows are both a successful lookup, so the two become SQLITE_OK and
    // other codes pass through.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        rc = SQLITE_OK;
    return found;
}

// Makes sure that the table is there, with its keys, before records are read or written. A missing
// table is made only when create is set, and an existing one is checked, not repaired, apart from
// the journal's stamp columns.
EngineStatus SqlCipherEngine::prepareTable(TableId table, bool create) {
    // Another station created the missing file first, under its own salt,
    // after this one keyed it with a fresh one: open it again with the file's.
    auto reopenOnce = [this](EngineStatus& st, int attempt) {
        if (st.fault != Fault::NotDatabase || attempt > 0)
            return false;
        // Saved first, because close() clears the flag. If the file had been read under its own
        // salt before and still cannot be after opening it anew, the password has changed.
        const bool keyedFromFile = m_keyedFromFile;
        bool fresh = false;
        close();
        st = openOnce(fresh);
        if (st.fault == Fault::NotDatabase && keyedFromFile)
            st.error = storeError(StoreError::PasswordChanged);
        return st.ok();
    };
    // For an existing table the first pass returns. For a missing one the first pass creates it
    // and the second checks it. If the first pass went on reopening the file, the second creates
    // the table, the loop ends, and the checkKeys after it does the check.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc;
        const bool exists = tableExists(table, rc);
        if (rc != SQLITE_OK) {
            EngineStatus st = fail(rc);
            if (!reopenOnce(st, attempt))
                return st;
            continue;
        }
        if (exists) {
            if (table == TableId::UpDate) {
                EngineStatus st = stampJournal();
                if (!st.ok())
                    return st;
            }
            return checkKeys(table);
        }
        if (!create)
            return {Fault::Missing, storeError(StoreError::FileNotFound), {}};
        if (m_readOnly)
            return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};

        Transaction transaction(*this);
        EngineStatus st = transaction.begin();
        // Looked up again inside the transaction, as another station may have made the table since
        // the first look; then nothing is created and the empty transaction is committed.
        if (st.ok() && !tableExists(table, rc) && rc == SQLITE_OK) {
            st = exec(sql::createTable(table).constData());
            // The primary key gets no index of its own, and checkKeys expects none.
            for (const KeyDef& k : tableInfo(table).keys)
                if (st.ok() && !k.primary)
                    st = exec(sql::createIndex(k.key).constData());
            if (st.ok() && table == TableId::UpDate)
                st = exec(sql::createJournalIndex().constData());
            // The folding is one record for the whole file, and an earlier table may have set it.
            // The record is therefore asked to stay if there is one, and checkKeys on the next
            // pass adopts what it says.
            if (st.ok())
                st = recordFold("", true);
        } else if (st.ok() && rc != SQLITE_OK) {
            st = fail(rc);
        }
        if (st.ok())
            st = transaction.commit();
        if (st.ok())
            continue; // check what was made
        // Ended before reopenOnce, which closes the connection that the transaction belongs to.
        transaction.rollback();
        if (!reopenOnce(st, attempt))
            return st;
    }
    return checkKeys(table);
}

// Column names and the index name come back in one list, so a caller tests both with contains().
// The list is complete only if rc is SQLITE_OK; after an error it holds what was read so far.
QList<QByteArray> SqlCipherEngine::journalShape(int& rc) {
    // The columns the journal has, and its entry index if it has one.
    QList<QByteArray> present;
    {
        SqlStatement info(
            m_db, ("PRAGMA table_info(" + sql::tableName(TableId::UpDate) + ')').constData());
        rc = info.prepareResult();
        if (!info)
            return present;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
            present.append(
                QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1))));
        if (rc != SQLITE_DONE)
            return present;
    }
    SqlStatement index(m_db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?");
    rc = index.prepareResult();
    if (!index)
        return present;
    const QByteArray name = sql::journalIndexName();
    sqlite3_bind_text(index.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(index.get());
    if (rc == SQLITE_ROW)
        present.append(name);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        rc = SQLITE_OK;
    return present;
}

// Brings a journal without the stamp columns or the entry index up to the present shape. Where the
// file cannot be written this is no error: m_stampless then makes the statements leave the stamp
// columns out.
EngineStatus SqlCipherEngine::stampJournal() {
    int rc;
    const auto complete = [](const QList<QByteArray>& present) {
        for (const QByteArray& c : sql::stampColumns() + QList<QByteArray>{sql::journalIndexName()})
            if (!present.contains(c))
                return false;
        return true;
    };
    QList<QByteArray> present = journalShape(rc);
    if (rc != SQLITE_OK)
        return fail(rc, TableId::UpDate);
    if (complete(present))
        return {};
    // The columns are added in order and in one transaction, so the last one being there stands
    // for all of them. A journal that lacks just the index still counts as stamped.
    const bool columnsThere = present.contains(sql::stampColumns().last());
    if (m_readOnly) {
        m_stampless = !columnsThere;
        return {};
    }
    // ADD COLUMN with a constant default changes only the table's
    // definition: the rows stay as written and read the default.
    Transaction transaction(*this);
    EngineStatus st = transaction.begin();
    if (st.ok()) {
        // The list from before the transaction may be out of date, and adding a column that exists
        // would fail.
        present = journalShape(rc); // another station may have been first
        if (rc != SQLITE_OK)
            st = fail(rc, TableId::UpDate);
    }
    const QList<QByteArray> columns = sql::stampColumns();
    for (int i = 0; st.ok() && i < sql::kStampColumns; ++i)
        if (!present.contains(columns[i]))
            st = exec(sql::addStampColumn(i).constData());
    if (st.ok() && !present.contains(sql::journalIndexName()))
        st = exec(sql::createJournalIndex().constData());
    if (st.ok())
        st = transaction.commit();
    if (st.fault == Fault::ReadOnly) {
        m_stampless = !columnsThere; // a read-only folder shows only at the first write
        return {};
    }
    return st;
}

// Entry 0 and JournalKind::Unknown each mean no filter. The visitor gets the same scratch record
// for each row and has to copy what it wants to keep; when it returns false the reading ends
// early, with success.
EngineStatus SqlCipherEngine::readJournal(quint32 entry, JournalKind kind, RecordBuffer& scratch,
                                          const RecordVisitor& visit) {
    // Without stamp columns there is nothing for SQL to filter on, so the base class does the
    // reading.
    if (m_stampless)
        return Engine::readJournal(entry, kind, scratch, visit);
    const bool byEntry = entry != 0;
    const bool byKind = kind != JournalKind::Unknown;
    int rc;
    sqlite3_stmt* st = statement(Slot::Journal, byEntry, byKind, rc,
                                 [&] { return sql::selectJournal(byEntry, byKind); });
    if (!st)
        return fail(rc, TableId::UpDate);
    StatementUse use{st};
    // The two flags give four different SELECTs, and the parameter numbers move with them: with
    // both filters the entry is 1 and the kind 2, with the kind alone it is 1.
    int i = 1;
    if (byEntry)
        sqlite3_bind_int64(st, i++, entry);
    if (byKind)
        sqlite3_bind_int64(st, i++, int(kind));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        qint64 version = 0;
        readRecord(st, scratch, version);
        if (!visit(scratch, scratch.fieldValue(1).toLongLong(), version))
            return {};
    }
    return rc == SQLITE_DONE ? EngineStatus{} : fail(rc, TableId::UpDate);
}

// Compares the text of each index as SQLite stored it with what sql::createIndex gives today. Any
// change to that text, even of spacing in the column list, makes existing files report a changed
// key until rebuildKeys has run. The recorded folding is adopted last, once the indexes are known
// to fit.
EngineStatus SqlCipherEngine::checkKeys(TableId table) {
    int rc;
    QHash<QByteArray, QByteArray> present;
    {
        sqlite3_stmt* st = statement(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?", rc);
        if (!st)
            return fail(rc);
        StatementUse use{st};
        const QByteArray name = sql::rawTableName(table);
        sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            present.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        if (rc != SQLITE_DONE)
            return fail(rc);
    }
    for (const KeyDef& k : tableInfo(table).keys) {
        if (k.primary)
            continue;
        if (present.value(sql::indexName(k.key)) != sql::createIndex(k.key))
            return {Fault::Corrupt,
                    storeError(StoreError::KeyMissingOrChanged, QString::fromLatin1(k.name)),
                    {}};
    }
    QString recorded;
    rc = recordedFold(recorded);
    if (rc != SQLITE_OK)
        return fail(rc);
    return adoptFold(recorded);
}

// An empty identity with SQLITE_OK means that no folding is recorded. If the table for it is
// missing, the prepare fails and its code is returned, so that case is an error and not an empty
// answer.
int SqlCipherEngine::recordedFold(QString& identity) {
    int rc;
    sqlite3_stmt* st = statement(sql::selectFold(), rc);
    if (!st)
        return rc;
    StatementUse use{st};
    rc = sqlite3_step(st);
    identity.clear();
    if (rc == SQLITE_ROW)
        identity = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                     sqlite3_column_bytes(st, 0));
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

EngineStatus SqlCipherEngine::adoptFold(const QString& recorded) {
    // The recorded collation is the file's (Collator::adopt).
    switch (Collator::adopt(recorded, m_collator)) {
    case Collator::Adoption::Same:
        return {};
    case Collator::Adoption::Refold:
        // Ends prepareTable with an error, as a missing index does; rebuildKeys is the call that
        // refolds the rows.
        return {Fault::Corrupt, storeError(StoreError::FoldedByOtherVersion), {}};
    case Collator::Adoption::LaterKeys:
        // The file stays open for reading and deleting, while insertRecord, updateRecord and
        // rebuildKeys refuse from here on. A key written with our folding would sort wrongly among
        // the others.
        m_keysForeign = true;
        return {};
    }
    return {};
}

// While a long statement of a long writer runs (a refold, a rebuild), its
// progress is published every quarter second from SQLite's progress handler.
SqlCipherEngine::Beating::Beating(SqlCipherEngine& engine, const char* work)
    : m_engine(engine), m_work(work) {
    // SQLite calls tick about every 10000 steps of its virtual machine, so the clock is read often
    // enough without slowing the statement much. A connection has one progress handler, so two of
    // these objects must not overlap, and this one must not outlive the work it reports.
    if (m_engine.m_db)
        sqlite3_progress_handler(m_engine.m_db, 10000, &Beating::tick, this);
    m_clock.start();
}

SqlCipherEngine::Beating::~Beating() {
    if (m_engine.m_db)
        sqlite3_progress_handler(m_engine.m_db, 0, nullptr, nullptr);
}

int SqlCipherEngine::Beating::tick(void* self) {
    auto* b = static_cast<Beating*>(self);
    if (b->m_clock.elapsed() >= 250) {
        b->m_clock.restart();
        b->m_engine.publishProgress(b->m_work, -1);
    }
    // Any other value would interrupt the running statement.
    return 0;
}

// Folds the rows again, makes the indexes anew and records the folding, all in one transaction, so
// a failure on the way leaves the old keys together with the old record. Should the damage defeat
// this, the whole file is rebuilt instead.
EngineStatus SqlCipherEngine::rebuildKeys(TableId table) {
    if (!m_db) // a file too damaged to open at all
        return m_openFailure.ok() ? fail(SQLITE_MISUSE) : m_openFailure;
    if (m_readOnly)
        return {Fault::ReadOnly, storeError(StoreError::AccessDenied), {}};
    if (m_keysForeign)
        return keysOfLaterCollation();
    finalizeAll(); // DROP INDEX needs no statement of ours pending
    Transaction transaction(*this);
    EngineStatus st = transaction.begin();
    const Beating beating(*this, "refold");
    // The folding is recorded once for the file: when it changes, every
    // table of the file is refolded, not only the one that met it first.
    QList<TableId> tables{table};
    if (st.ok()) {
        QString recorded;
        int rc = recordedFold(recorded);
        if (rc == SQLITE_OK && recorded != m_collator.identity()) {
            if (!Collator::localeOf(recorded).isEmpty() && !m_collator.laterThan(recorded)) {
                // A later station refolded the file meanwhile.
                transaction.rollback();
                m_keysForeign = true;
                return keysOfLaterCollation();
            }
            // The recorded folding is older than ours or names no locale, so the single table
            // asked for is replaced by each table that exists in this file.
            tables.clear();
            for (TableId t : tablesOf(m_file))
                if (tableExists(t, rc) && rc == SQLITE_OK)
                    tables.append(t);
        }
        if (rc != SQLITE_OK)
            st = fail(rc);
    }
    for (TableId t : tables) {
        // Folded values are rewritten before the indexes are dropped and made again, so each new
        // index is built from the final values.
        const QByteArray refold = sql::refoldColumns(t);
        if (st.ok() && !refold.isEmpty())
            st = exec(refold.constData());
        for (const KeyDef& k : tableInfo(t).keys) {
            if (k.primary || !st.ok())
                continue;
            st = exec(("DROP INDEX IF EXISTS " + sql::indexName(k.key)).constData());
            if (st.ok())
                st = exec(sql::createIndex(k.key).constData());
        }
        if (st.ok())
            st = exec(("REINDEX " + sql::tableName(t)).constData());
    }
    // Here the old record is to be replaced, unlike in prepareTable. It is written in the same
    // transaction as the refolded rows, because a record that did not match them would let other
    // stations write keys in the wrong order.
    if (st.ok())
        st = recordFold("", false);
    if (st.ok())
        st = transaction.commit();
    if (st.ok())
        return {};
    transaction.rollback();
    if (st.fault != Fault::Corrupt)
        return st;
    // A physically damaged index page defeats REINDEX and DROP INDEX: copy
    // the rows into a new file, build the keys there and write it back.
    RebuildReport report;
    // The caller gets the status alone; the report is dropped.
    return rebuildFile(report);
}

// Creates the table for the record first, so it also works on a file without one. Both callers
// here run it inside their transaction, which makes the record and the keys it describes take
// effect together.
EngineStatus SqlCipherEngine::recordFold(const char* schema, bool keepRecorded) {
    EngineStatus st = exec(sql::createMeta(schema).constData());
    if (!st.ok())
        return st;
    int rc;
    sqlite3_stmt* insert = statement(sql::recordFold(schema, keepRecorded), rc);
    if (!insert)
        return fail(rc);
    StatementUse use{insert};
    const QByteArray identity = m_collator.identity().toUtf8();
    sqlite3_bind_text(insert, 1, identity.constData(), int(identity.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(insert);
    return rc == SQLITE_DONE ? EngineStatus{} : fail(rc);
}

// Every wait for one of SQLite's locks tries again every 0.5-1.5 ms until
// the lock-recover time is used up. SQLite's own handler sleeps longer and
// longer between tries (up to 100 ms), so a station that has waited long
// polls least often and can lose every race to stations that just arrived.
// A long writer ahead (see WriteQueue) pushes the deadline on each time its
// published work advances, looked at every 100 ms.
int SqlCipherEngine::busyWait(void* self, int tries) {
    auto* engine = static_cast<SqlCipherEngine*>(self);
    const auto now = std::chrono::steady_clock::now();
    // SQLite counts the tries from 0 for each new wait, so this is where the deadline is set. The
    // beat is noted too: progress made before the wait began does not extend it.
    if (tries == 0) {
        engine->m_busyDeadline = now + std::chrono::milliseconds(engine->m_busyBudgetMs);
        engine->m_busyLooked = now;
        const auto a = WriteQueue::activityOf(engine->m_path);
        engine->m_busyBeat = a ? a->beat : 0;
    }
    if (now - engine->m_busyLooked >= std::chrono::milliseconds(100)) {
        engine->m_busyLooked = now;
        const auto a = WriteQueue::activityOf(engine->m_path);
        if (a && a->beat != engine->m_busyBeat) {
            engine->m_busyBeat = a->beat;
            // The extension is the full recover time from now, not the shortened budget. With 4000
            // ms, a beat seen 3900 ms into the wait moves the deadline to 7900 ms.
            engine->m_busyDeadline =
                now + std::chrono::milliseconds(engine->m_options.lockRecoverMs);
            if (!a->work.isEmpty())
                lockwaits::notice(WriteQueue::waitingText(*a));
        }
    }
    // Zero makes SQLite give up with SQLITE_BUSY, which fail() reports as Fault::Busy.
    if (now >= engine->m_busyDeadline)
        return 0;
    // 500 plus 0 to 999 microseconds; the random part keeps waiting stations from trying in step.
    // The sleep is cut to the time left, so the last try comes close to the deadline and not past
    // it by a whole pause.
    const auto pause = std::chrono::microseconds(500 + QRandomGenerator::global()->bounded(1000));
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, engine->m_busyDeadline - now));
    return 1;
}

void SqlCipherEngine::publishProgress(const char* work, int percent) {
    m_queue.publish(work, percent);
}

EngineStatus SqlCipherEngine::lockTimedOut() const {
    return {Fault::Busy, storeError(StoreError::DatabaseLocked), {}};
}

// Waits for this station's turn and leaves the rest of the time to busyWait. Each successful or
// failed call needs a writeDone() after it, which restores the budget.
EngineStatus SqlCipherEngine::queueForWrite(std::chrono::steady_clock::time_point started) {
    const int budget = m_options.lockRecoverMs;
    if (m_queue.acquire(budget) == WriteQueue::Wait::TimedOut)
        return lockTimedOut();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    // A turn that came late, after a long writer, still leaves SQLite's own
    // lock a quarter of the limit.
    m_busyBudgetMs = std::max(budget / 4, budget - int(waited.count()));
    return {};
}

// The turn is kept as long as a transaction is open, so it covers everything between BEGIN and its
// end. After a failed BEGIN, a finished transaction or a single write, SQLite is back in
// autocommit and the next station may go.
void SqlCipherEngine::writeDone() {
    m_busyBudgetMs = m_options.lockRecoverMs;
    if (!m_db || sqlite3_get_autocommit(m_db))
        m_queue.release();
}

// Gives a single write outside a transaction its turn in the queue for as long as the object
// lives. Inside a transaction it does nothing, since an immediate or exclusive begin has already
// queued. Callers must check status() before they step the statement.
class SqlCipherEngine::AutocommitWrite {
public:
    explicit AutocommitWrite(SqlCipherEngine& engine)
        : m_engine(engine), m_started(std::chrono::steady_clock::now()) {
        // Decided once, so the destructor gives back a turn just when this object asked for it,
        // whatever the write did to the transaction state.
        m_own = engine.m_db && sqlite3_get_autocommit(engine.m_db);
        if (m_own)
            m_status = engine.queueForWrite(m_started);
    }
    ~AutocommitWrite() {
        if (m_own)
            m_engine.writeDone();
    }
    const EngineStatus& status() const { return m_status; }
    // The write itself has begun: what went before was waiting.
    void begun() {
        if (m_own)
            lockwaits::record(std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now() - m_started)
                                  .count());
    }

private:
    SqlCipherEngine& m_engine;
    std::chrono::steady_clock::time_point m_started;
    bool m_own = false;
    EngineStatus m_status;
};

EngineStatus SqlCipherEngine::begin(bool immediate) {
    if (!m_db)
        return fail(SQLITE_MISUSE);
    // A plain BEGIN takes no lock, so there is nothing to queue for yet.
    if (!immediate)
        return exec("BEGIN");
    const auto started = std::chrono::steady_clock::now();
    EngineStatus st = queueForWrite(started);
    if (st.ok())
        st = exec("BEGIN IMMEDIATE");
    if (st.ok())
        lockwaits::record(std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count());
    // After a successful BEGIN this just restores the budget, because the open transaction holds
    // on to the turn; after a failed one it also gives the turn back.
    writeDone();
    return st;
}

// Like an immediate begin, but it keeps readers out as well, because the file uses a rollback
// journal.
EngineStatus SqlCipherEngine::beginExclusive() {
    if (!m_db)
        return fail(SQLITE_MISUSE);
    EngineStatus st = queueForWrite(std::chrono::steady_clock::now());
    if (st.ok())
        st = exec("BEGIN EXCLUSIVE");
    writeDone();
    return st;
}

EngineStatus SqlCipherEngine::commit() {
    // A COMMIT refused as busy leaves the transaction open, and with it the turn in the queue; the
    // caller can try again or roll back.
    const EngineStatus st = exec("COMMIT");
    writeDone();
    return st;
}

EngineStatus SqlCipherEngine::rollback() {
    EngineStatus st;
    // SQLite may have rolled back on its own after an error, and a ROLLBACK without a transaction
    // would fail. Then there is nothing to undo, and the status stays good.
    if (m_db && !sqlite3_get_autocommit(m_db))
        st = exec("ROLLBACK");
    writeDone();
    return st;
}

// Asks SQLite instead of keeping a flag, because some errors end a transaction without a call to
// rollback().
bool SqlCipherEngine::inTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db);
}

// Binds by position, so the order must match the SQL of insertRecord and updateRecord: all fields,
// then the folded form of each string field, then the four stamp values if the table is stamped.
// What the callers add comes after these and is numbered from the end.
void SqlCipherEngine::bindRecord(sqlite3_stmt* st, const RecordBuffer& record) {
    int i = 1;
    for (const FieldDescriptor& f : record.info().fields) {
        const QVariant v = record.fieldValue(f.number);
        // A record number of 0 is bound as NULL; for an INTEGER PRIMARY KEY, SQLite then picks the
        // number itself, where 0 would be stored as it is.
        if (f.number == 1 && v.toLongLong() == 0)
            sqlite3_bind_null(st, i++);
        else if (f.type == FieldType::Memo)
            sqlite3_bind_text(st, i++, record.memo().isEmpty() ? "" : record.memo().constData(),
                              record.memo().size(), SQLITE_TRANSIENT);
        else
            bindValue(st, i++, v);
    }
    for (const FieldDescriptor& f : record.info().fields)
        if (f.type == FieldType::String)
            bindValue(st, i++, foldKey(m_collator, record.fieldValue(f.number).toString()));
    if (sql::stamped(record.table(), m_stampless)) {
        // Entry and kind from the caller; when and who from this station,
        // unless the records carry another store's.
        static const QByteArray author = stationAuthor().toUtf8();
        // Worked out once per process; login and machine are taken not to change while it runs.
        sqlite3_bind_int64(st, i++, record.stamp().entry);
        sqlite3_bind_int64(st, i++, int(record.stamp().kind));
        // Time and author come from the record unchanged here, so copied journal records keep
        // their origin and do not look as if this station had just written them.
        if (m_keepStamps) {
            const QByteArray carried = record.stamp().author.toUtf8();
            sqlite3_bind_int64(st, i++, record.stamp().savedAtMs);
            sqlite3_bind_text(st, i++, carried.constData(), int(carried.size()), SQLITE_TRANSIENT);
            return;
        }
        sqlite3_bind_int64(st, i++, QDateTime::currentMSecsSinceEpoch());
        // The author is a static array that outlives the statement, so SQLite need not copy it;
        // the carried author above is a local and has to be copied.
        sqlite3_bind_text(st, i++, author.constData(), int(author.size()), SQLITE_STATIC);
    }
}

// A write carries the fold guard in its own statement: SQLite then treats an
// INSERT as a multi-row one and copies every page it changes into a
// statement journal, enciphered, which doubles the cost of a bulk insert. So
// only the first write of a transaction carries it; once that one went in,
// the transaction holds the write lock, no refold can commit before it ends,
// and the rest go in plainly.
bool SqlCipherEngine::guardNeeded() const {
    // Outside a transaction each write stands alone and another station may refold between two of
    // them, so each carries the guard.
    return !m_foldChecked || !inTransaction();
}

void SqlCipherEngine::guardPassed() {
    // Nothing is noted for a single write, as the lock that keeps the folding in place ended with
    // it.
    if (inTransaction())
        m_foldChecked = true;
}

// The guard is the statement's last parameter, so its number equals the parameter count; callers
// count their own trailing values back from there.
void SqlCipherEngine::bindFoldGuard(sqlite3_stmt* st) {
    const QByteArray identity = m_collator.identity().toUtf8();
    sqlite3_bind_text(st, sqlite3_bind_parameter_count(st), identity.constData(),
                      int(identity.size()), SQLITE_TRANSIENT);
}

EngineStatus SqlCipherEngine::unguardedWrite() {
    // The guard held the write back: another station refolded the file
    // since it was opened here, or it records another collation.
    QString recorded;
    const int rc = recordedFold(recorded);
    if (rc != SQLITE_OK)
        return fail(rc);
    // The folding is ours after all, so the guard was not the cause. NoRow without a text tells
    // updateRecord to look for another reason, a row that is gone or has a newer version.
    if (recorded == m_collator.identity())
        return {Fault::NoRow, {}, {}};
    // Remembered, so later inserts and updates are refused before they prepare a statement or
    // queue.
    m_keysForeign = true;
    return keysOfLaterCollation();
}

// Reads by position, so the SELECT must give the fields in descriptor order, then the row version,
// then the stamp. With five fields, columns 0 to 4 are the fields, 5 is the version and 6 to 9 are
// entry, kind, time and author.
void SqlCipherEngine::readRecord(sqlite3_stmt* st, RecordBuffer& out, qint64& version) {
    int i = 0;
    for (const FieldDescriptor& f : out.info().fields) {
        if (f.type == FieldType::Memo) {
            out.setMemo(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                   sqlite3_column_bytes(st, i)));
        } else if (f.type == FieldType::String) {
            writeFixedUtf8(out.image() + f.offset, f.size,
                           QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                      sqlite3_column_bytes(st, i)));
        } else {
            out.setFieldValue(f.number, static_cast<qint64>(sqlite3_column_int64(st, i)));
        }
        ++i;
    }
    version = sqlite3_column_int64(st, i);
    if (sql::stamped(out.table(), m_stampless)) {
        JournalStamp& stamp = out.stamp();
        stamp.entry = quint32(sqlite3_column_int64(st, i + 1));
        stamp.kind = kindOf(sqlite3_column_int64(st, i + 2));
        stamp.savedAtMs = sqlite3_column_int64(st, i + 3);
        stamp.author =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i + 4)),
                              sqlite3_column_bytes(st, i + 4));
    }
}

EngineStatus SqlCipherEngine::highestNumber(TableId table, qint64& number) {
    int rc;
    sqlite3_stmt* st = statement(Slot::Highest, int(table), 0, rc, [&] {
        return "SELECT max(" + sql::primaryColumn(table) + ") FROM " + sql::tableName(table);
    });
    if (!st)
        return fail(rc);
    StatementUse use{st};
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
        return fail(rc);
    // max() over an empty table still gives one row, holding NULL, which reads as 0 here.
    number = sqlite3_column_int64(st, 0);
    return {};
}

// Stores a new row and gives back the version it starts with. The statement is prepared and bound
// before the station queues, so other stations do not wait for that work.
EngineStatus SqlCipherEngine::insertRecord(const RecordBuffer& record, qint64& version) {
    int rc;
    if (m_keysForeign)
        return keysOfLaterCollation();
    const bool guarded = guardNeeded();
    sqlite3_stmt* st = statement(Slot::Insert, int(record.table()), guarded ? 0 : 1, rc, [&] {
        return sql::insertRecord(record.table(), guarded, m_stampless);
    });
    if (!st)
        return fail(rc, record.table());
    StatementUse use{st};
    bindRecord(st, record);
    if (guarded)
        bindFoldGuard(st);
    // Each stored row starts at a version of its own: a held number is
    // recognised by its version, and a row that another station stored under
    // the same number must never pass for ours.
    const qint64 start = QRandomGenerator::global()->bounded(qint64(1), qint64(1) << 52);
    // With the guard as the last parameter the version is the one before it: of 20 parameters it
    // is 19 when guarded, and of 19 it is the last when not.
    sqlite3_bind_int64(st, sqlite3_bind_parameter_count(st) - (guarded ? 1 : 0), start);
    AutocommitWrite write(*this);
    if (!write.status().ok())
        return write.status();
    rc = sqlite3_step(st);
    write.begun();
    if (rc != SQLITE_DONE)
        return fail(rc, record.table());
    // An INSERT that succeeds without adding a row was held back by the guard's condition.
    if (sqlite3_changes(m_db) == 0)
        return unguardedWrite();
    // Noted only after the row went in; from then on the open transaction holds the write lock,
    // and its later writes can go without the guard.
    if (guarded)
        guardPassed();
    version = start;
    return {};
}

// Given an expected version, it writes only if the row still has it, which is how a change by
// another station is noticed. Without one the row is overwritten whatever its version, and the new
// version is read back.
EngineStatus SqlCipherEngine::updateRecord(const RecordBuffer& record, Position position,
                                           const qint64* expectedVersion, qint64& version) {
    const TableId table = record.table();
    int rc;
    const bool watched = expectedVersion != nullptr;
    if (m_keysForeign)
        return keysOfLaterCollation();
    const bool guarded = guardNeeded();
    sqlite3_stmt* st =
        statement(watched ? Slot::UpdateWatched : Slot::Update, int(table), guarded ? 0 : 1, rc,
                  [&] { return sql::updateRecord(table, watched, guarded, m_stampless); });
    if (!st)
        return fail(rc, table);
    AutocommitWrite write(*this);
    if (!write.status().ok())
        return write.status();
    {
        // This scope resets the update statement before the version is read below.
        StatementUse use{st};
        bindRecord(st, record);
        if (guarded)
            bindFoldGuard(st);
        // The number of the last parameter before the guard. Of 20 parameters with a guard, n is
        // 19: a watched update has the position at 18 and the version at 19, a plain one has the
        // position at 19.
        int n = sqlite3_bind_parameter_count(st) - (guarded ? 1 : 0);
        if (expectedVersion) {
            sqlite3_bind_int64(st, n - 1, position);
            sqlite3_bind_int64(st, n, *expectedVersion);
        } else {
            sqlite3_bind_int64(st, n, position);
        }
        rc = sqlite3_step(st);
        write.begun();
        if (rc != SQLITE_DONE)
            return fail(rc, table);
        if (sqlite3_changes(m_db) == 0) {
            // Without a guard, a missing row or a different version are the causes left.
            if (!guarded)
                return {Fault::NoRow, storeError(StoreError::ChangedByOther), {}};
            if (const EngineStatus why = unguardedWrite(); why.fault != Fault::NoRow)
                return why;
            return {Fault::NoRow, storeError(StoreError::ChangedByOther), {}};
        }
        if (guarded)
            guardPassed();
    }
    if (expectedVersion) {
        // Not read back, so it relies on the UPDATE raising rowversion by exactly one: expected
        // 41, now 42.
        version = *expectedVersion + 1;
        return {};
    }
    sqlite3_stmt* vs = statement(Slot::Version, int(table), 0, rc, [&] {
        return "SELECT rowversion FROM " + sql::tableName(table) + " WHERE " +
               sql::primaryColumn(table) + " = ?";
    });
    if (!vs)
        return fail(rc, table);
    StatementUse use{vs};
    // Looked up by the number in the record and not by position, because the update writes the
    // number field too and may have changed it.
    sqlite3_bind_int64(vs, 1, record.fieldValue(1).toLongLong());
    rc = sqlite3_step(vs);
    if (rc != SQLITE_ROW)
        return fail(rc, table);
    version = sqlite3_column_int64(vs, 0);
    return {};
}

// Carries no fold guard, since a delete stores no folded key; it also works on a file whose keys
// are of a later collation.
EngineStatus SqlCipherEngine::deleteRecord(TableId table, Position position,
                                           const qint64* expectedVersion) {
    int rc;
    sqlite3_stmt* st =
        statement(expectedVersion ? Slot::DeleteWatched : Slot::Delete, int(table), 0, rc, [&] {
            return "DELETE FROM " + sql::tableName(table) + " WHERE " + sql::primaryColumn(table) +
                   " = ?" + (expectedVersion ? " AND rowversion = ?" : "");
        });
    if (!st)
        return fail(rc, table);
    StatementUse use{st};
    sqlite3_bind_int64(st, 1, position);
    if (expectedVersion)
        sqlite3_bind_int64(st, 2, *expectedVersion);
    AutocommitWrite write(*this);
    if (!write.status().ok())
        return write.status();
    rc = sqlite3_step(st);
    write.begun();
    if (rc != SQLITE_DONE)
        return fail(rc, table);
    // Either there is no such row or, with an expected version, it has been changed since; the
    // caller gets the same answer for both.
    if (sqlite3_changes(m_db) == 0)
        return {Fault::NoRow, storeError(StoreError::RecordNotAvailable), {}};
    return {};
}

EngineStatus SqlCipherEngine::fetchPosition(Position position, RecordBuffer& out, qint64& version) {
    int rc;
    sqlite3_stmt* st = statement(Slot::ByPosition, int(out.table()), 0, rc,
                                 [&] { return sql::selectByPosition(out.table(), m_stampless); });
    if (!st)
        return fail(rc);
    StatementUse use{st};
    sqlite3_bind_int64(st, 1, position);
    rc = sqlite3_step(st);
    // out and version are left as they were when no row is found.
    if (rc == SQLITE_DONE)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    if (rc != SQLITE_ROW)
        return fail(rc);
    readRecord(st, out, version);
    return {};
}

EngineStatus SqlCipherEngine::fetchKey(Key key, const RecordBuffer& values, RecordBuffer& out,
                                       Position& position, qint64& version) {
    const KeyDef& def = keyDef(key);
    const KeyTuple t = keyTupleOf(key, values, 0, *this);
    if (def.primary) {
        // Set before the lookup, so the caller gets the position even if no such row exists.
        position = t.parts[0].toLongLong();
        return fetchPosition(position, out, version);
    }
    int rc;
    sqlite3_stmt* st =
        statement(Slot::ByKey, int(key), 0, rc, [&] { return sql::selectByKey(key, m_stampless); });
    if (!st)
        return fail(rc);
    StatementUse use{st};
    for (int i = 0; i < def.componentCount; ++i)
        bindValue(st, i + 1, t.parts[i]);
    // One step is made, so if several rows share the key, the first in the statement's order is
    // the one returned.
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE)
        return {Fault::NoRow, storeError(StoreError::RecordNotFound), {}};
    if (rc != SQLITE_ROW)
        return fail(rc);
    readRecord(st, out, version);
    // Field 1 is the record's number, which is also its position.
    position = out.fieldValue(1).toLongLong();
    return {};
}

// The engine still owns the connection: callers must not close it, and must fetch it again after
// anything that can reopen the file, prepareTable included.
sqlite3* rawConnection(const SqlCipherEngine& engine) {
    return engine.handle();
}

} // namespace notivar::store
