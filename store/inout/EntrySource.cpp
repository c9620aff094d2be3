/*
 * The fallback for reaching a mark: start over, then read and drop pages of at most 64 entries
 * until mark.entries have gone by.
 */
#include "EntrySource.h"

namespace notivar::store::inout {

Outcome EntrySource::seek(const SourceMark& mark) {
    rewind();
    QList<BrowseRow> rows;
    for (qint64 skipped = 0; skipped < mark.entries;) {
        const Outcome out = nextPage(int(std::min<qint64>(64, mark.entries - skipped)), rows);
        if (!out.ok() || rows.isEmpty())
            return out;
        skipped += rows.size();
    }
    return Outcome::success();
}

} // namespace notivar::store::inout
