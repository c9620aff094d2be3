#pragma once

#include "store/core/Engine.h"
#include "store/core/Outcome.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace notivar::store::inout {

// A place between two entries of a source, to read on from later: a page
// of the print preview is painted from the place where its first entry
// begins. Small, so one can be kept for every page.
struct SourceMark {
    KeyTuple after;     // the key of the entry before it, as its row carried it
    qint64 entries = 0; // how many entries come before it (0: the start)
};

// Entries handed out a page at a time, for export and printing: what is
// read is never held beyond its page, so memory stays the same whatever the
// number of entries. A search's results are one more source.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // The next up to `count` entries (`rows` is cleared first); an empty page
    // means the end.
    virtual Outcome nextPage(int count, QList<BrowseRow>& rows) = 0;
    // Back to the first entry, for a second pass over the same entries.
    virtual void rewind() = 0;
    // Reads on from `mark`, taken on an earlier pass: the next page starts
    // with the entry after it. Sources read by key go there directly; this
    // one reads from the start and skips the entries before it.
    virtual Outcome seek(const SourceMark& mark);
    // Entries to expect, for progress; -1 when not known. May be a little high.
    virtual qint64 estimatedCount() = 0;
    // What the entries are, for headings: "by record number", "entry 12".
    virtual QString description() const = 0;
};

// "by record number", "by operating system", "by category", "by title".
QString orderDescription(Key order);

} // namespace notivar::store::inout

namespace notivar::store {
class Context;
}

namespace notivar::store::inout {

// The results of a search for `query`, as the search registers them; null
// (with `error` set) when the query is refused. Until a search is built
// in, none is registered and searchResults() answers null.
using SearchSource =
    std::function<std::unique_ptr<EntrySource>(Context&, const QString& query, QString* error)>;
void registerSearchSource(SearchSource source);
std::unique_ptr<EntrySource> searchResults(Context& context, const QString& query, QString* error);

} // namespace notivar::store::inout
