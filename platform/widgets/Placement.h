#pragma once

#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace notivar {

// A rectangle of `size` centred in `area` (kept inside it when it fits, its
// top-left at the area's top-left when it does not).
QRect centredRect(const QSize& size, const QRect& area);

// Centres an MDI child in its area's client area (the viewport).
void centreInMdiArea(QMdiSubWindow* child);

// Wraps `window` in a frameless MDI child of `area` (no border, caption,
// system menu or boxes) sized to the window and centred. Returns the child.
QMdiSubWindow* addBorderlessMdiChild(QMdiArea* area, QWidget* window);

// Centres a top-level window on the screen it is on (or the primary one).
void centreOnScreen(QWidget* window);

// Centres a top-level window over the window it belongs to (so each copy of
// the program opens its forms over its own frame), kept on that window's
// screen; on the screen when there is no owner. The window manager keeps it
// above its owner.
void centreOverOwner(QWidget* window, QWidget* owner);

} // namespace notivar
