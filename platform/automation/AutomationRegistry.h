#pragma once

#include "platform/automation/AutomationObject.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace notivar::automation {

// Makes automation objects by program identifier ("Word.Application.8").
// The host is the window the container sits on, for objects that show
// dialogs. A factory answers null when it cannot make its object (no engine,
// no dictionary); the container then stays empty.
using AutomationFactory = std::function<std::unique_ptr<AutomationObject>(QWidget* host)>;

// One per process, filled at start-up. GUI thread only.
class AutomationRegistry {
public:
    static AutomationRegistry& instance();

    // Replaces any factory already registered under `programId`. `prepare`,
    // when given, readies what the objects need (a dictionary to load)
    // without making one; it must not keep its caller waiting.
    void registerFactory(const QString& programId, AutomationFactory factory,
                         std::function<void()> prepare = {});
    void unregisterFactory(const QString& programId);
    bool isRegistered(const QString& programId) const;

    // Null when nothing is registered under `programId` or its factory fails.
    std::unique_ptr<AutomationObject> create(const QString& programId, QWidget* host) const;
    // Runs the preparation registered with the factory of `programId`, if any.
    void prepare(const QString& programId) const;

private:
    AutomationRegistry() = default;
    QHash<QString, AutomationFactory> m_factories;
    QHash<QString, std::function<void()>> m_preparations;
};

} // namespace notivar::automation
