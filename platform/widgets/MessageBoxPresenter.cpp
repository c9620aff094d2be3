#include "MessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace notivar {

MessageButton MessageBoxPresenter::ask(const MessageRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    struct Pair {
        MessageButton ours;
        QMessageBox::StandardButton theirs;
    };
    static const Pair pairs[] = {{Ok, QMessageBox::Ok},
                                 {Yes, QMessageBox::Yes},
                                 {No, QMessageBox::No},
                                 {Cancel, QMessageBox::Cancel}};
    const int buttons = request.buttons ? request.buttons : int(Ok);
    for (const Pair& p : pairs) {
        if (buttons & p.ours) {
            QPushButton* b = box.addButton(p.theirs);
            if (p.ours == request.defaultButton)
                box.setDefaultButton(b);
        }
    }
    // Esc answers Cancel where there is one, else the default button.
    if (buttons & Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const Pair& p : pairs) {
        if (p.theirs == pressed)
            return p.ours;
    }
    return (buttons & Cancel) ? Cancel : request.defaultButton;
}

} // namespace notivar
