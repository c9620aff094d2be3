#pragma once

#include "store/core/SearchIndex.h"

#include <QVariantList>

namespace notivar::store {

class PostgresEngine;

// The full-text index of a store on a server, ranked as the files rank:
// every word of every entry with its places, per column, in a table of its
// own under a key on the word, so a word or a prefix is one range of the
// key; the lengths of each entry's columns; the totals BM25 needs; and per
// word, the entries it is in, so a word's ranking needs only its best rows.
// Triggers on the server keep it current for every writer, plain SQL too,
// in the writer's own transaction. The words are the files' words: runs of
// letters and digits, case and diacritics folded, so a URL or an e-mail
// address is found by its parts.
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

    // A searchable query as one statement with ? marks and its words bound;
    // the page's cursor and size come after `params`.
    struct Compiled {
        QByteArray sql;
        QVariantList params;
    };
    static Compiled compile(const search::SearchQuery& query);
    // Whether a query is one word (in any columns); and the statement of
    // its page from the `depth` best rows of each column, each row led by
    // the bound no entry outside them reaches, the longest column not read
    // whole, the count when asked, and the rows of totals and of the word's
    // counts still to be gathered.
    static bool oneWord(const search::SearchQuery& query);
    static Compiled compileBest(const search::SearchQuery& query, qint64 depth, bool count,
                                const SearchCursor& after, int limit);
    // The statements create() runs, the collation named for Unicode's classes.
    static QList<QByteArray> schema(const QByteArray& collation);

private:
    EngineStatus readMark(qint64& mark, bool& present);
    void gatherTotals();
    void gatherCounts(const QString& word);

    // Rows of totals a search adds up before it gathers them into one.
    static constexpr qint64 kTotalParts = 256;
    // The same of one word's counts, read on every search of it.
    static constexpr qint64 kWordParts = 16;

    PostgresEngine& m_engine;
    // The server process whose session has the search's settings.
    int m_tunedSession = 0;
};

} // namespace notivar::store
