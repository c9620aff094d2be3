#pragma once

#include "app/forms/FormWindow.h"

namespace notivar {
class WindowControls;
}

namespace notivar::edit {

// What tells the Category form and the operating-system form apart: the
// layout, the protocol settings and the record's two entries (number is
// field 1, name field 2).
struct NameFormDef {
    QString layout;               // "UpdateCategory"
    forms::FormSettings settings; // procedure, table, FIRSTFIELD, history fields
    QString numberControl;        // "?CTGR:CATEGORY"
    QString nameControl;          // "?CTGR:DESCRIPTION"
};

// A small form that adds one numbered name on behalf of a picker. Built from
// its layout; a top-level window over the window that calls it (the entry
// form is a top-level window itself, so a document window of the frame would
// open behind it), modal to that window, centred on the screen and no smaller
// than its size at opening.
class NameForm : public forms::FormWindow {
    Q_OBJECT

public:
    NameForm(store::Context& context, const NameFormDef& def, QWidget* parent = nullptr);

    WindowControls* controls() const { return m_controls; }

    void openWindow() override;
    // In view mode the caller's buffer is left as it was, whatever was typed.
    void takeFields() override;

private:
    void showHelpContents();

    WindowControls* m_controls = nullptr;
};

// Runs the form for the request in the context's PASSEDREQUEST, over the
// active window; returns when it has closed, the answer in PASSEDRESPONSE.
void runNameForm(store::Context& context, const NameFormDef& def);

} // namespace notivar::edit
