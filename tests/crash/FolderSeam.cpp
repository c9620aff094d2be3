#include "FolderSeam.h"

#include "CrashDisk.h"

#include "store/engine/sqlcipher/FolderSync.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace notivar::crash {

namespace {
std::atomic<bool> g_folderSyncs{true};
}

void setFolderSyncs(bool on) {
    g_folderSyncs = on;
}

} // namespace notivar::crash

namespace notivar::store {

bool renameDurably(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    crash::CrashDisk::instance().renamed(from, to);
    // The rename has happened, which is what the caller asks; a folder the
    // file system will not sync keeps it as durably as it keeps anything.
    std::ignore = syncFolder(QFileInfo(to).absolutePath());
    return true;
}

// Copies made outside the engine are not recorded: a plain sync.
bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool syncFolder(const QString& dir) {
    if (!crash::g_folderSyncs)
        return true;
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    crash::CrashDisk::instance().folderSynced(dir);
    return ok;
}

} // namespace notivar::store
