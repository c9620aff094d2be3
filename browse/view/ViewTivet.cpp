/*
 * Creates a view window on the heap and starts it; the registered starter drops the pointer that
 * openViewTivet() returns.
 */
#include "ViewTivet.h"

#include "ViewTivetWindow.h"

#include "platform/core/Procedures.h"

namespace notivar::browse {

ViewTivetWindow* openViewTivet() {
    auto* window = new ViewTivetWindow;
    window->start();
    return window;
}

void startViewTivet() {
    openViewTivet();
}

void registerViewTivet() {
    Procedures::setStarter(QStringLiteral("ViewTivet"), startViewTivet);
}

} // namespace notivar::browse
