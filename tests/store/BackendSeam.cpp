// Linked into the test programs that switch engines within one run.
#include "BackendSeam.h"

#include "store/BackendChoice.h"
#include "store/engine/postgres/ServerSetting.h"

namespace notivar::store::test {

void useConnection(const QByteArray& connection) {
    // A blank connection gives NOTIVAR_SERVER its say again: the files
    // need it gone.
    if (connection.isEmpty())
        qunsetenv("NOTIVAR_SERVER");
    setServerConnection(connection);
    chosenBackend.store(nullptr, std::memory_order_release);
}

} // namespace notivar::store::test
