#pragma once

#include "platform/widgets/StatusSink.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QShortcut;
class QWidget;

namespace notivar {

class WindowControls;

// What every window does whatever its procedure: its controls' message lines
// go to the status sink when they get the focus, Esc runs the close command,
// F1 asks for help with the focused control's keyword (else the window's),
// Enter presses the default button unless the focused control takes Enter
// itself, and alert keys call back. Owned by the window.
class WindowBehaviour : public QObject {
    Q_OBJECT
public:
    explicit WindowBehaviour(QWidget* window, const QString& helpKeyword = {});
    // Behaviour for a window built from a layout: its help keyword and
    // default button come from the layout.
    static WindowBehaviour* install(WindowControls* controls);
    static WindowBehaviour* of(const QWidget* window);

    // Process-wide defaults, set once by the frame; a window's own setting
    // wins. Not owned.
    static void setDefaultStatusSink(StatusSink* sink);
    static StatusSink* defaultStatusSink();
    static void setDefaultHelpRequester(HelpRequester requester);

    void setStatusSink(StatusSink* sink) { m_sink = sink; }
    void setHelpRequester(HelpRequester requester) { m_help = std::move(requester); }
    void setHelpKeyword(const QString& keyword) { m_helpKeyword = keyword; }
    QString helpKeyword() const { return m_helpKeyword; }

    // Esc runs this; the default closes the window (QWidget::close, so the
    // window's closeEvent rules apply).
    void setCloseCommand(std::function<void()> command) { m_close = std::move(command); }

    // The button Enter presses (when enabled and visible).
    void setDefaultButton(QPushButton* button);
    QPushButton* defaultButton() const { return m_default; }

    // Registers an alert key on the whole window, or on one control (and its
    // children) when `control` is given.
    QShortcut* addAlert(const QKeySequence& key, std::function<void()> callback,
                        QWidget* control = nullptr);

    // The keyword F1 asks for with `focus` focused: the control's own (or its
    // nearest ancestor's inside the window), else the window's.
    QString helpKeywordFor(const QWidget* focus) const;
    void requestHelp();
    // Help with a given keyword, whatever has the focus (a Help button
    // asking for the contents).
    void requestHelp(const QString& keyword);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* ownMnemonic(const QKeyEvent* key) const;
    void focusChanged(QWidget* old, QWidget* now);
    StatusSink* sink() const;

    QWidget* m_windowWidget;
    QString m_helpKeyword;
    StatusSink* m_sink = nullptr;
    HelpRequester m_help;
    std::function<void()> m_close;
    QPointer<QPushButton> m_default;
    QPointer<QAbstractButton> m_mnemonic; // taken from the menu bar, pressed next
};

} // namespace notivar
