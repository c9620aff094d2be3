// The choice between the engines, in the one library that links them all.
#include "store/BackendChoice.h"
#include "store/engine/postgres/PostgresBackend.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/SqlCipherBackend.h"

namespace notivar::store {

std::atomic<Backend*> chosenBackend{nullptr};

} // namespace notivar::store

// Made at the first use, which every program reaches only after reading its
// settings (--server, NOTIVAR_SERVER), and kept for the life of the process.
extern "C" notivar::store::Backend* notivar_store_chosen_backend() {
    using namespace notivar::store;
    Backend* chosen = chosenBackend.load(std::memory_order_acquire);
    if (chosen)
        return chosen;
    static SqlCipherBackend files;
    static PostgresBackend server;
    Backend* first = nullptr;
    chosen = usesServer() ? static_cast<Backend*>(&server) : &files;
    // Two threads that ask at once agree on the first answer.
    if (!chosenBackend.compare_exchange_strong(first, chosen, std::memory_order_acq_rel))
        return first;
    return chosen;
}
