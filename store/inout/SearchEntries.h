#pragma once

#include "store/core/SearchQuery.h"
#include "store/core/SearchSession.h"
#include "store/inout/EntrySource.h"

namespace notivar::store::inout {

// A search's results, best first, as entries to export or print.
class SearchEntries : public EntrySource {
public:
    SearchEntries(Context& context, const QString& query);

    // False (with `error`) when the query cannot be searched or the index
    // cannot be made ready.
    bool start(QString* error);

    Outcome nextPage(int count, QList<BrowseRow>& rows) override;
    void rewind() override;
    Outcome seek(const SourceMark& mark) override;
    qint64 estimatedCount() override { return m_matches; }
    QString description() const override;

private:
    SearchSession m_session;
    QString m_text;
    search::SearchQuery m_query;
    SearchCursor m_after;
    bool m_done = false;
    qint64 m_matches = -1;
};

// Registers SearchEntries as the search source (searchResults()).
void installSearchSource();

} // namespace notivar::store::inout
