#pragma once

#include "store/Engine.h"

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
        if (m_active)
            m_engine.rollback();
        m_active = false;
    }
    bool active() const { return m_active; }

private:
    Engine& m_engine;
    bool m_active = false;
};

} // namespace notivar::store
