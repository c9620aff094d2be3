#pragma once

#include "platform/core/Collator.h"
#include "store/core/Outcome.h"
#include "store/core/RecordBuffer.h"
#include "store/core/Tables.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace notivar::store {

class SearchIndex;

// The values of one key for one record, as the key orders them: sort keys
// (Collator) for case-insensitive STRING components, integers for the rest, then the
// record's position (which breaks ties between equal keys).
struct KeyTuple {
    QVariant parts[4];
    int count = 0; // components including the position
};

enum class Seek { First, Last, After, Before, AtOrAfter, AtOrBefore };

// What went wrong inside the engine, in terms the managers decide on.
enum class Fault {
    None,
    Missing,     // the file (or table) does not exist
    Busy,        // locked by another station past the lock-recover time
    ReadOnly,    // write access refused (file or folder)
    NotDatabase, // wrong password, or not a record file
    Corrupt,     // damaged data or keys
    Duplicate,   // a unique key would be duplicated
    NoRow,       // the watched or addressed row was not there to write
    Mislinked,   // the engine answers no cipher_version: it could not encipher
    Denied,      // the server refuses this role what it asked (its words in the text)
    // The connection to the server broke, or the server could not be reached
    // within the lock-recover time. Nothing of the call, or of the
    // transaction it was part of, is stored: recover() then says whether a
    // lost COMMIT went through.
    Lost,
    Other,
};

struct [[nodiscard]] EngineStatus {
    Fault fault = Fault::None;
    ErrorInfo error;
    std::optional<Key> duplicateKey; // for Fault::Duplicate
    bool ok() const { return fault == Fault::None; }
};

// How much of each row a browse read builds. The list shows no
// description: it reads the highlighted row's alone (readDescription).
// Exports and printing take rows whole.
enum class RowContent { Listed, Whole };

// One row of the entry list: Tivet joined with its Category and OpSys.
struct BrowseRow {
    Position position = 0;
    quint32 recordNumber = 0; // TIVT:RECORDNUMBER
    QString ctgrDescription;  // CTGR:DESCRIPTION (blank when missing)
    qint32 dateOfRecord = 0;  // TIVT:DATEOFRECORD
    QString opsName;          // OPS:NAME (blank when missing)
    QString title;            // TIVT:TITLE
    QString description;      // TIVT:DESCRIPTION, the whole memo, when described
    QString osName;           // TIVT:OSNAME
    QString catName;          // TIVT:CATNAME
    qint32 os = 0;            // TIVT:OS
    qint32 category = 0;      // TIVT:CATEGORY
    qint32 opsOs = 0;         // OPS:OS (0 when missing)
    qint32 ctgrCategory = 0;  // CTGR:CATEGORY (0 when missing)
    KeyTuple key;             // in the order the row was read
    bool described = false;   // description read (a Whole row, or read since)
};

using RecordVisitor = std::function<bool(const RecordBuffer&, Position, qint64 version)>;

// One open record file in one context. Everything the managers and the
// browse view need from a storage engine; SQL stays behind this interface.
class Engine {
public:
    struct OpenOptions {
        bool write = true;
        bool create = false;
        int lockRecoverMs = 10000;
    };

    virtual ~Engine() = default;

    virtual EngineStatus open(const QString& path, const OpenOptions& options) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isReadOnly() const = 0;

    // Makes the table exist (empty when new); Corrupt when its keys must be rebuilt.
    virtual EngineStatus prepareTable(TableId table, bool create) = 0;
    virtual EngineStatus rebuildKeys(TableId table) = 0;

    virtual EngineStatus begin(bool immediate) = 0;
    virtual EngineStatus commit() = 0;
    virtual EngineStatus rollback() = 0;
    virtual bool inTransaction() const = 0;
    // After Lost and a rollback: opens the connection again (waiting up to
    // the lock-recover time) and says whether the transaction whose COMMIT
    // answer was lost committed after all. Lost while the server stays away.
    virtual EngineStatus recover(bool& committed) {
        committed = false;
        return {};
    }

