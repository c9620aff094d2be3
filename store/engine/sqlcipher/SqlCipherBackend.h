/*
 * Declares one class that plays two parts: the backend through which a program gets its engine,
 * change source and claim store, and the maintenance interface for checking, rebuilding, backing
 * up and rekeying the files. A caller reaches the second part through the first, by maintenance().
 * The class adds no fields, so both parts work from their arguments and the process's
 * surroundings.
 */
#pragma once

#include "store/core/Backend.h"

namespace notivar::store {

// The store as two record files in the working directory, enciphered under
// the owner password, with the administrator's maintenance of them.
class SqlCipherBackend : public Backend, public Maintenance {
public:
    std::unique_ptr<Engine> createEngine(FileId file) override;
    std::unique_ptr<ChangeSource> createChangeSource() override;
    std::unique_ptr<ClaimStore> createClaimStore() override;
    // The default file is chosen by the static type of the call, so a call through a base pointer
    // uses the base's default, if it has one.
    bool storeExists(FileId file = FileId::Notivar) const override;
    QString location() const override;
    bool ownerPasswordApplies() const override { return true; }
    // This very object, so the pointer is good only while the backend lives and is not the
    // caller's to delete.
    Maintenance* maintenance() override { return this; }
    void prepareOpen() override;

    bool filePresent(FileId file, const QString& dir) const override;
    admin::FileCheck checkFile(const QString& dir, FileId file,
                               const admin::Progress& progress) override;
    admin::SearchCheck checkSearchIndex(const QString& dir) override;
    QString pendingRekey(const QString& dir) override;
    QList<admin::Leftover> leftovers(const QString& dir) override;
    EngineStatus rebuildFile(FileId file, RebuildReport* report,
                             const MaintenanceOptions& options) override;
    EngineStatus rebuildSearchIndex(const QString& dir, const admin::Progress& progress) override;
    admin::BackupSetResult backupFiles(const QString& dir, const QString& destDir,
                                       const admin::Progress& progress) override;
    admin::RekeyResult rekeyFiles(const QString& dir, const QByteArray& oldPassword,
                                  const QByteArray& newPassword, const QString& finish,
                                  const admin::Progress& progress) override;
    DamageWatcher* watchDamage(FileId file, QObject* parent) override;
};

} // namespace notivar::store
