#pragma once

#include <QtGlobal>

namespace notivar::browse {

// A window whose highlighted row belongs to an entry without being one (a
// journal record) says which entry History... is for. 0: none, and the
// window has told the user why where there is a reason to tell.
class HistorySource {
public:
    virtual quint32 historyEntry() = 0;

protected:
    ~HistorySource() = default;
};

// Registers the starters "History" (the versions of the entry of the
// window in use: the browse's highlighted entry, a view window's entry or a
// HistorySource's)
// and "DeletedEntries". Restoring goes through the frame's entry browse.
void registerEntryHistory();

} // namespace notivar::browse
