#include "WindowBehaviour.h"

#include "platform/widgets/ControlProperties.h"
#include "platform/widgets/WindowControls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace notivar {

namespace {

StatusSink* g_defaultSink = nullptr;
HelpRequester& defaultHelp() {
    static HelpRequester requester;
    return requester;
}

const char* const kObjectName = "notivarWindowBehaviour";

} // namespace

WindowBehaviour::WindowBehaviour(QWidget* window, const QString& helpKeyword)
    : QObject(window), m_windowWidget(window), m_helpKeyword(helpKeyword) {
    setObjectName(QLatin1String(kObjectName));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] {
        if (m_close)
            m_close();
        else
            m_windowWidget->close();
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, qOverload<>(&WindowBehaviour::requestHelp));
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &WindowBehaviour::focusChanged);
}

WindowBehaviour* WindowBehaviour::install(WindowControls* controls) {
    auto* behaviour = new WindowBehaviour(controls->window(), controls->layout().help);
    for (const ControlDef& def : controls->layout().controls) {
        if (def.isDefault) {
            behaviour->setDefaultButton(controls->get<QPushButton>(def.label));
            break;
        }
    }
    return behaviour;
}

WindowBehaviour* WindowBehaviour::of(const QWidget* window) {
    return window ? window->findChild<WindowBehaviour*>(QLatin1String(kObjectName),
                                                        Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void WindowBehaviour::setDefaultStatusSink(StatusSink* sink) {
    g_defaultSink = sink;
}

StatusSink* WindowBehaviour::defaultStatusSink() {
    return g_defaultSink;
}

void WindowBehaviour::setDefaultHelpRequester(HelpRequester requester) {
    defaultHelp() = std::move(requester);
}

StatusSink* WindowBehaviour::sink() const {
    return m_sink ? m_sink : g_defaultSink;
}

void WindowBehaviour::setDefaultButton(QPushButton* button) {
    if (m_default)
        m_default->setDefault(false);
    m_default = button;
    if (button)
        button->setDefault(true);
}

QShortcut* WindowBehaviour::addAlert(const QKeySequence& key, std::function<void()> callback,
                                     QWidget* control) {
    auto* shortcut = new QShortcut(key, control ? control : m_windowWidget);
    // Window-wide alerts must not fire for another document window of the
    // same frame, so both kinds are scoped to a widget and its children.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(callback));
    return shortcut;
}

QString WindowBehaviour::helpKeywordFor(const QWidget* focus) const {
    for (const QWidget* w = focus; w && w != m_windowWidget; w = w->parentWidget()) {
        const QString keyword = controlHelp(w);
        if (!keyword.isEmpty())
            return keyword;
    }
    return m_helpKeyword;
}

void WindowBehaviour::requestHelp() {
    requestHelp(helpKeywordFor(QApplication::focusWidget()));
}

void WindowBehaviour::requestHelp(const QString& keyword) {
    if (m_help)
        m_help(keyword);
    else if (defaultHelp())
        defaultHelp()(keyword);
}

void WindowBehaviour::focusChanged(QWidget*, QWidget* now) {
    if (!now || !(now == m_windowWidget || m_windowWidget->isAncestorOf(now)))
        return;
    StatusSink* target = sink();
    if (!target)
        return;
    // The control is the focused widget or the nearest ancestor the layout
    // made (an editable combo's line edit, a sheet's tab bar).
    for (const QWidget* w = now; w && w != m_windowWidget; w = w->parentWidget()) {
        if (w->property(controlprop::Message).isValid()) {
            target->showStatus(controlMessage(w));
            return;
        }
    }
    target->showStatus({});
}

QAbstractButton* WindowBehaviour::ownMnemonic(const QKeyEvent* key) const {
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::AltModifier || key->key() == Qt::Key_Alt)
        return nullptr;
    const QKeyCombination pressed(Qt::AltModifier, Qt::Key(key->key()));
    for (QAbstractButton* b : m_windowWidget->findChildren<QAbstractButton*>()) {
        if (b->window() != m_windowWidget->window() || !b->isVisible() || !b->isEnabled())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        if (!mnemonic.isEmpty() && mnemonic[0] == pressed)
            return b;
    }
    return nullptr;
}

bool WindowBehaviour::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application from a mnemonic's shortcut check to its
    // key press, which may go to any control of the window.
    if (m_mnemonic && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (ownMnemonic(key) == m_mnemonic) {
            QPointer<QAbstractButton> button = m_mnemonic;
            m_mnemonic = nullptr;
            qApp->removeEventFilter(this);
            button->animateClick();
            return true;
        }
    }
    // A document window's own mnemonic (the browse's "&Edit") and the
    // frame's menu bar ("&Edit") share the key: while the focus is in the
    // window, the window's button wins. The menu is still at F10, and at
    // its key from anywhere else.
    if (watched == m_windowWidget && event->type() == QEvent::ShortcutOverride &&
        !m_windowWidget->isWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (QAbstractButton* button = ownMnemonic(key)) {
            if (!m_mnemonic)
                qApp->installEventFilter(this);
            m_mnemonic = button;
            event->accept();
            return true;
        }
    }
    // Enter that no control took (entries and lists pass it on) presses the
    // default button.
    if (watched == m_windowWidget && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            mods == Qt::NoModifier && m_default && m_default->isEnabled() &&
            m_default->isVisible()) {
            m_default->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace notivar
