#pragma once

// A recording layer under SQLite, as SQLite's own crash tests have one: every
// write, truncation, sync, creation, unlink and rename made under a folder is
// logged, and the disk can then be rebuilt as a power cut after any of them
// could have left it. What was synced survives; what was not is dropped,
// kept, half kept or torn at 512 bytes. Folder entries made, removed or
// renamed since the folder's last sync are undone (dropped, kept), or undone
// from a random one of them on (half kept, torn).
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

namespace notivar::crash {

enum class Unsynced { Dropped, Kept, HalfKept, Torn };

const char* unsyncedName(Unsynced how);

struct Op {
    enum Kind { Write, Truncate, Sync, Link, Unlink, Rename, SyncDir, Mark };
    Kind kind = Mark;
    int inode = -1;
    QString name;      // relative to the root; SyncDir's folder ("" is the root itself)
    QString to;        // Rename's new name
    qint64 offset = 0; // Write's offset, Truncate's size, Mark's value
    QByteArray data;
};

class CrashDisk {
public:
    static CrashDisk& instance();
    // Puts the layer under every connection opened from now on, as the
    // default VFS over the one that was the default. Once per process.
    static void install();

    // Records what is done under `root` from now on; the files there now
    // are taken as synced.
    void start(const QString& root);
    void stop();
    // A point in the log: what the workload was told had been stored.
    void mark(qint64 value);
    QList<Op> ops() const;

    // Writes into `target` (emptied first) what a cut after the first
    // `count` ops of the log could leave; `seed` picks the half kept and
    // torn writes.
    bool rebuild(int count, Unsynced how, quint32 seed, const QString& target) const;

    // synchronous=FULL in this SQLite differs from EXTRA only in the folder
    // sync it asks for after unlinking a rollback journal (the commit point).
    // Refusing that sync gives FULL's behaviour on connections set to EXTRA;
    // the sync after a super-journal's unlink is asked for under both.
    void setUnlinkSyncs(bool honoured);
    // Rollback journals unlinked since start, and of them those whose
    // unlink asked for a folder sync.
    int unlinksAskingSync() const;
    int unlinks() const;

    // What the store's durable rename and folder sync did (the test's
    // definition of them reports here).
    void renamed(const QString& from, const QString& to);
    void folderSynced(const QString& dir);

    // Called from the VFS.
    int openedFile(const QString& path, bool existed);
    void wrote(int inode, qint64 offset, const void* data, int size);
    void truncated(int inode, qint64 size);
    void synced(int inode, const QString& path, bool folderToo);
    bool unlinkSyncs(bool asked, bool journal) const;
    void unlinked(const QString& path, bool syncAsked, bool synced, bool journal);
    int inodeOf(const QString& path);

private:
    CrashDisk() = default;
    bool under(const QString& path, QString& relative) const;
    static QString folderOf(const QString& relative);

    mutable QMutex m_mutex;
    bool m_recording = false;
    bool m_unlinkSyncs = true;
    int m_unlinksAskingSync = 0;
    int m_unlinks = 0;
    QString m_root;
    QList<Op> m_ops;
    QList<QByteArray> m_firstSeen; // each inode's content when first seen
    QMap<QString, int> m_startDir; // name -> inode when recording started
    QMap<QString, int> m_live;     // name -> inode now
};

} // namespace notivar::crash
