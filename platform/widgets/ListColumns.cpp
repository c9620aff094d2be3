/*
 * Formats a table view from a list format: applyListFormat sizes the header sections and gives
 * each column the model has a delegate, which then paints that column's cells. The delegate lets
 * the style draw the cell without its text and draws the text itself, so that the indent moves
 * only the text. Cells and headers both take their horizontal alignment from alignmentOf and add
 * the vertical part themselves.
 */
#include "ListColumns.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace notivar {

Qt::Alignment alignmentOf(ListColumn::Align align) {
    switch (align) {
    case ListColumn::Align::Left:
        return Qt::AlignLeft;
    case ListColumn::Align::Right:
        return Qt::AlignRight;
    case ListColumn::Align::Center:
        return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

// Keeps a copy of the column, so the format need not outlive the view; the indent is turned into
// pixels once, here.
ListColumnDelegate::ListColumnDelegate(const ListColumn& column, const DialogUnits& units,
                                       QObject* parent)
    : QStyledItemDelegate(parent), m_column(column), m_indent(units.x(column.indent)) {}

void ListColumnDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = alignmentOf(m_column.align) | Qt::AlignVCenter;
}

void ListColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Emptied so that the style draws background, icon and selection but no text, which would
    // otherwise appear twice.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // The text goes in from its aligned edge by the column's indent; the
    // selection still covers the whole cell.
    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // Centred columns match neither branch, so their indent has no effect.
    if (m_column.align == ListColumn::Align::Right)
        textRect.adjust(0, 0, -m_indent, 0);
    else if (m_column.align == ListColumn::Align::Left)
        textRect.adjust(m_indent, 0, 0, 0);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QString shown =
        opt.fontMetrics.elidedText(text, Qt::ElideNone, textRect.width(), Qt::TextSingleLine);
    painter->drawText(textRect, int(opt.displayAlignment) | Qt::TextSingleLine, shown);
    if (m_column.divider) {
        painter->setPen(opt.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    }
    painter->restore();
}

void applyListFormat(QTableView* view, const ListFormat& format, const DialogUnits& units) {
    QHeaderView* header = view->horizontalHeader();
    // The last column takes what the others leave, never less than its own
    // width.
    header->setStretchLastSection(true);
    const int columns = view->model() ? view->model()->columnCount() : 0;
    bool sameHeaderAlign = true;
    for (int i = 0; i < format.count(); ++i) {
        const ListColumn& c = format.column(i);
        // Tested before the model check, so columns beyond the model count too. The header has one
        // default alignment, set only when all columns agree; otherwise it keeps what it had.
        if (c.headerAlign != format.column(0).headerAlign)
            sameHeaderAlign = false;
        if (i >= columns)
            continue;
        header->setSectionResizeMode(i,
                                     c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        header->resizeSection(i, units.x(c.width));
        // The view does not take ownership of a column delegate, so it is passed as the parent
        // that deletes it.
        view->setItemDelegateForColumn(i, new ListColumnDelegate(c, units, view));
    }
    if (sameHeaderAlign && format.count() > 0)
        header->setDefaultAlignment(alignmentOf(format.column(0).headerAlign) | Qt::AlignVCenter);
}

} // namespace notivar
