#pragma once

#include <QElapsedTimer>
#include <QString>

namespace notivar::admin {

// One line on stderr that a long step rewrites in place ("Checking
// Notivar.TPS 12 s"), only when stderr is a terminal and at most ten times a
// second. clear() wipes it before anything else is written.
class ProgressLine {
public:
    ProgressLine();
    explicit ProgressLine(bool enabled) : m_enabled(enabled) {}
    ~ProgressLine() { clear(); }

    bool enabled() const { return m_enabled; }
    // `total` 0: `done` counts seconds.
    void show(const QString& step, qint64 done, qint64 total);
    void clear();

private:
    bool m_enabled;
    bool m_shown = false;
    QElapsedTimer m_since;
};

} // namespace notivar::admin
