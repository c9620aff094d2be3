#include "platform/help/HelpNotes.h"

#include <QHelpLink>
#include <QStringList>

namespace notivar::help {

QString fileNotOpenedText(const QString& helpFile, const QString& detail) {
    QString text = QStringLiteral("The help file %1 could not be opened.").arg(helpFile);
    if (!detail.isEmpty()) {
        text += QLatin1Char('\n') + detail;
    }
    return text;
}

QString noTopicText(const QString& keyword) {
    return QStringLiteral("No help topic for \"%1\" was found.").arg(keyword);
}

QString notePage(const QString& text) {
    QString html = QStringLiteral("<html><head><title>Notivar Help</title></head><body>");
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
    }
    return html + QStringLiteral("</body></html>");
}

QString topicsFoundPage(const QString& keyword, const QList<QHelpLink>& topics) {
    QString html = QStringLiteral("<html><head><title>Topics Found</title></head><body>"
                                  "<h2>Topics Found</h2><p>Topics for \"%1\":</p><ul>")
                       .arg(keyword.toHtmlEscaped());
    for (const QHelpLink& topic : topics) {
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                    .arg(topic.url.toString().toHtmlEscaped(), topic.title.toHtmlEscaped());
    }
    return html + QStringLiteral("</ul></body></html>");
}

} // namespace notivar::help
