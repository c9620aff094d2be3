/*
 * Serves the hits of a full-text search as browse rows, page by page. start() checks the query,
 * opens the session and builds the index, and has to succeed before pages are read. Each page then
 * continues from a cursor made of the score and position of the last hit, which is also what a
 * row's key carries for seek().
 */
#include "SearchEntries.h"

#include <QCoreApplication>

namespace notivar::store::inout {

SearchEntries::SearchEntries(Context& context, const QString& query)
    : m_session(context), m_text(query), m_query(search::parseQuery(query)) {}

bool SearchEntries::start(QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_query.searchable())
        return fail(m_query.note == search::QueryNote::Empty
                        ? QCoreApplication::translate("SearchEntries", "the search is empty")
                        : search::noteText(m_query.note));
    if (!m_session.open())
        return fail(
            QCoreApplication::translate("SearchEntries", "the entries could not be opened"));
    if (!m_session.index())
        return fail(QCoreApplication::translate("SearchEntries", "this store has no search index"));
    // A read-only fault does not stop the search: the index is then used in the state it is in.
    const EngineStatus st = m_session.build({});
    if (!st.ok() && st.fault != Fault::ReadOnly)
        return fail(st.error.errorText());
    return true;
}

Outcome SearchEntries::nextPage(int count, QList<BrowseRow>& rows) {
    rows.clear();
    if (m_done || !m_session.index())
        return Outcome::success();
    QList<SearchHit> hits;
    // The total is asked for only with the first page, when the cursor is not yet valid. Until
    // then estimatedCount() gives -1, and a source started by seek() past some entries does not
    // ask for it.
    const EngineStatus st = m_session.index()->search(m_query, m_after, count, hits,
                                                      m_after.valid ? nullptr : &m_matches);
    if (!st.ok())
        return Outcome::failure(st.error);
    for (const SearchHit& h : hits) {
        BrowseRow r;
        r.position = h.position;
        r.recordNumber = quint32(h.position);
        r.ctgrDescription = h.category;
        r.dateOfRecord = h.dateOfRecord;
        r.opsName = h.os;
        r.title = h.title;
        r.description = h.description;
        r.osName = h.osName;
        r.catName = h.catName;
        r.os = h.osNumber;
        r.category = h.categoryNumber;
        // The joined record's own number is 0 when the hit has no such name, while r.os above
        // keeps the number the entry holds.
        r.opsOs = h.os.isEmpty() ? 0 : h.osNumber;
        r.ctgrCategory = h.category.isEmpty() ? 0 : h.categoryNumber;
        // The results' order, so a mark taken after this row reads on from it.
        r.key.parts[0] = h.score;
        r.key.parts[1] = qint64(h.position);
        r.key.count = 2;
        rows.append(r);
    }
    // With a count of 50, a page of 49 hits ends the search; a page of exactly 50 needs one more
    // call, which finds nothing.
    if (hits.size() < count)
        m_done = true;
    if (!hits.isEmpty())
        m_after = {true, hits.last().score, hits.last().position};
    return Outcome::success();
}

void SearchEntries::rewind() {
    m_after = {};
    m_done = false;
}

Outcome SearchEntries::seek(const SourceMark& mark) {
    rewind();
    // Two key parts are what nextPage() writes: score, then position. A mark with another number
    // of parts cannot be a cursor here and goes to the base class.
    if (mark.entries > 0 && mark.after.count == 2)
        m_after = {true, mark.after.parts[0].toDouble(),
                   Position(mark.after.parts[1].toLongLong())};
    else if (mark.entries > 0)
        return EntrySource::seek(mark);
    return Outcome::success();
}

QString SearchEntries::description() const {
    return QStringLiteral("found by the search %1").arg(m_text);
}

void installSearchSource() {
    registerSearchSource(
        [](Context& context, const QString& query, QString* error) -> std::unique_ptr<EntrySource> {
            // The source is handed out only once start() has succeeded; otherwise it is destroyed
            // here with its session, and the reason is in `error`.
            auto source = std::make_unique<SearchEntries>(context, query);
            if (!source->start(error))
                return nullptr;
            return source;
        });
}

} // namespace notivar::store::inout
