/*
 * Holds the fixed facts about the export columns: their names in files, which are numbers and how
 * many bytes a text may take.
 */
#include "Columns.h"

#include "store/core/Records.h"

namespace notivar::store::inout {

namespace {

// In the order of the Column enum, whose values index this table both ways; a name out of place
// would silently swap two columns.
constexpr const char* kNames[kColumnCount] = {
    "number",  "date",  "day",         "category", "category_name", "os",
    "os_name", "title", "description", "catname",  "osname",
};

} // namespace

const char* columnName(Column column) {
    return kNames[static_cast<int>(column)];
}

std::optional<Column> columnByName(const QString& name) {
    const QString n = name.trimmed();
    for (int i = 0; i < kColumnCount; ++i)
        if (n.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Column>(i);
    return std::nullopt;
}

bool isNumericColumn(Column column) {
    switch (column) {
    case Column::Number:
    case Column::Day:
    case Column::Category:
    case Column::Os:
        return true;
    default:
        return false;
    }
}

int columnCapacity(Column column) {
    switch (column) {
    case Column::CategoryName:
    case Column::CatName:
        return 100;
    case Column::OsName:
    case Column::OsNameCopy:
        return 40;
    case Column::Title:
        return 75;
    case Column::Description:
        return kMemoCapacity;
    // Date ends up here with the numbers, although isNumericColumn() is false for it.
    default:
        return 0;
    }
}

static_assert(kLongestField == kMemoCapacity);

} // namespace notivar::store::inout
