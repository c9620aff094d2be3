/*
 * Runs the fixed start and end protocol of a window. start() takes the request from the context,
 * opens the tables, primes the record and opens the window through its host; end() closes the
 * tables and leaves the answer in the context. What is particular to a form comes in through
 * setUpForm(), prime() and title().
 */
#include "WindowProcedure.h"

#include "platform/core/ErrorManager.h"
#include "store/core/Context.h"
#include "store/core/RelationManager.h"

namespace notivar::forms {

WindowProcedure::WindowProcedure(store::Context& context, WindowSettings settings, WindowHost& host)
    : m_context(context), m_settings(std::move(settings)), m_host(host) {}

WindowProcedure::~WindowProcedure() {
    // A window torn down without its end (its owner went away) still gives
    // its table uses back and answers its caller.
    if (m_started && !m_ended)
        end();
}

bool WindowProcedure::start() {
    m_started = true;
    // 1.
    ErrorManager::instance().pushProcedure(m_settings.procedureName);
    // 2.
    m_state.request = m_context.passedRequest();
    // Kept apart because `request` can change: a change form that stores a record deleted by
    // others anew switches to REQ_INSERT, while closing still goes by the original.
    m_state.originalRequest = m_state.request;
    m_state.insertAction = 2;
    m_state.deleteAction = 2;
    m_state.cancelAction = 3;
    // 3.
    m_state.firstField = m_settings.firstField;
    // 4.
    m_context.passedRequest() = 0;
    m_context.passedResponse() = 0;
    // 5.
    setUpForm();
    // 6.
    for (store::TableId table : m_settings.relations)
        m_context.relation(table).open();
    m_state.filesOpened = !m_settings.relations.isEmpty();
    // 7.
    if (!prime())
        return false;
    // 8.
    m_host.openWindow();
    m_state.opened = true;
    if (const QString t = title(); !t.isEmpty())
        m_host.setTitle(t);
    m_host.focusControl(m_state.firstField);
    // 9., 10.
    m_host.setUpWindow();
    m_host.armAlertKeys();
    return true;
}

uint8_t WindowProcedure::end() {
    // A repeated call must not close the tables twice.
    if (m_ended)
        return m_context.passedResponse();
    m_ended = true;
    if (m_state.filesOpened) {
        // Closes in the reverse of the opening order.
        for (auto it = m_settings.relations.crbegin(); it != m_settings.relations.crend(); ++it)
            m_context.relation(*it).close();
        m_state.filesOpened = false;
    }
    ErrorManager::instance().popProcedure(m_settings.procedureName);
    const uint8_t answer = m_state.response ? m_state.response : RESP_CANCELLED;
    m_context.passedResponse() = answer;
    return answer;
}

} // namespace notivar::forms
