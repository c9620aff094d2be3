/*
 * Keeps process-wide figures on lock waits in atomics, so threads can record without a mutex.
 */
#include "LockWaits.h"

#include <atomic>

namespace notivar::store::lockwaits {

namespace {
std::atomic<qint64> g_count{0};
std::atomic<qint64> g_longest{0};
std::atomic<qint64> g_total{0};
} // namespace

void record(qint64 microseconds) {
    ++g_count;
    g_total += microseconds;
    qint64 longest = g_longest.load();
    // A failed exchange reloads `longest`: 300 gives up once another thread has stored 500.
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

} // namespace notivar::store::lockwaits
