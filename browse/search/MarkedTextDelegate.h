#pragma once

#include <QStyledItemDelegate>

namespace notivar::browse {

// Draws a cell's text with the ranges of its marks role in bold on a
// highlight, as a search marks the words it matched.
class MarkedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    MarkedTextDelegate(int marksRole, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The colour marked words stand on (the list and the preview share it).
    static QColor markColour();

private:
    int m_marksRole;
};

} // namespace notivar::browse
