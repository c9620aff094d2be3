/*
 * Asks whether the data files get an owner password and records the answer as a setting.
 * askOnFirstStart decides whether the question is due and runs the window modally; setPassword,
 * the ?WITHOUT button and reject all go through store, which changes m_choice only when an answer
 * stands. The byte arrays holding typed passwords are overwritten after use, and the entries are
 * cleared by the destructor at the latest.
 */
#include "FirstStartWindow.h"

#include "platform/core/ErrorManager.h"
#include "platform/core/OwnerPasswordChoice.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/widgets/LayoutDialog.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"
#include "store/core/Backend.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>
#include <string.h>

namespace notivar::startup {

namespace {

// The typed text as the setting holds it; the caller wipes it.
QByteArray typed(QLineEdit* entry) {
    return entry ? entry->text().toUtf8() : QByteArray();
}

// explicit_bzero is used because a plain memset just before clear() may be optimised away. data()
// detaches a shared array, so the overwriting reaches only bytes that no other QByteArray holds.
void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

} // namespace

FirstStartWindow::FirstStartWindow(const QString& dataFolder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FirstStart"));
    m_controls = buildLayoutDialog(QStringLiteral("FirstStart"), this, true);
    // No button is connected in this case, so setPassword, which uses m_controls unchecked, cannot
    // be reached.
    if (!m_controls)
        return;

    if (auto* explain = m_controls->get<QLabel>(QStringLiteral("?EXPLAIN"))) {
        explain->setWordWrap(true);
        explain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    if (auto* folder = m_controls->get<QLineEdit>(QStringLiteral("?DATAFOLDER"))) {
        folder->setText(QDir::toNativeSeparators(QDir(dataFolder).absolutePath()));
        // Shows the start of a path too long for the field.
        folder->setCursorPosition(0);
    }
    for (const char* label : {"?PASSWORD", "?CONFIRM"}) {
        auto* entry = m_controls->get<QLineEdit>(QLatin1String(label));
        if (!entry)
            continue;
        entry->setEchoMode(QLineEdit::Password);
        // Nothing typed here may leave the window through the clipboard or a drag.
        entry->setContextMenuPolicy(Qt::NoContextMenu);
        entry->setDragEnabled(false);
        // The prompt goes by the entry's label plus a suffix, as in ?PASSWORD:PROMPT; as its
        // buddy, the entry gets the focus from the prompt's shortcut key.
        if (auto* prompt =
                m_controls->get<QLabel>(QLatin1String(label) + QStringLiteral(":PROMPT")))
            prompt->setBuddy(entry);
    }
    if (auto* set = m_controls->get<QPushButton>(QStringLiteral("?SETPASSWORD")))
        connect(set, &QPushButton::clicked, this, &FirstStartWindow::setPassword);
    if (auto* without = m_controls->get<QPushButton>(QStringLiteral("?WITHOUT")))
        connect(without, &QPushButton::clicked, this, [this] {
            // Going on without a password is stored as an empty one. The window closes only if
            // that succeeds.
            if (store({}, Choice::Without))
                accept();
        });
    m_controls->focusFrom(QStringLiteral("?PASSWORD"));
}

// Needed for the ?WITHOUT path, which accepts without clearing what was typed.
FirstStartWindow::~FirstStartWindow() {
    clearPasswords();
}

void FirstStartWindow::setPassword() {
    auto* first = m_controls->get<QLineEdit>(QStringLiteral("?PASSWORD"));
    auto* second = m_controls->get<QLineEdit>(QStringLiteral("?CONFIRM"));
    QByteArray password = typed(first);
    QByteArray again = typed(second);
    const Msg problem = checkNewOwnerPassword(password, again);
    wipe(again);
    // Msg::Count is the check's answer for no problem; another value is the message to show. The
    // entries are emptied before it appears, so both have to be typed again.
    if (problem != Msg::Count) {
        wipe(password);
        clearPasswords();
        ErrorManager::instance().show(problem);
        if (first)
            first->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool stored = store(password, Choice::Password);
    // Wiped whether or not it was stored; after a failure the user starts again with empty
    // entries.
    wipe(password);
    clearPasswords();
    if (stored)
        accept();
    else if (first)
        first->setFocus(Qt::OtherFocusReason);
}

// Returns true when the window may close, which includes another copy's answer standing; the
// password given here is then dropped. On a real failure m_choice stays None, so closing the
// window afterwards makes reject try once more, with an empty password.
bool FirstStartWindow::store(const QByteArray& password, Choice choice) {
    QString text;
    int code = 0;
    if (!storeOwnerPasswordSetting(password, &text, &code)) {
        if (code == EEXIST) {
            // Another copy started at the same time and answered first; both
            // must work under the same setting, so its answer stands.
            ErrorManager::instance().show(Msg::OwnerPasswordSetMeanwhile,
                                          QDir::toNativeSeparators(ownerPasswordFilePath()));
            m_choice = Choice::Meanwhile;
            return true;
        }
        ErrorManager::instance().show(Msg::OwnerPasswordNotStored,
                                      QDir::toNativeSeparators(ownerPasswordFilePath()),
                                      ErrorInfo{text, code});
        return false;
    }
    m_choice = choice;
    return true;
}

void FirstStartWindow::clearPasswords() {
    if (!m_controls)
        return;
    for (const char* label : {"?PASSWORD", "?CONFIRM"})
        if (auto* entry = m_controls->get<QLineEdit>(QLatin1String(label)))
            entry->clear();
}

void FirstStartWindow::reject() {
    // Closed without a choice (Esc, the close box): the files are made
    // without enciphering in this run anyway, so that is the answer kept.
    // When it cannot be stored the question simply comes again next time.
    if (m_choice == Choice::None)
        store({}, Choice::Without);
    clearPasswords();
    QDialog::reject();
}

void askOnFirstStart() {
    const QString folder = QDir::currentPath();
    // The folder is the working directory, so the data folder must have been entered before this
    // call. A backend without owner passwords ends it before the folder is looked at.
    if (!store::backend().ownerPasswordApplies() || !ownerPasswordQuestionDue(folder))
        return;
    FirstStartWindow window(folder);
    centreOnScreen(&window);
    window.exec();
}

} // namespace notivar::startup
