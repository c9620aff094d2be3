/*
 * Makes the texts and small HTML pages that the help window shows when there is no topic to load.
 * The text functions return plain text, and the page functions escape what they put into markup,
 * so callers pass text unescaped.
 */
#include "platform/help/HelpNotes.h"

#include <QHelpLink>
#include <QStringList>

#include <QCoreApplication>

namespace notivar::help {

QString fileNotOpenedText(const QString& helpFile, const QString& detail) {
    QString text = QCoreApplication::translate("HelpNotes", "The help file %1 could not be opened.")
                       .arg(helpFile);
    if (!detail.isEmpty()) {
        // The line break gives the detail its own paragraph in notePage.
        text += QLatin1Char('\n') + detail;
    }
    return text;
}

QString noTopicText(const QString& keyword) {
    return QCoreApplication::translate("HelpNotes", "No help topic for \"%1\" was found.")
        .arg(keyword);
}

QString helpWindowTitle() {
    return QCoreApplication::translate("HelpNotes", "Notivar Help");
}

QString notePage(const QString& text) {
    QString html = QStringLiteral("<html><head><title>%1</title></head><body>")
                       .arg(helpWindowTitle().toHtmlEscaped());
    // Empty lines are kept: "a\n\nb" gives three paragraphs, the middle one empty.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
    }
    return html + QStringLiteral("</body></html>");
}

QString topicsFoundPage(const QString& keyword, const QList<QHelpLink>& topics) {
    const QString found = QCoreApplication::translate("HelpNotes", "Topics Found").toHtmlEscaped();
    // One arg call fills both places, so a "%1" inside the keyword is not taken for a placeholder.
    QString html =
        QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p><ul>")
            .arg(found, QCoreApplication::translate("HelpNotes", "Topics for \"%1\":")
                            .arg(keyword)
                            .toHtmlEscaped());
    for (const QHelpLink& topic : topics) {
        // Escaping also covers quotes, which would otherwise end the href early.
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                    .arg(topic.url.toString().toHtmlEscaped(), topic.title.toHtmlEscaped());
    }
    return html + QStringLiteral("</ul></body></html>");
}

} // namespace notivar::help
