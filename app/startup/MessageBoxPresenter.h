#pragma once

#include "platform/core/MessagePresenter.h"

namespace notivar::startup {

// Shows the error manager's messages as modal QMessageBoxes over the active
// window.
class MessageBoxPresenter : public MessagePresenter {
public:
    MessageButton ask(const MessageRequest& request) override;
};

} // namespace notivar::startup
