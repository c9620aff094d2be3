#pragma once

#include "store/core/Engine.h"
#include "store/core/Outcome.h"
#include "store/core/Tables.h"

#include <QList>
#include <QString>

namespace notivar::store {

// What a page-loaded list reads its rows through: pages of one table in one
// of its key orders, read by key values (never by row counts), so a page
// costs the same anywhere in the table. Pages come back in list order
// (ascending); failures come back as the Outcome's error, nothing is shown.
class BrowseView {
public:
    virtual ~BrowseView() = default;

    // Orders the view does not offer are ignored.
    virtual void setOrder(Key order) = 0;
    virtual Key order() const = 0;
    // The table the rows come from, for messages.
    virtual TableId table() const = 0;

    virtual Outcome firstPage(int count, QList<BrowseRow>& rows) = 0;
    virtual Outcome lastPage(int count, QList<BrowseRow>& rows) = 0;
    virtual Outcome pageAfter(const BrowseRow& row, int count, QList<BrowseRow>& rows) = 0;
    virtual Outcome pageBefore(const BrowseRow& row, int count, QList<BrowseRow>& rows) = 0;

    // Rows around the record at `position`: up to `before` rows ahead of it,
    // the record, up to `after` rows behind it. `current` is its index in
    // `rows`, or -1 when the record is not in this order (then the rows
    // start at the nearest record after its key values).
    virtual Outcome fillAround(Position position, int before, int after, QList<BrowseRow>& rows,
                               int& current) = 0;
    // Rows at or after `locator` in the first key component (case-insensitive;
    // a number where that component is one), with up to `before` rows ahead.
    virtual Outcome fillFromLocator(const QString& locator, int before, int after,
                                    QList<BrowseRow>& rows, int& current) = 0;

    // Scroll-thumb estimate 0..100 for a row, and the rows at step `step` of 100.
    virtual int thumbEstimate(const BrowseRow& row) = 0;
    virtual Outcome fillAtStep(int step, int before, int after, QList<BrowseRow>& rows,
                               int& current) = 0;

    // Whether pages bring each row's description or leave it to
    // describe(); a view whose rows are always whole ignores it.
    virtual void setRowContent(RowContent content) { (void)content; }
    // Reads the description of a row read without one.
    virtual Outcome describe(BrowseRow& row) {
        (void)row;
        return Outcome::success();
    }

    // The first key component of `row` as the locator matches it.
    virtual QString locatorField(const BrowseRow& row) const = 0;
    // Whether `text` begins with `prefix` as the file's keys compare them
    // (at the primary level under a collation: "u" begins "Über alles").
    virtual bool beginsWith(const QString& text, const QString& prefix) const = 0;
};

// The paging that every view over one key order shares: pages are read by
// key values through read(), once ready() has opened what the view reads.
class KeyedBrowseView : public BrowseView {
public:
    Outcome firstPage(int count, QList<BrowseRow>& rows) override;
    Outcome lastPage(int count, QList<BrowseRow>& rows) override;
    Outcome pageAfter(const BrowseRow& row, int count, QList<BrowseRow>& rows) override;
    Outcome pageBefore(const BrowseRow& row, int count, QList<BrowseRow>& rows) override;

protected:
    virtual bool ready(Outcome& outcome) = 0;
    // Up to `limit` rows from `from` in the order (descending for Before
    // and Last).
    virtual EngineStatus read(Seek seek, const KeyTuple& from, int limit,
                              QList<BrowseRow>& rows) = 0;
    // Up to `before` rows ahead of `from`, the rows at or after it up to
    // `after` more; `current` the first of those, or -1 when there is none.
    Outcome fillFrom(const KeyTuple& from, int before, int after, QList<BrowseRow>& rows,
                     int& current);
};

} // namespace notivar::store
