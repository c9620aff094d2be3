/*
 * Keeps the hits of one query with their snippets and title marks in three lists that share the
 * row as index and must stay equally long. reset() starts a query and append() adds each page;
 * when the view scrolls on, fetchMore() emits moreWanted, which is to be answered by an append()
 * of the page after cursor(). Two flags keep at most one such request outstanding.
 */
#include "SearchResultsModel.h"

#include "SearchWorker.h"

#include "platform/core/Pictures.h"

namespace notivar::browse {

using store::search::Mark;

SearchResultsModel::SearchResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchResultsModel::reset(const store::search::SearchQuery& query) {
    beginResetModel();
    m_query = query;
    m_terms = query.positiveTerms();
    m_hits.clear();
    m_snippets.clear();
    m_titleMarks.clear();
    m_more = false;
    m_asked = false;
    endResetModel();
}

void SearchResultsModel::clear() {
    reset({});
}

void SearchResultsModel::append(const SearchPage& page, bool more) {
    // No more is asked for while the rows go in: the view may ask at once.
    m_more = false;
    m_asked = false;
    // An empty page leaves m_more false, so the view stops asking; it must not reach
    // beginInsertRows(), whose last row would then lie before its first.
    if (page.hits.isEmpty())
        return;
    // The range is inclusive: 100 rows held and a page of 50 give rows 100 to 149.
    beginInsertRows({}, int(m_hits.size()), int(m_hits.size() + page.hits.size() - 1));
    for (qsizetype i = 0; i < page.hits.size(); ++i) {
        m_hits.append(page.hits[i]);
        // value() gives an empty snippet where the page has none for a hit, which keeps the lists
        // equally long.
        m_snippets.append(page.snippets.value(i));
        m_titleMarks.append(
            store::search::findMarks(page.hits[i].title, m_terms, store::search::TitleColumn));
    }
    endInsertRows();
    m_more = more;
}

const store::SearchHit* SearchResultsModel::hit(int row) const {
    // The pointer goes into m_hits and lasts only until the next append or reset.
    return row >= 0 && row < m_hits.size() ? &m_hits[row] : nullptr;
}

store::SearchCursor SearchResultsModel::cursor() const {
    if (m_hits.isEmpty())
        return {};
    return {true, m_hits.last().score, m_hits.last().position};
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_hits.size());
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    const store::SearchHit& h = m_hits[index.row()];
    if (role == MarksRole) {
        if (index.column() == Title)
            return QVariant::fromValue(m_titleMarks[index.row()]);
        if (index.column() == Found)
            return QVariant::fromValue(m_snippets[index.row()].marks);
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return index.column() == Number ? int(Qt::AlignRight | Qt::AlignVCenter)
                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Number:
        return QString::number(h.position);
    case Date:
        return Picture::parse(QStringLiteral("@d2b")).format(h.dateOfRecord).trimmed();
    case Category:
        return h.category;
    case Os:
        return h.os;
    case Title:
        return h.title;
    case Found:
        return m_snippets[index.row()].text;
    }
    return {};
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole) {
        // The wide last column begins in sight and runs past it: its header
        // starts at its left edge, where it can be read, not in its middle.
        const Qt::Alignment h = section == Found ? Qt::AlignLeft : Qt::AlignHCenter;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number:
        return tr("Number");
    case Date:
        return tr("Date");
    case Category:
        return tr("Category");
    case Os:
        return tr("OS");
    case Title:
        return tr("Title");
    case Found:
        return tr("Found in the description");
    }
    return {};
}

bool SearchResultsModel::canFetchMore(const QModelIndex& parent) const {
    // False while a request is out, so further scrolling does not ask twice for the page at the
    // same cursor.
    return !parent.isValid() && m_more && !m_asked;
}

void SearchResultsModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // Set before the signal: a receiver that answers at once through append() clears the flag, and
    // setting it afterwards would block every later page.
    m_asked = true;
    emit moreWanted();
}

} // namespace notivar::browse
