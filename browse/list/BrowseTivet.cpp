/*
 * Registers the starter for the entry browse, which looks up the document area anew at each start.
 */
#include "BrowseTivet.h"

#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/Procedures.h"

namespace notivar::browse {

void registerBrowseTivet() {
    Procedures::setStarter(QStringLiteral("BrowseTivet"), &startBrowseTivet);
}

void startBrowseTivet() {
    BrowseTivetWindow::open(Procedures::documentArea());
}

} // namespace notivar::browse
