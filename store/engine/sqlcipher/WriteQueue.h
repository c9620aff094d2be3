#pragma once

#include <QString>

#include <optional>

namespace notivar::store {

// A first-come first-served queue among the writers of one record file, kept
// in a small file beside it ("Notivar.TPS.lock") and held for the length of
// each write transaction. A writer draws the next ticket from a counter in
// the file (under a lock on its first byte), locks the byte of its ticket and
// waits for the lock on the byte of the ticket before it: each writer sleeps
// in the kernel until the one ahead of it is done, so the lock is handed on
// in the order it was asked for. With SQLite's busy handler alone a writer
// that has waited long polls least often and can lose every race to writers
// that just arrived; and with one shared lock, the writer that gives it back
// takes it again before the woken waiters get a processor on a busy machine.
//
// Open-file-description locks, so two contexts of one process queue like two
// stations; never on the data file itself, since closing any descriptor of
// it would drop SQLite's own locks. The queue only orders the writers: what
// keeps them apart is SQLite's write lock, which every write still takes, so
// a station that dies while queued (its bytes unlock at once) can at worst
// let two writers meet at SQLite's lock, where the busy handler waits.
//
// A long writer (an import, a refold) holds its turn for minutes. It
// publishes how far it has come in the same file, and a station waiting
// behind it counts its wait limit from the last time that advanced, not
// from the start of its wait: it waits as long as the work goes on, and
// gives up only on a writer that stopped (or died) holding the lock.
class WriteQueue {
public:
    enum class Wait { Acquired, TimedOut, Unavailable };

    // What the writer holding the queue is doing. `beat` advances with every
    // publish; percent is -1 when the work cannot tell.
    struct Activity {
        quint64 beat = 0;
        int percent = -1;
        QString work;    // "import", "refold", ...; empty once it ended
        QString station; // "user@host", as the change log names it
    };
    // The activity last published in the lock file of `dataPath`, read
    // without any lock; nothing when none was or the record is torn.
    static std::optional<Activity> activityOf(const QString& dataPath);
    // "Waiting for the import at station X (45 %)…".
    static QString waitingText(const Activity& activity);

    WriteQueue() = default;
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Uses the lock file of `dataPath`, created when missing. False (and no
    // queue) when it cannot be opened for writing, e.g. in a read-only folder.
    bool open(const QString& dataPath);
    void close();
    bool isOpen() const { return !m_path.isEmpty(); }
    static QString lockPath(const QString& dataPath);

    // Waits at most `timeoutMs` for its turn. Unavailable when there is no
    // queue or the file system refuses the locks: the writer goes on without.
    Wait acquire(int timeoutMs);
    void release();
    bool held() const { return m_ticketFd >= 0; }
    // By the holder of the turn: its work advanced. Nothing without the turn.
    void publish(const char* work, int percent);

private:
    void writeActivity(const char* work, int percent);

    QString m_path;
    QString m_dataPath;
    int m_ticketFd = -1; // holds the byte of our ticket while we have our turn
    bool m_published = false;
    quint64 m_beat = 0;
};

} // namespace notivar::store
