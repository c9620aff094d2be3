#include "StoreErrors.h"

#include <QCoreApplication>

#include <array>

namespace notivar::store {

namespace {

struct ErrorDef {
    StoreError id;
    const char* text;
    int code;
};

constexpr std::array<ErrorDef, static_cast<size_t>(StoreError::Count)> kErrors{{
    {StoreError::FileNotFound, QT_TRANSLATE_NOOP("StoreErrors", "File Not Found"), 2},
    {StoreError::AccessDenied, QT_TRANSLATE_NOOP("StoreErrors", "Access Denied"), 5},
    {StoreError::DatabaseLocked, QT_TRANSLATE_NOOP("StoreErrors", "database is locked"), 5},
    {StoreError::FileNotOpen, QT_TRANSLATE_NOOP("StoreErrors", "File Not Open"), 37},
    {StoreError::RecordNotAvailable, QT_TRANSLATE_NOOP("StoreErrors", "Record Not Available"), 33},
    {StoreError::RecordNotFound, QT_TRANSLATE_NOOP("StoreErrors", "Record Not Found"), 35},
    {StoreError::ChangedByOther,
     QT_TRANSLATE_NOOP("StoreErrors", "Record Changed By Another Station"), 89},
    {StoreError::NoRecordNumberLeft, QT_TRANSLATE_NOOP("StoreErrors", "No Record Number Left"), 0},
    {StoreError::InvalidKeyName, QT_TRANSLATE_NOOP("StoreErrors", "Invalid Key Name"), 0},
    {StoreError::NoOrderSet, QT_TRANSLATE_NOOP("StoreErrors", "No Order Set"), 0},
    {StoreError::NoCipherEngine, QT_TRANSLATE_NOOP("StoreErrors", "No cipher engine"), 0},
    {StoreError::KeyMissingOrChanged,
     QT_TRANSLATE_NOOP("StoreErrors", "Key %1 is missing or changed"), 0},
    {StoreError::FoldedByOtherVersion,
     QT_TRANSLATE_NOOP("StoreErrors", "Keys were folded by another version"), 0},
    {StoreError::DamagedFile,
     QT_TRANSLATE_NOOP("StoreErrors", "The file is damaged or cut short: %1"), 11},
    {StoreError::RebuildNotWritten,
     QT_TRANSLATE_NOOP("StoreErrors", "The rebuilt copy could not be written into the file"), 0},
    {StoreError::PasswordChanged,
     QT_TRANSLATE_NOOP(
         "StoreErrors",
         "The owner password of the files has changed: the program must be restarted"),
     26},
    {StoreError::KeysSortedByLaterCollation,
     QT_TRANSLATE_NOOP("StoreErrors", "Keys Sorted By A Later Collation"), 0},
    {StoreError::CollationsDiffer,
     QT_TRANSLATE_NOOP("StoreErrors", "The files are sorted by different collations"), 0},
    {StoreError::RebuildNotAvailable,
     QT_TRANSLATE_NOOP("StoreErrors", "File Rebuild Not Available"), 0},
    {StoreError::NoSearchIndex, QT_TRANSLATE_NOOP("StoreErrors", "This store has no search index"),
     0},
    {StoreError::SearchIndexMissing,
     QT_TRANSLATE_NOOP("StoreErrors", "The search index is not there"), 0},
    {StoreError::FileChangedWhileRead,
     QT_TRANSLATE_NOOP("StoreErrors", "The file changed while it was imported"), 0},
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
    // In the user's language as it is made: whoever shows it, shows it as is.
    return {QCoreApplication::translate("StoreErrors", def.text), def.code};
}

ErrorInfo storeError(StoreError id, const QString& detail) {
    ErrorInfo e = storeError(id);
    e.text = e.text.arg(detail);
    return e;
}

} // namespace notivar::store
