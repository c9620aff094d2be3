#include "store/core/ChangeFeed.h"
#include "store/engine/postgres/PostgresChanges.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/SqlCipherChanges.h"

namespace notivar::store {

std::unique_ptr<ChangeSource> createChangeSource() {
    if (usesServer())
        return std::make_unique<PostgresChangeSource>();
    return std::make_unique<SqlCipherChangeSource>();
}

} // namespace notivar::store
