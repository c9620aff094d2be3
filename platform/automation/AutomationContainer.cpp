/*
 * Carries verbs, property access and method calls to the one object a container holds. dispatch()
 * runs the operation, counts it while it is on the stack, copes with the container being destroyed
 * meanwhile, and turns the reply into the last error and, with reporting on, a notice.
 * createObject() has to succeed first; until then operations fail with kNoInterface, except that
 * readProperty() hands back that text as its value.
 */
#include "AutomationContainer.h"

#include "platform/automation/AutomationRegistry.h"
#include "platform/core/ErrorManager.h"
#include "platform/widgets/ControlProperties.h"
#include "platform/widgets/DialogUnits.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace notivar::automation {

namespace {

// One past the highest number in use, so gaps are not refilled: controls 1, 2 and 7 give 8. A
// control without the property reads as 0, and so does the new container, already a child of the
// window by now.
int nextFreeNumber(const QWidget* window) {
    int highest = 0;
    const auto controls = window->findChildren<QWidget*>();
    for (const QWidget* control : controls)
        highest =
            std::max(highest, control->property(AutomationContainer::kNumberProperty).toInt());
    return highest + 1;
}

} // namespace

AutomationContainer::AutomationContainer(QWidget* window, int controlNumber) : QWidget(window) {
    m_number = controlNumber != 0 || !window ? controlNumber : nextFreeNumber(window);
    setProperty(kNumberProperty, m_number);
    setObjectName(QStringLiteral("?OLE%1").arg(m_number));
    // Qt leaves a child hidden when it is added to a window already on screen, so it is shown
    // here.
    if (window)
        show();
}

AutomationContainer::~AutomationContainer() {
    // The object may be deleted from inside one of its own calls (its window
    // closed while its dialog ran); let that call finish first.
    if (m_busy > 0 && m_object) {
        // Taken out of the unique_ptr, whose destructor would otherwise delete it at once. The
        // application is the timer's context because this container will be gone when the timer
        // fires.
        AutomationObject* object = m_object.release();
        QTimer::singleShot(0, QCoreApplication::instance(), [object] { delete object; });
    }
}

void AutomationContainer::fail(const QString& what, const QString& error) {
    m_lastError = error;
    if (m_reportErrors)
        ErrorManager::instance().notify(tr("Automation Error"),
                                        QStringLiteral("%1: %2").arg(what, error),
                                        MessageIcon::Exclamation);
}

template <typename Op> AutomationReply AutomationContainer::dispatch(const QString& what, Op op) {
    if (!m_object) {
        fail(what, QString::fromLatin1(kNoInterface));
        return AutomationReply::failure(QString::fromLatin1(kNoInterface));
    }
    // The operation can run a dialog during which this container is deleted. Once it returns, no
    // member may be touched, not even m_busy, until this pointer has been checked.
    QPointer<AutomationContainer> self(this);
    ++m_busy;
    AutomationReply reply = op(*m_object);
    if (!self)
        return AutomationReply::failure(tr("The container was destroyed"));
    --m_busy;
    if (!reply.ok)
        fail(what, reply.error);
    else
        m_lastError.clear();
    return reply;
}

bool AutomationContainer::createObject(const QString& programId) {
    // The old object goes before the factory runs, so a failed creation leaves the container empty
    // and not holding its former object.
    m_object.reset();
    m_object = AutomationRegistry::instance().create(programId, window());
    if (!m_object) {
        fail(programId, tr("The object could not be created"));
        return false;
    }
    m_lastError.clear();
    return true;
}

void AutomationContainer::setPosition(int x, int y, int width, int height) {
    const DialogUnits units = DialogUnits::of(parentWidget() ? parentWidget() : this);
    QRect pixels = units.toPixels(QRect(x, y, width, height));
    // A one-unit container must still exist on screen.
    pixels.setWidth(std::max(1, pixels.width()));
    pixels.setHeight(std::max(1, pixels.height()));
    setGeometry(pixels);
}

bool AutomationContainer::activate(int verb) {
    return dispatch(QStringLiteral("Activate"),
                    [verb](AutomationObject& o) { return o.activate(verb); })
        .ok;
}

bool AutomationContainer::deactivate() {
    return dispatch(QStringLiteral("Deactivate"),
                    [](AutomationObject& o) { return o.deactivate(); })
        .ok;
}

bool AutomationContainer::setObjectProperty(const QString& name, const QVariant& value) {
    return dispatch(name, [&](AutomationObject& o) { return o.setProperty(name, value); }).ok;
}

std::optional<QString> AutomationContainer::readProperty(const QString& name) {
    // Tested ahead of dispatch() so that an empty container answers with text, raises no notice
    // and leaves lastError() as it was.
    if (!m_object)
        return QString::fromLatin1(kNoInterface);
    const AutomationReply reply =
        dispatch(name, [&](AutomationObject& o) { return o.property(name); });
    if (!reply.ok)
        return std::nullopt;
    return reply.value;
}

bool AutomationContainer::callMethod(const QString& callText) {
    return dispatch(callText, [&](AutomationObject& o) { return o.call(callText); }).ok;
}

} // namespace notivar::automation
