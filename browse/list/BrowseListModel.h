#pragma once

#include "platform/core/ListFormat.h"
#include "platform/core/Pictures.h"
#include "store/core/Engine.h"

#include <QAbstractTableModel>
#include <QList>

namespace notivar::browse {

// The rows the entry list shows now: one page around the highlight, never
// the table. It only holds and formats rows; reading them is BrowseList's.
//
// Every fill of the list starts a new generation. A page read answers with
// the generation it was asked under, and an answer from an older one (the
// list was filled again meanwhile) is dropped instead of drawn.
class BrowseListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RecordNumberRole = Qt::UserRole + 1, PositionRole };

    explicit BrowseListModel(const ListFormat& format, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    quint64 generation() const { return m_generation; }
    // Starts a new generation: answers asked for under older ones are dropped.
    quint64 newGeneration() { return ++m_generation; }

    // Each returns false, changing nothing, when `generation` is not current.
    bool setRows(quint64 generation, QList<store::BrowseRow> rows);
    bool append(quint64 generation, const QList<store::BrowseRow>& rows);
    bool prepend(quint64 generation, const QList<store::BrowseRow>& rows);
    void dropFront(int count);
    void dropBack(int count);
    // The row at `index`, to read its description into (no column shows it).
    store::BrowseRow& rowToDescribe(int index) { return m_rows[index]; }

    const store::BrowseRow& row(int index) const { return m_rows.at(index); }
    const QList<store::BrowseRow>& rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // The value of column `column` as its picture shows it.
    QString shown(const store::BrowseRow& row, int column) const;

private:
    ListFormat m_format;
    QList<Picture> m_pictures;
    QList<store::BrowseRow> m_rows;
    quint64 m_generation = 0;
};

} // namespace notivar::browse
