/*
 * Supplies the heartbeat and expiry durations that EntryClaims works with.
 */
#include "store/core/EntryClaims.h"

namespace notivar::store {

ClaimTimings claimTimings() {
    return {10000, 30000};
}

} // namespace notivar::store
