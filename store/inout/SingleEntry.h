/*
 * Declares an entry source that yields at most one row, read afresh from its position after each
 * rewind.
 */
#pragma once

#include "store/core/TivetBrowseView.h"
#include "store/inout/EntrySource.h"

namespace notivar::store {
class Context;
}

namespace notivar::store::inout {

// The one entry at a position (the highlighted one).
class SingleEntry : public EntrySource {
public:
    SingleEntry(Context& context, Position position);
    ~SingleEntry() override;

    Outcome nextPage(int count, QList<BrowseRow>& rows) override;
    void rewind() override { m_done = false; }
    qint64 estimatedCount() override { return 1; }
    QString description() const override;

private:
    Context& m_context;
    TivetBrowseView m_view;
    Position m_position;
    // Filled by the first successful read and kept over rewind(); 0 means not read yet.
    quint32 m_number = 0;
    bool m_done = false;
};

} // namespace notivar::store::inout
