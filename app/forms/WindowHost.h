#pragma once

#include <QString>

namespace notivar::forms {

// What the window procedure needs the window to do. The widget base
// implements it; protocol tests implement it without widgets.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual void openWindow() = 0; // show it (start step 8)
    virtual void setTitle(const QString& title) = 0;
    // Focus goes to the first control after `label` that can take it.
    virtual void focusControl(const QString& label) = 0;
    // Close the window now: the close check has already passed.
    virtual void closeWindow() = 0;
    // Show the record buffers again (after a change conflict or the recall key);
    // `label` empty means every control.
    virtual void redisplay(const QString& label = {}) = 0;

    // Take every control's contents into its field, no checks.
    virtual void takeFields() {}
    // Every field accepts its value in turn, as when the user leaves it; false
    // when one fails (that field then has the focus). Our forms define no
    // field checks, so by default this only takes the contents.
    virtual bool acceptFields() {
        takeFields();
        return true;
    }
    // A confirmed delete is about to run, on the record in the buffers.
    virtual void deleting() {}
    virtual void setBusy(bool busy) { (void)busy; } // wait cursor during saves
    virtual void setUpWindow() {}                   // the window's own set-up (step 9)
    virtual void armAlertKeys() {}                  // recall key and the window's keys (step 10)
};

} // namespace notivar::forms
