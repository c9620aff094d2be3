#pragma once

#include <QtGlobal>

namespace notivar::store::lockwaits {

// How long this process waited for the write lock of a record file: from
// asking for it until the write transaction (or the single write) began.
// Kept for the load trials of the data generator; costs two atomics a write.
void record(qint64 microseconds);
qint64 count();
qint64 longestMicroseconds();
qint64 totalMicroseconds();

} // namespace notivar::store::lockwaits
