/*
 * An application-wide event filter that swallows mouse, wheel, key, shortcut and context-menu
 * events aimed at the guarded window or at objects inside it. Construction starts the filtering
 * and destruction ends it, so the guard's lifetime is the blocked period.
 */
#include "FormInputGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QShortcut>

namespace notivar::browse {

FormInputGuard::FormInputGuard(QWidget* window) : m_window(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

FormInputGuard::~FormInputGuard() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FormInputGuard::guarded(const QObject* receiver) const {
    if (!m_window)
        return false;
    // A shortcut belongs to the widget it was made on.
    if (const auto* shortcut = qobject_cast<const QShortcut*>(receiver))
        receiver = shortcut->parent();
    // The nearest ancestor decides: a form placed inside m_window is met first on the way up, so
    // its events pass although m_window is an ancestor too.
    for (const QObject* o = receiver; o; o = o->parent()) {
        if (o->inherits("notivar::forms::FormWindow"))
            return false;
        if (o == m_window)
            return true;
    }
    return false;
}

bool FormInputGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
        if (guarded(watched))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace notivar::browse
