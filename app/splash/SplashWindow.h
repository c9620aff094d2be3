#pragma once

#include "app/forms/WindowHost.h"

#include <QDialog>
#include <QTimer>

namespace notivar {
class WindowControls;
}

namespace notivar::splash {

// The start-up banner built from the "Copyright" layout: blue, borderless
// but for a painted dialog border, its texts in yellow. It closes at the
// first of its timer, the loss of activation and Esc; clicks do nothing.
class SplashWindow : public QDialog, public forms::WindowHost {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    // Time from opening to closing by itself; the timer starts when the
    // window's own set-up runs.
    void setLifetime(int milliseconds) { m_lifetime = milliseconds; }
    int lifetime() const { return m_lifetime; }
    bool timerRunning() const { return m_timer.isActive(); }
    WindowControls* controls() const { return m_controls; }

    // WindowHost
    void openWindow() override;
    void setTitle(const QString& title) override { setWindowTitle(title); }
    void focusControl(const QString& label) override;
    void closeWindow() override { close(); }
    void redisplay(const QString&) override {}
    void setUpWindow() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WindowControls* m_controls = nullptr;
    QTimer m_timer;
    int m_lifetime = 10000;
    bool m_wasActive = false;
};

} // namespace notivar::splash
