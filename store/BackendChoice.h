#pragma once

#include "store/core/Backend.h"

#include <atomic>

namespace notivar::store {

// The backend this process chose at its first use of the store; null
// until then.
extern std::atomic<Backend*> chosenBackend;

} // namespace notivar::store
