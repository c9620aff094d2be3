#pragma once

#include "MessagePresenter.h"

#include <QList>
#include <QMap>

namespace notivar {

// Answers questions the way a test chose and records every question asked.
// A message without a scripted answer gets its default button.
class ScriptedPresenter : public MessagePresenter {
public:
    MessageButton ask(const MessageRequest& request) override;

    // Next time a message with this title is asked, answer with `button`
    // (answers for one title are used in the order given).
    void answer(const QString& title, MessageButton button);
    void clear();

    const QList<MessageRequest>& asked() const { return m_asked; }
    QStringList titles() const;
    int count(const QString& title) const;

private:
    QList<MessageRequest> m_asked;
    QMap<QString, QList<MessageButton>> m_answers;
};

} // namespace notivar
