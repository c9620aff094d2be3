#pragma once

#include <QString>

#include <optional>

namespace notivar::store::inout {

// The columns of an exported entry, in the order every format writes them.
// category_name and os_name come from the Category and OpSys tables (blank
// when the entry's number has no record there); catname and osname are the
// entry's own copies of the names, taken when it was saved.
enum class Column {
    Number,       // TIVT:RECORDNUMBER
    Date,         // TIVT:DATEOFRECORD as ISO 8601 (blank for no date)
    Day,          // TIVT:DATEOFRECORD as the day number
    Category,     // TIVT:CATEGORY
    CategoryName, // CTGR:DESCRIPTION
    Os,           // TIVT:OS
    OsName,       // OPS:NAME
    Title,        // TIVT:TITLE
    Description,  // TIVT:DESCRIPTION
    CatName,      // TIVT:CATNAME
    OsNameCopy,   // TIVT:OSNAME
};
inline constexpr int kColumnCount = 11;

const char* columnName(Column column);
// Case-insensitive, surrounding blanks ignored.
std::optional<Column> columnByName(const QString& name);
bool isNumericColumn(Column column); // written as a bare number
// Bytes the field of a text column holds; 0 for a number column.
int columnCapacity(Column column);
// The most any column holds (the description's memo): a reader stops at a
// field longer than this, as no column could take it.
inline constexpr int kLongestField = 32767;

} // namespace notivar::store::inout
