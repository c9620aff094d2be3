#pragma once

#include "store/core/Engine.h"
#include "store/core/Outcome.h"
#include "store/core/RecordBuffer.h"
#include "store/core/Tables.h"

#include <QString>

#include <functional>
#include <optional>

namespace notivar::store {

class Context;
class Engine;

// LOCKRECOVER: how long a locked file is waited for, in milliseconds
// (defaultLockRecoverMs(); the setting NOTIVAR_LOCK_RECOVER_MS overrides it).
int lockRecoverMs();
// 10 s, from a file of its own that a test program may replace.
int defaultLockRecoverMs();

// One table in one context: its uses, its file, numbering, inserts, reads.
// Every failure the user must see is shown here through the error manager;
// fatal ones run its fatal handler and the operation then reports failure.
class TableManager {
public:
    TableManager(Context& context, TableId table);
    ~TableManager();

    // Told of every manager set up (true) and released (false), in the order
    // it happens; for tests of the start-up and shut-down order.
    using LifeObserver = std::function<void(TableId, bool setUp)>;
    static void setLifeObserver(LifeObserver observer);

    TableId table() const { return m_table; }
    const TableInfo& info() const { return tableInfo(m_table); }
    QString name() const; // %File in messages
    RecordBuffer& buffer();

    // Uses. open() only counts; the file opens at the first real access.
    void open();
    void close();
    int useCount() const { return m_uses; }
    bool isFileOpen() const { return m_fileOpen; }
    bool isReadOnly() const { return m_readOnly; }
    // Makes sure the table is ready, running the open procedure when needed.
    // "File Usage Error" when no use is counted.
    bool ensureOpen();

    // Clears the buffer unless told not to, then takes the next number and
    // stores the record at once to hold it. False when priming failed (the
    // message was shown).
    bool primeRecord(bool suppressClear = false);
    // Whether the buffer holds a record numbered by primeRecord and not yet inserted.
    bool isHeld() const { return m_held; }
    // Stores the primed record (rewriting the held one). When another
    // station removed the held record, the entry is stored again under its
    // number, or under the next free one if that number was taken meanwhile;
    // the buffer then holds the number it got. False after "Duplicate Key
    // Error" or "Record Insert Error".
    bool insert();

    // Exact match on every component of `key` taken from the buffer. Silent.
    Outcome fetch(Key key);
    Outcome fetch(const QString& keyName);
    // Reads the record at `position` into the buffer (a re-get). Silent.
    Outcome fetchByPosition(Position position);
    // The next read is watched: a later change is refused if another station
    // changed or removed the record meanwhile.
    void watch() { m_watchNext = true; }
    bool isWatched() const { return m_watchedVersion.has_value(); }
    // Position of the record in the buffer (0 when none was read or held).
    Position position() const { return m_position; }
    // Row version of the record read or held last.
    qint64 version() const { return m_version; }
    void clearBuffer();

    // Ordered reading in any key of the table.
    void setOrder(Key key);     // before the first record
    void setOrderFrom(Key key); // at or after the key values now in the buffer
    Outcome next();
    Outcome previous();
    Outcome first(Key key);
    Outcome last(Key key);
    // Every record in key order; `visit` gets each one in a scratch buffer
    // and returns false to stop.
    Outcome readAll(Key key, const std::function<bool(const RecordBuffer&)>& visit);

    // Used by the relation manager.
    Engine* engine();
    void loaded(Position position, qint64 version);
    const std::optional<qint64>& watchedVersion() const { return m_watchedVersion; }
    void forgetHeld() { m_held = false; }
    // Used by the context when it closes its files under the table: the
    // uses and a held number stay, the next real access opens the file again.
    void fileClosed() {
        m_fileOpen = false;
        m_readOnly = false;
    }
    // Handles a Corrupt fault: "Invalid Key", rebuild, or "Key was not built".
    bool repairKeys(const ErrorInfo& error);
    // Damage found in the table's file as a whole (the background check):
    // "Invalid Key", the file rebuilt in place, or "Key was not built".
    bool repairFile(const ErrorInfo& error);

private:
    bool openProcedure();
    bool createFile();
    Outcome readOne(Seek seek);
    bool numberOnce(ErrorInfo& error, bool& retrievalFailed, bool& gaveUp);
    EngineStatus storeAgain(qint64& version);

    Context& m_context;
    TableId m_table;
    int m_uses = 0;
    bool m_fileOpen = false;
    bool m_readOnly = false;
    bool m_held = false;
    bool m_watchNext = false;
    std::optional<qint64> m_watchedVersion;
    Position m_position = 0;
    qint64 m_version = 0;
    // Ordered reading state.
    std::optional<Key> m_order;
    KeyTuple m_cursor;
    bool m_cursorSet = false;
    bool m_cursorInclusive = false;
};

} // namespace notivar::store
