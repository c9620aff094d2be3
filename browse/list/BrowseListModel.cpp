/*
 * Holds the listed rows and turns each into cell text through one picture per column, parsed once
 * at construction. Views pull text, alignment and header captions through data() and headerData(),
 * while the list's owner pushes rows through setRows(), append() and prepend(). Those three
 * compare the caller's generation with the current one before touching anything, whereas
 * dropFront() and dropBack() act on whatever rows are held. Changes to the row list are bracketed
 * by the matching begin and end calls, so attached views stay in step.
 */
#include "BrowseListModel.h"

#include "platform/core/LayoutText.h"
#include "platform/widgets/ListColumns.h"

namespace notivar::browse {

namespace {
// The five shown values of a row, in column order.
enum Column { Number, Category, Date, Os, Title, ColumnCount };
} // namespace

BrowseListModel::BrowseListModel(const ListFormat& format, QObject* parent)
    : QAbstractTableModel(parent), m_format(format) {
    // A format with fewer than five columns leaves default pictures for the rest, so shown() can
    // index m_pictures by any of the five columns.
    for (int i = 0; i < ColumnCount; ++i)
        m_pictures.append(i < format.count() ? Picture::parse(format.column(i).picture)
                                             : Picture());
}

// The rows are flat: a valid parent is a cell, and cells have no children.
int BrowseListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BrowseListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString BrowseListModel::shown(const store::BrowseRow& r, int column) const {
    const Picture& p = m_pictures.at(column);
    switch (column) {
    case Number:
        // Journal records from before the journal named the entry have none.
        return r.recordNumber == 0 ? QString() : p.format(r.recordNumber);
    case Category:
        return p.formatText(r.ctgrDescription);
    case Date:
        return p.format(r.dateOfRecord);
    case Os:
        return p.formatText(r.opsName);
    case Title:
        return p.formatText(r.title);
    default:
        return {};
    }
}

QVariant BrowseListModel::data(const QModelIndex& index, int role) const {
    // Rejects stale or foreign indexes before m_rows.at(), which requires a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const store::BrowseRow& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shown(r, index.column());
    case Qt::AccessibleTextRole:
        // The pictures pad numbers and dates to their width; a screen reader
        // says only the value.
        return shown(r, index.column()).trimmed();
    case Qt::TextAlignmentRole:
        // The model has five columns even when the format describes fewer, so the format is asked
        // only about columns it has.
        if (index.column() < m_format.count())
            return QVariant::fromValue(alignmentOf(m_format.column(index.column()).align) |
                                       Qt::AlignVCenter);
        return {};
    case RecordNumberRole:
        return r.recordNumber;
    case PositionRole:
        return r.position;
    default:
        return {};
    }
}

QVariant BrowseListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        section >= m_format.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ListColumn& c = m_format.column(section);
    if (role == Qt::DisplayRole)
        return layoutText(c.header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(c.headerAlign) | Qt::AlignVCenter);
    return {};
}

bool BrowseListModel::setRows(quint64 generation, QList<store::BrowseRow> rows) {
    if (generation != m_generation)
        return false;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return true;
}

bool BrowseListModel::append(quint64 generation, const QList<store::BrowseRow>& rows) {
    if (generation != m_generation)
        return false;
    // Nothing to insert still counts as accepted; going on would give Qt a range whose last row
    // lies before its first.
    if (rows.isEmpty())
        return true;
    const int first = static_cast<int>(m_rows.size());
    // Qt takes both ends inclusively: 3 rows added to 20 are announced as 20 to 22.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
    return true;
}

bool BrowseListModel::prepend(quint64 generation, const QList<store::BrowseRow>& rows) {
    if (generation != m_generation)
        return false;
    if (rows.isEmpty())
        return true;
    // Rows already held move down by the number inserted, so plain row numbers kept by a caller
    // must be shifted too.
    beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
    m_rows = rows + m_rows;
    endInsertRows();
    return true;
}

void BrowseListModel::dropFront(int count) {
    count = qMin(count, static_cast<int>(m_rows.size()));
    if (count <= 0)
        return;
    beginRemoveRows({}, 0, count - 1);
    m_rows.remove(0, count);
    endRemoveRows();
}

void BrowseListModel::dropBack(int count) {
    const int size = static_cast<int>(m_rows.size());
    count = qMin(count, size);
    if (count <= 0)
        return;
    // With 20 rows and a count of 3, rows 17 to 19 go; a count above the size empties the list.
    beginRemoveRows({}, size - count, size - 1);
    m_rows.remove(size - count, count);
    endRemoveRows();
}

} // namespace notivar::browse
