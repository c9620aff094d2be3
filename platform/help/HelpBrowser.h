#pragma once

#include <QHash>
#include <QTextBrowser>

class QHelpEngineCore;

namespace notivar::help {

// The topic pane. Reads qthelp:// pages through the help engine, and keeps
// pages of its own (notes, lists of topics) under the note: scheme so that
// they take part in back and forward like any topic.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    void setHelpEngine(QHelpEngineCore* engine);

    // Shows an HTML page made by the program; it joins the history.
    void showPage(const QString& html);

    QVariant loadResource(int type, const QUrl& name) override;

    // The page shown when a topic named by a link has no content.
    static QString missingTopicPage(const QString& name);

private:
    QHelpEngineCore* m_engine = nullptr;
    QHash<int, QString> m_pages;
    int m_nextPage = 1;
};

} // namespace notivar::help
