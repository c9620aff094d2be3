#include "LockWaits.h"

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

QString waitingText(const QString& work, const QString& station, int percent) {
    const QString at =
        station.isEmpty() ? QString() : QStringLiteral(" at station %1").arg(station);
    if (percent < 0)
        return QStringLiteral("Waiting for the %1%2\u2026").arg(work, at);
    return QStringLiteral("Waiting for the %1%2 (%3 %)\u2026").arg(work, at).arg(percent);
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
