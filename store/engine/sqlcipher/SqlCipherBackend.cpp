/*
 * Gives the store its enciphered-file backend: it makes new engine, change source and claim store
 * objects for the caller, and passes each maintenance request on to a free function or helper
 * class that does the work. It keeps no state of its own, so the calls here need no order among
 * themselves. Statuses and reports come back unaltered, and progress callbacks go down to the
 * worker as they were given.
 */
#include "SqlCipherBackend.h"

#include "platform/core/Globals.h"
#include "store/engine/sqlcipher/Administration.h"
#include "store/engine/sqlcipher/DamageWatch.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SearchMaintenance.h"
#include "store/engine/sqlcipher/SqlCipherChanges.h"
#include "store/engine/sqlcipher/SqlCipherClaims.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <QDir>
#include <QFileInfo>

namespace notivar::store {

std::unique_ptr<Engine> SqlCipherBackend::createEngine(FileId file) {
    return std::make_unique<SqlCipherEngine>(file);
}

std::unique_ptr<ChangeSource> SqlCipherBackend::createChangeSource() {
    return std::make_unique<SqlCipherChangeSource>();
}

std::unique_ptr<ClaimStore> SqlCipherBackend::createClaimStore() {
    return std::make_unique<SqlCipherClaimStore>();
}

bool SqlCipherBackend::storeExists(FileId file) const {
    return QFileInfo::exists(recordFilePath(file));
}

// Asks for the working directory at each call, so the answer changes when the process changes
// directory.
QString SqlCipherBackend::location() const {
    return QDir::currentPath();
}

// The password is read from the globals at this moment, so it has to be in place before the call.
void SqlCipherBackend::prepareOpen() {
    // The browse opens the entry file first; the journal's key is derived
    // at its first write.
    KeyCache::instance().deriveAhead(globals::ownerPassword(), recordFilePath(FileId::Notivar));
}

// Looks in the folder the caller names. Only the path's existence is tested: a damaged file, or
// one under another password, counts as present too.
bool SqlCipherBackend::filePresent(FileId file, const QString& dir) const {
    return QFileInfo::exists(recordFilePath(file, dir));
}

admin::FileCheck SqlCipherBackend::checkFile(const QString& dir, FileId file,
                                             const admin::Progress& progress) {
    // The qualifier is needed: inside the class the bare name finds this method first, and with
    // the same arguments it would call itself without end. The same holds for the other forwarding
    // methods.
    return admin::checkFile(dir, file, progress);
}

admin::SearchCheck SqlCipherBackend::checkSearchIndex(const QString& dir) {
    return admin::checkSearchIndex(dir);
}

QString SqlCipherBackend::pendingRekey(const QString& dir) {
    return admin::pendingRekey(dir);
}

QList<admin::Leftover> SqlCipherBackend::leftovers(const QString& dir) {
    return admin::leftovers(dir);
}

EngineStatus SqlCipherBackend::rebuildFile(FileId file, RebuildReport* report,
                                           const MaintenanceOptions& options) {
    return store::rebuildFile(file, report, options);
}

EngineStatus SqlCipherBackend::rebuildSearchIndex(const QString& dir,
                                                  const admin::Progress& progress) {
    return admin::rebuildSearchIndex(dir, progress);
}

admin::BackupSetResult SqlCipherBackend::backupFiles(const QString& dir, const QString& destDir,
                                                     const admin::Progress& progress) {
    return admin::backupFiles(dir, destDir, progress);
}

admin::RekeyResult SqlCipherBackend::rekeyFiles(const QString& dir, const QByteArray& oldPassword,
                                                const QByteArray& newPassword,
                                                const QString& finish,
                                                const admin::Progress& progress) {
    // Both passwords are the caller's; the one in the globals is neither read nor changed here.
    return admin::rekeyFiles(dir, oldPassword, newPassword, finish, progress);
}

// A raw pointer, unlike what the create methods return; the parent goes to the constructor, after
// the Qt custom that a parent deletes its children.
DamageWatcher* SqlCipherBackend::watchDamage(FileId file, QObject* parent) {
    return new DamageWatch(file, parent);
}

} // namespace notivar::store
