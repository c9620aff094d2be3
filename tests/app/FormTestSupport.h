#pragma once

#include "app/forms/FormBehaviour.h"
#include "app/forms/HistoryCopies.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QDir>
#include <QTemporaryDir>

namespace notivar::test {

// A fresh working directory (the data files live there), blank owner
// password, scripted answers and a fatal handler that only records.
class FormFixture {
public:
    FormFixture() {
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        globals::setOwnerPassword({});
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().setFatalHandler([this](Msg id) { fatal << id; });
        forms::HistoryCopies::resetAll();
    }
    ~FormFixture() {
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        QDir::setCurrent(m_oldDir);
    }

    ScriptedPresenter presenter;
    QList<Msg> fatal;

private:
    QTemporaryDir m_dir;
    QString m_oldDir;
};

inline forms::FormSettings categorySettings() {
    forms::FormSettings s;
    s.procedureName = QStringLiteral("UpdateCategory");
    s.table = store::TableId::Category;
    s.firstField = QStringLiteral("?CTGR:CATEGORY:PROMPT");
    s.relations = {store::TableId::Category};
    s.historyFields = {{QStringLiteral("?CTGR:CATEGORY"), 1},
                       {QStringLiteral("?CTGR:DESCRIPTION"), 2}};
    return s;
}

inline QString description(store::Context& context) {
    return store::fieldText(context.category().description);
}

inline void setDescription(store::Context& context, const QString& text) {
    store::setFieldText(context.category().description, text);
}

// Stores a category the way a finished insert form leaves it; returns its number.
inline int addCategory(store::Context& context, const QString& name) {
    store::TableManager& table = context.table(store::TableId::Category);
    table.open();
    table.primeRecord();
    setDescription(context, name);
    table.insert();
    const int number = context.category().category;
    table.close();
    return number;
}

// What a caller does before REQ_CHANGE / REQ_DELETE: read the record into the
// buffer and watch it.
inline bool readWatched(store::Context& context, int number) {
    store::TableManager& table = context.table(store::TableId::Category);
    table.watch();
    return table.fetchByPosition(number).ok();
}

} // namespace notivar::test
