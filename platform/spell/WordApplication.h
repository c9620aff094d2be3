#pragma once

#include "platform/automation/AutomationObject.h"
#include "platform/spell/SuggestionWorker.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace notivar::spell {

class HunspellChecker;

// The built-in automation object behind the word-processor names of the
// spell check. It keeps one document of paragraphs separated by single
// carriage returns and a selection in it; "CheckGrammar" runs the spelling
// and grammar dialog over the whole document.
//
// Names served (case-insensitive):
//   methods    Application.Documents.Add, Application.ActiveDocument.CheckGrammar,
//              Application.ActiveDocument.Close(n), Application.Quit(n)
//   properties Application.Selection.Text, Application.Visible,
//              Application.Assistant.Visible, Application.WindowState,
//              Application.ActiveWindow.WindowState
// Setting the selection text replaces the selection, turns CR LF and LF into
// paragraph breaks and leaves the inserted text selected. Document names fail
// while no document is open; everything fails after Quit.
class WordApplication : public automation::AutomationObject {
public:
    static constexpr const char* kProgramId = "Word.Application.8";

    // `host` is the window the check dialog is modal to. Without a
    // `suggester`, one is made over the checker's handle.
    WordApplication(std::shared_ptr<HunspellChecker> checker, QWidget* host,
                    std::shared_ptr<SuggestionWorker> suggester = {});
    ~WordApplication() override;

    automation::AutomationReply activate(int verb) override;
    automation::AutomationReply deactivate() override;
    automation::AutomationReply setProperty(const QString& name, const QVariant& value) override;
    automation::AutomationReply property(const QString& name) override;
    automation::AutomationReply call(const QString& callText) override;

    bool hasDocument() const { return m_hasDocument; }
    const QString& documentText() const { return m_document; }

private:
    automation::AutomationReply checkGrammar();

    std::shared_ptr<SuggestionWorker> m_suggester;
    std::shared_ptr<HunspellChecker> m_checker;
    QPointer<QWidget> m_host;
    QString m_document;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    bool m_hasDocument = false;
    bool m_quit = false;
    QVariant m_visible = 1;
    QVariant m_assistantVisible = 0;
    QVariant m_windowState = 0;
    QVariant m_documentWindowState = 0;
};

// Registers WordApplication under its program identifier with the automation
// registry; its factory answers null when no dictionary is installed. The
// objects it makes share the process's kept engine of the dictionary, which
// preparing the identifier starts loading. Call once at start-up.
void registerWordApplication();

} // namespace notivar::spell
