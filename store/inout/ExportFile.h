#pragma once

#include "platform/core/ErrorManager.h"

#include <QIODevice>
#include <QString>

namespace notivar::store::inout {

// Where a file of entries is written: it holds the plaintext of enciphered
// records, so it is readable and writable by its owner only (0600),
// whatever the umask. It is written under a temporary name beside the
// target, made by this process with that mode from the start, and takes the
// target's place on commit(): a failed or cancelled write leaves an earlier
// file of that name as it was. A target that is not a regular file (a
// terminal, a pipe, a device) has nothing to keep and is written directly,
// as is standard output. Writes go straight to the file (buffer above it);
// a failure's text and number are the system's own.
class ExportFile : public QIODevice {
    Q_OBJECT
public:
    explicit ExportFile(QString target);
    ~ExportFile() override; // an uncommitted temporary file is removed

    // Standard output, written directly and left open.
    static ExportFile* standardOutput(QObject* parent = nullptr);

    // Only QIODevice::WriteOnly. False with error() set.
    bool open(OpenMode mode = WriteOnly) override;
    // Writes the file to the disk and gives it the target's name. False
    // with error() set; the temporary file is removed then.
    [[nodiscard]] bool commit();
    // Removes the temporary file; an earlier file of the target's name stays.
    void cancel();

    QString fileName() const { return m_target; }
    // The temporary file while open (the target itself when written directly).
    QString writingName() const;
    ErrorInfo error() const { return m_error; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    ExportFile(int fd, QObject* parent);
    bool fail(int code);
    void closeHandle();

    QString m_target;
    QString m_final; // where commit() renames to; empty when written directly
    QString m_part;
    int m_fd = -1;
    bool m_ownsHandle = true;
    ErrorInfo m_error;
};

} // namespace notivar::store::inout
