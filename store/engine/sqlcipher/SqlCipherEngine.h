#pragma once

#include "store/core/Engine.h"
#include "store/core/Maintenance.h"
#include "store/engine/sqlcipher/StatementCache.h"
#include "store/engine/sqlcipher/WriteQueue.h"

#include <QElapsedTimer>
#include <QHash>

#include <atomic>
#include <chrono>

struct sqlite3;
struct sqlite3_stmt;

namespace notivar::store {

class SqlCipherSearch;

// Resets a cached statement on every way out of a call.
struct StatementUse {
    sqlite3_stmt* st;
    ~StatementUse();
};

// The Engine over SQLCipher (SQLite 3.15.2 inside, linked statically): one
// connection to one record file. Rollback journal with synchronous=FULL,
// the owner password given with sqlite3_key() as a key derived once per file
// per process. Writers queue on the file's WriteQueue, and every wait for one
// of SQLite's locks retries every millisecond or so: both within the
// lock-recover time.
class SqlCipherEngine : public Engine {
public:
    explicit SqlCipherEngine(FileId file);
    ~SqlCipherEngine() override;

    EngineStatus open(const QString& path, const OpenOptions& options) override;
    // As open(), with the file enciphered under `password` instead of the
    // owner password: the administrator's tool, changing it. `password`
    // must outlive the connection.
    EngineStatus openUnder(const QString& path, const OpenOptions& options,
                           const QByteArray& password);
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    bool isReadOnly() const override { return m_readOnly; }

    EngineStatus prepareTable(TableId table, bool create) override;
    EngineStatus rebuildKeys(TableId table) override;

    EngineStatus begin(bool immediate) override;
    // BEGIN EXCLUSIVE once this station's turn in the write queue has come:
    // then no station reads or writes the file until the transaction ends.
    EngineStatus beginExclusive();
    EngineStatus commit() override;
    EngineStatus rollback() override;
    bool inTransaction() const override;

    EngineStatus highestNumber(TableId table, qint64& number) override;
    EngineStatus insertRecord(const RecordBuffer& record, qint64& version) override;
    void keepJournalStamps(bool keep) override { m_keepStamps = keep; }
    EngineStatus updateRecord(const RecordBuffer& record, Position position,
                              const qint64* expectedVersion, qint64& version) override;
    EngineStatus deleteRecord(TableId table, Position position,
                              const qint64* expectedVersion = nullptr) override;

    EngineStatus fetchPosition(Position position, RecordBuffer& out, qint64& version) override;
    EngineStatus fetchKey(Key key, const RecordBuffer& values, RecordBuffer& out,
                          Position& position, qint64& version) override;
    EngineStatus readJournal(quint32 entry, JournalKind kind, RecordBuffer& scratch,
                             const RecordVisitor& visit) override;
    EngineStatus readOrdered(Key key, Seek seek, const KeyTuple& from, int limit,
                             RecordBuffer& scratch, const RecordVisitor& visit) override;
    EngineStatus browse(Key order, Seek seek, const KeyTuple& from, int limit, RowContent content,
                        QList<BrowseRow>& rows) override;
    EngineStatus browseRow(Key order, Position position, RowContent content,
                           BrowseRow& row) override;
    EngineStatus readDescription(Position position, QString& description) override;
    EngineStatus numberRange(TableId table, qint64& lowest, qint64& highest) override;
    // The other file is the one of that name beside this one.
    EngineStatus attach(FileId other) override;
    EngineStatus detach(FileId other) override;
    void sizeCacheForBulk(bool bulk) override;
    void publishProgress(const char* work, int percent) override;
    const Collator& collator() const override { return m_collator; }
    // True when the file's keys come from a later ICU than this station's:
    // it reads them but writes none.
    bool keysForeign() const { return m_keysForeign; }

    // Builds a fresh copy of the whole file beside it (keys folded afresh,
    // rows on damaged pages left out) and writes it into the open file with
    // the online backup API, holding the write lock throughout, so other
    // stations see the new content and the file is never removed or renamed.
    // The original is copied aside only when some rows cannot be read, and
    // kept as "<file>.damaged-<date>" when they could not be copied. A
    // rebuild cut short leaves its fresh copy and that copy of the original
    // under the names below, which the next rebuild removes.
    EngineStatus rebuildFile(RebuildReport& report);
    static QString rebuildCopyPath(const QString& path);   // "<file>.rebuild"
    static QString originalCopyPath(const QString& path);  // "<file>.before-rebuild"
    static QString damagedCopyPrefix(const QString& path); // "<file>.damaged-"
    // PRAGMA quick_check (or integrity_check): Corrupt with the first finding.
    EngineStatus checkFile(bool full, QStringList* findings = nullptr);
    // Reads every record of every table in slices of their own, so no read
    // lock is held for long: Corrupt at the first page that cannot be read.
    // Stops early, with no finding, once `stop` is set.
    EngineStatus scanFile(const std::atomic<bool>& stop);
    // Makes a statement under way on this connection give up (from any thread).
    void interrupt();

