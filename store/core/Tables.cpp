/*
 * Holds the fixed description of the tables, their fields, keys and files, and answers lookups on
 * it. The rows refer to each other by position: a key names its components by field number, a
 * table takes its keys as a slice of kKeys, and both arrays are indexed directly by enum value. A
 * change to an enum, a field list or the key list therefore has to be carried through the others.
 * The lookups return references, pointers or spans into this static data, so callers own nothing
 * and need no set-up call.
 */
#include "Tables.h"

#include "store/core/Records.h"

#include <array>
#include <cstddef>

namespace notivar::store {

namespace {

using FT = FieldType;

// The offsets follow the record struct by offsetof, but the sizes are written out and have to be
// changed by hand when a member's length changes. Numbers run from 1 in list order, and the key
// components in kKeys use them, so a field put in the middle shifts the later numbers and the keys
// that name them. The memo lies outside the image, hence offset -1 and a capacity instead of a
// length.
constexpr FieldDescriptor kTivetFields[] = {
    {1, "TIVT:RECORDNUMBER", FT::ULong, offsetof(TivetRecord, recordNumber), 4},
    {2, "TIVT:CATEGORY", FT::Long, offsetof(TivetRecord, category), 4},
    {3, "TIVT:CATNAME", FT::String, offsetof(TivetRecord, catName), 100},
    {4, "TIVT:OS", FT::Long, offsetof(TivetRecord, os), 4},
    {5, "TIVT:OSNAME", FT::String, offsetof(TivetRecord, osName), 40},
    {6, "TIVT:DATEOFRECORD", FT::Long, offsetof(TivetRecord, dateOfRecord), 4},
    {7, "TIVT:TITLE", FT::String, offsetof(TivetRecord, title), 75},
    {8, "TIVT:DESCRIPTION", FT::Memo, -1, kMemoCapacity},
};

// ADDEDTOTIVET in second place moves the fields after it one number up from their Tivet
// counterparts. That is why the same key has other components here: category name, system and
// title are {3, 4, 7} in Tivet and {4, 5, 8} here.
constexpr FieldDescriptor kUpDateFields[] = {
    {1, "UPDT:RECORDNUMBER", FT::ULong, offsetof(UpDateRecord, recordNumber), 4},
    {2, "UPDT:ADDEDTOTIVET", FT::Byte, offsetof(UpDateRecord, addedToTivet), 1},
    {3, "UPDT:CATEGORY", FT::Long, offsetof(UpDateRecord, category), 4},
    {4, "UPDT:CATNAME", FT::String, offsetof(UpDateRecord, catName), 100},
    {5, "UPDT:OS", FT::Long, offsetof(UpDateRecord, os), 4},
    {6, "UPDT:OSNAME", FT::String, offsetof(UpDateRecord, osName), 40},
    {7, "UPDT:DATEOFRECORD", FT::Long, offsetof(UpDateRecord, dateOfRecord), 4},
    {8, "UPDT:TITLE", FT::String, offsetof(UpDateRecord, title), 75},
    {9, "UPDT:DESCRIPTION", FT::Memo, -1, kMemoCapacity},
};

constexpr FieldDescriptor kCategoryFields[] = {
    {1, "CTGR:CATEGORY", FT::Long, offsetof(CategoryRecord, category), 4},
    {2, "CTGR:DESCRIPTION", FT::String, offsetof(CategoryRecord, description), 100},
};

constexpr FieldDescriptor kOpSysFields[] = {
    {1, "OPS:OS", FT::Long, offsetof(OpSysRecord, os), 4},
    {2, "OPS:NAME", FT::String, offsetof(OpSysRecord, name), 40},
};

// Field numbers of the components. Every key is ascending, case-insensitive
// and optional; only the auto-numbered primary keys are unique.
// One key per line reads as a table.
// clang-format off
constexpr KeyDef kKeys[kKeyCount] = {
    {Key::TivetRecordNumber, TableId::Tivet, "tivt:keyRecordNumber", {1}, 1, true, true, true, true, true},
    {Key::TivetCatOsTitle, TableId::Tivet, "tivt:keyCatOsTitle", {3, 4, 7}, 3, false, true, true, false, false},
    {Key::TivetOsCatTitle, TableId::Tivet, "tivt:keyOsCatTitle", {5, 3, 7}, 3, false, true, true, false, false},
    {Key::TivetOS, TableId::Tivet, "tivt:keyOS", {4, 2, 7}, 3, false, true, true, false, false},
    {Key::TivetCategory, TableId::Tivet, "tivt:keyCategory", {2, 4, 7}, 3, false, true, true, false, false},
    {Key::TivetTitle, TableId::Tivet, "tivt:keyTitle", {7, 4, 2}, 3, false, true, true, false, false},
    {Key::UpDateRecordNumber, TableId::UpDate, "updt:keyRecordNumber", {1}, 1, true, true, true, true, true},
    {Key::UpDateCatOsTitle, TableId::UpDate, "updt:keyCatOsTitle", {4, 5, 8}, 3, false, true, true, false, false},
    {Key::UpDateOsCatTitle, TableId::UpDate, "updt:keyOsCatTitle", {6, 4, 8}, 3, false, true, true, false, false},
    {Key::UpDateOS, TableId::UpDate, "updt:keyOS", {5, 3, 8}, 3, false, true, true, false, false},
    {Key::UpDateCategory, TableId::UpDate, "updt:keyCategory", {3, 5, 8}, 3, false, true, true, false, false},
    {Key::UpDateTitle, TableId::UpDate, "updt:keyTitle", {8, 5, 3}, 3, false, true, true, false, false},
    {Key::CategoryCategory, TableId::Category, "ctgr:keyCategory", {1}, 1, true, true, true, true, true},
    {Key::CategoryDescription, TableId::Category, "ctgr:keyDescription", {2}, 1, false, true, true, false, false},
    {Key::OpSysOS, TableId::OpSys, "ops:keyOS", {1}, 1, true, true, true, true, true},
    {Key::OpSysOSName, TableId::OpSys, "ops:keyOSNAme", {2}, 1, false, true, true, false, false},
};
// clang-format on

const std::array<TableInfo, kTableCount> kTables{{
    {TableId::Tivet, "Tivet", "TIVT", "Notivar\\!Tivet", FileId::Notivar, sizeof(TivetRecord), true,
     kTivetFields, std::span(kKeys + 0, 6)},
    {TableId::UpDate, "UpDate", "UPDT", "UpDate", FileId::UpDate, sizeof(UpDateRecord), true,
     kUpDateFields, std::span(kKeys + 6, 6)},
    {TableId::Category, "Category", "CTGR", "Notivar\\!Category", FileId::Notivar,
     sizeof(CategoryRecord), false, kCategoryFields, std::span(kKeys + 12, 2)},
    {TableId::OpSys, "OpSys", "OPS", "Notivar\\!OpSys", FileId::Notivar, sizeof(OpSysRecord), false,
     kOpSysFields, std::span(kKeys + 14, 2)},
}};

// Has to agree with the FileId given in kTables: a table moved to another file changes in both
// places.
constexpr TableId kNotivarTables[] = {TableId::Tivet, TableId::Category, TableId::OpSys};
constexpr TableId kUpDateTables[] = {TableId::UpDate};

} // namespace

// The enum value is the row index and is not range-checked, so the rows of kTables must stand in
// the order of TableId.
const TableInfo& tableInfo(TableId table) {
    return kTables[static_cast<size_t>(table)];
}

// Works only while kKeys keeps the order of the Key enum: Key::CategoryCategory has the value 12
// and is found at kKeys[12], which is also where the slice of the Category table begins.
const KeyDef& keyDef(Key key) {
    return kKeys[static_cast<size_t>(key)];
}

// Compares the whole name with its prefix, ignoring case, so "OPS:KEYOSNAME" finds the key spelled
// "ops:keyOSNAme". An unknown name gives nullopt.
std::optional<Key> keyByName(const QString& name) {
    for (const KeyDef& def : kKeys)
        if (name.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return def.key;
    return std::nullopt;
}

// Looks only among the fields of the given table and needs the prefix: in Tivet "tivt:title" is
// found, while "TITLE" or "UPDT:TITLE" gives nullptr.
const FieldDescriptor* fieldByName(TableId table, const QString& name) {
    for (const FieldDescriptor& f : tableInfo(table).fields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const char* fileName(FileId file) {
    return file == FileId::Notivar ? "Notivar.TPS" : "UpDate.TPS";
}

std::span<const TableId> tablesOf(FileId file) {
    if (file == FileId::Notivar)
        return kNotivarTables;
    return kUpDateTables;
}

} // namespace notivar::store
