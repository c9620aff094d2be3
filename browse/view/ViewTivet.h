#pragma once

namespace notivar::browse {

class ViewTivetWindow;

// The view window procedure: opens a view window on the entry whose number
// is in PASSEDRECORDNUMBER, in a context of its own, and returns at once;
// the window runs beside the other windows until it is closed. Returns the
// window (it deletes itself when it closes).
ViewTivetWindow* openViewTivet();

// The same as a window starter (what the browse's View buttons call).
void startViewTivet();

// Registers startViewTivet with Procedures as the starter "ViewTivet".
void registerViewTivet();

} // namespace notivar::browse
