/*
 * Carries out on real widgets what the form logic asks for, and feeds clicks, keys and close
 * events back into it. run() starts the behaviour, which calls back to open and fill the window,
 * then waits in a nested event loop until a close is approved, and ends the behaviour to get the
 * answer. Bound controls are filled from the record buffers by redisplay() and read back by
 * takeFields(). A shared list of running windows lets closeAllForms() reach them.
 */
#include "FormWindow.h"

#include "platform/widgets/KeyCodes.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowMemory.h"
#include "store/core/Context.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace notivar::forms {

namespace {

QList<FormWindow*>& running() {
    static QList<FormWindow*> forms;
    return forms;
}

// The keypad flag is masked out, so a keypad key matches too; the other modifiers must match
// exactly.
bool isKey(const QKeyEvent* key, int code) {
    const QKeyCombination wanted = keyFromCode(code);
    return key->key() == wanted.key() &&
           (key->modifiers() & ~Qt::KeypadModifier) == wanted.keyboardModifiers();
}

// Picks the fallback conversion in takeField(). A field number the table does not have counts as
// text.
bool isNumber(store::TableId table, int field) {
    for (const store::FieldDescriptor& d : store::tableInfo(table).fields)
        if (d.number == field)
            return d.type != store::FieldType::String && d.type != store::FieldType::Memo;
    return false;
}

} // namespace

FormWindow::FormWindow(store::Context& context, FormSettings settings, QWidget* parent)
    : QWidget(parent), m_behaviour(context, std::move(settings), *this) {}

FormWindow::~FormWindow() {
    running().removeAll(this);
    // Torn down while running (its owner went away): give back what the
    // form holds and let run() unwind.
    if (m_behaviour.started() && !m_behaviour.ended()) {
        m_behaviour.abandon();
        m_behaviour.end();
    }
    // Makes exec() in run() return; run() then finds its guard pointer null and touches no member.
    if (m_loop)
        m_loop->quit();
    if (m_busy > 0)
        QApplication::restoreOverrideCursor();
}

uint8_t FormWindow::run() {
    // Events handled below can delete this window, so members are used after exec() only while
    // `self` holds. The context is fetched now because the answer is read from it even then.
    QPointer<FormWindow> self(this);
    store::Context& context = m_behaviour.context();
    // Esc runs the close command (close(), so the close check applies), F1
    // and Enter as in every window; a form built from a layout brings its own.
    if (!WindowBehaviour::of(this))
        new WindowBehaviour(this);
    // Listed before start(), which can already show a message box (the delete question) while the
    // window is not yet visible.
    running().append(this);
    // False means the request was served without a window, as a delete is; end() below still runs.
    if (m_behaviour.start()) {
        QEventLoop loop;
        m_loop = &loop;
        // The flag is tested before exec(), so a form already marked closed during start() does
        // not wait for events.
        while (self && !m_closed) {
            loop.exec();
            if (self && !m_closed) {
                // The loop was ended from outside (the program is quitting)
                // with the window still open: close it by its rules if it
                // can, else without questions.
                if (!m_behaviour.closeCheck())
                    m_behaviour.abandon();
                m_closed = true;
                hide();
            }
        }
        // The loop is a local: a pointer left set would let a later close call quit() on a dead
        // object.
        if (self)
            m_loop = nullptr;
    }
    // The destructor has already ended the behaviour, which left the answer in the context.
    if (!self)
        return context.passedResponse();
    running().removeAll(this);
    return m_behaviour.end();
}

QList<FormWindow*> FormWindow::runningForms() {
    return running();
}

bool FormWindow::closeAllForms() {
    const QList<FormWindow*> forms = running();
    // With form A running and B opened from it, B is asked first; if B stays open, A is not asked
    // at all.
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        FormWindow* form = *it;
        // Closed already, but its run() has not returned yet, so it is still listed.
        if (form->m_closed)
            continue;
        if (!form->isVisible()) {
            // Started but not shown: nothing to ask.
            form->m_behaviour.abandon();
            form->m_closed = true;
            if (form->m_loop)
                form->m_loop->quit();
            continue;
        }
        form->close();
        // close() runs closeEvent() before it returns, so the flag already tells whether the close
        // check passed.
        if (!form->m_closed)
            return false;
    }
    return true;
}

void FormWindow::bindField(QWidget* control, store::TableId table, int fieldNumber,
                           FieldFormat format) {
    // The control is kept as a plain pointer, so it has to live as long as the binding is used.
    m_bindings.append(Binding{control, table, fieldNumber, std::move(format)});
}

