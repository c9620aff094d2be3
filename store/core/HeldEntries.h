#pragma once

#include <QList>

namespace notivar::store {

// A new entry's number is held by a blank record from the moment its form
// opens; a program that dies with that form open (killed, a power cut)
// leaves the blank behind for everyone to see. Such a blank is recognised
// by three things at once: its program's claim on it lapsed, it is blank
// in every field, and no save of it was ever journaled (so no user wrote
// it, not even blank). Those are removed; any other lapsed claim is merely
// dropped. A save that comes late finds its held record gone and stores
// the entry again, as when another station removed it.
// Returns the numbers removed. Works in a context of its own, and only
// when some claim lapsed: a cheap read otherwise.
QList<qint64> giveBackAbandonedEntries();

} // namespace notivar::store
