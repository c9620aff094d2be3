#pragma once

#include "store/core/SearchIndex.h"
#include "store/core/SearchQuery.h"
#include "store/core/SearchText.h"

#include <QAbstractTableModel>

namespace notivar::browse {

struct SearchPage;

// The results of one query, a page at a time as the list scrolls to them:
// number, date, category, OS, title (its matches marked) and a snippet of the
// description with the matched words marked.
class SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Date, Category, Os, Title, Found, ColumnCount };
    // The marks of a Title or Found cell: QList<store::search::Mark> in a QVariant.
    static constexpr int MarksRole = Qt::UserRole + 1;

    explicit SearchResultsModel(QObject* parent = nullptr);

    // A new query: empty until its first page arrives.
    void reset(const store::search::SearchQuery& query);
    void clear();
    // Appends a page of the current query; `more` tells whether another may follow.
    void append(const SearchPage& page, bool more);

    const store::SearchHit* hit(int row) const;
    const store::search::SearchQuery& query() const { return m_query; }
    // Where the next page starts.
    store::SearchCursor cursor() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The list wants the next page (the window asks the worker for it).
    void moreWanted();

private:
    store::search::SearchQuery m_query;
    QList<store::search::Term> m_terms;
    QList<store::SearchHit> m_hits;
    QList<store::search::Snippet> m_snippets;
    QList<QList<store::search::Mark>> m_titleMarks;
    bool m_more = false;
    bool m_asked = false;
};

} // namespace notivar::browse
