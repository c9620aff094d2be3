/*
 * Replaces a file in one step. open() creates a part file beside the target, writeData() fills it,
 * and commit() syncs, closes and renames it, while cancel(), which the destructor also runs,
 * removes it. An empty m_part means there is nothing to remove, an empty m_final that the target
 * is written directly. An error kept in m_error makes later writes and the commit fail.
 */
#include "ExportFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notivar::store::inout {

ExportFile::ExportFile(QString target) : m_target(std::move(target)) {}

ExportFile::ExportFile(int fd, QObject* parent)
    : QIODevice(parent), m_target(QCoreApplication::translate("ExportFile", "standard output")),
      m_fd(fd), m_ownsHandle(false) {}

ExportFile::~ExportFile() {
    cancel();
}

ExportFile* ExportFile::standardOutput(QObject* parent) {
    auto* out = new ExportFile(STDOUT_FILENO, parent);
    // The base class's open(), because the descriptor exists already and the override would take
    // the label in m_target for a file name.
    out->QIODevice::open(WriteOnly | Unbuffered);
    return out;
}

bool ExportFile::fail(int code) {
    m_error = {QString::fromLocal8Bit(std::strerror(code)), code};
    setErrorString(m_error.text);
    return false;
}

bool ExportFile::open(OpenMode mode) {
    if (isOpen() || mode != WriteOnly || m_target.isEmpty())
        return fail(EINVAL);
    // A link is followed: the file it names is the one replaced.
    QString target = m_target;
    const QFileInfo info(target);
    if (info.isSymLink()) {
        // Renaming onto the link would replace the link itself. The canonical path is empty when
        // the linked file does not exist; symLinkTarget() then still names the file to create.
        const QString resolved = info.canonicalFilePath();
        target = resolved.isEmpty() ? info.symLinkTarget() : resolved;
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat st;
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0)
            return fail(errno);
    } else {
        // O_EXCL refuses a name that is already taken, so a clash draws a new random number. Any
        // other error ends the loop at once, and a clash on the 101st try is reported like one.
        for (int tries = 0; m_fd < 0; ++tries) {
            m_part =
                target + QStringLiteral(".%1.part")
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            m_fd = ::open(QFile::encodeName(m_part).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
            if (m_fd < 0 && (errno != EEXIST || tries == 100)) {
                m_part.clear();
                return fail(errno);
            }
        }
        m_final = target;
    }
    m_ownsHandle = true;
    m_error = {};
    return QIODevice::open(WriteOnly | Unbuffered);
}

QString ExportFile::writingName() const {
    return m_part.isEmpty() ? m_target : m_part;
}

qint64 ExportFile::readData(char*, qint64) {
    return -1;
}

qint64 ExportFile::writeData(const char* data, qint64 size) {
    if (m_fd < 0 || m_error.code != 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        // A signal came before anything was written, so the same piece is offered again. A short
        // write goes round the loop too: if 4 of 10 bytes are taken, the next call offers 6 from
        // offset 4.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(errno);
            return -1;
        }
        done += n;
    }
    return done;
}

void ExportFile::closeHandle() {
    if (m_fd >= 0 && m_ownsHandle)
        ::close(m_fd);
    // The destructor comes through here even after a commit() or cancel(); with -1 the same
    // descriptor number is not closed twice.
    m_fd = -1;
    QIODevice::close();
}

bool ExportFile::commit() {
    if (!isOpen() || m_fd < 0) {
        if (m_error.code == 0)
            fail(EBADF);
        return false;
    }
    // An earlier write failed. cancel() does not touch m_error, so error() still tells of that
    // write.
    if (m_error.code != 0) {
        cancel();
        return false;
    }
    if (m_final.isEmpty()) {
        // Written directly: only a file of our own is closed, and its
        // close can still report a failed write.
        const bool owned = m_ownsHandle;
        const int fd = m_fd;
        m_fd = -1;
        QIODevice::close();
        if (owned && ::close(fd) != 0)
            return fail(errno);
        return true;
    }
    // On the disk before the name moves, so a crash leaves the earlier
    // file or the whole new one.
    if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
        const int code = errno;
        m_fd = -1;
        cancel();
        return fail(code);
    }
    m_fd = -1;
    QIODevice::close();
    if (std::rename(QFile::encodeName(m_part).constData(),
                    QFile::encodeName(m_final).constData()) != 0) {
        // Saved first, because the system calls in cancel() can overwrite errno.
        const int code = errno;
        cancel();
        return fail(code);
    }
    // The part file now bears the final name; forgetting the old one leaves the destructor nothing
    // to unlink.
    m_part.clear();
    return true;
}

void ExportFile::cancel() {
    closeHandle();
    if (!m_part.isEmpty()) {
        ::unlink(QFile::encodeName(m_part).constData());
        m_part.clear();
    }
}

} // namespace notivar::store::inout
