/*
 * Turns a message request into a modal QMessageBox and the pressed button back into a
 * MessageButton. kButtons serves both directions, so a button absent from it could be neither
 * offered nor reported.
 */
#include "MessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>

namespace notivar::startup {

namespace {

struct ButtonMap {
    MessageButton ours;
    QMessageBox::StandardButton qt;
};

constexpr ButtonMap kButtons[] = {
    {Ok, QMessageBox::Ok},
    {Yes, QMessageBox::Yes},
    {No, QMessageBox::No},
    {Cancel, QMessageBox::Cancel},
};

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        break;
    }
    // Exclamation ends here too, so a value outside the enum still gets an icon.
    return QMessageBox::Warning;
}

} // namespace

MessageButton MessageBoxPresenter::ask(const MessageRequest& request) {
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // request.buttons is a set of bits: Yes | No adds two buttons, in table order.
    for (const ButtonMap& b : kButtons)
        if (request.buttons & b.ours) {
            QPushButton* button = box.addButton(b.qt);
            if (b.ours == request.defaultButton)
                box.setDefaultButton(button);
        }
    box.exec();
    // With no clicked button this is NoButton, which matches no row, and the fallbacks below
    // decide: Yes | No gives No.
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const ButtonMap& b : kButtons)
        if (b.qt == pressed)
            return b.ours;
    // Closed with Esc or the close box: the box's escape button, or the
    // default when it has none.
    if (request.buttons & Cancel)
        return Cancel;
    if (request.buttons & No)
        return No;
    return request.defaultButton;
}

} // namespace notivar::startup