void FormWindow::showField(const Binding& b) {
    const QVariant value = m_behaviour.context().buffer(b.table).fieldValue(b.field);
    const QString text = b.format.show ? b.format.show(value) : value.toString();
    if (auto* line = qobject_cast<QLineEdit*>(b.control))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(b.control))
        rich->setPlainText(text);
}

void FormWindow::takeField(const Binding& b) {
    if (!b.control->isEnabled())
        return;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(b.control))
        text = line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(b.control))
        text = plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(b.control))
        text = rich->toPlainText();
    else
        return;
    // The form's own take function wins. Otherwise a numeric field gets the trimmed text as a
    // whole number: " 42 " gives 42, while empty or unparsable text gives 0.
    QVariant value;
    if (b.format.take)
        value = b.format.take(text);
    else if (isNumber(b.table, b.field))
        value = text.trimmed().toLongLong();
    else
        value = text;
    m_behaviour.context().buffer(b.table).setFieldValue(b.field, value);
}

void FormWindow::openWindow() {
    // Each form where the user left it last ("UpdateTivet", ...).
    if (!objectName().isEmpty())
        rememberPlace(this, objectName());
    // Filled before it is shown, so the window appears with the record's values in place.
    redisplay();
    show();
    raise();
    activateWindow();
}

void FormWindow::setTitle(const QString& title) {
    setWindowTitle(title);
}

void FormWindow::focusControl(const QString& label) {
    QWidget* from = findChild<QWidget*>(label);
    QWidget* w = from ? from : this;
    // The prompt named by FIRSTFIELD takes no focus itself: the first control
    // after it in focus order (creation order) that can take it does.
    for (QWidget* next = w->nextInFocusChain(); next && next != w;
         next = next->nextInFocusChain()) {
        // The focus chain is a ring, so the walk ends after one full turn and leaves the focus
        // alone if nothing fits. Controls without Tab focus, such as plain labels, are passed
        // over.
        if (next != this && isAncestorOf(next) && next->isEnabled() && next->isVisibleTo(this) &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void FormWindow::closeWindow() {
    // Raises closeEvent(), whose closeCheck() answers true at once because the behaviour has
    // already approved the close.
    close();
}

void FormWindow::redisplay(const QString& label) {
    for (const Binding& b : m_bindings)
        if (label.isEmpty() || b.control->objectName() == label)
            showField(b);
}

void FormWindow::takeFields() {
    for (const Binding& b : m_bindings)
        takeField(b);
}

void FormWindow::setBusy(bool busy) {
    // Qt stacks override cursors, so each one set needs its own restore. The count keeps a surplus
    // false from popping a cursor this window did not set.
    if (busy) {
        ++m_busy;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0) {
        --m_busy;
        QApplication::restoreOverrideCursor();
    }
}

void FormWindow::armAlertKeys() {
    // Arming twice would double the connections, and one click on OK would call ok() twice.
    if (m_armed)
        return;
    m_armed = true;
    const WindowState& state = m_behaviour.state();
    // The label comes from the form settings because the state's okControl is cleared in view
    // mode, where OK must still close the window.
    if (auto* ok = findChild<QAbstractButton*>(m_behaviour.formSettings().okControl))
        connect(ok, &QAbstractButton::clicked, this, [this] { m_behaviour.ok(); });
    for (const ButtonResponse& response : state.buttonResponses)
        if (auto* button = findChild<QAbstractButton*>(response.control))
            connect(button, &QAbstractButton::clicked, this,
                    [this, label = response.control] { m_behaviour.buttonPressed(label); });
    for (const HistoryField& field : state.historyFields)
        if (auto* control = findChild<QWidget*>(field.control))
            control->installEventFilter(this);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers a key first as ShortcutOverride; accepting that makes the KeyPress follow, and the
    // recall runs on the KeyPress.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isKey(key, m_behaviour.state().historyKey) &&
            m_behaviour.isHistoryField(watched->objectName())) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // ours, not an application shortcut's
                return true;
            }
            // What the user typed since is dropped for the recalled value.
            m_behaviour.recall(watched->objectName());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // Before start() and after end() there is no request to settle, so the close check is skipped.
    if (!m_behaviour.started() || m_behaviour.ended()) {
        QWidget::closeEvent(event);
        return;
    }
    // Once closed, a repeated close event does not run the check again.
    if (m_closed || m_behaviour.closeCheck()) {
        m_closed = true;
        event->accept();
        if (m_loop)
            m_loop->quit();
    } else {
        event->ignore();
    }
}

} // namespace notivar::forms
