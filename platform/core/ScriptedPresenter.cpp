/*
 * Records each request before looking up its title in a queue of prepared answers, so asked(),
 * titles() and count() also cover questions that fell back to the default button.
 */
#include "ScriptedPresenter.h"

#include <QStringList>

namespace notivar {

MessageButton ScriptedPresenter::ask(const MessageRequest& request) {
    m_asked.append(request);
    auto it = m_answers.find(request.title);
    // A used-up queue stays in the map, and takeFirst() needs a non-empty list.
    if (it != m_answers.end() && !it->isEmpty())
        return it->takeFirst();
    return request.defaultButton;
}

void ScriptedPresenter::answer(const QString& title, MessageButton button) {
    m_answers[title].append(button);
}

void ScriptedPresenter::clear() {
    m_asked.clear();
    m_answers.clear();
}

QStringList ScriptedPresenter::titles() const {
    QStringList out;
    for (const auto& r : m_asked)
        out << r.title;
    return out;
}

int ScriptedPresenter::count(const QString& title) const {
    int n = 0;
    for (const auto& r : m_asked)
        n += r.title == title;
    return n;
}

} // namespace notivar
