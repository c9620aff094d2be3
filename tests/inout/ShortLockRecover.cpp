#include "store/core/TableManager.h"

namespace notivar::store {

// Shorter than the import a station writes beside, so that it must follow
// the import's progress to wait it out.
int defaultLockRecoverMs() {
    return 3000;
}

} // namespace notivar::store
