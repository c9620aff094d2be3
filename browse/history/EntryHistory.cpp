#include "EntryHistory.h"

#include "browse/history/DeletedEntriesWindow.h"
#include "browse/history/HistoryWindow.h"
#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"
#include "browse/view/ViewTivetWindow.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowMemory.h"
#include "store/core/Context.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace notivar::browse {

namespace {

BrowseTivetWindow* entryBrowse() {
    if (QMdiArea* area = Procedures::documentArea())
        if (auto* b = area->findChild<BrowseTivetWindow*>())
            return b;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<BrowseTivetWindow*>(w))
            return b;
    return nullptr;
}

// The entry of the window the user is in: a view window's, a history
// source's, or the browse's highlighted one.
quint32 entryInUse() {
    QWidget* in = QApplication::focusWidget();
    if (!in) {
        if (QMdiArea* area = Procedures::documentArea())
            if (QMdiSubWindow* sub = area->activeSubWindow())
                in = sub->widget();
    }
    for (QWidget* w = in; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<ViewTivetWindow*>(w))
            return view->context().tivet().recordNumber;
        if (auto* b = qobject_cast<BrowseTivetWindow*>(w))
            return b->list()->highlighted() ? b->list()->highlighted()->recordNumber : 0;
        // Not the browse's entry behind it: the user asked about this row.
        if (auto* source = dynamic_cast<HistorySource*>(w))
            return source->historyEntry();
    }
    if (BrowseTivetWindow* b = entryBrowse())
        return b->list()->highlighted() ? b->list()->highlighted()->recordNumber : 0;
    return 0;
}

store::RecordSnapshot entryValues(const store::JournalVersion& v, quint32 number) {
    store::RecordBuffer entry(store::TableId::Tivet);
    v.copyInto(entry.as<store::TivetRecord>(), number);
    entry.setMemoText(v.description);
    return entry.snapshot();
}

// Opens a window of its own over the frame the user is in, or where the user
// left it last time; left to the window manager it opened in a screen corner.
void showOverFrame(QWidget* window, const QString& name) {
    QWidget* owner = QApplication::activeWindow();
    if (!owner)
        if (QMdiArea* area = Procedures::documentArea())
            owner = area->window();
    rememberPlace(window, name);
    if (!hasRememberedPlace(name)) {
        // Centred at the size it will show at: longer texts or a larger
        // font make it wider than it was made.
        window->ensurePolished();
        window->resize(window->size().expandedTo(window->minimumSizeHint()));
        centreOverOwner(window, owner);
    }
    window->show();
    window->activateWindow();
}

} // namespace

void registerEntryHistory() {
    Procedures::setStarter(QStringLiteral("History"), [] {
        const quint32 entry = entryInUse();
        if (entry == 0)
            return;
        auto* window = new HistoryWindow(entry, [](const store::JournalVersion& v) {
            if (BrowseTivetWindow* b = entryBrowse())
                b->restoreVersion(v.stamp.entry, entryValues(v, v.stamp.entry));
        });
        showOverFrame(window, QStringLiteral("History"));
    });
    Procedures::setStarter(QStringLiteral("DeletedEntries"), [] {
        auto* window = new DeletedEntriesWindow([](const store::JournalVersion& v) {
            BrowseTivetWindow* b = entryBrowse();
            return b && b->restoreDeleted(v.stamp.entry, entryValues(v, v.stamp.entry)) ==
                            forms::RESP_COMPLETED;
        });
        showOverFrame(window, QStringLiteral("DeletedEntries"));
    });
}

} // namespace notivar::browse
