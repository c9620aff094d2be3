#include "StderrPresenter.h"

#include "Messages.h"

#include <QByteArray>
#include <QString>

namespace notivar {

namespace {

const char* buttonName(MessageButton b) {
    switch (b) {
    case Yes:
        return "Yes";
    case No:
        return "No";
    case Cancel:
        return "Cancel";
    case Ok:
        return "OK";
    case NoButton:
        break;
    }
    return "";
}

} // namespace

MessageButton StderrPresenter::answerFor(const MessageRequest& request) {
    if (request.buttons & No)
        return No;
    if (request.buttons & Cancel)
        return Cancel;
    return request.defaultButton;
}

MessageButton StderrPresenter::ask(const MessageRequest& request) {
    if (m_before)
        m_before();
    QString text = request.text;
    const QString fatal = fatalSuffix();
    if (text.endsWith(fatal))
        text.chop(fatal.size());
    // A line that ends a sentence runs on with a blank, any other with "; ".
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0;
         at = text.indexOf(QLatin1Char('\n'), at)) {
        const QChar before = at > 0 ? text.at(at - 1) : QChar();
        const bool sentence = before == u'.' || before == u'!' || before == u'?';
        text.replace(at, 1, sentence ? QStringLiteral(" ") : QStringLiteral("; "));
    }
    const MessageButton answer = answerFor(request);
    QByteArray line = (request.title + QLatin1String(": ") + text.trimmed()).toLocal8Bit();
    if (request.buttons != Ok && request.buttons != NoButton)
        line += QByteArray(" [") + buttonName(answer) + ']';
    std::fprintf(m_stream, "%s\n", line.constData());
    std::fflush(m_stream);
    return answer;
}

} // namespace notivar
