#include "EntryClaims.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace notivar::store {

EntryClaims& EntryClaims::instance() {
    static EntryClaims* claims = [] {
        auto* c = new EntryClaims;
        if (QCoreApplication::instance())
            c->setParent(QCoreApplication::instance());
        return c;
    }();
    return *claims;
}

// The claim writes, in the order asked, on a thread and connection of their
// own. Plain threads rather than queued events: the last releases are
// written while the program ends, when no event reaches another thread.
class EntryClaims::Writer {
public:
    Writer() : m_thread([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join(); // after what was asked is written
    }
    void post(Write what, const QList<qint64>& numbers) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back({what, numbers});
        }
        m_wake.notify_all();
    }
    void settle() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

private:
    struct Job {
        Write what;
        QList<qint64> numbers;
    };

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                break; // stopping, nothing left
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            write(job.what, job.numbers);
            lock.lock();
            m_busy = false;
            m_done.notify_all();
        }
        m_store.reset(); // its connection closes on the thread that used it
    }

    void write(Write what, const QList<qint64>& numbers) {
        // A file another station is writing may not open at once: tried
        // again for as long as a claim lives, unless the program ends.
        for (int waited = 0; !m_store; waited += 250) {
            std::unique_ptr<ClaimStore> s = createClaimStore();
            if (s->open().ok()) {
                m_store = std::move(s);
                break;
            }
            std::unique_lock<std::mutex> lock(m_mutex);
            if (waited >= claimTimings().expiryMs ||
                m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_stop; }))
                return;
        }
        EngineStatus st;
        switch (what) {
        case Write::Claim:
            st = m_store->claim(numbers.value(0));
            break;
        case Write::Renew:
            st = m_store->renew(numbers);
            break;
        case Write::Release:
            st = m_store->release(numbers.value(0));
            break;
        case Write::Forget:
            st = m_store->forget(numbers.value(0), claimTimings().expiryMs);
            break;
        }
        if (!st.ok())
            m_store.reset(); // opened afresh next time (a server gone and back)
    }

    std::unique_ptr<ClaimStore> m_store;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread; // last: starts once the rest is made
};

EntryClaims::~EntryClaims() = default;

void EntryClaims::post(Write what, const QList<qint64>& numbers) {
    if (!m_writer)
        m_writer = std::make_unique<Writer>();
    m_writer->post(what, numbers);
}

void EntryClaims::settle() {
    if (m_writer)
        m_writer->settle();
}

ClaimStore* EntryClaims::store() {
    if (!m_store) {
        std::unique_ptr<ClaimStore> s = createClaimStore();
        if (!s->open().ok())
            return nullptr; // asked again next time
        m_store = std::move(s);
    }
    return m_store.get();
}

std::optional<Claim> EntryClaims::holder(qint64 number) {
    std::optional<Claim> out;
    if (ClaimStore* s = store())
        if (!s->holder(number, claimTimings().expiryMs, out).ok()) {
            out.reset();
            m_store.reset(); // opened afresh next time (a server gone and back)
        }
    return out;
}

QList<qint64> EntryClaims::lapsed() {
    QList<qint64> out;
    if (ClaimStore* s = store())
        if (!s->lapsed(claimTimings().expiryMs, out).ok()) {
            out.clear();
            m_store.reset();
        }
    return out;
}

void EntryClaims::forget(qint64 number) {
    post(Write::Forget, {number});
}

void EntryClaims::claim(qint64 number) {
    if (m_held[number]++ == 0)
        post(Write::Claim, {number});
    if (!m_heartbeat) {
        m_heartbeat = new QTimer(this);
        connect(m_heartbeat, &QTimer::timeout, this, &EntryClaims::renew);
    }
    if (!m_heartbeat->isActive())
        m_heartbeat->start(claimTimings().heartbeatMs);
}

void EntryClaims::release(qint64 number) {
    auto it = m_held.find(number);
    if (it == m_held.end() || --it.value() > 0)
        return;
    m_held.erase(it);
    post(Write::Release, {number});
    if (m_held.isEmpty() && m_heartbeat)
        m_heartbeat->stop();
}

void EntryClaims::renew() {
    if (m_held.isEmpty())
        return;
    // A claim lost meanwhile (the store rebuilt, the server back) is made again.
    post(Write::Renew, m_held.keys());
}

} // namespace notivar::store
