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

    // Replaces any factory already registered under `programId`.
    void registerFactory(const QString& programId, AutomationFactory factory);
    void unregisterFactory(const QString& programId);
    bool isRegistered(const QString& programId) const;

    // Null when nothing is registered under `programId` or its factory fails.
    std::unique_ptr<AutomationObject> create(const QString& programId, QWidget* host) const;

private:
    AutomationRegistry() = default;
    QHash<QString, AutomationFactory> m_factories;
};

} // namespace notivar::automation
