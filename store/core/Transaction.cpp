/*
 * Runs store work on an engine and carries it across a lost server connection. runTransaction()
 * repeats a whole write transaction and readRiding() a single read; both hand a Lost status to
 * recoverConnection(), which loops until the engine is back, another fault comes or the user gives
 * up. Other statuses go straight back to the caller.
 */
#include "Transaction.h"

#include "platform/core/ErrorManager.h"

namespace notivar::store {

bool recoverConnection(Engine& engine, const QString& file, EngineStatus& status, bool& committed) {
    committed = false;
    for (;;) {
        const EngineStatus st = engine.recover(committed);
        if (st.ok())
            return true;
        status = st;
        if (st.fault != Fault::Lost)
            return false;
        // The server stayed away for the lock-recover time: the user says
        // whether to go on waiting.
        if (ErrorManager::instance().show(Msg::ConnectionLost, file, st.error, st.error.text) != Ok)
            return false;
    }
}

EngineStatus runTransaction(Engine& engine, const QString& file,
                            const std::function<EngineStatus()>& body, bool* begun) {
    for (;;) {
        EngineStatus st;
        {
            // The scope ends before any recovery: the destructor rolls back what did not commit,
            // so recoverConnection() starts with this transaction closed.
            Transaction transaction(engine);
            st = transaction.begin();
            // Set again on every try, so the caller sees the last one.
            if (begun)
                *begun = st.ok();
            if (st.ok())
                st = body();
            if (st.ok())
                st = transaction.commit();
        }
        if (st.fault != Fault::Lost)
            return st;
        // Nothing of it is stored, unless its COMMIT went through unanswered.
        bool committed = false;
        if (!recoverConnection(engine, file, st, committed))
            return st;
        if (committed)
            return {};
    }
}

EngineStatus readRiding(Engine& engine, const QString& file,
                        const std::function<EngineStatus()>& read) {
    for (;;) {
        EngineStatus st = read();
        bool committed = false;
        if (st.fault != Fault::Lost || !recoverConnection(engine, file, st, committed))
            return st;
    }
}

} // namespace notivar::store
