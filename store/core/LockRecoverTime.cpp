/*
 * Gives the default lock-recover time: 10000 ms, or ten seconds.
 */
#include "store/core/TableManager.h"

namespace notivar::store {

int defaultLockRecoverMs() {
    return 10000;
}

} // namespace notivar::store
