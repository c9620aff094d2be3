#pragma once

#include "store/core/SearchIndex.h"

#include <functional>

namespace notivar::store {

class Context;

// Searching the entries in one context: opens Tivet with its Category and
// OpSys, makes the index where the file has none, and adds the entries it
// lacks in batches short enough that other stations barely wait.
class SearchSession {
public:
    explicit SearchSession(Context& context);
    ~SearchSession();
    SearchSession(const SearchSession&) = delete;
    SearchSession& operator=(const SearchSession&) = delete;

    // Opens the three tables (creating missing ones as any window does).
    // False when they cannot be opened; the message was shown.
    bool open();
    // Null when the store has no full-text index (a server store).
    SearchIndex* index();
    // The index's state, after making it if the file has none and can be written.
    EngineStatus prepare(SearchIndexState& state);
    // Builds to the end; `progress` gets (added, total) after each batch
    // and may return false to stop (the index stays usable for the part built).
    EngineStatus build(const std::function<bool(qint64, qint64)>& progress);

    static constexpr int kBatchMs = 150;

private:
    Context& m_context;
    bool m_open = false;
};

// Adds every entry the index lacks, in batches of about
// SearchSession::kBatchMs each; `progress` gets (added, total) after each
// batch and may return false to stop.
EngineStatus buildSearchIndex(SearchIndex& index,
                              const std::function<bool(qint64, qint64)>& progress);

} // namespace notivar::store
