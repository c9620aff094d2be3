/*
 * Wraps SQLite's default VFS: calls go on to the platform's files, and changes that succeed under
 * a recorded root are logged as ops. start() takes the files there as the baseline, the callbacks
 * append to the log of the one CrashDisk under its mutex, and rebuild() replays the first part of
 * that log into a folder as a power cut could have left it. A file is known by an inode number,
 * its index in m_firstSeen, so that content and name become durable apart: Sync settles an inode's
 * writes, SyncDir a folder's names. start() numbers afresh, so files still open look their number
 * up again when the generation has changed.
 */
#include "CrashDisk.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include <unistd.h>

namespace notivar::crash {

const char* unsyncedName(Unsynced how) {
    switch (how) {
    case Unsynced::Dropped:
        return "dropped";
    case Unsynced::Kept:
        return "kept";
    case Unsynced::HalfKept:
        return "half kept";
    case Unsynced::Torn:
        return "torn at 512";
    }
    // Reached only by a value outside the enum; the switch has no default, so that compilers can
    // warn when a new variant lacks a name.
    return "";
}

namespace {

// The VFS that was the default before install(), null until then. Calls are passed on with this
// pointer, not the wrapper's, because a VFS may read its own fields through it.
sqlite3_vfs* g_real = nullptr;
// Raised by start() and stop(). An inode number kept in a File holds good only for the generation
// it was looked up in.
std::atomic<int> g_generation{0};

// One open file: the platform's file after it, and which inode of the log
// it is (found again when recording starts anew).
struct File {
    // Must stay first: SQLite holds a File as a sqlite3_file and finds pMethods through this
    // member.
    sqlite3_file base;
    // Points into the same block of memory, just behind this struct, so it is closed but not freed
    // on its own.
    sqlite3_file* real;
    std::string* path; // null for a nameless temporary file
    int inode;
    int generation;
    bool syncFolder; // the platform syncs the folder after the first sync
};

// The number is looked up by path once per generation and then kept. Within a generation it
// therefore outlives an unlink or rename of the file, and later writes through the open handle
// still go to the right inode. After stop() the lookup gives -1, which the recording calls ignore.
int inodeOf(File* f) {
    if (!f->path)
        return -1;
    // Read once, so the generation compared is also the one stored, even if start() runs in
    // between.
    const int now = g_generation.load();
    if (f->generation != now) {
        f->inode = CrashDisk::instance().inodeOf(QString::fromStdString(*f->path));
        f->generation = now;
    }
    return f->inode;
}

int xClose(sqlite3_file* file) {
    File* f = reinterpret_cast<File*>(file);
    const int rc = f->real->pMethods->xClose(f->real);
    // SQLite frees the File as plain memory and runs no destructor, so the string has to go here.
    delete f->path;
    f->path = nullptr;
    return rc;
}
int xRead(sqlite3_file* file, void* buf, int amt, sqlite3_int64 off) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xRead(f->real, buf, amt, off);
}
int xWrite(sqlite3_file* file, const void* buf, int amt, sqlite3_int64 off) {
    File* f = reinterpret_cast<File*>(file);
    const int rc = f->real->pMethods->xWrite(f->real, buf, amt, off);
    // Logged after the platform took the write, so the log holds no write that SQLite was told had
    // failed.
    if (rc == SQLITE_OK)
        CrashDisk::instance().wrote(inodeOf(f), off, buf, amt);
    return rc;
}
int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = reinterpret_cast<File*>(file);
    const int rc = f->real->pMethods->xTruncate(f->real, size);
    if (rc == SQLITE_OK)
        CrashDisk::instance().truncated(inodeOf(f), size);
    return rc;
}
int xSync(sqlite3_file* file, int flags) {
    File* f = reinterpret_cast<File*>(file);
    const int rc = f->real->pMethods->xSync(f->real, flags);
    // Nameless temporary files have no folder entry and no inode, so their syncs leave no trace in
    // the log.
    if (rc == SQLITE_OK && f->path) {
        CrashDisk::instance().synced(inodeOf(f), QString::fromStdString(*f->path), f->syncFolder);
        // Cleared after the first sync that worked; a failed one leaves the flag set for the next
        // try.
        f->syncFolder = false;
    }
    return rc;
}
int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xFileSize(f->real, size);
}
int xLock(sqlite3_file* file, int level) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xLock(f->real, level);
}
int xUnlock(sqlite3_file* file, int level) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xUnlock(f->real, level);
}
int xCheckReservedLock(sqlite3_file* file, int* out) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xCheckReservedLock(f->real, out);
}
int xFileControl(sqlite3_file* file, int op, void* arg) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xFileControl(f->real, op, arg);
}
int xSectorSize(sqlite3_file* file) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xSectorSize(f->real);
}
// SQLite picks some of its journal and sync steps by these flags. Passing on the platform's keeps
// the logged sequence the one it would use without the layer.
int xDeviceCharacteristics(sqlite3_file* file) {
    File* f = reinterpret_cast<File*>(file);
    return f->real->pMethods->xDeviceCharacteristics(f->real);
}

