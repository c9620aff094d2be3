#pragma once

namespace notivar::browse {

class JournalWindow;

// Opens the journal browse in the frame's document area, or brings an open
// one forward.
JournalWindow* openJournal();

// Registers the starter "Journal" (Window > Journal).
void registerJournalBrowse();

} // namespace notivar::browse
