#include "SplashWindow.h"

#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"

#include <QEvent>
#include <QPainter>

namespace notivar::splash {

namespace {
// A dialog frame drawn by hand: with no title bar the window manager may
// draw no border at all, and the banner should look the same everywhere.
constexpr int kBorder = 3;
} // namespace

SplashWindow::SplashWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Copyright"));
    setWindowModality(Qt::ApplicationModal);
    QString error;
    if (const auto layout = WindowLayout::load(QStringLiteral("Copyright"), &error)) {
        m_controls = WindowControls::build(*layout, this);
        WindowBehaviour::install(m_controls);
    } else {
        qWarning("Copyright layout: %s", qPrintable(error));
        new WindowBehaviour(this);
    }
    setFixedSize(size());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    connect(this, &QDialog::finished, &m_timer, &QTimer::stop);
}

void SplashWindow::openWindow() {
    centreOnScreen(this);
    show();
    raise();
    activateWindow();
}

void SplashWindow::focusControl(const QString& label) {
    // The banner's controls are texts that take no focus; the window holds
    // it, so Esc reaches the window.
    if (!m_controls || !m_controls->focusFrom(label))
        setFocus(Qt::ActiveWindowFocusReason);
}

void SplashWindow::setUpWindow() {
    m_timer.start(m_lifetime);
}

bool SplashWindow::event(QEvent* event) {
    // Another window became the active one: the banner has had its moment.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return QDialog::event(event);
}

void SplashWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    const QRect r = rect();
    // Outer and inner bevel, then the frame's face, as a dialog frame.
    const struct {
        QColor light, dark;
    } rings[kBorder] = {{QColor(0xDF, 0xDF, 0xDF), QColor(0x00, 0x00, 0x00)},
                        {QColor(0xFF, 0xFF, 0xFF), QColor(0x80, 0x80, 0x80)},
                        {QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xC0)}};
    for (int i = 0; i < kBorder; ++i) {
        const QRect ring = r.adjusted(i, i, -i, -i);
        p.setPen(rings[i].light);
        p.drawLine(ring.topLeft(), ring.topRight());
        p.drawLine(ring.topLeft(), ring.bottomLeft());
        p.setPen(rings[i].dark);
        p.drawLine(ring.bottomLeft(), ring.bottomRight());
        p.drawLine(ring.topRight(), ring.bottomRight());
    }
}

} // namespace notivar::splash
