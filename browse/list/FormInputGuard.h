#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace notivar::browse {

// While a form called from a window runs, that window takes no input: the
// form works in the window's record buffers, and a click or key in the
// window (a tab, a row, Esc) would change them under the form. Events for a
// form, even one placed inside the window, pass. Lives for the call.
class FormInputGuard : public QObject {
    Q_OBJECT
public:
    explicit FormInputGuard(QWidget* window);
    ~FormInputGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool guarded(const QObject* receiver) const;

    QPointer<QWidget> m_window;
};

} // namespace notivar::browse
