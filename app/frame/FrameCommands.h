#pragma once

#include <QList>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace notivar::frame {

enum class ClipboardCommand { Cut, Copy, Paste, Undo, Redo, SelectAll };

// Sends a clipboard command to the control that has the focus: an entry, a
// text box, or an editable combo's entry; Undo, Redo and Select All are
// the control's own. A read-only control only copies and selects.
// False when the control takes no clipboard commands.
bool sendClipboardCommand(QWidget* control, ClipboardCommand command);

// Where the frame's clipboard commands go: the focused control of the
// innermost running form (the frame's menu takes the activation away from
// it), else the focused control of the application.
QWidget* clipboardTarget();

// Side by side, left to right in the order they were opened, each as high
// as the client area and an equal share of its width, but never narrower or
// lower than its minimum size; the frame's scroll bars reach what does not
// fit. The active window stays active and is scrolled into view.
void tileSideBySide(QMdiArea* area);

// Stacked from the client area's top-left corner, each a step lower and
// further right, at its own size (at least its minimum); the active window
// ends on top and stays active.
void cascade(QMdiArea* area);

// Lines up the minimised document windows along the bottom of the client
// area, left to right, a new row above when one is full.
void arrangeIcons(QMdiArea* area);

// Shows a document window as a user chose it: restored when minimised,
// active, on top, scrolled into view, the focus in it.
void showDocument(QMdiArea* area, QMdiSubWindow* child);

// The open document windows (shown or minimised), in the order they opened.
QList<QMdiSubWindow*> openDocuments(QMdiArea* area);

} // namespace notivar::frame
