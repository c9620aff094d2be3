#include "MessageBoxPresenter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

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
    // A short text would leave the box narrower than its title bar needs
    // ("MS Wo... Check"): it is at least as wide as the title in a bold
    // caption font, with room for the caption's icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont caption = box.font();
        caption.setBold(true);
        const int titleWidth = QFontMetrics(caption).horizontalAdvance(request.title) * 5 / 4 +
                               box.style()->pixelMetric(QStyle::PM_TitleBarHeight) * 4;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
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
