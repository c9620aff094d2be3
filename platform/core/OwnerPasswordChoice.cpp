#include "OwnerPasswordChoice.h"

#include "OwnerPasswordSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notivar {

namespace {

constexpr int kPasswordMax = 32;

bool fail(int error, QString* errorText, int* errorCode) {
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(error));
    if (errorCode)
        *errorCode = error;
    return false;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

bool ownerPasswordSettingExists() {
    // Named, even blank (which the loader refuses): the user's setting, not ours to write.
    if (qEnvironmentVariableIsSet("NOTIVAR_OWNER_PASSWORD_FILE"))
        return true;
    struct stat st {};
    // Whatever is there (even a dangling link) is the user's setting to mend,
    // not ours to replace.
    return ::lstat(QFile::encodeName(ownerPasswordFilePath()).constData(), &st) == 0;
}

bool dataFilesExist(const QString& folder) {
    const QDir dir(folder);
    return dir.exists(QStringLiteral("Notivar.TPS")) || dir.exists(QStringLiteral("UpDate.TPS"));
}

bool ownerPasswordQuestionDue(const QString& dataFolder) {
    return !ownerPasswordSettingExists() && !dataFilesExist(dataFolder);
}

Msg checkNewOwnerPassword(const QByteArray& password, const QByteArray& again) {
    if (password.trimmed().isEmpty())
        return Msg::NewPasswordBlank;
    if (password != again)
        return Msg::NewPasswordMismatch;
    if (password.size() > kPasswordMax)
        return Msg::NewPasswordTooLong;
    if (password.contains('\n') || password.contains('\r') || password.contains('\0'))
        return Msg::NewPasswordLineBreak;
    if (password.endsWith(' '))
        return Msg::NewPasswordTrailingBlank;
    return Msg::Count;
}

bool storeOwnerPasswordSetting(const QByteArray& password, QString* errorText, int* errorCode) {
    if (password.contains('\n') || password.contains('\r') || password.contains('\0'))
        return fail(EINVAL, errorText, errorCode);
    const QByteArray path = QFile::encodeName(ownerPasswordFilePath());
    const std::filesystem::path folder = std::filesystem::path(path.constData()).parent_path();
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder.parent_path(), error);
        if (error)
            return fail(error.value(), errorText, errorCode);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(errno, errorText, errorCode);
    }

    // O_EXCL: a setting that appeared meanwhile (another copy's first start)
    // is kept; O_NOFOLLOW: no link planted in its place is followed.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(errno, errorText, errorCode);
    // The umask may have taken bits away, never added any; make sure of 0600.
    bool ok = ::fchmod(fd, 0600) == 0;
    QByteArray line = password + '\n';
    ok = ok && writeAll(fd, line.constData(), size_t(line.size())) && ::fsync(fd) == 0;
    const int writeError = errno;
    explicit_bzero(line.data(), size_t(line.size()));
    if (::close(fd) != 0 && ok)
        ok = false;
    if (!ok) {
        ::unlink(path.constData());
        return fail(writeError ? writeError : EIO, errorText, errorCode);
    }
    return true;
}

} // namespace notivar
