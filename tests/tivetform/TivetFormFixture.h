#pragma once

#include "app/forms/FormRequest.h"
#include "app/forms/FormWindow.h"
#include "app/forms/HistoryCopies.h"
#include "edit/category/CategoryForm.h"
#include "edit/opsys/OpSysForm.h"
#include "edit/tivet/UpdateTivet.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/Procedures.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace notivar::test {

using forms::FormWindow;
using store::TableId;

// A fresh working directory, blank owner password, scripted answers, a fatal
// handler that only records, and the real Category and OpSys forms.
class TivetFormFixture {
public:
    TivetFormFixture() {
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        globals::setOwnerPassword({});
        globals::setWordVersion({});
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().setFatalHandler([this](Msg id) { fatal << id; });
        forms::HistoryCopies::resetAll();
        Procedures::clear();
        edit::registerUpdateCategory();
        edit::registerUpdateOpSys();
        // The caller's (the browse's) own uses.
        context.relation(TableId::Tivet).open();
        context.relation(TableId::UpDate).open();
    }
    ~TivetFormFixture() {
        context.relation(TableId::UpDate).close();
        context.relation(TableId::Tivet).close();
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        Procedures::clear();
        QDir::setCurrent(m_oldDir);
    }

    int add(TableId table, const QString& name) {
        store::TableManager& t = context.table(table);
        t.primeRecord();
        context.buffer(table).setFieldValue(2, name);
        t.insert();
        return int(context.buffer(table).fieldValue(1).toLongLong());
    }

    // A stored entry; returns its number.
    int addEntry(const QString& title, int category = 0, const QString& catName = {}, int os = 0,
                 const QString& osName = {}, const QString& description = {}) {
        store::TableManager& t = context.table(TableId::Tivet);
        t.primeRecord();
        store::TivetRecord& e = context.tivet();
        e.category = category;
        store::setFieldText(e.catName, catName);
        e.os = os;
        store::setFieldText(e.osName, osName);
        store::setFieldText(e.title, title);
        context.buffer(TableId::Tivet).setMemoText(description);
        t.insert();
        return int(e.recordNumber);
    }

    // What the browse does before REQ_INSERT.
    void primeInsert() {
        context.buffer(TableId::Category).clear();
        context.buffer(TableId::OpSys).clear();
        QVERIFY(context.table(TableId::Tivet).primeRecord());
    }

    // What the browse does before REQ_CHANGE: the entry read and watched, its
    // category and operating system in their buffers.
    void readForChange(int number) {
        store::TableManager& t = context.table(TableId::Tivet);
        t.watch();
        QVERIFY(t.fetchByPosition(number).ok());
        const store::TivetRecord& e = context.tivet();
        context.category().category = e.category;
        store::setFieldText(context.category().description, store::fieldText(e.catName));
        context.opSys().os = e.os;
        store::setFieldText(context.opSys().name, store::fieldText(e.osName));
    }

    // Runs the entry form for `request`; `user` acts on it once it is shown.
    uint8_t run(uint8_t request, std::function<void(FormWindow*)> user) {
        onForm(1, std::move(user));
        context.passedRequest() = request;
        edit::UpdateTivet(context);
        return context.passedResponse();
    }

    // Runs `act` on the form at `depth` (1 = the entry form, 2 = a form it
    // called) as soon as it is open. A failed check inside gives up the forms
    // so the test ends instead of waiting.
    static void onForm(int depth, std::function<void(FormWindow*)> act) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, depth, act] {
            const QList<FormWindow*> forms = FormWindow::runningForms();
            if (forms.size() < depth || !forms[depth - 1]->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            act(forms[depth - 1]);
            if (QTest::currentTestFailed())
                giveUp();
        });
        timer->start();
    }

    static void giveUp() {
        const QList<FormWindow*> forms = FormWindow::runningForms();
        for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
            (*it)->behaviour().abandon();
            (*it)->close();
        }
    }

    // Journal records in number order.
    QList<store::UpDateRecord> journal(QStringList* descriptions = nullptr,
                                       QList<store::JournalStamp>* stamps = nullptr) {
        QList<store::UpDateRecord> out;
        if (const auto st = context.table(TableId::UpDate)
                                .readAll(store::Key::UpDateRecordNumber,
                                         [&](const store::RecordBuffer& r) {
                                             out << r.as<store::UpDateRecord>();
                                             if (descriptions)
                                                 *descriptions << r.memoText();
                                             if (stamps)
                                                 *stamps << r.stamp();
                                             return true;
                                         });
            !st.ok())
            QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
        return out;
    }

    int count(TableId table, store::Key key) {
        int n = 0;
        if (const auto st = context.table(table).readAll(
                key, [&n](const store::RecordBuffer&) { return ++n, true; });
            !st.ok())
            QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
        return n;
    }

    ScriptedPresenter presenter;
    QList<Msg> fatal;

private:
    QTemporaryDir m_dir;
    QString m_oldDir;

public:
    store::Context context; // after the working directory: its files live there
};

} // namespace notivar::test
