/*
 * Carries out the frame's clipboard and window commands. A clipboard command takes two steps:
 * clipboardTarget() picks the control, then sendClipboardCommand() works out its editor class and
 * passes it to send(). The window commands collect the area's sub-windows in creation order,
 * filter them by shown or minimised state and place them in viewport coordinates. Nothing is kept
 * between calls; the state lives in the widgets.
 */
#include "FrameCommands.h"

#include "app/forms/FormWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

namespace notivar::frame {

namespace {

// A template because the three editor classes share these method names but no base class that
// declares them. True means the control is an editor, not that something changed: a Cut on a
// read-only one also returns true.
template <class Edit> bool send(Edit* edit, ClipboardCommand command) {
    // The editors would cut from or paste into a read-only control too.
    const bool readOnly = edit->isReadOnly();
    switch (command) {
    case ClipboardCommand::Cut:
        if (!readOnly)
            edit->cut();
        break;
    case ClipboardCommand::Copy:
        edit->copy();
        break;
    case ClipboardCommand::Paste:
        if (!readOnly)
            edit->paste();
        break;
    case ClipboardCommand::Undo:
        if (!readOnly)
            edit->undo();
        break;
    case ClipboardCommand::Redo:
        if (!readOnly)
            edit->redo();
        break;
    case ClipboardCommand::SelectAll:
        edit->selectAll();
        break;
    }
    return true;
}

// minimumSize() is zero unless set explicitly, so the hint is merged in, the larger value winning
// per dimension: 0x200 and 150x90 give 150x200.
QSize minimumOf(const QMdiSubWindow* child) {
    return child->minimumSize().expandedTo(child->minimumSizeHint());
}

// Positions below count from the client area's top-left corner, not from
// wherever the user has scrolled to.
void scrollToOrigin(QMdiArea* area) {
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
}

// Minimised windows are left out of tiling and cascading; arrangeIcons() places those.
QList<QMdiSubWindow*> arrangeable(QMdiArea* area) {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* child : openDocuments(area))
        if (!child->isMinimized())
            out << child;
    return out;
}

// The focus into `child` unless it is already there: its last focused
// control, else its first that takes the focus.
void focusInto(QMdiSubWindow* child) {
    QWidget* document = child->widget();
    if (!document)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now && (now == document || document->isAncestorOf(now)))
        return;
    QWidget* target = document->focusWidget();
    if (!target || !target->isEnabled()) {
        target = nullptr;
        // The focus chain is circular, so the walk ends on returning to the document. It can also
        // pass through widgets outside the document, hence the isAncestorOf() test.
        for (QWidget* w = document->nextInFocusChain(); w && w != document;
             w = w->nextInFocusChain()) {
            if (document->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(document) &&
                (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
        }
    }
    (target ? target : document)->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

QWidget* clipboardTarget() {
    const QList<forms::FormWindow*> forms = forms::FormWindow::runningForms();
    // Walks from the back because the innermost form is last. A visible form without a focused
    // control gives null, not a control behind the form.
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        if ((*it)->isVisible())
            return (*it)->focusWidget();
    return QApplication::focusWidget();
}

QList<QMdiSubWindow*> openDocuments(QMdiArea* area) {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* child : area->subWindowList(QMdiArea::CreationOrder))
        if (child->isVisible() || child->isMinimized())
            out << child;
    return out;
}

void tileSideBySide(QMdiArea* area) {
    const QList<QMdiSubWindow*> children = arrangeable(area);
    if (children.isEmpty())
        return;
    QMdiSubWindow* active = area->activeSubWindow();
    scrollToOrigin(area);
    const QSize client = area->viewport()->size();
    // Integer division: three windows in 1000 pixels get 333 each and one pixel stays free. The
    // empty check above also prevents a division by zero.
    const int share = client.width() / int(children.size());
    int total = 0;
    int lowest = 0;
    for (QMdiSubWindow* child : children) {
        total += qMax(share, minimumOf(child).width());
        lowest = qMax(lowest, minimumOf(child).height());
    }
    // A horizontal scroll bar, when one is needed, takes its height from the
    // client area.
    int height = client.height();
    // If one of those three needs at least 500, the total is 333 + 500 + 333 = 1166, so a scroll
    // bar's height is given up.
    if (total > client.width())
        height -= area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    int x = 0;
    for (QMdiSubWindow* child : children) {
        const QSize minimum = minimumOf(child);
        const QSize size(qMax(share, minimum.width()), qMax(height, minimum.height()));
        child->setGeometry(QRect(QPoint(x, 0), size));
        // Advances by the width really used, so a window wider than its share pushes the others
        // right instead of overlapping them.
        x += size.width();
    }
    // The active window stays the one the user sees first.
    if (active && children.contains(active))
        showDocument(area, active);
}

void cascade(QMdiArea* area) {
    QList<QMdiSubWindow*> children = arrangeable(area);
    if (children.isEmpty())
        return;
    QMdiSubWindow* active = area->activeSubWindow();
    // removeAll() returns how many it removed, so a minimised active window, which is not in the
    // list, is not appended.
    if (active && children.removeAll(active))
        children.append(active);
    scrollToOrigin(area);
    // With a font 16 pixels high the step is 22, so the windows start at 0, 22, 44.
    const int step = area->fontMetrics().height() + 6;
    int offset = 0;
    for (QMdiSubWindow* child : children) {
        child->setGeometry(
            QRect(QPoint(offset, offset), child->size().expandedTo(minimumOf(child))));
        child->raise();
        offset += step;
    }
    // The last is the active window or, if none was active or it is minimised, the most recently
    // created one.
    area->setActiveSubWindow(children.last());
    focusInto(children.last());
}

void showDocument(QMdiArea* area, QMdiSubWindow* child) {
    if (!area || !child)
        return;
    // Restored first, since the scroll check below needs the normal window's geometry, not its
    // icon's.
    if (child->isMinimized())
        child->showNormal();
    area->setActiveSubWindow(child);
    child->raise();
    // Out of sight (scrolled away or left beyond the client area): scroll
    // until its top-left corner shows.
    const QRect client(QPoint(0, 0), area->viewport()->size());
    if (!client.contains(child->geometry().topLeft())) {
        QScrollBar* h = area->horizontalScrollBar();
        QScrollBar* v = area->verticalScrollBar();
        // A child at x = -120 with the bar at 300 sets it to 180, which brings the child to x = 0.
        // The bar clamps values outside its range, so the child may still be out of sight
        // afterwards.
        h->setValue(h->value() + child->x());
        v->setValue(v->value() + child->y());
        // Beyond what the scroll bars reach: bring the window itself in.
        if (!client.intersects(child->geometry()))
            child->move(0, 0);
    }
    focusInto(child);
}

bool sendClipboardCommand(QWidget* control, ClipboardCommand command) {
    // qobject_cast accepts null, so a null control reaches the check below, as does a combo that
    // is not editable.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        control = combo->isEditable() ? combo->lineEdit() : nullptr;
    if (!control || !control->isEnabled())
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return send(edit, command);
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        return send(text, command);
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        return send(rich, command);
    return false;
}

void arrangeIcons(QMdiArea* area) {
    QList<QMdiSubWindow*> icons;
    for (QMdiSubWindow* child : area->subWindowList(QMdiArea::CreationOrder)) {
        // Unlike openDocuments(), this skips a hidden minimised window, so it takes no place in a
        // row.
        if (child->isVisible() && child->isMinimized())
            icons << child;
    }
    // Keep their order from left to right, row by row from the bottom.
    std::stable_sort(icons.begin(), icons.end(), [](QMdiSubWindow* a, QMdiSubWindow* b) {
        // A larger y is nearer the bottom and comes first; the stable sort leaves icons at the
        // same position in creation order.
        if (a->y() != b->y())
            return a->y() > b->y();
        return a->x() < b->x();
    });
    const QSize client = area->viewport()->size();
    int x = 0;
    int bottom = client.height();
    int rowHeight = 0;
    for (QMdiSubWindow* icon : icons) {
        const QSize size = icon->size();
        // With a client 500 wide and 400 high and icons of 200x30, the third would end at 600, so
        // bottom drops to 370 and it lands at (0, 340). The x > 0 test keeps an icon wider than
        // the area from starting a new row when its row is still empty.
        if (x > 0 && x + size.width() > client.width()) {
            bottom -= rowHeight;
            x = 0;
            rowHeight = 0;
        }
        icon->move(x, bottom - size.height());
        x += size.width();
        // The tallest icon sets the row's height, so the row above clears it.
        rowHeight = std::max(rowHeight, size.height());
    }
}

} // namespace notivar::frame
