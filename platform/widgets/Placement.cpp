#include "Placement.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace notivar {

QRect centredRect(const QSize& size, const QRect& area) {
    const int x = area.x() + qMax(0, (area.width() - size.width()) / 2);
    const int y = area.y() + qMax(0, (area.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

void centreInMdiArea(QMdiSubWindow* child) {
    QMdiArea* area = child->mdiArea();
    if (!area)
        return;
    const QRect client(QPoint(0, 0), area->viewport()->size());
    child->move(centredRect(child->size(), client).topLeft());
}

QMdiSubWindow* addBorderlessMdiChild(QMdiArea* area, QWidget* window) {
    const QSize size = window->size();
    QMdiSubWindow* child = area->addSubWindow(window, Qt::SubWindow | Qt::FramelessWindowHint);
    child->resize(size);
    centreInMdiArea(child);
    return child;
}

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize frame = window->frameGeometry().size();
    window->move(centredRect(frame, screen->availableGeometry()).topLeft());
}

} // namespace notivar
