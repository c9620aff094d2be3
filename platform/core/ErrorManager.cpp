/*
 * Turns a message number and its details into a finished request, puts it to the presenter and
 * hands back the button pressed. show() reads the message table, fills in the texts and, for a
 * fatal message, runs the fatal handler once the presenter has answered. The single instance also
 * holds the fatal count and the stack of procedure names, which show() does not consult.
 */
#include "ErrorManager.h"

#include <cstdlib>

namespace notivar {

QString ErrorInfo::errorText() const {
    // Text "denied" with state 42501 reads "denied (42501)".
    if (!numbered)
        return state.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, state);
    return QStringLiteral("%1 (%2)").arg(text).arg(code);
}

ErrorManager& ErrorManager::instance() {
    static ErrorManager manager;
    return manager;
}

ErrorManager::ErrorManager() {
    resetFatalHandler();
}

void ErrorManager::setPresenter(MessagePresenter* presenter) {
    m_presenter = presenter;
}

void ErrorManager::setFatalHandler(std::function<void(Msg)> handler) {
    m_fatalHandler = std::move(handler);
}

void ErrorManager::resetFatalHandler() {
    m_fatalHandler = [](Msg) { std::exit(EXIT_FAILURE); };
}

MessageButton ErrorManager::show(Msg id, const QString& file, const ErrorInfo& error,
                                 const QString& message) {
    const MessageDef& def = messageDef(id);
    MessageRequest request;
    request.title = messageTitle(def);
    request.text = expandMessage(messageText(def), file, error.errorText(), message);
    if (def.fatal)
        request.text += fatalSuffix();
    request.icon = def.icon;
    request.buttons = def.buttons;
    request.defaultButton = def.defaultButton;

    // Without a presenter the default stands as the answer, so ConfirmDelete yields Yes and
    // SaveRecord yields Cancel.
    MessageButton answer = request.defaultButton;
    if (m_presenter)
        answer = m_presenter->ask(request);
    if (def.fatal) {
        // Counted before the handler runs, since the default one exits the process and does not
        // come back.
        ++m_fatalCount;
        if (m_fatalHandler)
            m_fatalHandler(id);
    }
    return answer;
}

MessageButton ErrorManager::notify(const QString& title, const QString& text, MessageIcon icon) {
    MessageRequest request{title, text, icon, Ok, Ok};
    return m_presenter ? m_presenter->ask(request) : Ok;
}

void ErrorManager::pushProcedure(const QString& name) {
    m_procedures.append(name);
}

void ErrorManager::popProcedure(const QString& name) {
    // Windows of several contexts close in any order: take the newest entry of
    // that name, wherever it stands.
    const auto i = m_procedures.lastIndexOf(name);
    if (i >= 0)
        m_procedures.removeAt(i);
}

QString ErrorManager::currentProcedure() const {
    return m_procedures.isEmpty() ? QString() : m_procedures.last();
}

} // namespace notivar
