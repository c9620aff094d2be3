#pragma once

#include "store/core/Engine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QVariantList>

#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace notivar::store {

namespace sql {
struct StampSql;
}

class PostgresSearch;

// The Engine over a PostgreSQL server (libpq): one connection per record
// file per context, the file's tables in one schema of the database. The
// same row versions, keyset pages and folded shadow columns as the files;
// what SQLite's file lock does for numbering, a transaction-scoped advisory
// lock per file does here, so two stations never take one number.
class PostgresEngine : public Engine {
public:
    explicit PostgresEngine(FileId file);
    ~PostgresEngine() override;

    // `path` names the file only for its tables; the server and schema come
    // from the connection setting.
    EngineStatus open(const QString& path, const OpenOptions& options) override;
    void close() override;
    bool isOpen() const override { return m_conn != nullptr; }
    bool isReadOnly() const override { return m_readOnly; }

    EngineStatus prepareTable(TableId table, bool create) override;
    EngineStatus rebuildKeys(TableId table) override;
    // Written to a small table (nv_progress) through a connection of its
    // own, since the writer's transaction shows nothing to others before it
    // commits; the row goes when the transaction ends.
    void publishProgress(const char* work, int percent) override;

    EngineStatus begin(bool immediate) override;
    EngineStatus commit() override;
    EngineStatus rollback() override;
    bool inTransaction() const override;
    EngineStatus recover(bool& committed) override;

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
    EngineStatus attach(FileId other) override;
    EngineStatus detach(FileId other) override;
    // Sort keys as text under the "C" collation: each key byte as the
    // character of that number, whose UTF-8 keeps the bytes' order.
    const Collator& collator() const override { return m_collator; }
    QVariant fold(const QString& text) const override;
    QVariant foldPrefix(const QString& prefix) const override;

    // For tests: the server's plan for one of this engine's statements
    // (written with ? marks) run with `params`.
    QStringList queryPlan(const QByteArray& sql, const QVariantList& params);
    PGconn* handle() const { return m_conn; }
    SearchIndex* searchIndex() override;
    // What a server condition (SQLSTATE) means to the store.
    static Fault faultOf(const QByteArray& sqlstate);
    // Our statements are written with ? marks; the server numbers them.
    static QByteArray numberedMarks(const QByteArray& sql);

    struct ResultFree {
        void operator()(PGresult* r) const;
    };
    using Result = std::unique_ptr<PGresult, ResultFree>;

private:
    friend class PostgresSearch;
    EngineStatus connect();
    EngineStatus setUpSession();
    EngineStatus fail(const PGresult* result, std::optional<TableId> table = {});
    EngineStatus lostConnection();
    // Opens the broken connection again, trying for up to the lock-recover time.
    EngineStatus reconnect();
    struct Params {
        int count = 0;
        const char* const* values = nullptr;
        const int* lengths = nullptr;
        const int* formats = nullptr;
    };
    // One statement on the connection as it is; Lost when it broke.
    EngineStatus send(const QByteArray& sql, const Params& params, Result& result,
                      std::optional<TableId> table);
    // A write outside a transaction, in one of its own.
    EngineStatus runAlone(const QByteArray& sql, const Params& params, Result& result,
                          std::optional<TableId> table);
    // Reads and session settings, which may be sent again after a loss.
    static bool resendable(const QByteArray& sql);
    // Runs BEGIN and a statement whose last column is the transaction's id.
    EngineStatus beginWithId(const QByteArray& statement);
    // Finds out whether the transaction m_unsettledTxid committed: Ok when
    // it did, Lost when it did not or the server stays away (then the id is kept).
    EngineStatus settle();
    // Runs a statement written with ? marks, prepared once per connection.
    // Outside a transaction a lost connection is opened again; a read is
    // then sent again, a write only when it certainly did not land.
    EngineStatus run(const QByteArray& sql, const QVariantList& params, Result& result,
                     std::optional<TableId> table = {});
    // As run, planned afresh for its values each time rather than kept.
    EngineStatus runPlannedEachTime(const QByteArray& sql, const QVariantList& params,
                                    Result& result);
    EngineStatus exec(const QByteArray& sql);
    EngineStatus lockFile();
    // The file lock `lockSql` takes when another station holds it: waited
    // for while the holder's published progress advances.
    EngineStatus waitForLock(const QByteArray& lockSql, const QByteArray& keys, Result& result);
    // What the station holding one of `keys` last published; false when it
    // publishes nothing (or it cannot be read).
    struct Holder {
        qint64 beat = 0;
        int percent = -1;
        QString work;
        QString station;
    };
    bool holderProgress(const QByteArray& keys, Holder& out);
    bool openProgress();
    void endProgress();
    std::optional<FileId> m_attached; // its numbering lock is taken with this file's
    EngineStatus tableExists(TableId table, bool& exists);
    EngineStatus checkKeys(TableId table);
    EngineStatus createTable(TableId table);
    // Gives an older journal its provenance columns in place; one this role
    // may not alter (or a standby's) is read without them.
    EngineStatus stampJournal();
    EngineStatus refold(TableId table);
    EngineStatus recordedFold(QString& identity);
    EngineStatus adoptFold(const QString& recorded);
    EngineStatus foldChanged();
    static QByteArray serverIndex(Key key);
    EngineStatus readOrderedRows(const QByteArray& sql, Key key, Seek seek, const KeyTuple& from,
                                 int limit, Result& result);
    QVariantList recordParams(const RecordBuffer& record, qint64 number) const;
    void readRecord(const PGresult* r, int row, RecordBuffer& out, qint64& version) const;
    static const sql::StampSql& stampSql();

    FileId m_file;
    OpenOptions m_options;
    PGconn* m_conn = nullptr;
    bool m_readOnly = false;
    Collator m_collator;
    bool m_stampless = false;
    bool m_keepStamps = false;  // journal records keep the time and author they carry   // an older
                                // UpDate table without provenance columns
    bool m_keysForeign = false; // the schema's keys come from a later ICU
    // The connection broke inside a transaction: everything fails until the
    // caller rolls back, so no half of the transaction runs on its own.
    bool m_transactionLost = false;
    qint64 m_txid = 0;                        // the open transaction's id, once known
    qint64 m_unsettledTxid = 0;               // a transaction whose COMMIT answer was lost
    QByteArray m_schema;                      // quoted
    QHash<QByteArray, QByteArray> m_prepared; // SQL text -> statement name
    bool m_planEachTime = false;              // send() leaves the statement unnamed
    std::unique_ptr<PostgresSearch> m_search;
    PGconn* m_progress = nullptr; // publishes a long writer's progress, while it runs
    bool m_progressFailed = false;
    qint64 m_beat = 0;
    QElapsedTimer m_published;
    int m_publishedPercent = -1;
};

} // namespace notivar::store
