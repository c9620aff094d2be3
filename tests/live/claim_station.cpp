// Another station that has an entry open in its form until it is killed:
//   claim_station <number>   claims the entry, prints "claimed", renews it
//   claim_station new        holds a new entry's number as the Add button
//                            does, prints "held <number>", renews its claim
// The owner password comes from NOTIVAR_TEST_PASSWORD.
#include "platform/core/Globals.h"
#include "store/core/Context.h"
#include "store/core/EntryClaims.h"
#include "store/core/TableManager.h"

#include <QCoreApplication>

#include <cstdio>

using namespace notivar;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    globals::setOwnerPassword(qgetenv("NOTIVAR_TEST_PASSWORD"));
    store::EntryClaims& claims = store::EntryClaims::instance();
    if (app.arguments()[1] == QLatin1String("new")) {
        static store::Context context;
        store::TableManager& entries = context.table(store::TableId::Tivet);
        entries.open();
        if (!entries.primeRecord())
            return 1;
        claims.claim(context.tivet().recordNumber);
        claims.settle(); // written before it says so
        std::printf("held %u\n", unsigned(context.tivet().recordNumber));
    } else {
        claims.claim(app.arguments()[1].toLongLong());
        claims.settle();
        std::printf("claimed\n");
    }
    std::fflush(stdout);
    return app.exec();
}
