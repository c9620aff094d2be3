#include "EntryClaims.h"

#include <QCoreApplication>
#include <QTimer>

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
    if (ClaimStore* s = store())
        if (!s->forget(number, claimTimings().expiryMs).ok())
            m_store.reset();
}

void EntryClaims::claim(qint64 number) {
    if (m_held[number]++ == 0)
        if (ClaimStore* s = store())
            if (!s->claim(number).ok())
                m_store.reset();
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
    if (ClaimStore* s = store())
        if (!s->release(number).ok())
            m_store.reset();
    if (m_held.isEmpty() && m_heartbeat)
        m_heartbeat->stop();
}

void EntryClaims::renew() {
    if (m_held.isEmpty())
        return;
    ClaimStore* s = store();
    if (!s)
        return;
    // A claim lost meanwhile (the store rebuilt, the server back) is made again.
    bool ok = s->renew(m_held.keys()).ok();
    if (!ok)
        m_store.reset();
}

} // namespace notivar::store
