#pragma once

#include "FormRequest.h"

#include <QMap>

#include <cstdint>
#include <functional>

namespace notivar::store {
class Context;
}

namespace notivar::forms {

struct WindowState;

// A form procedure: serves the request in the context's PASSEDREQUEST and
// leaves its answer in PASSEDRESPONSE; returns when its window has closed
// (or was never opened).
using FormProcedure = std::function<void(store::Context&)>;

// One calling window's RunForm: its forms by number (the browse: 1 = the
// Tivet form; the Tivet form: 1 = Category, 2 = operating system).
class FormDispatch {
public:
    // `caller` is the calling window's state (its REQUEST decides view mode);
    // the forms run in `context`, the caller's.
    FormDispatch(store::Context& context, const WindowState& caller);

    void add(int number, FormProcedure procedure);

    // Writes `request` into PASSEDREQUEST, runs form `number` to its end and
    // returns PASSEDRESPONSE. RESP_CANCELLED without calling anything when the
    // caller runs in view mode, when the number is unknown, or when a form of
    // this caller is still running (a second press while the first form is
    // open must not stack a second one).
    uint8_t RunForm(int number, uint8_t request);

    // A form of this caller is running; a caller checks this before it primes
    // a record for a call.
    bool busy() const { return m_running; }

private:
    store::Context& m_context;
    const WindowState& m_caller;
    QMap<int, FormProcedure> m_forms;
    bool m_running = false;
};

} // namespace notivar::forms
