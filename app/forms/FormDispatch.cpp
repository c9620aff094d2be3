/*
 * Runs a caller's forms by number, one at a time, passing the request in and the answer out
 * through the shared context.
 */
#include "FormDispatch.h"

#include "WindowState.h"

#include "store/core/Context.h"

namespace notivar::forms {

FormDispatch::FormDispatch(store::Context& context, const WindowState& caller)
    : m_context(context), m_caller(caller) {}

void FormDispatch::add(int number, FormProcedure procedure) {
    m_forms.insert(number, std::move(procedure));
}

uint8_t FormDispatch::RunForm(int number, uint8_t request) {
    if (m_caller.request == REQ_VIEW || m_running)
        return RESP_CANCELLED;
    // Refusals return before PASSEDREQUEST is written, so no unused request is left behind for the
    // next form.
    const auto it = m_forms.constFind(number);
    if (it == m_forms.constEnd() || !*it)
        return RESP_CANCELLED;
    m_running = true;
    m_context.passedRequest() = request;
    (*it)(m_context);
    m_running = false;
    // A form that left 0 counts as cancelled.
    const uint8_t response = m_context.passedResponse();
    return response ? response : RESP_CANCELLED;
}

} // namespace notivar::forms
