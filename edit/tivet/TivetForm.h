#pragma once

#include "app/forms/FormDispatch.h"
#include "app/forms/FormWindow.h"
#include "store/core/JournalStamp.h"

#include <QPointer>

namespace notivar {
class WindowControls;
}

namespace notivar::edit {

class TablePicker;

// The entry form: adds or changes the Tivet record in the caller's buffer
// (the browse primes or reads it), and is the procedure through which the
// browse deletes one. A top-level window over the frame; the window that
// called it takes no input until it closes. Its category and
// operating-system pickers add a name not on file through RunForm 1 and 2
// (UpdateCategory and UpdateOpSys, looked up in Procedures when called).
// Every OK first appends a copy of the entry to the UpDate journal, and so
// does a delete, each copy saying which entry it is and why it was made.
class TivetForm : public forms::FormWindow {
    Q_OBJECT

public:
    explicit TivetForm(store::Context& context, QWidget* parent = nullptr);
    ~TivetForm() override;

    static forms::FormSettings formSettings();

    WindowControls* controls() const { return m_controls; }
    TablePicker* categoryPicker() const { return m_category; }
    TablePicker* opSysPicker() const { return m_opSys; }
    // This form's RunForm: 1 = Category form, 2 = operating-system form.
    uint8_t RunForm(int number, uint8_t request);

    // WindowHost
    void openWindow() override;
    void setUpWindow() override;
    void focusControl(const QString& label) override;
    void redisplay(const QString& label = {}) override;
    void takeFields() override;
    // The pass of OK: every control into its field, the date checked, then
    // the journal append, which comes before anything else of OK and
    // whatever the save then does.
    bool acceptFields() override;
    // A delete leaves the entry as it was in the journal first.
    void deleting() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    store::Context& context() { return behaviour().context(); }
    void appendToJournal(store::JournalKind kind);
    // The date entry's text is a date (or blank); otherwise, with
    // `complain`, says so and puts the focus back in the entry.
    bool dateIsValid(bool complain);
    void spellCheck();
    void showHelpContents();
    void releaseCaller();
    void keepMenusInReach();

    WindowControls* m_controls = nullptr;
    TablePicker* m_category = nullptr;
    TablePicker* m_opSys = nullptr;
    forms::FormDispatch m_dispatch;
    QPointer<QWidget> m_caller; // disabled while this form runs
    bool m_pickersReady = false;
    bool m_complaining = false;
    bool m_placing = false; // just opened: the window manager may move it
};

} // namespace notivar::edit
