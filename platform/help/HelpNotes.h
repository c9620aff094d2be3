#pragma once

#include <QList>
#include <QString>

struct QHelpLink;

namespace notivar::help {

// The help window's own texts: what it says when the help file or a topic is
// missing, and the list shown when a keyword leads to several topics.
QString fileNotOpenedText(const QString& helpFile, const QString& detail);
QString noTopicText(const QString& keyword);

// An HTML page holding a note (plain text, one paragraph per line).
// The help window's caption, also the title of its note pages.
QString helpWindowTitle();
QString notePage(const QString& text);
QString topicsFoundPage(const QString& keyword, const QList<QHelpLink>& topics);

} // namespace notivar::help
