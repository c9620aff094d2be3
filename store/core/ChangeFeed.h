#pragma once

#include "store/core/Engine.h"
#include "store/core/Tables.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace notivar::store {

enum class ChangeKind { Added, Changed, Deleted };

// One committed change of a record of Notivar.TPS, as the store's change
// log keeps it: every writer's, plain SQL included.
struct Change {
    qint64 serial = 0;
    TableId table = TableId::Tivet;
    qint64 number = 0; // the record's number (its position)
    ChangeKind kind = ChangeKind::Changed;
    QDateTime at;      // UTC, as the writer's clock (files) or the server's had it
    QString station;   // who wrote it; blank when a writer did not say
    bool ours = false; // written by this program (any of its windows)
};

// What tells one program of the store's changes, over one engine: a
// connection of its own that installs the change log where it is missing,
// then hands over what other connections committed since it last looked.
class ChangeSource {
public:
    virtual ~ChangeSource() = default;
    virtual EngineStatus open() = 0;
    virtual void close() = 0;
    // A descriptor that becomes readable when something arrives, or -1
    // when the source is to be asked on a timer.
    virtual int descriptor() const { return -1; }
    // Whether the descriptor may stay silent about some changes, so that
    // the source is asked on the timer too.
    virtual bool pollsToo() const { return false; }
    // What was committed since the last call (or since tally()). `lost`
    // when some changes could no longer be told: the log dropped them, or
    // the connection broke.
    virtual EngineStatus take(QList<Change>& out, bool& lost) = 0;
    // The number of entries now and the latest change of one (none when the
    // log has none); from now on take() tells what follows.
    virtual EngineStatus tally(qint64& entries, std::optional<Change>& last) = 0;
};

// The engine in use's source (files or server).
std::unique_ptr<ChangeSource> createChangeSource();

// This program as the change log names it: "user@host", and a token no
// other running program has, by which the log tells our changes.
QString thisStation();
QByteArray thisOrigin();

// The store's changes for every window of the program: one source, asked
// every half second on files and woken by the server's notifications on a
// server. Windows connect to the signals; the feed runs while at least one
// holder has it started.
class ChangeFeed : public QObject {
    Q_OBJECT
public:
    static ChangeFeed& instance();

    // Counted: each start() wants one stop(). False (and not running) when
    // the store could not be opened; it is tried again at the next start.
    bool start();
    void stop();
    bool isRunning() const { return m_source != nullptr; }

    // Entries on file now (-1 when unknown), and the last save seen.
    qint64 entries() const { return m_entries; }
    const std::optional<Change>& lastSave() const { return m_lastSave; }

    // Looks now instead of at the next poll.
    void checkNow();

    static constexpr int kPollMs = 500;

signals:
    // In commit order; ours too, so one window hears another's saves.
    void changed(const QList<notivar::store::Change>& changes);
    // Changes were missed: everything shown may be stale.
    void lost();
    // entries() or lastSave() changed.
    void tallyChanged();

private:
    ChangeFeed() = default;
    bool openSource();
    void closeSource();
    void retryLater();

    int m_holders = 0;
    std::unique_ptr<ChangeSource> m_source;
    QTimer* m_poll = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    qint64 m_entries = -1;
    std::optional<Change> m_lastSave;
    bool m_checking = false;
};

} // namespace notivar::store
