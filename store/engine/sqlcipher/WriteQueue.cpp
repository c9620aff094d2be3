#include "WriteQueue.h"

#include "store/core/ChangeFeed.h"
#include "store/core/LockWaits.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace notivar::store {

namespace {

constexpr off_t kCounterOffset = 0; // 8 bytes: the next ticket
constexpr off_t kDispenserByte = 8; // locked while a ticket is drawn
constexpr off_t kActivityAt = 64;   // the long writer's activity record
constexpr off_t kFirstSlot = 4096;  // one byte per ticket from here
constexpr std::uint64_t kSlots = std::uint64_t(1) << 40;
// How often a waiting station looks whether the work ahead advanced.
constexpr auto kLookEvery = std::chrono::milliseconds(100);

off_t slotOf(std::uint64_t ticket) {
    return kFirstSlot + off_t(ticket % kSlots);
}

// cmd: F_OFD_SETLK or F_OFD_SETLKW.
bool lockByte(int fd, off_t at, short type, int cmd) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    fl.l_pid = 0; // required for open-file-description locks
    int rc;
    do
        rc = ::fcntl(fd, cmd, &fl);
    while (rc != 0 && errno == EINTR && cmd == F_OFD_SETLKW);
    return rc == 0;
}

// A wait for the ticket ahead that the caller may give up on: a thread of its
// own blocks on that byte. If the caller stopped waiting, the thread hands
// the turn on as soon as it comes, by closing the ticket's descriptor.
struct PendingTurn {
    std::mutex mutex;
    std::condition_variable woken;
    int fd = -1;
    off_t ahead = 0;
    bool done = false;
    bool ok = false;
    bool abandoned = false;
};

void waitForTurn(std::shared_ptr<PendingTurn> turn) {
    const bool ok = lockByte(turn->fd, turn->ahead, F_WRLCK, F_OFD_SETLKW);
    if (ok)
        lockByte(turn->fd, turn->ahead, F_UNLCK, F_OFD_SETLK);
    std::lock_guard lock(turn->mutex);
    turn->done = true;
    turn->ok = ok;
    if (turn->abandoned)
        ::close(turn->fd);
    else
        turn->woken.notify_one();
}

// The activity record. Written whole with one pwrite by the holder and
// read with one pread by anyone; the checksum tells a torn read.
struct ActivityRecord {
    std::uint64_t beat;
    std::int32_t percent;
    std::uint32_t checksum;
    char work[24];
    char station[88];
};
static_assert(sizeof(ActivityRecord) == 128);

std::uint32_t checksumOf(ActivityRecord record) {
    record.checksum = 0;
    std::uint32_t h = 2166136261u; // FNV-1a
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h | 1; // never 0, which a file without a record reads as
}

} // namespace

