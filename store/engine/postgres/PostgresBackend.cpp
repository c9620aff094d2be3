/*
 * Supplies the server forms of the store's engine, change source and claim store, and the texts
 * for what does not apply on a server. The create calls return new objects that the caller owns;
 * none of them connects before it is opened.
 */
#include "PostgresBackend.h"

#include "store/engine/postgres/PostgresChanges.h"
#include "store/engine/postgres/PostgresClaims.h"
#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/postgres/ServerSetting.h"

#include <QCoreApplication>

namespace notivar::store {

std::unique_ptr<Engine> PostgresBackend::createEngine(FileId file) {
    return std::make_unique<PostgresEngine>(file);
}

std::unique_ptr<ChangeSource> PostgresBackend::createChangeSource() {
    return std::make_unique<PostgresChangeSource>();
}

std::unique_ptr<ClaimStore> PostgresBackend::createClaimStore() {
    return std::make_unique<PostgresClaimStore>();
}

QString PostgresBackend::location() const {
    return serverDescription();
}

QString PostgresBackend::ownerPasswordNote() const {
    return QCoreApplication::translate(
        "PostgresBackend", "the store is on a server, where the owner password enciphers nothing");
}

QString PostgresBackend::noMaintenance(const QString& command) const {
    // The sentence is translated with %1 still in it and the command is put in afterwards, so one
    // translation serves every command.
    return QCoreApplication::translate(
               "PostgresBackend",
               "%1 works on record files, and NOTIVAR_SERVER puts the store on a "
               "server; use the server's own tools there")
        .arg(command);
}

} // namespace notivar::store
