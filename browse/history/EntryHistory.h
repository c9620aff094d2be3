#pragma once

namespace notivar::browse {

// Registers the starters "History" (the versions of the entry of the
// window in use: the browse's highlighted entry or a view window's entry)
// and "DeletedEntries". Restoring goes through the frame's entry browse.
void registerEntryHistory();

} // namespace notivar::browse
