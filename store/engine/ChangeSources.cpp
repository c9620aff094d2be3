/*
 * Chooses the server or the SQLCipher form of the change source and of the claim store. Both
 * functions ask usesServer() at the moment of the call, and the caller owns the object it gets.
 */
#include "store/core/ChangeFeed.h"
#include "store/core/EntryClaims.h"
#include "store/engine/postgres/PostgresChanges.h"
#include "store/engine/postgres/PostgresClaims.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/SqlCipherChanges.h"
#include "store/engine/sqlcipher/SqlCipherClaims.h"

namespace notivar::store {

std::unique_ptr<ChangeSource> createChangeSource() {
    if (usesServer())
        return std::make_unique<PostgresChangeSource>();
    return std::make_unique<SqlCipherChangeSource>();
}

std::unique_ptr<ClaimStore> createClaimStore() {
    if (usesServer())
        return std::make_unique<PostgresClaimStore>();
    return std::make_unique<SqlCipherClaimStore>();
}

} // namespace notivar::store
