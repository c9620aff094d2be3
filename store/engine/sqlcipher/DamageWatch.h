#pragma once

#include "platform/core/ErrorManager.h"
#include "store/core/Maintenance.h"
#include "store/core/Tables.h"

#include <atomic>
#include <memory>

class QThread;

namespace notivar::store {

// The record files' damage watch, on a connection of its own. A small
// file gets SQLite's quick_check; a large one has every record read in short slices instead,
// since one long read would hold off every station's writes for its whole
// length.
class DamageWatch : public DamageWatcher {
    Q_OBJECT
public:
    explicit DamageWatch(FileId file, QObject* parent = nullptr);
    ~DamageWatch() override;

    // Files of at most this many bytes get quick_check (8 MB: a few tens
    // of milliseconds); tests lower it to walk the sliced reading.
    void setQuickCheckBytes(qint64 bytes) { m_quickCheckBytes = bytes; }

    void start() override; // in the working directory
    void stop() override;
    bool isRunning() const override;

private:
    struct Shared;
    FileId m_file;
    qint64 m_quickCheckBytes = 8 * 1024 * 1024;
    QThread* m_thread = nullptr;
    std::shared_ptr<Shared> m_shared;
};

} // namespace notivar::store
