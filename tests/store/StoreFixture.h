#pragma once

#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/KeyCache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

#include <memory>

namespace notivar::store::test {

// A fresh working directory, a scripted presenter and a fatal handler that
// records instead of ending the process. One per test function.
class StoreFixture {
public:
    explicit StoreFixture(const QByteArray& password = {})
        : m_dir(std::make_unique<QTemporaryDir>()), m_previous(QDir::currentPath()) {
        QDir::setCurrent(m_dir->path());
        // On a server, a schema of its own stands for the fresh folder; the
        // station processes a test starts inherit it.
        if (usesServer()) {
            static int serial = 0;
            qputenv("NOTIVAR_SCHEMA", "t" + QByteArray::number(QCoreApplication::applicationPid()) +
                                          "_" + QByteArray::number(++serial));
        }
        globals::setOwnerPassword(password);
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().setFatalHandler([this](Msg m) { fatals.append(m); });
    }
    ~StoreFixture() {
        if (qEnvironmentVariableIsSet("NOTIVAR_TEST_SHOW_MESSAGES"))
            for (const MessageRequest& m : presenter.asked())
                qDebug("%s: %s", qPrintable(m.title), qPrintable(m.text));
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        globals::wipeOwnerPassword();
        QDir::setCurrent(m_previous);
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }

    ScriptedPresenter presenter;
    QList<Msg> fatals;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
};

// Tests of what only record files do (their folder, locks, damage, cipher)
// say so; they are skipped when the suite runs against a server.
#define NOTIVAR_FILES_ONLY()                                                                       \
    do {                                                                                           \
        if (::notivar::store::usesServer())                                                        \
            QSKIP("record files only");                                                            \
    } while (false)

// Adds one entry through prime + insert and returns its number (0 on failure).
inline quint32 addEntry(Context& ctx, const QString& title, const QString& cat = {}, int os = 0,
                        int category = 0, const QString& osName = {}) {
    TableManager& t = ctx.table(TableId::Tivet);
    if (!t.primeRecord())
        return 0;
    TivetRecord& r = ctx.tivet();
    setFieldText(r.title, title);
    setFieldText(r.catName, cat);
    setFieldText(r.osName, osName);
    r.os = os;
    r.category = category;
    return t.insert() ? r.recordNumber : 0;
}

} // namespace notivar::store::test
