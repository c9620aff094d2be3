#pragma once

#include "store/core/SearchIndex.h"
#include "store/engine/sqlcipher/StatementCache.h"

#include <QByteArray>
#include <QHash>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace notivar::store {

class SqlCipherEngine;

// A query as the FTS4 index takes it: `match` is the MATCH expression, built
// only from the tree's words (lower-cased, so no keyword such as OR or NEAR
// can appear) and always bound; `plan` tells the ranking function what the
// expression cannot say itself (a field filter on a phrase, an excluded
// phrase) and which phrase of the expression is which.
struct FtsQuery {
    QByteArray match;
    QByteArray plan;
};

// The ranking function's plan, read back (for the function and for tests).
struct FtsPlanAtom {
    int phrase; // index among the MATCH expression's counted phrases
    int columns;
};
struct FtsPlan {
    int phrases = 0; // counted phrases in the MATCH expression
    QList<QList<FtsPlanAtom>> groups;
    QList<FtsPlanAtom> excluded;
};
bool readFtsPlan(const char* data, int size, FtsPlan& plan);

// The full-text index inside Notivar.TPS: an FTS4 table (unicode61, so case
// and diacritics fold) whose content is a view of Tivet joined with Category
// and OpSys, so nothing of the text is stored twice and the index is
// enciphered with the data. Triggers in the file keep it current for every
// station's writes, in the same transaction; entries numbered above the
// recorded build mark are left to the build steps. Ranking is BM25 over the
// columns, computed from matchinfo: for a query of one group by one walk
// over its matches that counts the document frequencies itself, otherwise
// by nv_search_rank inside the statement. Both apply the query's plan and
// skip the exact score for rows that cannot reach the page.
class SqlCipherSearch : public SearchIndex {
public:
    explicit SqlCipherSearch(SqlCipherEngine& engine);
    ~SqlCipherSearch() override;

    EngineStatus state(SearchIndexState& out) override;
    EngineStatus create() override;
    EngineStatus buildStep(int rows, SearchIndexState& out) override;
    EngineStatus drop() override;
    EngineStatus verify(QStringList& problems) override;
    EngineStatus search(const search::SearchQuery& query, const SearchCursor& after, int limit,
                        QList<SearchHit>& hits, qint64* matches) override;

    static FtsQuery compile(const search::SearchQuery& query);

    // The statements the index is made of, in the order create() runs them
    // (for tests and for the check).
    static QList<QByteArray> schema();
    // The SQL the triggers run for a renamed category or operating system,
    // as a SELECT, so a test can look at its plan.
    static QByteArray entriesOfCategory();
    static QByteArray entriesOfOpSys();
    // Column weights of the ranking: title, description, category, OS.
    static constexpr double kWeights[4] = {3.0, 1.0, 1.0, 1.0};

    // Used by the ranking function.
    void counted() { ++m_counted; }
    // `st` keeps the statement between the rows of one search.
    bool documentLengths(sqlite3_stmt*& st, qint64 docid, unsigned lengths[4]);

private:
    sqlite3* db() const;
    sqlite3_stmt* statement(const QByteArray& sql, int& rc);
    void finalizeAll();
    EngineStatus exec(const QByteArray& sql);
    EngineStatus readMark(qint64& mark, bool& present);
    EngineStatus verifyInTransaction(QStringList& problems);
    EngineStatus schemaPresent(bool& present);
    EngineStatus highestEntry(qint64& highest);
    // A query of one group: every row holding one of its phrases is a
    // match, so one walk gives both the hits and the document frequencies.
    EngineStatus searchOneGroup(const FtsQuery& fts, const SearchCursor& after, int limit,
                                QList<SearchHit>& hits, bool ownTransaction);
    EngineStatus readHits(const QList<QPair<qint64, double>>& ranked, QList<SearchHit>& hits);
    // Whether the lengths kept from earlier searches may be used in this
    // read transaction, after dropping those of entries changed since.
    bool lengthsStillKnown(double rows);

    class LengthCache;

    SqlCipherEngine& m_engine;
    StatementCache m_statements;
    qint64 m_counted = 0;
    bool m_registered = false;
    std::unique_ptr<LengthCache> m_lengths;
};

} // namespace notivar::store
