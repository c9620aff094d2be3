/*
 * Fills a window of Tivet rows in one of four key orders, placed by a record position, a typed
 * locator or a step from 0 to 100. The three fill methods share one path: clear the output, let
 * ready() open the joined tables, turn the input into a KeyTuple and pass it to fillFrom. The
 * current order m_order decides how that tuple is built and which column the locator refers to, so
 * a window filled before setOrder does not match the order set after it. Damaged keys are dealt
 * with in read(), which repairs them and reads once more.
 */
#include "TivetBrowseView.h"

#include "store/core/BrowseSteps.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/StoreErrors.h"
#include "store/core/TableManager.h"

#include <algorithm>

namespace notivar::store {

using namespace steps;

namespace {

// Tells whether the key of this order has no entry for the row. One filled component is enough to
// be included: in TivetCatOsTitle a row with blank names but os 3 is still listed.
bool leftOut(Key order, const BrowseRow& row) {
    // The optional keys leave out rows whose components are all blank or zero.
    switch (order) {
    case Key::TivetOsCatTitle:
        return row.osName.isEmpty() && row.catName.isEmpty() && row.title.isEmpty();
    case Key::TivetCatOsTitle:
        return row.catName.isEmpty() && row.os == 0 && row.title.isEmpty();
    case Key::TivetTitle:
        return row.title.isEmpty() && row.os == 0 && row.category == 0;
    default:
        return row.recordNumber == 0;
    }
}

} // namespace

TivetBrowseView::TivetBrowseView(Context& context) : m_context(context) {}

// Rows are added behind those already in the list. On a Corrupt fault the keys are repaired and
// the same read is run a second time; a fault in that second pass is returned as it is, so a
// repair that does not help cannot loop.
EngineStatus TivetBrowseView::read(Seek seek, const KeyTuple& from, int limit,
                                   QList<BrowseRow>& rows) {
    Engine& e = m_context.engine(FileId::Notivar);
    const int kept = static_cast<int>(rows.size());
    EngineStatus st = e.browse(m_order, seek, from, limit, m_content, rows);
    if (st.fault == Fault::Corrupt && m_context.table(TableId::Tivet).repairKeys(st.error)) {
        // Drops whatever the failed pass added, since the second pass starts again from the same
        // key and would list those rows twice.
        rows.resize(kept);
        st = e.browse(m_order, seek, from, limit, m_content, rows);
    }
    return st;
}

bool TivetBrowseView::isBrowseOrder(Key key) {
    return key == Key::TivetRecordNumber || key == Key::TivetOsCatTitle ||
           key == Key::TivetCatOsTitle || key == Key::TivetTitle;
}

// A key outside the four browse orders is ignored without a message and the previous order stays
// in force.
void TivetBrowseView::setOrder(Key order) {
    if (isBrowseOrder(order))
        m_order = order;
}

// Writes to outcome only on failure and stops at the first table that cannot be opened.
// ensureOpen() needs a counted use, so the caller must have called open() on all three tables
// beforehand.
bool TivetBrowseView::ready(Outcome& outcome) {
    // The join reads all three tables of the file: each is a real use.
    for (TableId t : {TableId::Tivet, TableId::OpSys, TableId::Category}) {
        if (!m_context.table(t).ensureOpen()) {
            outcome = Outcome::failure(storeError(StoreError::FileNotOpen));
            return false;
        }
    }
    return true;
}

Outcome TivetBrowseView::fillAround(Position position, int before, int after,
                                    QList<BrowseRow>& rows, int& current) {
    rows.clear();
    current = -1;
    Outcome out;
    if (!ready(out))
        return out;
    BrowseRow row; // only its key values are used
    out = fromStatus(
        m_context.engine(FileId::Notivar).browseRow(m_order, position, RowContent::Listed, row));
    if (!out.ok())
        return out;
    // A row without an entry in this key cannot be found in the window, so whatever row fillFrom
    // marks would be a different one. The neighbouring rows are still returned, but current goes
    // back to -1.
    const bool inOrder = !leftOut(m_order, row);
    out = fillFrom(row.key, before, after, rows, current);
    if (out.ok() && !inOrder)
        current = -1;
    return out;
}

Outcome TivetBrowseView::fillFromLocator(const QString& locator, int before, int after,
                                         QList<BrowseRow>& rows, int& current) {
    rows.clear();
    current = -1;
    Outcome out;
    if (!ready(out))
        return out;
    KeyTuple from;
    if (m_order == Key::TivetRecordNumber) {
        // Text that is not a number converts to 0, so the window then starts from record number 0
        // instead of failing.
        from.parts[0] = locator.trimmed().toLongLong();
        from.count = 1;
    } else {
        from = leadingTuple(m_order, m_context.engine(FileId::Notivar).foldPrefix(locator));
    }
    return fillFrom(from, before, after, rows, current);
}

// Gives the place of the row as 0 to 100. With numbers from 10 to 210, record 60 gives 50 * 100 /
// 200 = 25. An equal low and high would divide by zero and returns 0 along with a failed range
// read; the clamp covers a row numbered outside the range.
int TivetBrowseView::thumbEstimate(const BrowseRow& row) {
    if (m_order == Key::TivetRecordNumber) {
        qint64 low = 0;
        qint64 high = 0;
        if (!m_context.engine(FileId::Notivar).numberRange(TableId::Tivet, low, high).ok() ||
            high <= low)
            return 0;
        return static_cast<int>(
            std::clamp<qint64>((row.recordNumber - low) * 100 / (high - low), 0, 100));
    }
    // The inverse of fillAtStep, in the collation's order.
    return m_steps.valueOf(m_context.engine(FileId::Notivar), row.key.parts[0]) * 100 / kLetterSpan;
}

Outcome TivetBrowseView::fillAtStep(int step, int before, int after, QList<BrowseRow>& rows,
                                    int& current) {
    rows.clear();
    current = -1;
    Outcome out;
    if (!ready(out))
        return out;
    step = std::clamp(step, 0, 100);
    KeyTuple from;
    if (m_order == Key::TivetRecordNumber) {
        qint64 low = 0;
        qint64 high = 0;
        const EngineStatus st =
            m_context.engine(FileId::Notivar).numberRange(TableId::Tivet, low, high);
        if (!st.ok())
            return fromStatus(st);
        // Multiplies before dividing, as step / 100 alone would be 0 for every step below 100.
        // With numbers from 10 to 210, step 25 gives 10 + 200 * 25 / 100 = 60. The number need not
        // exist; it is only where the seek begins.
        from.parts[0] = low + (high - low) * step / 100;
        from.count = 1;
    } else {
        const int value = step * kLetterSpan / 100;
        from = leadingTuple(m_order, m_steps.start(m_context.engine(FileId::Notivar), value));
    }
    out = fillFrom(from, before, after, rows, current);
    if (out.ok() && current < 0 && !rows.isEmpty())
        current = static_cast<int>(rows.size()) - 1; // past the last row: stand on the last
    return out;
}

// Returns the leading component of the current order, the same one that fillFromLocator seeks on.
QString TivetBrowseView::locatorField(const BrowseRow& row) const {
    switch (m_order) {
    case Key::TivetOsCatTitle:
        return row.osName;
    case Key::TivetCatOsTitle:
        return row.catName;
    case Key::TivetTitle:
        return row.title;
    default:
        return QString::number(row.recordNumber);
    }
}

// Both sides are folded by the engine and compared as bytes, and the prefix goes through
// foldPrefix as in fillFromLocator, so the test follows the same folding as the seek.
bool TivetBrowseView::beginsWith(const QString& text, const QString& prefix) const {
    const Engine& e = m_context.engine(FileId::Notivar);
    return foldedBytes(e.fold(text)).startsWith(foldedBytes(e.foldPrefix(prefix)));
}

Outcome TivetBrowseView::reread(Position position, BrowseRow& row) {
    Outcome out;
    if (!ready(out))
        return out;
    return fromStatus(
        m_context.engine(FileId::Notivar).browseRow(m_order, position, m_content, row));
}

// Loads the description on first need and marks the row, so later calls return at once. The mark
// is set only after a successful read: a failure leaves the row untouched and the next call tries
// again.
Outcome TivetBrowseView::describe(BrowseRow& row) {
    if (row.described)
        return Outcome::success();
    Outcome out;
    if (!ready(out))
        return out;
    QString description;
    out = fromStatus(m_context.engine(FileId::Notivar).readDescription(row.position, description));
    if (out.ok()) {
        row.description = std::move(description);
        row.described = true;
    }
    return out;
}

} // namespace notivar::store
