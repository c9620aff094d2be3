#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QHelpEngine;
class QWidget;

namespace notivar::help {

class HelpWindow;

// The program's help: one per frame. Opens the help collection at its fixed
// path only when help is first asked for, so a missing help file shows then,
// as a note in the help window, and never stops the program. Every request
// shows the one help window, which is not modal.
class HelpEngine : public QObject {
    Q_OBJECT
public:
    // The collection beside the program: installed under share/notivar, or
    // in the build folder that made it (ProgramFolders.h).
    static QString defaultHelpFile();

    // A name without an extension gets ".qhc".
    explicit HelpEngine(const QString& helpFile = defaultHelpFile(), QObject* parent = nullptr);
    ~HelpEngine() override;

    const QString& helpFile() const { return m_helpFile; }

    // "~Id" opens the topic with that identifier; any other keyword is looked
    // up in the keyword index: one topic is shown, several are offered, none
    // leaves the index open on the nearest entry with a note in the pane.
    void showKeyword(const QString& keyword);
    void showContents();
    // The keyword index with an empty key.
    void showSearch();
    // The help window's own page; needs no help file.
    void showHowToUseHelp();

    // F1: the keyword of `widget` or of the nearest parent that has one, the
    // contents when none has.
    void showHelpFor(const QWidget* widget);
    static void setHelpKeyword(QWidget* widget, const QString& keyword);
    static QString helpKeywordFor(const QWidget* widget);

    // True once the collection has been opened; tries to open it if not yet.
    bool open();
    // The help window, or nullptr before the first request.
    HelpWindow* window() const { return m_window.get(); }

private:
    HelpWindow* ensureWindow();
    void showTopic(const QString& id, const QString& keyword);
    void showNotOpened();

    QString m_helpFile;
    QString m_openError;
    std::unique_ptr<QHelpEngine> m_engine;
    std::unique_ptr<HelpWindow> m_window;
};

} // namespace notivar::help
