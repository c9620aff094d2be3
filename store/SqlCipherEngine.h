#pragma once

#include "store/Engine.h"

#include <QHash>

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
// busy timeout = lock-recover time, the owner password given with
// sqlite3_key() as a key derived once per file per process.
class SqlCipherEngine : public Engine {
public:
    explicit SqlCipherEngine(FileId file);
    ~SqlCipherEngine() override;

    EngineStatus open(const QString& path, const OpenOptions& options) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }
    bool isReadOnly() const override { return m_readOnly; }

    EngineStatus prepareTable(TableId table, bool create) override;
    EngineStatus rebuildKeys(TableId table) override;

    EngineStatus begin(bool immediate) override;
    EngineStatus commit() override;
    EngineStatus rollback() override;
    bool inTransaction() const override;

    EngineStatus highestNumber(TableId table, qint64& number) override;
    EngineStatus insertRecord(const RecordBuffer& record, qint64& version) override;
    EngineStatus updateRecord(const RecordBuffer& record, Position position,
                              const qint64* expectedVersion, qint64& version) override;
    EngineStatus deleteRecord(TableId table, Position position,
                              const qint64* expectedVersion = nullptr) override;

    EngineStatus fetchPosition(Position position, RecordBuffer& out, qint64& version) override;
    EngineStatus fetchKey(Key key, const RecordBuffer& values, RecordBuffer& out,
                          Position& position, qint64& version) override;
    EngineStatus readOrdered(Key key, Seek seek, const KeyTuple& from, int limit,
                             RecordBuffer& scratch, const RecordVisitor& visit) override;
    EngineStatus browse(Key order, Seek seek, const KeyTuple& from, int limit,
                        QList<BrowseRow>& rows) override;
    EngineStatus browseRow(Key order, Position position, BrowseRow& row) override;
    EngineStatus numberRange(TableId table, qint64& lowest, qint64& highest) override;
    EngineStatus attach(FileId other, const QString& path) override;
    EngineStatus detach(FileId other) override;
    const Collator& collator() const override { return m_collator; }
    // True when the file's keys come from a later ICU than this station's:
    // it reads them but writes none.
    bool keysForeign() const { return m_keysForeign; }

    // For tests: the plan SQLite chooses for a statement of this engine.
    QStringList queryPlan(const QByteArray& sql);
    sqlite3* handle() const { return m_db; }
    SearchIndex* searchIndex() override;

private:
    friend class SqlCipherSearch;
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
        BrowseByPosition,
        Highest,
        Lowest,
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
    bool tableExists(TableId table, int& rc);
    EngineStatus checkKeys(TableId table);
    EngineStatus copyOut();
    // Creates the bookkeeping table if missing and records the folding.
    EngineStatus recordFold(const char* schema, bool keepRecorded);
    int recordedFold(QString& identity);
    // Takes the collation the file records, or says the keys must be refolded.
    EngineStatus adoptFold(const QString& recorded);
    void bindFoldGuard(sqlite3_stmt* st);
    EngineStatus unguardedWrite();
    void bindRecord(sqlite3_stmt* st, const RecordBuffer& record);
    void readRecord(sqlite3_stmt* st, RecordBuffer& out, qint64& version);

    FileId m_file;
    QString m_path;
    OpenOptions m_options;
    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    Collator m_collator; // nv_fold() holds its address
    bool m_keysForeign = false;
    QHash<QByteArray, sqlite3_stmt*> m_statements;
    QHash<quint32, sqlite3_stmt*> m_slots; // the same statements, by Slot
    std::unique_ptr<SqlCipherSearch> m_search;
};

} // namespace notivar::store
