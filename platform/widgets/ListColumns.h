#pragma once

#include "platform/core/ListFormat.h"
#include "platform/widgets/DialogUnits.h"

#include <QStyledItemDelegate>

class QTableView;

namespace notivar {

// Draws one list column as its format says: data aligned left, right or
// centred with the column's indent, and a divider line on the right.
class ListColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ListColumnDelegate(const ListColumn& column, const DialogUnits& units,
                       QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ListColumn m_column;
    int m_indent;
};

// Applies a list format to a list whose model is set: column widths in
// dialog units, resizable or fixed columns, a delegate per column, the
// headers' alignment. Columns beyond the model's are ignored.
void applyListFormat(QTableView* view, const ListFormat& format, const DialogUnits& units);

Qt::Alignment alignmentOf(ListColumn::Align align);

} // namespace notivar
