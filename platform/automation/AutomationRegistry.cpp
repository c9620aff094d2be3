#include "AutomationRegistry.h"

namespace notivar::automation {

AutomationRegistry& AutomationRegistry::instance() {
    static AutomationRegistry registry;
    return registry;
}

void AutomationRegistry::registerFactory(const QString& programId, AutomationFactory factory) {
    m_factories.insert(programId, std::move(factory));
}

void AutomationRegistry::unregisterFactory(const QString& programId) {
    m_factories.remove(programId);
}

bool AutomationRegistry::isRegistered(const QString& programId) const {
    return m_factories.contains(programId);
}

std::unique_ptr<AutomationObject> AutomationRegistry::create(const QString& programId,
                                                             QWidget* host) const {
    const auto it = m_factories.constFind(programId);
    if (it == m_factories.constEnd() || !*it)
        return nullptr;
    return (*it)(host);
}

} // namespace notivar::automation
