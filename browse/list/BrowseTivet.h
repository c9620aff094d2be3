#pragma once

namespace notivar::browse {

// The entry browse as the program's window procedure "BrowseTivet".
//
// The program entry calls registerBrowseTivet() once; the frame then starts
// the browse with Procedures::starter("BrowseTivet")(), which opens it in
// Procedures::documentArea() (a window of its own when there is none) in a
// new context, and returns at once. The browse calls form "UpdateTivet",
// starts "ViewTivet" and, for Exit, "CloseDown", all through Procedures.
void registerBrowseTivet();
void startBrowseTivet();

} // namespace notivar::browse
