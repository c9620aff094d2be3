#pragma once

namespace notivar::browse {

class SearchTivetWindow;

// Opens the search window, or brings the open one forward.
SearchTivetWindow* openSearchTivet();
// Registers "SearchTivet" with the window procedures.
void registerSearchTivet();

} // namespace notivar::browse
