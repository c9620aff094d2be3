#pragma once

#include <QString>

namespace notivar::store::lockwaits {

// How long this process waited for the write lock of a record file: from
// asking for it until the write transaction (or the single write) began.
// Kept for the load trials of the data generator; costs two atomics a write.
void record(qint64 microseconds);
qint64 count();
qint64 longestMicroseconds();
qint64 totalMicroseconds();

// "Waiting for the import at station X (45 %)…", in the user's language:
// `work` is the word the long writer ahead published ("import", "refold",
// "rebuild"), `percent` is -1 when it cannot tell, `station` is blank when
// unknown.
QString waitingText(const QString& work, const QString& station, int percent);

// What a station waiting for a long writer shows: the text while it waits
// (as waitingText makes it), an empty one when the wait ended.
// Called on the waiting thread; without a handler, nothing is shown.
using NoticeHandler = void (*)(const QString& text);
void setNoticeHandler(NoticeHandler handler);
void notice(const QString& text);

} // namespace notivar::store::lockwaits