// Version 1: no shared memory and no memory mapping, which the rollback
// journal does not use and which would write past this layer.
const sqlite3_io_methods kMethods = {1,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    // The platform's file lives straight after this struct; install() makes szOsFile large enough
    // for both.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // Asked before the real open, which may create the file and would make the answer true for a
    // new one.
    const bool existed = name && ::access(name, F_OK) == 0;
    const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A null pMethods tells SQLite that there is nothing to close.
        file->pMethods = nullptr;
        return rc;
    }
    file->pMethods = &kMethods;
    f->path = name ? new std::string(name) : nullptr;
    // Taken before openedFile(): if start() comes between the two, the generations differ and the
    // number is looked up again at the next use.
    f->generation = g_generation.load();
    f->inode = name ? CrashDisk::instance().openedFile(QString::fromUtf8(name), existed) : -1;
    // As the unix layer: a new journal's first sync syncs its folder too.
    const int type = flags & 0xFFFFFF00;
    // A database file gets no such folder sync, even when it is new: its name stays pending until
    // something else syncs the folder.
    f->syncFolder =
        (flags & SQLITE_OPEN_CREATE) &&
        (type & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_MASTER_JOURNAL | SQLITE_OPEN_WAL));
    // The unix layer unlinks such a file right after opening it. The log shows its name gone at
    // once, while writes still reach its inode; no journal is counted and no folder sync noted.
    if (name && (flags & SQLITE_OPEN_DELETEONCLOSE))
        CrashDisk::instance().unlinked(QString::fromUtf8(name), false, false, false);
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // A rollback journal is named after its database with this ending. Super-journals have another
    // ending, so they are not counted and their folder sync is not refused.
    const bool journal = QByteArray(name).endsWith("-journal");
    // Decided before the real delete, so that the platform and the log do the same thing about the
    // folder.
    const bool sync = CrashDisk::instance().unlinkSyncs(syncDir != 0, journal);
    const int rc = g_real->xDelete(g_real, name, sync ? 1 : 0);
    // A delete that fails, as for a missing file, is not logged. What was asked for (syncDir) and
    // what was done (sync) go on separately: the first is counted, the second becomes an op.
    if (rc == SQLITE_OK)
        CrashDisk::instance().unlinked(QString::fromUtf8(name), journal && syncDir != 0, sync,
                                       journal);
    return rc;
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    g_real->xDlError(g_real, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return g_real->xDlSym(g_real, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h) {
    g_real->xDlClose(g_real, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return g_real->xRandomness(g_real, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return g_real->xSleep(g_real, us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_real->xCurrentTimeInt64(g_real, out);
}

// Static, because SQLite keeps the pointer it is given at registration.
sqlite3_vfs g_vfs;

// Copies bytes from..from+size of data to offset+from, filling any gap with zeros as a file system
// does. With empty content, offset 1024 and 512 bytes from 0, the content becomes 1536 bytes, the
// first 1024 of them zero.
void applyWrite(QByteArray& content, qint64 offset, const QByteArray& data, qint64 from,
                qint64 size) {
    if (content.size() < offset + from + size)
        content.resize(offset + from + size, '\0');
    std::memcpy(content.data() + offset + from, data.constData() + from, size_t(size));
}

// Changes content for writes and truncations; other kinds leave it alone. A truncation to a larger
// size grows the content with zeros.
void apply(QByteArray& content, const Op& op) {
    if (op.kind == Op::Write)
        applyWrite(content, op.offset, op.data, 0, op.data.size());
    else if (op.kind == Op::Truncate)
        content.resize(op.offset, '\0');
}

} // namespace

CrashDisk& CrashDisk::instance() {
    static CrashDisk disk;
    return disk;
}

void CrashDisk::install() {
    // A second run would find this layer as the default and make it call itself without end.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    // Copied first to take over plain fields such as the longest path name; what must differ is
    // set below.
    g_vfs = *g_real;
    // Version 2 ends with xCurrentTimeInt64. The system call methods that version 3 adds are not
    // wrapped, so they are not offered.
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "crashdisk";
    g_vfs.pAppData = nullptr;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes it the default. Connections already open keep the VFS they were opened with.
    sqlite3_vfs_register(&g_vfs, 1);
}

// The caller holds m_mutex. False while nothing is recorded, so callers that go by path need no
// check of their own. The slash in the comparison keeps root /a/disk from taking in /a/disk2/x;
// /a/disk/store/x gives "store/x". The root itself is not under itself.
bool CrashDisk::under(const QString& path, QString& relative) const {
    if (!m_recording)
        return false;
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (!abs.startsWith(m_root + QLatin1Char('/')))
        return false;
    relative = abs.mid(m_root.size() + 1);
    return true;
}

// "store/x" gives "store"; a name directly in the root gives a null string, which compares equal
// to the empty name that SyncDir uses for the root.
QString CrashDisk::folderOf(const QString& relative) {
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

void CrashDisk::start(const QString& root) {
    QMutexLocker lock(&m_mutex);
    m_root = QFileInfo(root).absoluteFilePath();
    m_ops.clear();
    m_firstSeen.clear();
    m_startDir.clear();
    m_unlinks = m_unlinksAskingSync = 0;
    QDirIterator it(m_root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The number is the index that the content appended next will have; rebuild() relies on
        // the two agreeing.
        m_startDir.insert(path.mid(m_root.size() + 1), int(m_firstSeen.size()));
        m_firstSeen.append(file.readAll());
    }
    m_live = m_startDir;
    m_recording = true;
    // Raised last and under the lock, when m_live is ready: a file that sees the new generation
    // waits for the lock and then finds its new number.
    ++g_generation;
}

// The log, the baseline and the counters stay, so ops(), rebuild() and the counts can be used
// after it.
void CrashDisk::stop() {
    QMutexLocker lock(&m_mutex);
    m_recording = false;
    ++g_generation;
}

// Its place in the log is what counts: a cut after `count` ops had heard the value if the mark is
// among them.
void CrashDisk::mark(qint64 value) {
    QMutexLocker lock(&m_mutex);
    Op op;
    op.kind = Op::Mark;
    op.offset = value;
    m_ops.append(op);
}

QList<Op> CrashDisk::ops() const {
    QMutexLocker lock(&m_mutex);
    return m_ops;
}

void CrashDisk::setUnlinkSyncs(bool honoured) {
    QMutexLocker lock(&m_mutex);
    m_unlinkSyncs = honoured;
}

int CrashDisk::unlinksAskingSync() const {
    QMutexLocker lock(&m_mutex);
    return m_unlinksAskingSync;
}

int CrashDisk::unlinks() const {
    QMutexLocker lock(&m_mutex);
    return m_unlinks;
}

int CrashDisk::inodeOf(const QString& path) {
    QMutexLocker lock(&m_mutex);
    QString rel;
    if (!under(path, rel))
        return -1;
    return m_live.value(rel, -1);
}

int CrashDisk::openedFile(const QString& path, bool existed) {
    QMutexLocker lock(&m_mutex);
    QString rel;
    if (!under(path, rel))
        return -1;
    // A file already known by name is not logged again; opening it changes nothing on the disk.
    if (existed && m_live.contains(rel))
        return m_live.value(rel);
    // New, or made by something that writes past this layer (an empty file
    // made to be attached): its folder entry is new either way.
    QByteArray now;
    // What the file already holds becomes the inode's first content, which rebuild() takes as
    // synced; its name is still pending.
    if (existed) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        now = file.readAll();
    }
    const int inode = int(m_firstSeen.size());
    m_firstSeen.append(now);
    m_live.insert(rel, inode);
    Op op;
    op.kind = Op::Link;
    op.inode = inode;
    op.name = rel;
    m_ops.append(op);
    return inode;
}

void CrashDisk::wrote(int inode, qint64 offset, const void* data, int size) {
    QMutexLocker lock(&m_mutex);
    if (!m_recording || inode < 0)
        return;
    Op op;
    op.kind = Op::Write;
    op.inode = inode;
    op.offset = offset;
    // A copy of the bytes, since the buffer is SQLite's and may be used again after the call.
    op.data = QByteArray(static_cast<const char*>(data), size);
    m_ops.append(op);
}

void CrashDisk::truncated(int inode, qint64 size) {
    QMutexLocker lock(&m_mutex);
    if (!m_recording || inode < 0)
        return;
    Op op;
    op.kind = Op::Truncate;
    op.inode = inode;
    op.offset = size;
    m_ops.append(op);
}

void CrashDisk::synced(int inode, const QString& path, bool folderToo) {
    QMutexLocker lock(&m_mutex);
    QString rel;
    if (inode < 0 || !under(path, rel))
        return;
    Op op;
    op.kind = Op::Sync;
    op.inode = inode;
    // The file's own sync is logged before the folder's. A cut between the two leaves the content
    // durable but the name not yet.
    m_ops.append(op);
    if (folderToo) {
        Op dir;
        dir.kind = Op::SyncDir;
        dir.name = folderOf(rel);
        m_ops.append(dir);
    }
}

// A request is refused only for a rollback journal while m_unlinkSyncs is off. A sync that was not
// asked for is not added.
bool CrashDisk::unlinkSyncs(bool asked, bool journal) const {
    QMutexLocker lock(&m_mutex);
    return asked && (m_unlinkSyncs || !journal);
}

void CrashDisk::unlinked(const QString& path, bool syncAsked, bool sync, bool journal) {
    QMutexLocker lock(&m_mutex);
    QString rel;
    if (!under(path, rel))
        return;
    if (journal)
        ++m_unlinks;
    if (syncAsked)
        ++m_unlinksAskingSync;
    Op op;
    op.kind = Op::Unlink;
    op.name = rel;
    // Only the name goes; the inode and its content stay for the replay. A file made later under
    // this name gets a new number, so the two are not mixed up.
    m_live.remove(rel);
    m_ops.append(op);
    if (sync) {
        Op dir;
        dir.kind = Op::SyncDir;
        dir.name = folderOf(rel);
        m_ops.append(dir);
    }
}

void CrashDisk::renamed(const QString& from, const QString& to) {
    QMutexLocker lock(&m_mutex);
    QString relFrom, relTo;
    if (!under(from, relFrom) || !under(to, relTo))
        return;
    Op op;
    op.kind = Op::Rename;
    op.name = relFrom;
    op.to = relTo;
    // The number moves with the name, and whatever had the new name loses it. A file the layer has
    // not seen has no number to move; its op is logged and changes nothing in rebuild().
    if (m_live.contains(relFrom))
        m_live.insert(relTo, m_live.take(relFrom));
    m_ops.append(op);
}

void CrashDisk::folderSynced(const QString& dir) {
    QMutexLocker lock(&m_mutex);
    const QString abs = QFileInfo(dir).absoluteFilePath();
    // Own check instead of under(), because here the root itself counts too and is logged as the
    // empty name.
    if (!m_recording || (abs != m_root && !abs.startsWith(m_root + QLatin1Char('/'))))
        return;
    Op op;
    op.kind = Op::SyncDir;
    op.name = abs == m_root ? QString() : abs.mid(m_root.size() + 1);
    m_ops.append(op);
}

// Replays the ops into two views: the names and contents as the running program saw them, and
// those sure to be on the disk. Then it settles what is pending as `how` says and writes out the
// files that have a durable name. The lock is held throughout, as the pending lists point into
// m_ops. A count of 0 gives the baseline, one past the end the whole log.
bool CrashDisk::rebuild(int count, Unsynced how, quint32 seed, const QString& target) const {
    QMutexLocker lock(&m_mutex);
    struct Inode {
        QByteArray durable;
        QList<const Op*> pending;
    };
    QList<Inode> inodes;
    for (const QByteArray& content : m_firstSeen)
        inodes.append({content, {}});
    QMap<QString, int> now = m_startDir;
    QMap<QString, int> durable = m_startDir;
    // Folder entries made, removed or renamed since their folder's last sync.
    QList<const Op*> pendingEntries;
    for (int i = 0; i < count && i < m_ops.size(); ++i) {
        const Op& op = m_ops[i];
        switch (op.kind) {
        case Op::Write:
        case Op::Truncate:
            inodes[op.inode].pending.append(&op);
            break;
        case Op::Sync: {
            // Pending changes are applied in log order, so a later write over the same bytes wins.
            Inode& node = inodes[op.inode];
            for (const Op* p : node.pending)
                apply(node.durable, *p);
            node.pending.clear();
            break;
        }
        case Op::Link:
            now.insert(op.name, op.inode);
            pendingEntries.append(&op);
            break;
        case Op::Unlink:
            now.remove(op.name);
            pendingEntries.append(&op);
            break;
        case Op::Rename:
            if (now.contains(op.name))
                now.insert(op.to, now.take(op.name));
            pendingEntries.append(&op);
            break;
        case Op::SyncDir: {
            // The folder's durable names are replaced by its present ones. Only direct entries
            // count: syncing the root does not settle "store/x".
            for (auto it = durable.begin(); it != durable.end();)
                it = folderOf(it.key()) == op.name ? durable.erase(it) : std::next(it);
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                if (folderOf(it.key()) == op.name)
                    durable.insert(it.key(), it.value());
            // These entries are settled and must not be picked again below. A rename leaves the
            // list once either of its folders is synced.
            pendingEntries.removeIf([&](const Op* p) {
                return folderOf(p->name) == op.name ||
                       (p->kind == Op::Rename && folderOf(p->to) == op.name);
            });
            break;
        }
        case Op::Mark:
            break;
        }
    }

    // The same count, variant and seed give the same disk, so a fault found once can be built
    // again.
    QRandomGenerator random(seed);
    // A file system that journals folder changes in order keeps the unsynced
    // ones up to some point: half kept and torn keep a random first part.
    if (how == Unsynced::HalfKept || how == Unsynced::Torn) {
        // bounded() leaves out its upper end, hence the plus one: with three pending entries, 0 to
        // 3 are kept. Dropped and kept skip this, so a journal unlinked without a folder sync is
        // there again.
        const int kept = int(random.bounded(quint32(pendingEntries.size() + 1)));
        for (int i = 0; i < kept; ++i) {
            const Op& op = *pendingEntries[i];
            if (op.kind == Op::Link)
                durable.insert(op.name, op.inode);
            else if (op.kind == Op::Unlink)
                durable.remove(op.name);
            else if (durable.contains(op.name))
                durable.insert(op.to, durable.take(op.name));
        }
    }
    // Otherwise files of the disk rebuilt before would mix with this one.
    QDir(target).removeRecursively();
    if (!QDir().mkpath(target))
        return false;
    QMap<int, QByteArray> contents;
    // Contents are settled once per inode, so two names of one inode get the same bytes. The map's
    // order also fixes the order of the random draws. An inode without a durable name is lost.
    for (auto it = durable.cbegin(); it != durable.cend(); ++it) {
        if (contents.contains(it.value()))
            continue;
        const Inode& node = inodes[it.value()];
        QByteArray content = node.durable;
        for (const Op* p : node.pending) {
            switch (how) {
            case Unsynced::Dropped:
                break;
            case Unsynced::Kept:
                apply(content, *p);
                break;
            case Unsynced::HalfKept:
                // Drawn for each change by itself, so a later write may be there while an earlier
                // one is missing.
                if (random.bounded(2))
                    apply(content, *p);
                break;
            case Unsynced::Torn:
                // A truncation is not split into sectors; it is applied whole.
                if (p->kind != Op::Write) {
                    apply(content, *p);
                    break;
                }
                // Each 512-byte sector of the write reached the disk or not.
                for (qint64 from = 0; from < p->data.size();) {
                    // The end is the next 512-byte boundary of the file, not of the data. A write
                    // of 1000 bytes at offset 100 is cut at 412 and 924, giving pieces of 412, 512
                    // and 76 bytes.
                    const qint64 end = std::min<qint64>(
                        p->data.size(), ((p->offset + from) / 512 + 1) * 512 - p->offset);
                    if (random.bounded(2))
                        applyWrite(content, p->offset, p->data, from, end - from);
                    from = end;
                }
                break;
            }
        }
        contents.insert(it.value(), content);
    }
    for (auto it = durable.cbegin(); it != durable.cend(); ++it) {
        const QString path = target + QLatin1Char('/') + it.key();
        // The log has no op for making a folder; folders come back with the files in them, and
        // empty ones do not.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents.value(it.value())) < 0)
            return false;
    }
    return true;
}

} // namespace notivar::crash
