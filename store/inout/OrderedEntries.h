#pragma once

#include "store/core/TivetBrowseView.h"
#include "store/inout/EntrySource.h"

namespace notivar::store {
class Context;
}

namespace notivar::store::inout {

// Every entry in one of the browse's orders, read by key values page after
// page. Counts a use of the Tivet relation for its life.
class OrderedEntries : public EntrySource {
public:
    OrderedEntries(Context& context, Key order);
    ~OrderedEntries() override;

    Outcome nextPage(int count, QList<BrowseRow>& rows) override;
    void rewind() override;
    Outcome seek(const SourceMark& mark) override;
    qint64 estimatedCount() override;
    QString description() const override;

private:
    Context& m_context;
    TivetBrowseView m_view;
    BrowseRow m_last;
    bool m_started = false;
    bool m_done = false;
};

} // namespace notivar::store::inout
