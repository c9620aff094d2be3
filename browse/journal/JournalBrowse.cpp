/*
 * Keeps the journal browse to one window per document area: openJournal looks through the sub
 * windows for a JournalWindow and starts a new one when it finds none. Without a document area
 * there is nothing to search, and each call makes another window.
 */
#include "JournalBrowse.h"

#include "JournalWindow.h"

#include "platform/core/Procedures.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace notivar::browse {

JournalWindow* openJournal() {
    // One journal browse: an open one is brought forward.
    if (QMdiArea* area = Procedures::documentArea())
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* open = qobject_cast<JournalWindow*>(sub->widget())) {
                if (sub->isMinimized())
                    sub->showNormal();
                area->setActiveSubWindow(sub);
                return open;
            }
    auto* window = new JournalWindow;
    window->start(Procedures::documentArea());
    return window;
}

void registerJournalBrowse() {
    Procedures::setStarter(QStringLiteral("Journal"), [] { openJournal(); });
}

} // namespace notivar::browse
