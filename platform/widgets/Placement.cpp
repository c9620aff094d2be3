/*
 * Works out each position as a rectangle and then moves the window to its top-left corner. One
 * centring function serves the MDI viewport and the screen; placing over an owner has its own
 * arithmetic, since the result is then clamped to the owner's screen. Sizes are read at the moment
 * of the call, so a window must have its final size before it is placed.
 */
#include "Placement.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace notivar {

QRect centredRect(const QSize& size, const QRect& area) {
    // Half the spare room, never negative: a width of 300 in an area 1000 wide at x 100 gives 100
    // + 350 = 450, a width of 1200 gives 100.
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
    // Read before wrapping, so the child gets the size the window had on its own.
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

void centreOverOwner(QWidget* window, QWidget* owner) {
    // The owner may be any widget; the top-level window around it is the one that counts.
    owner = owner ? owner->window() : nullptr;
    if (!owner || owner == window || !owner->isVisible()) {
        centreOnScreen(window);
        return;
    }
    window->winId(); // its native window, to name the owner
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner->windowHandle());
    const QRect over = owner->frameGeometry();
    const QSize frame = window->frameGeometry().size();
    QRect r(QPoint(over.center().x() - frame.width() / 2, over.center().y() - frame.height() / 2),
            frame);
    if (QScreen* screen = owner->screen()) {
        const QRect avail = screen->availableGeometry();
        // The upper bound is the last left edge that still fits: for 0 to 1919 and a width of 400,
        // 1919 - 400 + 1 = 1520. The inner qMax keeps it from dropping below the lower bound when
        // the frame is wider than the screen.
        r.moveLeft(
            qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() - r.width() + 1)));
        r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() - r.height() + 1)));
    }
    window->move(r.topLeft());
}

} // namespace notivar
