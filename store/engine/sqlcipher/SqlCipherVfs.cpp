/*
 * Puts a thin layer over SQLite's default VFS that can send a lookup for a journal to another
 * folder. xOpen wraps a main database file in a File and counts its folder in g_folders until
 * xClose; other files are opened by the layer below directly in SQLite's buffer. Names given to
 * xDelete, xAccess and a non-creating xOpen first go through resolved(), which weighs them against
 * g_folders. Order matters there: a super-journal found in an open folder leaves that folder in
 * t_superFolder, and the lookups of the journals it lists, later on the same thread, depend on it.
 */
#include "SqlCipherVfs.h"

#include <sqlcipher/sqlite3.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include <unistd.h>

namespace notivar::store {

namespace {

// Set in folderVfs() before the layer is registered; the callbacks below use it without a null
// check.
sqlite3_vfs* g_below = nullptr;
// Static because SQLite keeps the pointer it is given at registration, not a copy.
sqlite3_vfs g_vfs;

// Folders of the record files open now, one entry per open file.
std::mutex g_mutex;
// A multiset, as two files open in one folder give two equal entries: closing one must leave the
// folder known for the other.
std::multiset<std::string> g_folders;

// Where the super-journal being settled on this thread was found, when that
// was not where its hot journal said: the journals it lists are there too.
thread_local std::string t_superFolder;

// "/a/x.db" gives "/a"; "/x.db" gives an empty string, and adding '/' and the name to that yields
// "/x.db" again.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "<file>-mj" and hex digits, as SQLite names a super-journal.
bool isSuperJournal(const std::string& name) {
    // The last "-mj" counts, and what follows must be hex to the end: "/a/x.db-mj0F1" passes,
    // while "/a/x.db-mj" and "/a-mj1/x.db" do not, the latter because of its '/'.
    const size_t at = name.rfind("-mj");
    if (at == std::string::npos || at + 3 == name.size())
        return false;
    for (size_t i = at + 3; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

bool isJournal(const std::string& name) {
    static const std::string suffix = "-journal";
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Where to look for `path`, named by a hot journal or a super-journal: the
// path itself when it is there, or when its folder is one this process has
// open (its own files are never looked for elsewhere); else the same name in
// the folder of an open record file.
std::string resolved(const char* name) {
    // SQLite opens temporary files without a name; the empty result makes xOpen pass the null on
    // as it came.
    if (!name)
        return {};
    const std::string path = name;
    const bool super = isSuperJournal(path);
    if (!super && !isJournal(path))
        return path;
    const std::string folder = folderOf(path);
    if (!super) {
        // Beside a file open here it is looked for only in place, as below:
        // SQLite asks for a hot journal at the start of every read, and the
        // layer below looks at the disk anyway.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_folders.count(folder))
            return path;
    }
    // Tested outside the lock, so that a slow disk or share does not hold up other threads opening
    // and closing files.
    if (exists(path)) {
        // This super-journal is in its place, so a folder remembered from an earlier one must not
        // divert the journals it lists.
        if (super)
            t_superFolder.clear();
        return path;
    }
    const std::string base = baseOf(path);
    std::lock_guard<std::mutex> lock(g_mutex);
    // In a folder open here a missing super-journal really is gone. Deleting it is what commits
    // the transaction, so a namesake from elsewhere would undo committed work.
    if (g_folders.count(folder))
        return path;
    if (super) {
        // The lock is held through the loop, since an open or close on another thread would change
        // the set under it.
        for (const std::string& open : g_folders) {
            const std::string there = open + '/' + base;
            if (exists(there)) {
                // For "/mnt/a/x.db-mj0F1" with "/media/b" open, "/media/b/x.db-mj0F1" is returned;
                // "/mnt/a/y.db-journal", asked for next, is then tried as "/media/b/y.db-journal".
                t_superFolder = open;
                return there;
            }
        }
        return path;
    }
    // A hot journal that a super-journal lists: only beside that super-journal.
    if (!t_superFolder.empty() && exists(t_superFolder + '/' + base))
        return t_superFolder + '/' + base;
    return path;
}

// A record file: the layer below's file after it, and its folder counted
// while it is open.
struct File {
    // Must stay the first member: SQLite knows the file by a pointer to this part, and the
    // callbacks cast that pointer back to File.
    sqlite3_file base;
    sqlite3_file* below;
    // A pointer, as SQLite supplies this memory raw and runs no constructor or destructor on it;
    // xOpen creates the string and xClose deletes it.
    std::string* folder;
};

sqlite3_file* below(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->below;
}

int xClose(sqlite3_file* file) {
    File* f = reinterpret_cast<File*>(file);
    const int rc = f->below->pMethods->xClose(f->below);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_folders.find(*f->folder);
        // Erasing by iterator takes out a single entry; erasing by value would also drop those of
        // other files open in the folder.
        if (it != g_folders.end())
            g_folders.erase(it);
    }
    delete f->folder;
    f->folder = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    return below(f)->pMethods->xRead(below(f), buf, amt, off);
}
int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    return below(f)->pMethods->xWrite(below(f), buf, amt, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return below(f)->pMethods->xTruncate(below(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return below(f)->pMethods->xSync(below(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return below(f)->pMethods->xFileSize(below(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xLock(below(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xUnlock(below(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return below(f)->pMethods->xCheckReservedLock(below(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return below(f)->pMethods->xSectorSize(below(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return below(f)->pMethods->xDeviceCharacteristics(below(f));
}
// kMethods announces version 3, so SQLite may call the methods from here on even when the file
// below offers less. The version is tested before the pointer, because an older method table ends
// before these members.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(below(f), page, size, extend, out)
                                          : SQLITE_IOERR;
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(below(f), offset, n, flags) : SQLITE_IOERR;
}
void xShmBarrier(sqlite3_file* f) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier)
        m->xShmBarrier(below(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(below(f), deleteFlag) : SQLITE_OK;
}
// A null page with SQLITE_OK tells SQLite that nothing is mapped, and it reads the page through
// xRead instead.
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    if (m->iVersion >= 3 && m->xFetch)
        return m->xFetch(below(f), off, amt, out);
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    const sqlite3_io_methods* m = below(f)->pMethods;
    return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(below(f), off, p) : SQLITE_OK;
}

// Filled by position, so the order must be that of the members of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,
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
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (!(flags & SQLITE_OPEN_MAIN_DB) || !name) {
        // Journals and the rest: the layer below's file in place of ours.
        // Only an existing one named by another file is looked for elsewhere.
        const std::string path = (flags & SQLITE_OPEN_CREATE) ? std::string() : resolved(name);
        // The layer below sets its own methods in `file`, so the wrappers above are not called for
        // it and its folder is not counted.
        return g_below->xOpen(g_below, path.empty() ? name : path.c_str(), file, flags, outFlags);
    }
    File* f = reinterpret_cast<File*>(file);
    // The file below lives in the same allocation, right behind File; szOsFile in folderVfs()
    // reserves the room.
    f->below = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = g_below->xOpen(g_below, name, f->below, flags, outFlags);
    if (rc != SQLITE_OK) {
        // With null methods SQLite does not call xClose, which would look for a folder string that
        // was not made.
        file->pMethods = nullptr;
        return rc;
    }
    f->folder = new std::string(folderOf(name));
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_folders.insert(*f->folder);
    }
    file->pMethods = &kMethods;
    return SQLITE_OK;
}
// Resolved like the lookups, so that a super-journal found in another folder is also deleted there
// once its journals are settled.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const std::string path = resolved(name);
    return g_below->xDelete(g_below, path.c_str(), syncDir);
}
// Here SQLite asks whether the super-journal named in a hot journal still exists; the answer
// decides between rolling back and dropping that journal.
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    const std::string path = resolved(name);
    return g_below->xAccess(g_below, path.c_str(), flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_below->xFullPathname(g_below, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return g_below->xDlOpen(g_below, name);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    g_below->xDlError(g_below, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return g_below->xDlSym(g_below, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h) {
    g_below->xDlClose(g_below, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return g_below->xRandomness(g_below, n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return g_below->xSleep(g_below, us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return g_below->xCurrentTime(g_below, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return g_below->xGetLastError ? g_below->xGetLastError(g_below, n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    if (g_below->iVersion >= 2 && g_below->xCurrentTimeInt64)
        return g_below->xCurrentTimeInt64(g_below, out);
    // Days become milliseconds, 86400000 to a day: 2.5 days give 216000000.
    double now = 0;
    const int rc = g_below->xCurrentTime(g_below, &now);
    *out = sqlite3_int64(now * 86400000.0);
    return rc;
}

} // namespace

const char* folderVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_below = sqlite3_vfs_find(nullptr);
        std::memset(&g_vfs, 0, sizeof g_vfs);
        // Version 2 lets SQLite use xCurrentTimeInt64 and keeps it from looking at the system call
        // members of version 3, left null here.
        g_vfs.iVersion = 2;
        // SQLite allocates this much per open file: with 8-byte pointers, 24 bytes for File and
        // then what the layer below needs.
        g_vfs.szOsFile = int(sizeof(File)) + g_below->szOsFile;
        g_vfs.mxPathname = g_below->mxPathname;
        g_vfs.zName = "notivar-folder";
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
        // The 0 keeps the default VFS as it is: a connection gets this layer by asking for its
        // name.
        sqlite3_vfs_register(&g_vfs, 0);
    });
    return g_vfs.zName;
}

} // namespace notivar::store
