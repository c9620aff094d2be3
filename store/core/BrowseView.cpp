/*
 * Pages through rows by key values: each public call clears the rows, lets ready() open what is
 * needed, then passes a seek and a starting key to read(). Backward seeks arrive descending and
 * are reversed, so callers get ascending rows.
 */
#include "BrowseView.h"

#include "store/core/BrowseSteps.h"

#include <algorithm>

namespace notivar::store {

using steps::fromStatus;

Outcome KeyedBrowseView::firstPage(int count, QList<BrowseRow>& rows) {
    rows.clear();
    Outcome out;
    if (!ready(out))
        return out;
    return fromStatus(read(Seek::First, {}, count, rows));
}

Outcome KeyedBrowseView::lastPage(int count, QList<BrowseRow>& rows) {
    rows.clear();
    Outcome out;
    if (!ready(out))
        return out;
    out = fromStatus(read(Seek::Last, {}, count, rows));
    std::reverse(rows.begin(), rows.end());
    return out;
}

Outcome KeyedBrowseView::pageAfter(const BrowseRow& row, int count, QList<BrowseRow>& rows) {
    rows.clear();
    Outcome out;
    if (!ready(out))
        return out;
    return fromStatus(read(Seek::After, row.key, count, rows));
}

Outcome KeyedBrowseView::pageBefore(const BrowseRow& row, int count, QList<BrowseRow>& rows) {
    rows.clear();
    Outcome out;
    if (!ready(out))
        return out;
    out = fromStatus(read(Seek::Before, row.key, count, rows));
    std::reverse(rows.begin(), rows.end());
    return out;
}

// Does not call ready() itself, so the caller must have done so. If either read fails, rows stays
// empty and current stays -1.
Outcome KeyedBrowseView::fillFrom(const KeyTuple& from, int before, int after,
                                  QList<BrowseRow>& rows, int& current) {
    rows.clear();
    current = -1;
    QList<BrowseRow> ahead;
    if (before > 0) {
        const EngineStatus st = read(Seek::Before, from, before, ahead);
        if (!st.ok())
            return fromStatus(st);
        std::reverse(ahead.begin(), ahead.end());
    }
    QList<BrowseRow> behind;
    // One more than `after`, for the row at `from` itself: with before 2 and after 3, up to 2 + 4
    // rows come back and current is 2, or 1 if only one row lies ahead.
    const EngineStatus st = read(Seek::AtOrAfter, from, after + 1, behind);
    if (!st.ok())
        return fromStatus(st);
    rows = ahead + behind;
    if (!behind.isEmpty())
        current = static_cast<int>(ahead.size());
    return Outcome::success();
}

} // namespace notivar::store
