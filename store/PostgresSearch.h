#pragma once

#include "store/SearchIndex.h"

namespace notivar::store {

class PostgresEngine;

// The full-text index of a store on a server: one text-search vector per
// entry (title, category, operating system and description as the weights
// A, B, C and D, words folded with unaccent), under a GIN index, kept current
// by triggers on the server so every station's writes keep it right in
// their own transaction. Ranking is the server's ts_rank, title above
// description; queries are turned into a tsquery from the parsed terms only
// and always bound.
class PostgresSearch : public SearchIndex {
public:
    explicit PostgresSearch(PostgresEngine& engine);

    EngineStatus state(SearchIndexState& out) override;
    EngineStatus create() override;
    EngineStatus buildStep(int rows, SearchIndexState& out) override;
    EngineStatus drop() override;
    EngineStatus verify(QStringList& problems) override;
    EngineStatus search(const search::SearchQuery& query, const SearchCursor& after, int limit,
                        QList<SearchHit>& hits, qint64* matches) override;

    // The tsquery text of a parsed query (for tests).
    static QByteArray tsquery(const search::SearchQuery& query);

private:
    EngineStatus readMark(qint64& mark, bool& present);

    PostgresEngine& m_engine;
};

} // namespace notivar::store
