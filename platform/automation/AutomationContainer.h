#pragma once

#include "platform/automation/AutomationObject.h"
#include "platform/widgets/ControlProperties.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

namespace notivar::automation {

// A control on a window that holds one automation object and is the channel
// for its properties and methods. Hide it with hide(); destroying it (delete)
// releases the object.
//
// With error reporting on (the default) a failing operation shows its error
// as a notice through the error manager; with it off the operation only
// returns false and lastError() says why.
class AutomationContainer : public QWidget {
    Q_OBJECT
public:
    // The answer of a property read on a container that holds no object.
    static constexpr const char* kNoInterface = "No ole automation interface";
    // The verb that opens the object in a window of its own.
    static constexpr int kOpenVerb = -2;
    // Dynamic property holding a control's number on its window.
    static constexpr const char* kNumberProperty = controlprop::Number;

    // A new, empty container placed on `window`. Control number 0 takes the
    // next number free on that window.
    explicit AutomationContainer(QWidget* window, int controlNumber = 0);
    ~AutomationContainer() override;

    int controlNumber() const { return m_number; }

    void setReportErrors(bool report) { m_reportErrors = report; }
    bool reportErrors() const { return m_reportErrors; }

    // Makes the object registered under `programId`. On failure the
    // container stays empty.
    bool createObject(const QString& programId);
    bool isEmpty() const { return !m_object; }

    // Position and size in dialog units of the window's font.
    void setPosition(int x, int y, int width, int height);

    bool activate(int verb);
    bool deactivate();
    bool setObjectProperty(const QString& name, const QVariant& value);
    // The value as text; kNoInterface when the container is empty; nullopt
    // when the object refused or failed the read.
    std::optional<QString> readProperty(const QString& name);
    // Arguments are written inside the text: "Application.Quit(0)".
    bool callMethod(const QString& callText);

    QString lastError() const { return m_lastError; }

private:
    template <typename Op> AutomationReply dispatch(const QString& what, Op op);
    void fail(const QString& what, const QString& error);

    std::unique_ptr<AutomationObject> m_object;
    int m_number = 0;
    int m_busy = 0; // calls into the object now on the stack
    bool m_reportErrors = true;
    QString m_lastError;
};

} // namespace notivar::automation