    virtual EngineStatus highestNumber(TableId table, qint64& number) = 0;
    // Adds the record under the number in its buffer (0: the next free one);
    // `version` is the stored row's first version, different for every row.
    virtual EngineStatus insertRecord(const RecordBuffer& record, qint64& version) = 0;
    // Writes the buffer over the record at `position`; with `expectedVersion`
    // only if the stored version is still that one (NoRow otherwise).
    virtual EngineStatus updateRecord(const RecordBuffer& record, Position position,
                                      const qint64* expectedVersion, qint64& version) = 0;
    // With `expectedVersion` only if the stored version is still that one.
    // NoRow when nothing was removed.
    virtual EngineStatus deleteRecord(TableId table, Position position,
                                      const qint64* expectedVersion = nullptr) = 0;

    virtual EngineStatus fetchPosition(Position position, RecordBuffer& out, qint64& version) = 0;
    // Exact match on every component of `key` taken from `values`; NoRow when absent.
    virtual EngineStatus fetchKey(Key key, const RecordBuffer& values, RecordBuffer& out,
                                  Position& position, qint64& version) = 0;
    // Reads up to `limit` records in key order from `from` (ignored for First/Last).
    // Before/AtOrBefore/Last deliver in descending order.
    virtual EngineStatus readOrdered(Key key, Seek seek, const KeyTuple& from, int limit,
                                     RecordBuffer& scratch, const RecordVisitor& visit) = 0;

    // The journal records of one entry (entry 0: of every entry) of one kind
    // (Unknown: of any kind), oldest first. This one reads the whole journal;
    // the engines read an index of it.
    virtual EngineStatus readJournal(quint32 entry, JournalKind kind, RecordBuffer& scratch,
                                     const RecordVisitor& visit);

    virtual EngineStatus browse(Key order, Seek seek, const KeyTuple& from, int limit,
                                RowContent content, QList<BrowseRow>& rows) = 0;
    virtual EngineStatus browseRow(Key order, Position position, RowContent content,
                                   BrowseRow& row) = 0;
    // The stored description of the entry at `position`; NoRow when it is gone.
    virtual EngineStatus readDescription(Position position, QString& description) = 0;
    virtual EngineStatus numberRange(TableId table, qint64& lowest, qint64& highest) = 0;

    // Joins the store's other record file to this connection so that one
    // transaction spans both: the engine commits them together (a crash
    // keeps both files' changes or neither). Its tables are then read and
    // written through this engine, which finds the file where it keeps this
    // one. Detach before the connection is used otherwise.
    virtual EngineStatus attach(FileId other) = 0;
    virtual EngineStatus detach(FileId other) = 0;
    // Bulk work (an import) writes many rows into keys spread over the whole
    // file: a cache that holds their pages keeps it linear. Until set back.
    virtual void sizeCacheForBulk(bool bulk) { (void)bulk; }
    // Journal records stored from now on keep the time and author their
    // stamp gives (an import of another store's journal) instead of taking
    // this station's; until set back.
    virtual void keepJournalStamps(bool keep) { (void)keep; }
    // A long writer holding the write lock (an import, a refold) says how
    // far it has come (percent, or -1), where the stations waiting for the
    // lock read it: they wait on while it advances. `work` names it to
    // them: "import".
    virtual void publishProgress(const char* work, int percent) {
        (void)work;
        (void)percent;
    }

    // The full-text index of the entries, on this connection; null where the
    // engine has none. Valid until the engine closes.
    virtual SearchIndex* searchIndex() { return nullptr; }
    // The collation the file's case-insensitive keys were made with.
    virtual const Collator& collator() const { return Collator::user(); }
    // A case-insensitive key component's folded value as this engine
    // stores it, and the lowest folded value of any text beginning with
    // `prefix`. Folded values compare as their bytes (foldedBytes).
    virtual QVariant fold(const QString& text) const;
    virtual QVariant foldPrefix(const QString& prefix) const;
};

// The bytes a folded value compares by: a sort key's own, a text's UTF-8.
QByteArray foldedBytes(const QVariant& folded);

std::unique_ptr<Engine> createEngine(FileId file);
// For tests: contexts made from now on get their engines from `factory`
// (an empty one gives the usual engines again).
using EngineFactory = std::function<std::unique_ptr<Engine>(FileId)>;
void setEngineFactory(EngineFactory factory);

// Lowest and highest values a key component can take, for First and Last.
void boundTuple(Key key, bool highest, KeyTuple& tuple);

// The key tuple of the record in `record` for `key`, with `position` last.
KeyTuple keyTupleOf(Key key, const RecordBuffer& record, Position position, const Engine& engine);

} // namespace notivar::store
