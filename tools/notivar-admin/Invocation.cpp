/*
 * Gives the commands their common output and path handling. Results go to stdout and messages to
 * stderr, and both wipe the progress line first so that text never lands behind it.
 */
#include "Command.h"
#include "ProgressLine.h"

#include <QDir>

#include <cstdio>

namespace notivar::admin {

// Without an error code the bare text is used.
QString describe(const ErrorInfo& error) {
    return error.code ? error.errorText() : error.text;
}

// A relative path counts from startDir; an absolute one is kept.
QString Invocation::path(const QString& given) const {
    return QDir::cleanPath(QDir(startDir).absoluteFilePath(given));
}

// The callback keeps a pointer to the progress line and must not outlive it.
store::admin::Progress Invocation::reporter() const {
    ProgressLine* line = &progress;
    return
        [line](const QString& step, qint64 done, qint64 total) { line->show(step, done, total); };
}

void Invocation::report(const QString& line) const {
    progress.clear();
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

void Invocation::say(const QString& line) const {
    progress.clear();
    std::fprintf(stderr, "notivar-admin: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace notivar::admin
