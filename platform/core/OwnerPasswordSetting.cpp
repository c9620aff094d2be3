#include "OwnerPasswordSetting.h"

#include "ErrorManager.h"
#include "Globals.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notivar {

namespace {

// The password is at most 32 bytes and a longer first line is refused, so a
// small fixed buffer is enough and easy to wipe.
constexpr size_t kReadMax = 4096;

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_fd;
};

bool fail(Msg id, const QString& path, int error) {
    ErrorManager::instance().show(id, path,
                                  ErrorInfo{QString::fromLocal8Bit(std::strerror(error)), error});
    return false;
}

} // namespace

namespace {

QString defaultOwnerPasswordFilePath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("notivar/owner-password"));
}

} // namespace

QString ownerPasswordFilePath() {
    const QString named = qEnvironmentVariable("NOTIVAR_OWNER_PASSWORD_FILE");
    if (!named.isEmpty())
        return named;
    return defaultOwnerPasswordFilePath();
}

namespace {

// The first line of the password file at `path`, by the rules of the
// setting; `mayBeMissing`: a missing file gives the blank password.
bool readPasswordFile(const QString& path, bool mayBeMissing, QByteArray& out) {
    const QByteArray native = QFile::encodeName(path);

    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (mayBeMissing && (error == ENOENT || error == ENOTDIR)) {
            out.clear();
            return true;
        }
        return fail(Msg::OwnerPasswordUnreadable, path, error);
    }
    FdCloser closer(fd);

    // Judge the file we opened, not the name, so it cannot be swapped between
    // the check and the read.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(Msg::OwnerPasswordUnreadable, path, errno);
    // A folder opens for reading too; its mode says nothing about a password.
    if (!S_ISREG(st.st_mode)) {
        ErrorManager::instance().show(Msg::OwnerPasswordNotAFile, path);
        return false;
    }
    if (st.st_mode & (S_IRGRP | S_IROTH)) {
        ErrorManager::instance().show(Msg::OwnerPasswordUnsafe, path);
        return false;
    }

    char buffer[kReadMax];
    size_t filled = 0;
    while (filled < sizeof buffer) {
        const ssize_t n = ::read(fd, buffer + filled, sizeof buffer - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            explicit_bzero(buffer, sizeof buffer);
            return fail(Msg::OwnerPasswordUnreadable, path, error);
        }
        if (n == 0)
            break;
        const void* newline = std::memchr(buffer + filled, '\n', size_t(n));
        filled += size_t(n);
        if (newline)
            break;
    }

    size_t length = 0;
    while (length < filled && buffer[length] != '\n')
        ++length;
    if (length > 0 && buffer[length - 1] == '\r')
        --length;
    // Trailing blanks are not part of the password (a blank-padded STRING(32)).
    while (length > 0 && buffer[length - 1] == ' ')
        --length;
    // Refused rather than cut: the sqlcipher shell and every other tool take
    // the whole line, and a cut key would open nothing there. Files written
    // by earlier versions are keyed with the first 32 bytes, which the
    // message tells the administrator to keep.
    if (length > size_t(globals::kOwnerPasswordMax)) {
        explicit_bzero(buffer, sizeof buffer);
        ErrorManager::instance().show(Msg::OwnerPasswordTooLong, path);
        return false;
    }
    // A deep copy: a raw-data array would be shared with the buffer and
    // wiped with it.
    out = QByteArray(buffer, qsizetype(length));
    explicit_bzero(buffer, sizeof buffer);
    return true;
}

} // namespace

bool readOwnerPasswordFile(const QString& path, QByteArray& password) {
    return readPasswordFile(path, false, password);
}

bool loadOwnerPasswordSetting() {
    // Set but empty names no file; taking the default place instead could
    // find none there and write the data files unenciphered.
    if (qEnvironmentVariableIsSet("NOTIVAR_OWNER_PASSWORD_FILE") &&
        qEnvironmentVariableIsEmpty("NOTIVAR_OWNER_PASSWORD_FILE")) {
        ErrorManager::instance().show(Msg::OwnerPasswordNotNamed, defaultOwnerPasswordFilePath());
        return false;
    }
    // Only the default place may be missing (an installation without a
    // password). A file named explicitly that is not there is a mistake:
    // going on would write the data files unenciphered.
    const bool named = !qEnvironmentVariableIsEmpty("NOTIVAR_OWNER_PASSWORD_FILE");
    QByteArray password;
    if (!readPasswordFile(ownerPasswordFilePath(), !named, password))
        return false;
    // The global takes the buffer (writing to ours then detaches it), and
    // ours is wiped.
    globals::setOwnerPassword(password);
    if (!password.isEmpty())
        explicit_bzero(password.data(), size_t(password.size()));
    return true;
}

} // namespace notivar
