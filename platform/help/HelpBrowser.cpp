/*
 * Serves page content by URL scheme: note: from its own table, qthelp: from the help engine, and
 * the rest from QTextBrowser. The engine is only borrowed; without one, qthelp: topics show the
 * missing-topic page.
 */
#include "platform/help/HelpBrowser.h"

#include "platform/help/HelpNotes.h"

#include <QHelpEngineCore>

namespace notivar::help {

namespace {
constexpr auto kNoteScheme = "note";
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(true);
    setOpenExternalLinks(true);
}

void HelpBrowser::setHelpEngine(QHelpEngineCore* engine) {
    m_engine = engine;
}

void HelpBrowser::showPage(const QString& html) {
    // Each page gets a URL of its own, so going back can load its HTML again from m_pages.
    const int id = m_nextPage++;
    m_pages.insert(id, html);
    QUrl url;
    url.setScheme(QString::fromLatin1(kNoteScheme));
    url.setPath(QString::number(id));
    setSource(url);
}

QString HelpBrowser::missingTopicPage(const QString& name) {
    return notePage(noTopicText(name));
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String(kNoteScheme)) {
        return m_pages.value(name.path().toInt());
    }
    if (name.scheme() == QLatin1String("qthelp")) {
        const QByteArray page = m_engine ? m_engine->fileData(name) : QByteArray();
        // Only a page is replaced by the note; a missing image or style sheet stays empty.
        if (page.isEmpty() && type == QTextDocument::HtmlResource) {
            return missingTopicPage(name.fileName());
        }
        return page;
    }
    return QTextBrowser::loadResource(type, name);
}

} // namespace notivar::help
