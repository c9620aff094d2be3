#pragma once

class QMdiArea;
class QWidget;

namespace notivar::frame {

enum class ClipboardCommand { Cut, Copy, Paste };

// Sends a clipboard command to the control that has the focus: an entry, a
// text box, or an editable combo's entry. A read-only control only copies.
// False when the control takes no clipboard commands.
bool sendClipboardCommand(QWidget* control, ClipboardCommand command);

// Lines up the minimised document windows along the bottom of the client
// area, left to right, a new row above when one is full.
void arrangeIcons(QMdiArea* area);

} // namespace notivar::frame
