#pragma once

#include "store/core/Backend.h"

namespace notivar::store {

// The store as tables in one schema on a PostgreSQL server. The server
// keeps its own data whole and has its own tools for backup and checks;
// the owner password enciphers nothing there.
class PostgresBackend : public Backend {
public:
    std::unique_ptr<Engine> createEngine(FileId file) override;
    std::unique_ptr<ChangeSource> createChangeSource() override;
    std::unique_ptr<ClaimStore> createClaimStore() override;
    // The tables are there to read.
    bool storeExists(FileId = FileId::Notivar) const override { return true; }
    QString location() const override;
    bool ownerPasswordApplies() const override { return false; }
    QString ownerPasswordNote() const override;
    Maintenance* maintenance() override { return nullptr; }
    QString noMaintenance(const QString& command) const override;
};

} // namespace notivar::store
