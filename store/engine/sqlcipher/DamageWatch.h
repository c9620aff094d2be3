#pragma once

#include "platform/core/ErrorManager.h"
#include "store/core/Tables.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace notivar::store {

// Looks for damage in one record file in the background, on a connection
// of its own, so that a user learns of it soon after opening without the
// open getting slower with the file's size. A small file gets SQLite's
// quick_check; a large one has every record read in short slices instead,
// since one long read would hold off every station's writes for its whole
// length. `damaged` arrives on the thread that made the watch. Stopping
// (or destroying the watch) interrupts the check.
class DamageWatch : public QObject {
    Q_OBJECT
public:
    explicit DamageWatch(FileId file, QObject* parent = nullptr);
    ~DamageWatch() override;

    // Files of at most this many bytes get quick_check (8 MB: a few tens
    // of milliseconds); tests lower it to walk the sliced reading.
    void setQuickCheckBytes(qint64 bytes) { m_quickCheckBytes = bytes; }

    void start(); // in the working directory
    void stop();
    bool isRunning() const;

signals:
    void damaged(const notivar::ErrorInfo& error);
    void finished(bool damaged);

private:
    struct Shared;
    FileId m_file;
    qint64 m_quickCheckBytes = 8 * 1024 * 1024;
    QThread* m_thread = nullptr;
    std::shared_ptr<Shared> m_shared;
};

} // namespace notivar::store
