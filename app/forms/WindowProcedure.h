#pragma once

#include "WindowHost.h"
#include "WindowState.h"

#include "store/core/Tables.h"

#include <QList>
#include <QString>

namespace notivar::store {
class Context;
}

namespace notivar::forms {

struct WindowSettings {
    QString procedureName;           // registered with the error manager
    QString firstField;              // FIRSTFIELD
    QList<store::TableId> relations; // opened at the start, in this order
};

// The common start and end that every window procedure runs (frame, splash,
// browse, view window and, through FormBehaviour, the forms). A window calls
// start(); if it returns true the window is open and its events run until it
// closes; then end() gives the answer, also written into the context's
// PASSEDRESPONSE.
class WindowProcedure {
public:
    WindowProcedure(store::Context& context, WindowSettings settings, WindowHost& host);
    virtual ~WindowProcedure(); // runs end() if the window was started and not ended
    WindowProcedure(const WindowProcedure&) = delete;
    WindowProcedure& operator=(const WindowProcedure&) = delete;

    // Steps 1-10. False when the window is not opened (a delete request is
    // served completely here); end() must still be called.
    bool start();
    // Closes the relations it opened, unregisters the procedure name and
    // writes the answer (RESPONSE, RESP_CANCELLED when 0) into PASSEDRESPONSE.
    uint8_t end();

    WindowState& state() { return m_state; }
    const WindowState& state() const { return m_state; }
    store::Context& context() { return m_context; }
    const WindowSettings& settings() const { return m_settings; }
    WindowHost& host() { return m_host; }
    bool started() const { return m_started; }
    bool ended() const { return m_ended; }

protected:
    // Start step 5 (forms): recall key, history fields, button responses.
    virtual void setUpForm() {}
    // Start step 7 (forms): false when the window must not open.
    virtual bool prime() { return true; }
    // Start step 8: the title for the request; empty keeps the window's own.
    virtual QString title() const { return {}; }

    store::Context& m_context;
    WindowSettings m_settings;
    WindowHost& m_host;
    WindowState m_state;

private:
    bool m_started = false;
    bool m_ended = false;
};

} // namespace notivar::forms
