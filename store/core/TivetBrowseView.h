#pragma once

#include "store/core/BrowseSteps.h"
#include "store/core/BrowseView.h"
#include "store/core/Engine.h"
#include "store/core/Outcome.h"
#include "store/core/Tables.h"

#include <QList>
#include <QString>

namespace notivar::store {

class Context;

// The entry list's reading: pages of Tivet rows joined with Category and
// OpSys in one of four orders, read by key values (never by row counts), so
// a page costs the same anywhere in the table. Pages come back in list order
// (ascending). Failures come back as the Outcome's error for the browse to
// show; nothing is shown here. The context's Tivet relation must be open.
class TivetBrowseView : public KeyedBrowseView {
public:
    explicit TivetBrowseView(Context& context);

    // One of TivetRecordNumber, TivetOsCatTitle, TivetCatOsTitle, TivetTitle.
    void setOrder(Key order) override;
    Key order() const override { return m_order; }
    TableId table() const override { return TableId::Tivet; }
    static bool isBrowseOrder(Key key);
    // Whole rows (the default) or rows without their descriptions, which
    // describe() reads one at a time.
    void setRowContent(RowContent content) override { m_content = content; }

    // Rows around the entry at `position`: up to `before` rows ahead of it,
    // the entry, up to `after` rows behind it. `current` is its index in
    // `rows`, or -1 when the entry is not in this order (then the rows start
    // at the nearest entry after its key values).
    Outcome fillAround(Position position, int before, int after, QList<BrowseRow>& rows,
                       int& current) override;
    // Rows at or after `locator` in the first key component (case-insensitive;
    // a number on the record-number order), with up to `before` rows ahead.
    Outcome fillFromLocator(const QString& locator, int before, int after, QList<BrowseRow>& rows,
                            int& current) override;

    // Scroll-thumb estimate 0..100 for a row, and the rows at step `step` of 100.
    int thumbEstimate(const BrowseRow& row) override;
    Outcome fillAtStep(int step, int before, int after, QList<BrowseRow>& rows,
                       int& current) override;

    // Reads one row again by its position (NotFound when it is gone).
    Outcome reread(Position position, BrowseRow& row);
    // Reads the row's stored description unless it has it (NotFound when
    // the entry is gone).
    Outcome describe(BrowseRow& row) override;

    // Whether `text` begins with `prefix` as the file's keys compare them
    // (at the primary level under a collation: "u" begins "Über alles").
    bool beginsWith(const QString& text, const QString& prefix) const override;
    QString locatorField(const BrowseRow& row) const override;

private:
    bool ready(Outcome& outcome) override;
    // One page from the engine; damaged keys are rebuilt once and read again.
    EngineStatus read(Seek seek, const KeyTuple& from, int limit, QList<BrowseRow>& rows) override;

    Context& m_context;
    Key m_order = Key::TivetRecordNumber;
    RowContent m_content = RowContent::Whole;
    steps::LetterSteps m_steps;
};

} // namespace notivar::store
