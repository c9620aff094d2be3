// The choice between the engines, in the one library that links them all.
#include "store/engine/postgres/PostgresBackend.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/SqlCipherBackend.h"

// Read at every use, so that a connection given on the command line (or a
// test switching between the two) takes effect for what is opened next.
extern "C" notivar::store::Backend* notivar_store_chosen_backend() {
    static notivar::store::SqlCipherBackend files;
    static notivar::store::PostgresBackend server;
    if (notivar::store::usesServer())
        return &server;
    return &files;
}
