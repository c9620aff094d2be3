#include "FrameCommands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace notivar::frame {

namespace {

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
    }
    return true;
}

} // namespace

bool sendClipboardCommand(QWidget* control, ClipboardCommand command) {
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
        if (child->isVisible() && child->isMinimized())
            icons << child;
    }
    // Keep their order from left to right, row by row from the bottom.
    std::stable_sort(icons.begin(), icons.end(), [](QMdiSubWindow* a, QMdiSubWindow* b) {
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
        if (x > 0 && x + size.width() > client.width()) {
            bottom -= rowHeight;
            x = 0;
            rowHeight = 0;
        }
        icon->move(x, bottom - size.height());
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

} // namespace notivar::frame
