#include "LockWaits.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace notivar::store::lockwaits {

namespace {
std::atomic<qint64> g_count{0};
std::atomic<qint64> g_longest{0};
std::atomic<qint64> g_total{0};
std::atomic<NoticeHandler> g_notice{nullptr};
} // namespace

void record(qint64 microseconds) {
    ++g_count;
    g_total += microseconds;
    qint64 longest = g_longest.load();
    while (microseconds > longest && !g_longest.compare_exchange_weak(longest, microseconds)) {
    }
}

qint64 count() {
    return g_count;
}

qint64 longestMicroseconds() {
    return g_longest;
}

qint64 totalMicroseconds() {
    return g_total;
}

namespace {

// The long writers' works as the lock file and the server's table hold
// them: a word of their own, whatever the language of the station that
// wrote it; the phrase is made in the reader's.
QString workPhrase(const QString& work) {
    if (work == QLatin1String("import"))
        return QCoreApplication::translate("LockWaits", "the import");
    if (work == QLatin1String("refold"))
        return QCoreApplication::translate("LockWaits", "the refold");
    if (work == QLatin1String("rebuild"))
        return QCoreApplication::translate("LockWaits", "the rebuild");
    // A work a newer version named.
    return QCoreApplication::translate("LockWaits", "the %1").arg(work);
}

} // namespace

QString waitingText(const QString& work, const QString& station, int percent) {
    const QString at =
        station.isEmpty() ? QString()
                          : QCoreApplication::translate("LockWaits", " at station %1").arg(station);
    if (percent < 0)
        return QCoreApplication::translate("LockWaits", "Waiting for %1%2…")
            .arg(workPhrase(work), at);
    return QCoreApplication::translate("LockWaits", "Waiting for %1%2 (%3 %)…")
        .arg(workPhrase(work), at, QString::number(percent));
}

void setNoticeHandler(NoticeHandler handler) {
    g_notice = handler;
}

void notice(const QString& text) {
    // Said once until it changes: a wait of minutes beats many times a second.
    static std::mutex mutex;
    static QString last;
    const NoticeHandler h = g_notice;
    if (!h)
        return;
    {
        std::lock_guard lock(mutex);
        if (text == last)
            return;
        last = text;
    }
    h(text);
}

} // namespace notivar::store::lockwaits
