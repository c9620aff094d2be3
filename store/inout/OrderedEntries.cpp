/*
 * Reads the Tivet entries in a browse order, each page starting after the last row of the one
 * before, so no position in the file is held between calls. It also keeps the one registered
 * search source, which searchResults() calls to make an entry source from a query.
 */
#include "OrderedEntries.h"

#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QCoreApplication>

namespace notivar::store::inout {

QString orderDescription(Key order) {
    switch (order) {
    case Key::TivetOsCatTitle:
        return QStringLiteral("by operating system");
    case Key::TivetCatOsTitle:
        return QStringLiteral("by category");
    case Key::TivetTitle:
        return QStringLiteral("by title");
    default:
        return QStringLiteral("by record number");
    }
}

namespace {
// Made at its first use, so a source can be registered even while other static objects are being
// set up.
SearchSource& searchSource() {
    static SearchSource source;
    return source;
}
} // namespace

void registerSearchSource(SearchSource source) {
    searchSource() = std::move(source);
}

std::unique_ptr<EntrySource> searchResults(Context& context, const QString& query, QString* error) {
    if (!searchSource()) {
        if (error)
            *error = QCoreApplication::translate("OrderedEntries", "this build has no search");
        return nullptr;
    }
    return searchSource()(context, query, error);
}

OrderedEntries::OrderedEntries(Context& context, Key order) : m_context(context), m_view(context) {
    m_view.setOrder(order);
    m_context.relation(TableId::Tivet).open();
}

OrderedEntries::~OrderedEntries() {
    m_context.relation(TableId::Tivet).close();
}

Outcome OrderedEntries::nextPage(int count, QList<BrowseRow>& rows) {
    rows.clear();
    if (m_done)
        return Outcome::success();
    const Outcome out =
        m_started ? m_view.pageAfter(m_last, count, rows) : m_view.firstPage(count, rows);
    if (!out.ok()) {
        rows.clear();
        // Not found is passed on as success with no rows, which a caller reads as the end of the
        // entries.
        return out.notFound() ? Outcome::success() : out;
    }
    m_started = true;
    // Only an empty page ends the reading. A short one does not, so the end costs one more read.
    if (rows.isEmpty())
        m_done = true;
    else
        m_last = rows.last();
    return out;
}

void OrderedEntries::rewind() {
    m_started = false;
    m_done = false;
    m_last = {};
}

// A mark with no entries before it means the start, which rewind() has already set.
Outcome OrderedEntries::seek(const SourceMark& mark) {
    rewind();
    if (mark.entries > 0) {
        // The next page is read after these key values, as after a row.
        m_last.key = mark.after;
        m_started = true;
    }
    return Outcome::success();
}

qint64 OrderedEntries::estimatedCount() {
    if (!m_context.table(TableId::Tivet).ensureOpen())
        return -1;
    qint64 low = 0;
    qint64 high = 0;
    if (!m_context.engine(FileId::Notivar).numberRange(TableId::Tivet, low, high).ok())
        return -1;
    // Counts the span of record numbers, gaps included: numbers 3 to 10 give 8 even if some are
    // missing. A highest number of 0 gives 0, and -1 above means the count is not known.
    return high >= low && high > 0 ? high - low + 1 : 0;
}

QString OrderedEntries::description() const {
    return orderDescription(m_view.order());
}

} // namespace notivar::store::inout
