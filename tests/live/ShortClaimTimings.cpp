// Claims renewed every 0.3 s and gone 1.5 s after the last renewal, for
// the test programs that link this instead of the library's timings.
#include "store/core/EntryClaims.h"

namespace notivar::store {

ClaimTimings claimTimings() {
    return {300, 1500};
}

} // namespace notivar::store
