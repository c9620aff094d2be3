// notivar-admin with the faults of the rekey tests: the program's own code,
// main included, linked with this file, which sets the fault up before main
// runs. NOTIVAR_TEST_REKEY_INTERRUPT=crash ends the process after the first
// file changed, as a crash would; =refuse makes the second file refuse.
#include "store/engine/sqlcipher/Administration.h"

#include <cstdlib>

namespace {

const bool g_faultSet = [] {
    const QByteArray fault = qgetenv("NOTIVAR_TEST_REKEY_INTERRUPT");
    if (fault.isEmpty())
        return false;
    notivar::store::admin::setRekeyStep([fault](int changed) -> notivar::store::EngineStatus {
        if (changed == 1 && fault == "crash")
            std::_Exit(3);
        if (changed == 1 && fault == "refuse")
            return {notivar::store::Fault::Other, {QStringLiteral("Refused for the test"), 0}, {}};
        return {};
    });
    return true;
}();

} // namespace
