// Another station that has an entry open in its form until it is killed:
//   claim_station <number>   claims the entry, prints "claimed", renews it
// The owner password comes from NOTIVAR_TEST_PASSWORD.
#include "platform/core/Globals.h"
#include "store/core/EntryClaims.h"

#include <QCoreApplication>

#include <cstdio>

using namespace notivar;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    globals::setOwnerPassword(qgetenv("NOTIVAR_TEST_PASSWORD"));
    store::EntryClaims& claims = store::EntryClaims::instance();
    claims.claim(app.arguments()[1].toLongLong());
    std::printf("claimed\n");
    std::fflush(stdout);
    return app.exec();
}
