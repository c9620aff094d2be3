#include "StoreErrors.h"

#include <array>

namespace notivar::store {

namespace {

struct ErrorDef {
    StoreError id;
    const char* text;
    int code;
};

constexpr std::array<ErrorDef, static_cast<size_t>(StoreError::Count)> kErrors{{
    {StoreError::FileNotFound, "File Not Found", 2},
    {StoreError::AccessDenied, "Access Denied", 5},
    {StoreError::DatabaseLocked, "database is locked", 5},
    {StoreError::FileNotOpen, "File Not Open", 37},
    {StoreError::RecordNotAvailable, "Record Not Available", 33},
    {StoreError::RecordNotFound, "Record Not Found", 35},
    {StoreError::ChangedByOther, "Record Changed By Another Station", 89},
    {StoreError::NoRecordNumberLeft, "No Record Number Left", 0},
    {StoreError::InvalidKeyName, "Invalid Key Name", 0},
    {StoreError::NoOrderSet, "No Order Set", 0},
    {StoreError::NoCipherEngine, "No cipher engine", 0},
    {StoreError::KeyMissingOrChanged, "Key %1 is missing or changed", 0},
    {StoreError::FoldedByOtherVersion, "Keys were folded by another version", 0},
    {StoreError::DamagedFile, "The file is damaged or cut short: %1", 11},
    {StoreError::RebuildNotWritten, "The rebuilt copy could not be written into the file", 0},
    {StoreError::PasswordChanged,
     "The owner password of the files has changed: the program must be restarted", 26},
}};

constexpr bool inOrder() {
    for (size_t i = 0; i < kErrors.size(); ++i)
        if (static_cast<size_t>(kErrors[i].id) != i)
            return false;
    return true;
}
static_assert(inOrder(), "the table lists every error once, in the order of StoreError");

} // namespace

ErrorInfo storeError(StoreError id) {
    const ErrorDef& def = kErrors[static_cast<size_t>(id)];
    return {QString::fromLatin1(def.text), def.code};
}

ErrorInfo storeError(StoreError id, const QString& detail) {
    ErrorInfo e = storeError(id);
    e.text = e.text.arg(detail);
    return e;
}

} // namespace notivar::store
