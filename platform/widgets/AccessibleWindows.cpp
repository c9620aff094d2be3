#include "AccessibleWindows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace notivar {

namespace {

QAccessibleInterface* windowRole(const QString& className, QObject* object) {
    // Asked for the plain QWidget only: subclasses with an interface of their
    // own (dialogs, main windows) are answered before the chain reaches it.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void installAccessibleWindowRoles() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(windowRole);
}

} // namespace notivar
