#pragma once

#include "WindowProcedure.h"

#include "store/core/RecordBuffer.h"
#include "store/core/Tables.h"

namespace notivar::store {
class TableManager;
}

namespace notivar::forms {

struct FormSettings {
    QString procedureName;           // "UpdateCategory"
    store::TableId table;            // the table of PRIMARY
    QString firstField;              // "?CTGR:CATEGORY:PROMPT"
    QList<store::TableId> relations; // opened at the start in this order; must hold `table`
    QList<HistoryField> historyFields;
    QString okControl = QStringLiteral("?OK");
    QString cancelControl = QStringLiteral("?CANCEL"); // registered with RESP_CANCELLED
};

// What a form does for its request: priming, OK, closing without OK and the
// recall key, on the caller's record buffer of the form's table. The window
// calls ok() for its OK button, buttonPressed() for the other buttons,
// closeCheck() from its close event, requestClose() for Esc and the close
// command, and recall() when the recall key is pressed in a history field.
class FormBehaviour : public WindowProcedure {
public:
    FormBehaviour(store::Context& context, FormSettings settings, WindowHost& host);

    const FormSettings& formSettings() const { return m_form; }
    store::RecordBuffer& record();
    store::TableManager& table();
    bool viewMode() const { return m_state.request == REQ_VIEW; }

    // The record differs from SAVED (image or memo).
    bool recordChanged() const;

    // OK: in view mode just closes; otherwise every field accepts its value,
    // the history copy is taken and the record is stored (insert) or written
    // (change). The window closes on success and stays open otherwise.
    void ok();
    // A control registered in the button responses (Cancel) or OKCONTROL.
    // False when `label` is neither.
    bool buttonPressed(const QString& label);
    // The close command (Esc, close box): runs the close check, closes if it passes.
    void requestClose();
    // The close check; true when the window may close. Once it has passed,
    // later calls answer true at once (the window's own close event).
    bool closeCheck();
    // Ends the form without questions when it cannot stay open (the program
    // is quitting): a reserved number is released, the answer is cancelled.
    void abandon();

    bool isHistoryField(const QString& label) const;
    // The recall key in `label`: restores that field from the history copy
    // and redisplays it. False when `label` is not a history field.
    bool recall(const QString& label);
    const store::RecordSnapshot& historyCopy() const { return *m_state.history; }

    // The next change form of `table` in `context` opens showing `values`
    // in place of the record read: OK then writes them as if typed, through
    // the usual checks (an earlier version brought back).
    static void offerValues(store::Context& context, store::TableId table,
                            const store::RecordSnapshot& values);

protected:
    void setUpForm() override;
    bool prime() override;
    QString title() const override;

private:
    bool deleteLoop();
    void closeNow();
    void focusFirstField();

    FormSettings m_form;
    bool m_closeApproved = false;
    bool m_saving = false;
};

} // namespace notivar::forms
