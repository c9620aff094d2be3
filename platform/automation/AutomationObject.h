#pragma once

#include <QString>
#include <QVariant>

namespace notivar::automation {

// The outcome of one automation operation: a value for reads, an error text
// when the object refused or failed.
struct AutomationReply {
    bool ok = true;
    QString value;
    QString error;

    static AutomationReply success(const QString& value = {}) { return {true, value, {}}; }
    static AutomationReply failure(const QString& error) { return {false, {}, error}; }
};

// An object that an automation container holds. Names are dotted paths from
// the application object ("Application.Selection.Text"); a method call is
// one text with its arguments inside it ("Application.Quit(0)").
class AutomationObject {
public:
    virtual ~AutomationObject() = default;

    virtual AutomationReply activate(int verb) = 0;
    virtual AutomationReply deactivate() = 0;
    virtual AutomationReply setProperty(const QString& name, const QVariant& value) = 0;
    virtual AutomationReply property(const QString& name) = 0;
    virtual AutomationReply call(const QString& callText) = 0;
};

} // namespace notivar::automation
