#pragma once

#include "platform/core/MessagePresenter.h"

namespace notivar {

// Shows the message table's questions as modal QMessageBoxes parented to the
// active window: icon by kind, the message's buttons and default button.
class MessageBoxPresenter : public MessagePresenter {
public:
    MessageButton ask(const MessageRequest& request) override;
};

} // namespace notivar
