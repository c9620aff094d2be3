#pragma once

#include "store/core/Engine.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <QString>
#include <QStringList>

namespace notivar::store {

// The path of a record file in `directory` (the working directory when empty).
QString recordFilePath(FileId file, const QString& directory = {});

// PRAGMA quick_check: fast, reads every page but checks no index against its
// table. None when the file is sound, Corrupt (the error text saying what was
// found, a truncated file named as such) when it is damaged; Missing,
// NotDatabase, Busy as for any open. `findings` gets every line reported.
EngineStatus quickCheck(FileId file, QStringList* findings = nullptr,
                        const MaintenanceOptions& options = {});
// PRAGMA integrity_check: as quickCheck, and every index against its table.
EngineStatus integrityCheck(FileId file, QStringList* findings = nullptr,
                            const MaintenanceOptions& options = {});
// Rebuilds the file in place (SqlCipherEngine::rebuildFile): other stations
// keep their connections and see the new content.
EngineStatus rebuildFile(FileId file, RebuildReport* report = nullptr,
                         const MaintenanceOptions& options = {});

} // namespace notivar::store
