#pragma once

#include <QString>

namespace notivar {

enum class MessageIcon { Question, Exclamation, Information };

// Buttons combine as bits, so a message can offer Yes|No|Cancel.
enum MessageButton : int { NoButton = 0, Ok = 1, Yes = 2, No = 4, Cancel = 8 };

struct MessageRequest {
    QString title;
    QString text; // "|" already turned into line breaks
    MessageIcon icon = MessageIcon::Exclamation;
    int buttons = Ok;
    MessageButton defaultButton = Ok;
};

// Shows a modal question and returns the button pressed. The program uses a
// QMessageBox presenter; tests script the answers.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual MessageButton ask(const MessageRequest& request) = 0;
};

} // namespace notivar
