#pragma once

#include "FormBehaviour.h"
#include "WindowHost.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QEventLoop;

namespace notivar::forms {

// The widget base of the three forms. A form builds its controls in its
// constructor (object name = the control's label, creation order = focus
// order), binds its entry controls to fields, and its procedure calls run():
//
//     void UpdateCategory(store::Context& context)
//     {
//         CategoryForm window(context); // a FormWindow
//         window.run();                 // answer left in PASSEDRESPONSE
//     }
//
// The base connects the OK button and the button responses by label, runs
// the close check on every close (close box, Esc, Cancel), arms the recall
// key (Ctrl+') on the history fields, shows the wait cursor while saving and
// puts the focus on the first control after FIRSTFIELD that can take it.
class FormWindow : public QWidget, public WindowHost {
    Q_OBJECT

public:
    FormWindow(store::Context& context, FormSettings settings, QWidget* parent = nullptr);
    ~FormWindow() override;

    // Starts the form, runs its events in a nested loop until the window has
    // closed, ends the form; returns the answer (also in PASSEDRESPONSE).
    uint8_t run();

    FormBehaviour& behaviour() { return m_behaviour; }
    bool isClosed() const { return m_closed; }

    // How a field shows in its control and is read back. Empty functions: the
    // field's value as text, and for a number the text as a number.
    struct FieldFormat {
        std::function<QString(const QVariant&)> show;
        std::function<QVariant(const QString&)> take;
    };
    // Binds a QLineEdit, QPlainTextEdit or QTextEdit to a field (the memo is
    // the field after the image's last). Disabled controls are shown, never read back.
    void bindField(QWidget* control, store::TableId table, int fieldNumber,
                   FieldFormat format = {});

    // Forms running now, innermost last.
    static QList<FormWindow*> runningForms();
    // Asks every running form to close, innermost first, each by its close
    // check; false when one stays open. The forms' loops end only after the
    // caller's event handler returns: a frame that is closing ignores its close
    // event, calls this, and closes itself again from a zero timer.
    static bool closeAllForms();

    // WindowHost; a form overrides what it needs (setUpWindow for its own
    // set-up, acceptFields for field checks, redisplay/takeFields for
    // controls that are not bound).
    void openWindow() override;
    void setTitle(const QString& title) override;
    void focusControl(const QString& label) override;
    void closeWindow() override;
    void redisplay(const QString& label = {}) override;
    void takeFields() override;
    void setBusy(bool busy) override;
    void armAlertKeys() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QWidget* control;
        store::TableId table;
        int field;
        FieldFormat format;
    };
    void showField(const Binding& binding);
    void takeField(const Binding& binding);

    FormBehaviour m_behaviour;
    QList<Binding> m_bindings;
    QEventLoop* m_loop = nullptr;
    bool m_closed = false;
    bool m_armed = false;
    int m_busy = 0;
};

} // namespace notivar::forms
