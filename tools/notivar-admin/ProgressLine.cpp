/*
 * Keeps one status line on stderr, rewritten by show() and removed by clear(); m_shown links the
 * two, so clear() writes nothing unless a line is standing.
 */
#include "ProgressLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace notivar::admin {

namespace {
constexpr qint64 kIntervalMs = 100;
}

ProgressLine::ProgressLine() : m_enabled(::isatty(STDERR_FILENO) == 1) {}

void ProgressLine::show(const QString& step, qint64 done, qint64 total) {
    if (!m_enabled)
        return;
    // The first call and a finished step (done equal to total) get through at once; others wait
    // out the interval.
    if (m_shown && m_since.isValid() && m_since.elapsed() < kIntervalMs && done != total)
        return;
    m_since.start();
    // A step, then its share done or, without a total, its seconds.
    const QString line =
        total > 0 ? QCoreApplication::translate("AdminProgress", "%1 %2%")
                        .arg(step)
                        .arg(done * 100 / total)
                  : QCoreApplication::translate("AdminProgress", "%1 %2 s").arg(step).arg(done);
    // The return goes to the line's start and the escape erases what a longer text left behind.
    std::fprintf(stderr, "\r%s\033[K", line.toLocal8Bit().constData());
    std::fflush(stderr);
    m_shown = true;
}

void ProgressLine::clear() {
    if (!m_shown)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    m_shown = false;
}

} // namespace notivar::admin