    // For tests: the plan SQLite chooses for a statement of this engine.
    QStringList queryPlan(const QByteArray& sql);
    SearchIndex* searchIndex() override;

private:
    friend class SqlCipherSearch;
    friend sqlite3* rawConnection(const SqlCipherEngine& engine);
    sqlite3* handle() const { return m_db; }
    class Beating {
    public:
        Beating(SqlCipherEngine& engine, const char* work);
        ~Beating();
        Beating(const Beating&) = delete;
        Beating& operator=(const Beating&) = delete;

    private:
        static int tick(void* self);
        SqlCipherEngine& m_engine;
        const char* m_work;
        QElapsedTimer m_clock;
    };
    EngineStatus openWith(const QString& path, const OpenOptions& options,
                          const QByteArray* password);
    EngineStatus openOnce(bool& freshSalt);
    EngineStatus fail(int rc, std::optional<TableId> table = {});
    EngineStatus exec(const char* sql);
    sqlite3_stmt* statement(const QByteArray& sql, int& rc);
    // The statements of every read and write, cached under a number so that
    // their SQL text is built once per connection: building it costs about a
    // sixth of a page read.
    enum class Slot : quint32 {
        Insert,
        Update,
        UpdateWatched,
        Version,
        Delete,
        DeleteWatched,
        ByPosition,
        ByKey,
        Ordered,
        Browse,
        BrowseListed,
        BrowseByPosition,
        Description,
        Highest,
        Lowest,
        Journal,
    };
    template <class Build>
    sqlite3_stmt* statement(Slot slot, int a, int b, int& rc, Build&& build) {
        const quint32 id = static_cast<quint32>(slot) << 16 | quint32(a) << 8 | quint32(b);
        if (sqlite3_stmt* st = m_slots.value(id)) {
            rc = 0;
            return st;
        }
        sqlite3_stmt* st = statement(build(), rc);
        if (st)
            m_slots.insert(id, st);
        return st;
    }
    void finalizeAll();
    void applyCacheSize(const char* schema);
    bool tableExists(TableId table, int& rc);
    EngineStatus checkKeys(TableId table);
    EngineStatus copyInto(RebuildReport& report, bool salvage);
    int writeBack(sqlite3* source);
    EngineStatus salvageTable(TableId table, RebuildReport& report);
    EngineStatus lockTimedOut() const;
    EngineStatus scanFailure(int rc);
    // Waits in the write queue; on success the busy handler gets what is
    // left of the lock-recover time.
    EngineStatus queueForWrite(std::chrono::steady_clock::time_point started);
    void writeDone(); // gives the queue back once no transaction is open
    static int busyWait(void* self, int tries);
    // A single write outside a transaction queues for its own length.
    class AutocommitWrite;
    // Creates the bookkeeping table if missing and records the folding.
    EngineStatus recordFold(const char* schema, bool keepRecorded);
    int recordedFold(QString& identity);
    // Takes the collation the file records, or says the keys must be refolded.
    EngineStatus adoptFold(const QString& recorded);
    bool guardNeeded() const;
    void guardPassed();
    void bindFoldGuard(sqlite3_stmt* st);
    EngineStatus unguardedWrite();
    void bindRecord(sqlite3_stmt* st, const RecordBuffer& record);
    void readRecord(sqlite3_stmt* st, RecordBuffer& out, qint64& version);
    // Gives an older journal its provenance columns in place; a read-only
    // one is read without them.
    EngineStatus stampJournal();
    QList<QByteArray> journalShape(int& rc);

    FileId m_file;
    QString m_path;
    OpenOptions m_options;
    const QByteArray* m_password = nullptr; // null: the owner password
    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    bool m_keyedFromFile = false; // opened under the salt the file holds, and read
    Collator m_collator;          // nv_fold() holds its address
    bool m_keysForeign = false;
    bool m_stampless = false;
    bool m_keepStamps = false; // journal records keep the time and author they carry // an older
                               // UpDate table this station cannot add columns to
    StatementCache m_statements;
    QHash<quint32, sqlite3_stmt*> m_slots; // the same statements, by Slot
    std::unique_ptr<SqlCipherSearch> m_search;
    EngineStatus m_openFailure; // why the last open failed after the file was opened
    WriteQueue m_queue;
    // The recorded folding was found to be ours in the transaction under way
    // (reset at every commit and rollback by SQLite's hooks).
    bool m_foldChecked = false;
    bool m_bulkCache = false;
    int m_busyBudgetMs = 10000;
    std::chrono::steady_clock::time_point m_busyDeadline;
    std::chrono::steady_clock::time_point m_busyLooked; // at the long writer's progress
    quint64 m_busyBeat = 0;
};

} // namespace notivar::store
