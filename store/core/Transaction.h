#pragma once

#include "store/core/Engine.h"

#include <functional>

namespace notivar::store {

// A write transaction on one engine that is rolled back unless committed,
// whatever way the caller leaves: begin() takes the write lock at once
// (BEGIN IMMEDIATE), as every write of the store must.
class Transaction {
public:
    explicit Transaction(Engine& engine) : m_engine(engine) {}
    ~Transaction() { rollback(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    EngineStatus begin() {
        EngineStatus st = m_engine.begin(true);
        m_active = st.ok();
        return st;
    }
    // A failed commit leaves the transaction to be rolled back.
    EngineStatus commit() {
        EngineStatus st = m_engine.commit();
        if (st.ok())
            m_active = false;
        return st;
    }
    void rollback() {
        // Whatever made the caller leave is what it reports; the engine
        // discards a transaction it could not roll back when it closes.
        if (m_active)
            std::ignore = m_engine.rollback();
        m_active = false;
    }
    bool active() const { return m_active; }

private:
    Engine& m_engine;
    bool m_active = false;
};

// Runs `body` inside a write transaction and commits it. When the connection
// to a server is lost on the way, the whole transaction runs again once the
// connection is back; after a lost COMMIT answer only if it did not commit.
// Nothing is sent twice: `body` starts from its own inputs each time. Once
// the server has stayed away for the lock-recover time the user is asked
// whether to keep trying ("Connection Lost", %File `file`); the Lost status
// comes back when he gives up. `begun` tells whether the last try began.
EngineStatus runTransaction(Engine& engine, const QString& file,
                            const std::function<EngineStatus()>& body, bool* begun = nullptr);

// After a Lost status: opens the connection again, asking the user as above
// while the server stays away. False when he gave up (or another fault came,
// left in `status`); `committed` says whether a lost COMMIT went through.
bool recoverConnection(Engine& engine, const QString& file, EngineStatus& status, bool& committed);

// A read outside a transaction: the engine sends it again on a new
// connection by itself; this adds the user's say once the server stays away.
EngineStatus readRiding(Engine& engine, const QString& file,
                        const std::function<EngineStatus()>& read);

} // namespace notivar::store
