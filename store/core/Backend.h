#pragma once

#include "store/core/Engine.h"
#include "store/core/Maintenance.h"
#include "store/core/Tables.h"

#include <QString>

#include <memory>

namespace notivar::store {

class ChangeSource;
class ClaimStore;

// Where the store lives (record files in a folder, or a server), chosen
// from the settings: what every caller outside the store asks instead of
// which engine is in use.
class Backend {
public:
    virtual ~Backend() = default;

    virtual std::unique_ptr<Engine> createEngine(FileId file) = 0;
    // What tells this station of other stations' saves.
    virtual std::unique_ptr<ChangeSource> createChangeSource() = 0;
    // Where stations say which entries they have open for changing.
    virtual std::unique_ptr<ClaimStore> createClaimStore() = 0;
    // Whether the store holds the file's tables yet (the entries' by
    // default): a command that only reads never makes them.
    virtual bool storeExists(FileId file = FileId::Notivar) const = 0;
    // Where the store is, for people to read (About, the tools): the data
    // folder, or the server and schema without the password.
    virtual QString location() const = 0;
    // Whether the owner password enciphers this store; when it does not,
    // ownerPasswordNote says why, as the tools tell it.
    virtual bool ownerPasswordApplies() const = 0;
    virtual QString ownerPasswordNote() const { return {}; }
    // The administrator's work on the store; null where the store's own
    // tools do it, and noMaintenance(command) then says so.
    virtual Maintenance* maintenance() = 0;
    // Starts, on threads of its own, the slow part of opening the store
    // that needs nothing from the caller (deriving the files' keys), so it
    // runs while the program shows its splash. The opens then wait for it.
    virtual void prepareOpen() {}
    virtual QString noMaintenance(const QString& command) const {
        Q_UNUSED(command);
        return {};
    }
};

// The backend the settings choose (files, or the server --server or
// NOTIVAR_SERVER names) at the first call; kept for the life of the process.
Backend& backend();

} // namespace notivar::store
