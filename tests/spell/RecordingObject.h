#pragma once

#include "platform/automation/AutomationObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace notivar::test {

// An automation object that writes every operation into a log and plays a
// word processor whose check turns the document into a chosen text.
class RecordingObject : public automation::AutomationObject {
public:
    QStringList* log = nullptr;        // not owned
    bool* destroyed = nullptr;         // set when deleted
    bool failEverything = false;       // every operation fails
    bool failReads = false;            // property reads fail
    std::optional<QString> afterCheck; // the document after CheckGrammar
    std::function<void()> duringCheck; // runs inside CheckGrammar

    ~RecordingObject() override {
        if (destroyed)
            *destroyed = true;
    }

    automation::AutomationReply activate(int verb) override {
        return record(QStringLiteral("activate %1").arg(verb));
    }
    automation::AutomationReply deactivate() override {
        return record(QStringLiteral("deactivate"));
    }
    automation::AutomationReply setProperty(const QString& name, const QVariant& value) override {
        if (name == QLatin1String("Application.Selection.Text"))
            m_document = value.toString();
        return record(QStringLiteral("set %1=%2").arg(name, value.toString()));
    }
    automation::AutomationReply property(const QString& name) override {
        auto reply = record(QStringLiteral("get %1").arg(name));
        if (reply.ok && failReads)
            return automation::AutomationReply::failure(QStringLiteral("read refused"));
        reply.value = m_document;
        return reply;
    }
    automation::AutomationReply call(const QString& text) override {
        auto reply = record(QStringLiteral("call %1").arg(text));
        if (text == QLatin1String("Application.ActiveDocument.CheckGrammar")) {
            if (duringCheck)
                duringCheck();
            if (afterCheck)
                m_document = *afterCheck;
        }
        return reply;
    }

private:
    automation::AutomationReply record(const QString& entry) {
        if (log)
            *log << entry;
        return failEverything ? automation::AutomationReply::failure(QStringLiteral("refused"))
                              : automation::AutomationReply::success();
    }

    QString m_document;
};

} // namespace notivar::test
