#pragma once

#include "platform/core/WordVersion.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace notivar::spell {

class SpellCheckSession;
class SuggestionWorker;

// The interactive spelling and grammar dialog over a session. It shows each
// flagged passage in its sentence with the suggested replacements; the
// buttons answer it. It accepts when the last passage is answered and
// rejects on Cancel (or Esc, or its close box); either way the session's
// text keeps every change made so far.
//
// Controls by object name: ?ISSUE (what is wrong), ?SENTENCE, ?EXPLANATION,
// ?SUGGESTIONS, ?CHANGETO, the buttons ?IGNOREONCE, ?IGNOREALL,
// ?ADDTODICTIONARY, ?CHANGE, ?CHANGEALL, ?CANCEL, and ?DICTIONARY, the
// installed dictionaries. Choosing another dictionary remembers it for the
// user and ends the dialog with DictionaryChanged: the caller checks the
// text again with chosenDictionary().
//
// A spelling flag shows at once; its suggestions come from `suggester` when
// they are found. Until then Change and Change All are disabled and the
// Change-to box is read-only, so no answer acts on a replacement not yet
// offered.
class SpellCheckDialog : public QDialog {
    Q_OBJECT
public:
    enum { DictionaryChanged = 2 };

    SpellCheckDialog(SpellCheckSession& session, SuggestionWorker& suggester,
                     const QString& language, QWidget* parent);
    ~SpellCheckDialog() override;

    // The dictionary chosen in the dialog; empty paths when none was.
    const DictionaryInfo& chosenDictionary() const { return m_chosen; }

private:
    void showCurrent();
    void showSuggestions(const QStringList& suggestions);
    void suggestionsReady(const QString& word);
    void updateChangeButtons();
    void lookAhead();
    void afterAnswer();
    void changeOne();
    void changeEvery();
    void addWord();

    SpellCheckSession& m_session;
    SuggestionWorker& m_suggester;
    bool m_waiting = false;   // for the current flag's suggestions
    bool m_checkedOn = false; // the text after the first flag
    QLabel* m_issue = nullptr;
    QTextEdit* m_sentence = nullptr;
    QLabel* m_explanation = nullptr;
    QListWidget* m_suggestions = nullptr;
    QLineEdit* m_changeTo = nullptr;
    QPushButton* m_ignoreOnce = nullptr;
    QPushButton* m_ignoreAll = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_changeAll = nullptr;
    QPushButton* m_cancel = nullptr;
    QComboBox* m_dictionary = nullptr;
    DictionaryInfo m_chosen;
};

} // namespace notivar::spell
