#pragma once

#include "platform/core/ErrorManager.h"

namespace notivar::store {

// Every error the store reports of its own (beside the engine's texts), by
// name. Texts and numbers live in one table (StoreErrors.cpp), as the
// messages do; the numbers are the record-file driver's. The text comes in
// the user's language: it is for showing, never for telling errors apart
// (the id and the fault do that).
enum class StoreError {
    FileNotFound,
    AccessDenied,
    DatabaseLocked, // the write lock was not had within the lock-recover time
    FileNotOpen,
    RecordNotAvailable,
    RecordNotFound,
    ChangedByOther,
    NoRecordNumberLeft,
    InvalidKeyName,
    NoOrderSet,
    NoCipherEngine,
    KeyMissingOrChanged, // %1: the key's name
    FoldedByOtherVersion,
    DamagedFile, // %1: what was found
    RebuildNotWritten,
    PasswordChanged, // the file was re-enciphered under another password while open
    KeysSortedByLaterCollation,
    CollationsDiffer, // the two files' keys under different collations
    RebuildNotAvailable,
    NoSearchIndex,
    SearchIndexMissing,
    FileChangedWhileRead, // a file being imported changed under the import
    Count
};

ErrorInfo storeError(StoreError id);
// The same with "%1" in its text filled in.
ErrorInfo storeError(StoreError id, const QString& detail);

} // namespace notivar::store
