#include "ProcessHardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace notivar {

bool hardenProcess() {
    // Both limits at 0: a soft limit alone could be raised again by the
    // process itself, for example by a library that wants its own dumps.
    const rlimit none{0, 0};
    const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}

} // namespace notivar
