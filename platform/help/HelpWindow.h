#pragma once

#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct QHelpLink;

namespace notivar::help {

class HelpBrowser;

// The help window: contents and keyword index on the left, the topic pane on
// the right, back and forward above. A top-level window that is never modal;
// closing it only hides it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Puts the engine's contents and index in the window; called once, when
    // the help file has been opened. The engine must outlive the window.
    void attachEngine(QHelpEngine* engine);
    bool hasEngine() const { return m_engine != nullptr; }

    void showUrl(const QUrl& url);
    void showNote(const QString& text);
    // One topic is shown at once; several are offered as a list to choose from.
    void showTopics(const QList<QHelpLink>& topics, const QString& keyword);

    void showContentsTab();
    // The index with `key` in the search field, the list on the nearest entry.
    void showIndexTab(const QString& key);

    HelpBrowser* browser() const { return m_browser; }
    QLineEdit* searchField() const { return m_search; }

    // Shows the window in front, or brings it there.
    void present();

signals:
    // The Contents button: the owner shows the contents page.
    void contentsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filterIndex();
    void syncContents(const QUrl& url);
    void updateTitle();

    QHelpEngine* m_engine = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_contentsPage = nullptr;
    QWidget* m_indexPage = nullptr;
    QLineEdit* m_search = nullptr;
    HelpBrowser* m_browser = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QPushButton* m_home = nullptr;
};

} // namespace notivar::help
