#pragma once

#include "MessagePresenter.h"

#include <cstdio>
#include <functional>

namespace notivar {

// Shows messages on a stream (stderr) for the command-line tools: the title,
// a colon and the text, one line each ("|" breaks become "; ", or a blank
// after the end of a sentence), without the
// fatal closing line, which speaks of a button. Nobody is there to answer a
// question, so it is declined: No when offered, else Cancel, else the
// default button; the answer given follows the text.
class StderrPresenter : public MessagePresenter {
public:
    explicit StderrPresenter(std::FILE* stream = stderr) : m_stream(stream) {}

    MessageButton ask(const MessageRequest& request) override;

    // Called before each message is written, e.g. to clear a progress line.
    void setBeforeMessage(std::function<void()> hook) { m_before = std::move(hook); }

    static MessageButton answerFor(const MessageRequest& request);

private:
    std::FILE* m_stream;
    std::function<void()> m_before;
};

} // namespace notivar
