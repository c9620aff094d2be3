/*
 * Posts the running frame an event of a type registered with Qt.
 */
#include "CloseDown.h"

#include "MainFrame.h"

#include <QCoreApplication>

namespace notivar::frame {

QEvent::Type closeDownEventType() {
    // Registered once: a new number per call would not match the posted one.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postCloseDown() {
    if (MainFrame* frame = MainFrame::current())
        QCoreApplication::postEvent(frame, new QEvent(closeDownEventType()));
}

} // namespace notivar::frame
