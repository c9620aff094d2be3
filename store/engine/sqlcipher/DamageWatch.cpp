/*
 * Runs one damage check of a record file on a low-priority background thread with an engine of its
 * own, and hands the outcome back as signals on the watcher's own thread. start() first ends an
 * earlier run, so one watcher has one thread at a time. The worker and stop() meet only in Shared,
 * which carries the stop flag and, during the check, the engine to interrupt.
 */
#include "DamageWatch.h"

#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <mutex>

namespace notivar::store {

struct DamageWatch::Shared {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    SqlCipherEngine* engine = nullptr; // while the check runs, for interrupting it
};

DamageWatch::DamageWatch(FileId file, QObject* parent) : DamageWatcher(parent), m_file(file) {}

DamageWatch::~DamageWatch() {
    stop();
}

bool DamageWatch::isRunning() const {
    return m_thread && m_thread->isRunning();
}

void DamageWatch::start() {
    stop();
    m_shared = std::make_shared<Shared>();
    // Resolved before the thread starts, so a later change of working directory cannot redirect
    // the check.
    const QString path = recordFilePath(m_file);
    const FileId file = m_file;
    std::shared_ptr<Shared> shared = m_shared;
    const qint64 quickCheckBytes = m_quickCheckBytes;
    m_thread = QThread::create([this, shared, path, file, quickCheckBytes] {
        SqlCipherEngine engine(file);
        Engine::OpenOptions options;
        options.write = false;
        options.lockRecoverMs = lockRecoverMs();
        EngineStatus st = engine.open(path, options);
        if (st.ok()) {
            {
                // Flag and engine pointer change under one mutex: either the worker sees the stop
                // here, or stop() finds the engine and interrupts it.
                const std::lock_guard lock(shared->mutex);
                if (shared->stop)
                    return;
                shared->engine = &engine;
            }
            st = QFileInfo(path).size() <= quickCheckBytes ? engine.checkFile(false)
                                                           : engine.scanFile(shared->stop);
            // Cleared before the engine goes out of scope, so stop() cannot interrupt a destroyed
            // one.
            const std::lock_guard lock(shared->mutex);
            shared->engine = nullptr;
        }
        if (shared->stop)
            return;
        // Only Corrupt counts as damage, whether found by open() or by the check; any other
        // failure ends in finished(false).
        const bool bad = st.fault == Fault::Corrupt;
        const ErrorInfo error = st.error;
        QMetaObject::invokeMethod(
            this,
            [this, bad, error] {
                if (bad)
                    emit damaged(error);
                emit finished(bad);
            },
            Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowestPriority);
}

void DamageWatch::stop() {
    if (!m_thread)
        return;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
        if (m_shared->engine)
            m_shared->engine->interrupt();
    }
    // Waits with the mutex released, because the worker needs it to clear the engine pointer;
    // holding it here would deadlock.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

} // namespace notivar::store
