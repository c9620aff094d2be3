/*
 * Prints a message to stderr, counts it and answers without waiting: No if offered, else Cancel,
 * else the request's default button.
 */
#include "StderrPresenter.h"

#include <cstdio>

namespace notivar::tools {

MessageButton StderrPresenter::ask(const MessageRequest& request) {
    ++m_shown;
    QString text = request.text;
    // Indents the further lines of a message under its title.
    text.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(text));
    std::fflush(stderr);
    if (request.buttons & No)
        return No;
    if (request.buttons & Cancel)
        return Cancel;
    return request.defaultButton;
}

} // namespace notivar::tools
