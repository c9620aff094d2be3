/*
 * Paints cells whose model supplies mark ranges under the role given at construction; a cell
 * without marks goes to the standard delegate. For a marked cell the style draws all but the text,
 * and a QTextLayout then draws the text over it with one format range per mark. The ranges are
 * offsets into the display text, so the model must compute them on exactly that text.
 */
#include "MarkedTextDelegate.h"

#include "store/core/SearchText.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace notivar::browse {

MarkedTextDelegate::MarkedTextDelegate(int marksRole, QObject* parent)
    : QStyledItemDelegate(parent), m_marksRole(marksRole) {}

QColor MarkedTextDelegate::markColour() {
    return QColor(0xff, 0xe0, 0x66);
}

void MarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto marks = index.data(m_marksRole).value<QList<store::search::Mark>>();
    if (marks.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style would otherwise draw the plain text too, under the marked one.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    QList<QTextLayout::FormatRange> formats;
    for (const store::search::Mark& m : marks) {
        QTextLayout::FormatRange r;
        r.start = int(m.start);
        r.length = int(m.length);
        r.format.setFontWeight(QFont::Bold);
        r.format.setBackground(markColour());
        r.format.setForeground(Qt::black);
        formats.append(r);
    }
    QTextLayout layout(text, opt.font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A width far beyond a cell's keeps the text on one line; the clip rectangle cuts it at the
    // cell's edge.
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    painter->save();
    painter->setClipRect(area);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->setPen(
        opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    const qreal y = area.top() + (area.height() - (line.isValid() ? line.height() : 0)) / 2;
    layout.draw(painter, QPointF(area.left(), y));
    painter->restore();
}

} // namespace notivar::browse
