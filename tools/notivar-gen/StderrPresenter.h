#pragma once

#include "platform/core/MessagePresenter.h"

namespace notivar::tools {

// Writes every message to stderr with its title and text and gives up on
// every question it can (No, else Cancel): a tool has no one to ask.
class StderrPresenter : public MessagePresenter {
public:
    MessageButton ask(const MessageRequest& request) override;
    int shown() const { return m_shown; }

private:
    int m_shown = 0;
};

} // namespace notivar::tools
