#pragma once

#include "MessagePresenter.h"
#include "Messages.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace notivar {

// A storage error as the engine reported it: its text and number.
struct ErrorInfo {
    QString text;
    int code = 0;
    // A server's errors carry no number of the record-file driver: their
    // condition code (SQLSTATE) stands in its place, or nothing at all.
    bool numbered = true;
    QString state{}; // {}: so that {text, code} may leave it out
    // "%ErrorText": the engine's text, a blank and its number in parentheses.
    QString errorText() const;
    static ErrorInfo unnumbered(const QString& text, const QString& state = {}) {
        return {text, 0, false, state};
    }
};

// Shows every file and form message from the message table through a
// presenter, and keeps the stack of running window procedures. One per
// process; storage code reaches it through instance().
class ErrorManager {
public:
    static ErrorManager& instance();

    void setPresenter(MessagePresenter* presenter); // not owned
    MessagePresenter* presenter() const { return m_presenter; }

    // What happens once a fatal message is dismissed. The program closes its
    // files and exits; tests record the call and let the failing operation
    // return its error.
    void setFatalHandler(std::function<void(Msg)> handler);
    void resetFatalHandler();

    // Shows message `id` and returns the button pressed. A fatal message gets
    // its closing line and runs the fatal handler after it is dismissed.
    MessageButton show(Msg id, const QString& file = {}, const ErrorInfo& error = {},
                       const QString& message = {});

    // Plain notice outside the table (e.g. "Spell Check Complete").
    MessageButton notify(const QString& title, const QString& text,
                         MessageIcon icon = MessageIcon::Information);

    void pushProcedure(const QString& name);
    void popProcedure(const QString& name);
    QString currentProcedure() const;
    const QStringList& procedures() const { return m_procedures; }

    int fatalCount() const { return m_fatalCount; }

private:
    ErrorManager();
    MessagePresenter* m_presenter = nullptr;
    std::function<void(Msg)> m_fatalHandler;
    QStringList m_procedures;
    int m_fatalCount = 0;
};

} // namespace notivar
