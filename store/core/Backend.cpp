#include "store/core/Backend.h"

#include "store/core/ChangeFeed.h"
#include "store/core/EntryClaims.h"

#include <QtGlobal>

// The store library that links the engines defines it; this library links
// none of them, so it only refers to it (weakly: a program that leaves the
// engines out gets no backend rather than a link error in this library).
extern "C" notivar::store::Backend* notivar_store_chosen_backend() __attribute__((weak));

namespace notivar::store {

Backend& backend() {
    Backend* chosen = notivar_store_chosen_backend ? notivar_store_chosen_backend() : nullptr;
    if (!chosen)
        qFatal("no store backend is linked into this program");
    return *chosen;
}

std::unique_ptr<ChangeSource> createChangeSource() {
    return backend().createChangeSource();
}

std::unique_ptr<ClaimStore> createClaimStore() {
    return backend().createClaimStore();
}

} // namespace notivar::store
