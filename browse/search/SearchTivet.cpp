/*
 * Opens the search window, reusing the one in the document area if there is one, and registers
 * that action as the starter named "SearchTivet".
 */
#include "SearchTivet.h"

#include "SearchTivetWindow.h"

#include "platform/core/Procedures.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace notivar::browse {

SearchTivetWindow* openSearchTivet() {
    // One search window: an open one is brought forward.
    if (QMdiArea* area = Procedures::documentArea())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* open = qobject_cast<SearchTivetWindow*>(sub->widget())) {
                if (sub->isMinimized())
                    sub->showNormal();
                area->setActiveSubWindow(sub);
                open->focusControl(QStringLiteral("?SEARCH:QUERY"));
                return open;
            }
    // Also reached without a document area, where no open window is looked for. The window deletes
    // itself when it closes, so the caller does not own it.
    auto* window = new SearchTivetWindow;
    window->start();
    return window;
}

void registerSearchTivet() {
    Procedures::setStarter(QStringLiteral("SearchTivet"), [] { openSearchTivet(); });
}

} // namespace notivar::browse
