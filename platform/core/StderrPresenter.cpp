/*
 * Flattens a message into a single output line and returns the button chosen by answerFor(),
 * without reading any input. The hook runs before anything is written, and the flush makes the
 * line appear at once.
 */
#include "StderrPresenter.h"

#include "Messages.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace notivar {

namespace {

QString buttonName(MessageButton b) {
    switch (b) {
    case Yes:
        return QCoreApplication::translate("StderrPresenter", "Yes");
    case No:
        return QCoreApplication::translate("StderrPresenter", "No");
    case Cancel:
        return QCoreApplication::translate("StderrPresenter", "Cancel");
    case Ok:
        return QCoreApplication::translate("StderrPresenter", "OK");
    case NoButton:
        break;
    }
    return {};
}

} // namespace

MessageButton StderrPresenter::answerFor(const MessageRequest& request) {
    // The buttons are bit flags; testing No first means that Yes, No and Cancel together give No.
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
    // The suffix must go before line breaks are replaced, or it would no longer match.
    if (text.endsWith(fatal))
        text.chop(fatal.size());
    // A line that ends a sentence runs on with a blank, any other with "; ".
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0;
         at = text.indexOf(QLatin1Char('\n'), at)) {
        // "Disk full.\nRetry" becomes "Disk full. Retry", while "Name\nSize" becomes "Name; Size".
        const QChar before = at > 0 ? text.at(at - 1) : QChar();
        const bool sentence = before == u'.' || before == u'!' || before == u'?';
        text.replace(at, 1, sentence ? QStringLiteral(" ") : QStringLiteral("; "));
    }
    const MessageButton answer = answerFor(request);
    QString line = request.title + QLatin1String(": ") + text.trimmed();
    // A message offering only OK, or no button, involves no choice to report.
    if (request.buttons != Ok && request.buttons != NoButton)
        line += QStringLiteral(" [%1]").arg(buttonName(answer));
    std::fprintf(m_stream, "%s\n", line.toLocal8Bit().constData());
    std::fflush(m_stream);
    return answer;
}

} // namespace notivar
