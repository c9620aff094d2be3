#pragma once

#include "store/core/Engine.h"
#include "store/core/Outcome.h"
#include "store/core/SearchQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <limits>

namespace notivar::store {

// How far the full-text index of the entries has come. Entries numbered up
// to `indexedUpTo` are in it and kept current by the file's triggers; the
// rest are added by build steps, by any station.
struct SearchIndexState {
    static constexpr qint64 kComplete = std::numeric_limits<qint64>::max();
    bool present = false;   // the index and its triggers exist as this version makes them
    bool altered = false;   // recorded as made, but some of its parts are missing or changed
    qint64 indexedUpTo = 0; // kComplete once every entry is in
    qint64 highest = 0;     // the highest entry number now
    bool complete() const { return present && indexedUpTo == kComplete; }
    // About how many entries are still to be added (numbers are nearly dense).
    qint64 remaining() const { return complete() ? 0 : std::max<qint64>(0, highest - indexedUpTo); }
};

// One found entry: what the result list shows, and the whole description
// for the snippet and the preview.
struct SearchHit {
    Position position = 0; // TIVT:RECORDNUMBER
    double score = 0;
    qint32 dateOfRecord = 0;
    QString category; // CTGR:DESCRIPTION
    QString os;       // OPS:NAME
    QString title;
    QString description;
    qint32 categoryNumber = 0; // TIVT:CATEGORY
    qint32 osNumber = 0;       // TIVT:OS
    QString catName;           // TIVT:CATNAME
    QString osName;            // TIVT:OSNAME
};

// Where the previous page ended: the next page starts after it, in the
// order best match first, then number.
struct SearchCursor {
    bool valid = false;
    double score = 0;
    Position position = 0;
};

// The full-text index of one store, behind its engine. Every call runs on
// the engine's own connection.
class SearchIndex {
public:
    virtual ~SearchIndex() = default;

    virtual EngineStatus state(SearchIndexState& out) = 0;
    // Makes the index, empty, and the triggers that keep it current, in one
    // short transaction; drops an index made by another version first.
    virtual EngineStatus create() = 0;
    // Adds the next entries not yet indexed (about `rows` of them) in one
    // write transaction; `out` tells how far the index has come afterwards.
    virtual EngineStatus buildStep(int rows, SearchIndexState& out) = 0;
    // Removes the index and its triggers.
    virtual EngineStatus drop() = 0;
    // Checks the index (as far as it is built) against the entries; each
    // finding is one line. An index not yet built has none.
    virtual EngineStatus verify(QStringList& problems) = 0;
    // One page of results for a searchable query, best first, after `after`.
    // `matches`, when given, gets the number of matching entries.
    virtual EngineStatus search(const search::SearchQuery& query, const SearchCursor& after,
                                int limit, QList<SearchHit>& hits, qint64* matches) = 0;
    // Asked now and then while a search runs; true stops it (the search then
    // fails, as its caller asked). Empty: never.
    virtual void setCancelCheck(std::function<bool()> cancelled) {
        m_cancelled = std::move(cancelled);
    }

protected:
    std::function<bool()> m_cancelled;
};

} // namespace notivar::store
