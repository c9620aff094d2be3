/*
 * Keeps one record image per form procedure name, created blank on first use and handed out by
 * reference for the form to overwrite.
 */
#include "HistoryCopies.h"

#include <map>

namespace notivar::forms {

namespace {

struct Copy {
    store::TableId table;
    store::RecordSnapshot record;
};

store::RecordSnapshot blank(store::TableId table) {
    store::RecordBuffer buffer(table);
    buffer.clear();
    return buffer.snapshot();
}

// A node-based map: windows hold references to their copy while others are added.
std::map<QString, Copy>& copies() {
    static std::map<QString, Copy> all;
    return all;
}

} // namespace

store::RecordSnapshot& HistoryCopies::of(const QString& procedure, store::TableId table) {
    auto& all = copies();
    auto it = all.find(procedure);
    // Only the first call's table counts for a name.
    if (it == all.end())
        it = all.emplace(procedure, Copy{table, blank(table)}).first;
    return it->second.record;
}

// Assigns in place, so references already handed out stay valid.
void HistoryCopies::resetAll() {
    for (auto& [name, copy] : copies())
        copy.record = blank(copy.table);
}

} // namespace notivar::forms