std::optional<WriteQueue::Activity> WriteQueue::activityOf(const QString& dataPath) {
    const int fd = ::open(QFile::encodeName(lockPath(dataPath)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ActivityRecord r{};
    const bool read = ::pread(fd, &r, sizeof r, kActivityAt) == sizeof r;
    ::close(fd);
    if (!read || r.checksum == 0 || r.checksum != checksumOf(r))
        return std::nullopt;
    Activity a;
    a.beat = r.beat;
    a.percent = r.percent;
    a.work = QString::fromUtf8(r.work, int(qstrnlen(r.work, sizeof r.work)));
    a.station = QString::fromUtf8(r.station, int(qstrnlen(r.station, sizeof r.station)));
    return a;
}

QString WriteQueue::waitingText(const Activity& activity) {
    return lockwaits::waitingText(activity.work, activity.station, activity.percent);
}

void WriteQueue::publish(const char* work, int percent) {
    if (m_ticketFd < 0)
        return;
    writeActivity(work, percent);
    m_published = true;
}

void WriteQueue::writeActivity(const char* work, int percent) {
    ActivityRecord r{};
    // Beats of different holders must differ too: start from what is there.
    if (m_beat == 0)
        if (const std::optional<Activity> a = activityOf(m_dataPath))
            m_beat = a->beat;
    r.beat = ++m_beat;
    r.percent = percent;
    qstrncpy(r.work, work, sizeof r.work);
    const QByteArray station = thisStation().toUtf8(); // as the change log names it
    qstrncpy(r.station, station.constData(), sizeof r.station);
    r.checksum = checksumOf(r);
    (void)!::pwrite(m_ticketFd, &r, sizeof r, kActivityAt);
}

WriteQueue::~WriteQueue() {
    close();
}

QString WriteQueue::lockPath(const QString& dataPath) {
    return dataPath + QStringLiteral(".lock");
}

bool WriteQueue::open(const QString& dataPath) {
    close();
    const QString path = lockPath(dataPath);
    // Like the journal, the lock file follows the umask, so every station
    // that may write the data file may queue on it. It is never removed: a
    // station queued on a removed file would no longer meet the others.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    m_path = path;
    m_dataPath = dataPath;
    return true;
}

void WriteQueue::close() {
    release();
    m_path.clear();
}

WriteQueue::Wait WriteQueue::acquire(int timeoutMs) {
    if (m_path.isEmpty())
        return Wait::Unavailable;
    if (m_ticketFd >= 0)
        return Wait::Acquired;
    // A descriptor per ticket: a given-up wait keeps its own until its turn.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return Wait::Unavailable;

    // Draw a ticket and hold its byte. The dispenser is held for a few
    // system calls only.
    if (!lockByte(fd, kDispenserByte, F_WRLCK, F_OFD_SETLKW)) {
        ::close(fd);
        return Wait::Unavailable; // no such locks on this file system
    }
    std::uint64_t ticket = 0;
    if (::pread(fd, &ticket, sizeof ticket, kCounterOffset) != sizeof ticket)
        ticket = 0;
    const std::uint64_t next = ticket + 1;
    const bool drawn = ::pwrite(fd, &next, sizeof next, kCounterOffset) == sizeof next &&
                       lockByte(fd, slotOf(ticket), F_WRLCK, F_OFD_SETLK);
    lockByte(fd, kDispenserByte, F_UNLCK, F_OFD_SETLK);
    if (!drawn) {
        ::close(fd);
        return Wait::Unavailable;
    }

    // Our turn comes when the ticket ahead is given back (or was never held).
    const off_t ahead = slotOf(ticket + kSlots - 1);
    if (lockByte(fd, ahead, F_WRLCK, F_OFD_SETLK)) {
        lockByte(fd, ahead, F_UNLCK, F_OFD_SETLK);
        m_ticketFd = fd;
        return Wait::Acquired;
    }
    auto turn = std::make_shared<PendingTurn>();
    turn->fd = fd;
    turn->ahead = ahead;
    try {
        std::thread(waitForTurn, turn).detach();
    } catch (const std::system_error&) {
        ::close(fd);
        return Wait::Unavailable;
    }
    // The limit counts from the last advance of the work ahead.
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::milliseconds(std::max(0, timeoutMs));
    auto deadline = Clock::now() + limit;
    std::optional<Activity> seen = activityOf(m_dataPath);
    bool told = false;
    std::unique_lock lock(turn->mutex);
    while (!turn->woken.wait_until(lock, std::min(deadline, Clock::now() + kLookEvery),
                                   [&] { return turn->done; })) {
        const std::optional<Activity> now = activityOf(m_dataPath);
        if (now && (!seen || now->beat != seen->beat)) {
            deadline = Clock::now() + limit;
            if (!now->work.isEmpty()) {
                lockwaits::notice(waitingText(*now));
                told = true;
            }
        }
        seen = now;
        if (Clock::now() >= deadline) {
            turn->abandoned = true;
            if (told)
                lockwaits::notice({});
            return Wait::TimedOut;
        }
    }
    if (told)
        lockwaits::notice({});
    if (!turn->ok) {
        ::close(fd);
        return Wait::Unavailable;
    }
    m_ticketFd = fd;
    return Wait::Acquired;
}

void WriteQueue::release() {
    if (m_ticketFd < 0)
        return;
    if (m_published) {
        writeActivity("", -1); // the work ended: nobody waits for it any more
        m_published = false;
    }
    ::close(m_ticketFd); // unlocks our ticket's byte: the next in line goes on
    m_ticketFd = -1;
}

} // namespace notivar::store
