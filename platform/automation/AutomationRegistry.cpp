/*
 * Keeps factories and their optional preparation steps in two tables keyed by program identifier.
 * Registering and unregistering change both tables together, so a preparation does not outlive its
 * factory.
 */
#include "AutomationRegistry.h"

namespace notivar::automation {

AutomationRegistry& AutomationRegistry::instance() {
    static AutomationRegistry registry;
    return registry;
}

void AutomationRegistry::registerFactory(const QString& programId, AutomationFactory factory,
                                         std::function<void()> prepare) {
    m_factories.insert(programId, std::move(factory));
    // Registering again without a preparation has to drop the earlier one, or prepare() would
    // still run the step of the replaced factory.
    if (prepare)
        m_preparations.insert(programId, std::move(prepare));
    else
        m_preparations.remove(programId);
}

void AutomationRegistry::unregisterFactory(const QString& programId) {
    m_factories.remove(programId);
    m_preparations.remove(programId);
}

bool AutomationRegistry::isRegistered(const QString& programId) const {
    return m_factories.contains(programId);
}

std::unique_ptr<AutomationObject> AutomationRegistry::create(const QString& programId,
                                                             QWidget* host) const {
    const auto it = m_factories.constFind(programId);
    // An empty std::function can be registered, and calling it would throw, so it counts as no
    // factory.
    if (it == m_factories.constEnd() || !*it)
        return nullptr;
    return (*it)(host);
}

void AutomationRegistry::prepare(const QString& programId) const {
    const auto it = m_preparations.constFind(programId);
    if (it != m_preparations.constEnd())
        (*it)();
}

} // namespace notivar::automation
