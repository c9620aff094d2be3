#pragma once

#include <QEvent>

namespace notivar::frame {

// The close-down event: posted to the frame, it closes the frame as Exit
// does (every document window and form closes by its own rules first).
QEvent::Type closeDownEventType();

// Posts the close-down event to the running frame; does nothing when no
// frame runs. Safe to call from a window's own event handler: the frame
// closes once that handler has returned.
void postCloseDown();

} // namespace notivar::frame
