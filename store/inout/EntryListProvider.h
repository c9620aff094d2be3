#pragma once

#include "store/inout/EntrySource.h"

#include <memory>

namespace notivar::store::inout {

// A window whose entries the File menu prints and exports: the browse (every
// entry in its order, or the highlighted one) or a search's results.
class EntryListProvider {
public:
    virtual ~EntryListProvider() = default;
    // Every entry the window lists, in its order.
    virtual std::unique_ptr<EntrySource> listedEntries() = 0;
    // The highlighted entry alone; null when none is highlighted.
    virtual std::unique_ptr<EntrySource> highlightedEntry() = 0;
    // Entries were added from outside the window (an import): show them.
    virtual void entriesAdded() {}
};

} // namespace notivar::store::inout
