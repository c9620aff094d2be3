/*
 * Makes the engine for one file: PostgreSQL when usesServer() says so, otherwise SQLCipher, with
 * ownership passed to the caller.
 */
#include "store/Engine.h"

#include "store/PostgresEngine.h"
#include "store/ServerSetting.h"
#include "store/SqlCipherEngine.h"

namespace notivar::store {

std::unique_ptr<Engine> createEngine(FileId file) {
    if (usesServer())
        return std::make_unique<PostgresEngine>(file);
    return std::make_unique<SqlCipherEngine>(file);
}

} // namespace notivar::store
