#pragma once

#include <QString>

#include <optional>
#include <span>

namespace notivar::store {

enum class TableId { Tivet, UpDate, Category, OpSys };
inline constexpr int kTableCount = 4;

// The two record files: Notivar.TPS holds Tivet, Category and OpSys,
// UpDate.TPS holds the journal.
enum class FileId { Notivar, UpDate };
inline constexpr int kFileCount = 2;

enum class FieldType { Long, ULong, Byte, String, Memo };

// One field of a table, numbered from 1 in image order; the memo, where the
// table has one, is the field after the last image field (offset -1).
struct FieldDescriptor {
    int number;
    const char* name; // "TIVT:TITLE"
    FieldType type;
    int offset; // in the record image; -1 for the memo
    int size;   // bytes; the memo's capacity for the memo
};

// Every key of every table, in the order the table managers are given them.
enum class Key {
    TivetRecordNumber,
    TivetCatOsTitle,
    TivetOsCatTitle,
    TivetOS,
    TivetCategory,
    TivetTitle,
    UpDateRecordNumber,
    UpDateCatOsTitle,
    UpDateOsCatTitle,
    UpDateOS,
    UpDateCategory,
    UpDateTitle,
    CategoryCategory,
    CategoryDescription,
    OpSysOS,
    OpSysOSName,
};
inline constexpr int kKeyCount = 16;

struct KeyDef {
    Key key;
    TableId table;
    const char* name;  // "tivt:keyCatOsTitle": what messages show
    int components[3]; // field numbers, 0 past the last
    int componentCount;
    bool unique;
    bool caseInsensitive;
    bool optional; // records whose components are all blank or zero are left out
    bool primary;
    bool autoNumber;
};

struct TableInfo {
    TableId id;
    const char* label;    // "Tivet": the name messages show as %File
    const char* prefix;   // "TIVT"
    const char* storedAs; // "Notivar\!Tivet"
    FileId file;
    int imageSize;
    bool hasMemo;
    std::span<const FieldDescriptor> fields; // image fields, then the memo
    std::span<const KeyDef> keys;            // primary (auto-numbered) key first
};

const TableInfo& tableInfo(TableId table);
const KeyDef& keyDef(Key key);
std::optional<Key> keyByName(const QString& name); // case-insensitive
const FieldDescriptor* fieldByName(TableId table, const QString& name);
// "Notivar.TPS" / "UpDate.TPS", relative to the working directory.
const char* fileName(FileId file);
std::span<const TableId> tablesOf(FileId file);

} // namespace notivar::store
