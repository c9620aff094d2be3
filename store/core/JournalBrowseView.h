#pragma once

#include "store/core/BrowseSteps.h"
#include "store/core/BrowseView.h"
#include "store/core/RecordBuffer.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

namespace notivar::store {

class Context;

// The journal's reading, for the journal browse: pages of UpDate records in
// one of the journal's own key orders, read by key values from the journal's
// indexes, so a page costs the same at any size. A row's position is its
// journal number and its record number the entry it copies (0 for records
// from before the journal named the entry); the category and operating
// system are the names saved with the copy (the journal has no relation).
// Counts a use of UpDate from the first read until it is destroyed.
class JournalBrowseView : public KeyedBrowseView {
public:
    explicit JournalBrowseView(Context& context);
    ~JournalBrowseView() override;
    JournalBrowseView(const JournalBrowseView&) = delete;
    JournalBrowseView& operator=(const JournalBrowseView&) = delete;

    // UpDateCatOsTitle, UpDateOsCatTitle, UpDateCategory, UpDateOS, UpDateTitle.
    static bool isJournalOrder(Key key);
    static const QList<Key>& orders();

    void setOrder(Key order) override;
    Key order() const override { return m_order; }
    TableId table() const override { return TableId::UpDate; }

    Outcome fillAround(Position position, int before, int after, QList<BrowseRow>& rows,
                       int& current) override;
    Outcome fillFromLocator(const QString& locator, int before, int after, QList<BrowseRow>& rows,
                            int& current) override;
    int thumbEstimate(const BrowseRow& row) override;
    Outcome fillAtStep(int step, int before, int after, QList<BrowseRow>& rows,
                       int& current) override;
    QString locatorField(const BrowseRow& row) const override;
    bool beginsWith(const QString& text, const QString& prefix) const override;

    // The journal record at `position` with its provenance (NotFound when
    // it is gone).
    Outcome record(Position position, RecordBuffer& out);

private:
    bool ready(Outcome& outcome) override;
    Engine& engine() const;
    bool numericLead() const; // the order's first component is a number
    // One page from the engine; damaged keys are rebuilt once and read again.
    EngineStatus read(Seek seek, const KeyTuple& from, int limit, QList<BrowseRow>& rows) override;
    // The lowest and highest first component of the order (a number).
    EngineStatus leadRange(qint64& low, qint64& high);

    Context& m_context;
    Key m_order = Key::UpDateCatOsTitle;
    RecordBuffer m_scratch{TableId::UpDate};
    bool m_open = false;
    steps::LetterSteps m_steps;
};

} // namespace notivar::store
