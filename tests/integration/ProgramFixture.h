#pragma once

#include "app/forms/FormWindow.h"
#include "app/forms/HistoryCopies.h"
#include "app/frame/MainFrame.h"
#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivet.h"
#include "browse/list/BrowseTivetWindow.h"
#include "browse/view/ViewTivet.h"
#include "edit/category/CategoryForm.h"
#include "edit/opsys/OpSysForm.h"
#include "edit/tivet/UpdateTivet.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/Procedures.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace notivar::test {

using forms::FormWindow;
using store::TableId;

struct Entry {
    QString title;
    int category = 0;
    QString catName;
    int os = 0;
    QString osName;
    QString description;
};

// The record files as earlier runs of the program left them, written
// through a context of its own before the program starts.
class Seed {
public:
    Seed() { m_ctx.relation(TableId::Tivet).open(); }
    ~Seed() { m_ctx.relation(TableId::Tivet).close(); }

    int addCategory(const QString& name) { return addNamed(TableId::Category, name); }
    int addOpSys(const QString& name) { return addNamed(TableId::OpSys, name); }
    int addEntry(const Entry& e) {
        store::TableManager& t = m_ctx.table(TableId::Tivet);
        if (!t.primeRecord())
            return 0;
        store::TivetRecord& r = m_ctx.tivet();
        r.category = e.category;
        store::setFieldText(r.catName, e.catName);
        r.os = e.os;
        store::setFieldText(r.osName, e.osName);
        store::setFieldText(r.title, e.title);
        m_ctx.buffer(TableId::Tivet).setMemoText(e.description);
        return t.insert() ? int(r.recordNumber) : 0;
    }

private:
    int addNamed(TableId table, const QString& name) {
        store::TableManager& t = m_ctx.table(table);
        if (!t.primeRecord())
            return 0;
        m_ctx.buffer(table).setFieldValue(2, name);
        return t.insert() ? int(m_ctx.buffer(table).fieldValue(1).toLongLong()) : 0;
    }

    store::Context m_ctx;
};

// What is on file, read through a context of its own, as another window of
// the program would.
class Reader {
public:
    Reader() {
        for (TableId t : {TableId::Tivet, TableId::UpDate})
            m_ctx.relation(t).open();
    }
    ~Reader() {
        for (TableId t : {TableId::UpDate, TableId::Tivet})
            m_ctx.relation(t).close();
    }

    // The entry numbered `number`, false when there is none.
    bool entry(int number, store::TivetRecord* record = nullptr, QString* description = nullptr) {
        if (!m_ctx.table(TableId::Tivet).fetchByPosition(number).ok())
            return false;
        if (record)
            *record = m_ctx.tivet();
        if (description)
            *description = m_ctx.buffer(TableId::Tivet).memoText();
        return true;
    }
    int count(TableId table, store::Key key) {
        int n = 0;
        if (const auto st = m_ctx.table(table).readAll(
                key, [&n](const store::RecordBuffer&) { return ++n, true; });
            !st.ok())
            QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
        return n;
    }
    QList<store::UpDateRecord> journal() {
        QList<store::UpDateRecord> out;
        if (const auto st = m_ctx.table(TableId::UpDate)
                                .readAll(store::Key::UpDateRecordNumber,
                                         [&out](const store::RecordBuffer& r) {
                                             out << r.as<store::UpDateRecord>();
                                             return true;
                                         });
            !st.ok())
            QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
        return out;
    }

private:
    store::Context m_ctx;
};

// The program as its entry puts it together, in a fresh working directory:
// every window procedure registered by its name, the frame open (without
// the splash) and the browse it started in the frame's client area. The
// owner password comes from its setting, which the test case writes. Answers
// to questions are scripted; a fatal message is recorded instead of ending
// the process.
class ProgramFixture {
public:
    ProgramFixture() {
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().setFatalHandler([this](Msg id) { fatal << id; });
        forms::HistoryCopies::resetAll();
        loadOwnerPasswordSetting(); // the seed writes enciphered files, as the frame will
        Procedures::clear();
        browse::registerBrowseTivet();
        browse::registerViewTivet();
        edit::registerUpdateTivet();
        edit::registerUpdateCategory();
        edit::registerUpdateOpSys();
        Procedures::setStarter(QStringLiteral("CloseDown"), [this] { ++closeDowns; });
    }

    ~ProgramFixture() {
        m_watchers.reset();
        giveUp();
        if (frame) {
            frame->close();
            frame->finish();
            frame.reset();
        }
        Procedures::clear();
        globals::setWordVersion({});
        globals::wipeOwnerPassword();
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        QDir::setCurrent(m_oldDir);
    }

    // Opens the frame and waits for the browse it starts.
    browse::BrowseTivetWindow* start() {
        frame::FrameOptions options;
        options.showSplash = false;
        options.help = [](const QString&) {};
        frame = std::make_unique<frame::MainFrame>(options);
        if (!frame->open())
            return nullptr;
        if (!QTest::qWaitFor(
                [this] { return frame->documentArea()->findChild<browse::BrowseTivetWindow*>(); }))
            return nullptr;
        browse = frame->documentArea()->findChild<browse::BrowseTivetWindow*>();
        return browse;
    }

    // The frame active and the browse's list focused, so its keys reach it
    // (the offscreen platform does not give the frame back by itself).
    QTableView* focusList() {
        activate(frame.get());
        QTableView* list = browse->findChild<QTableView*>(QStringLiteral("?BROWSE:1"));
        list->setFocus();
        if (!QTest::qWaitFor([list] { return list->hasFocus(); }))
            qWarning("the browse's list did not take the focus");
        return list;
    }

    // Runs `act` on the first widget `find` gives, once it is visible. A
    // failed check inside closes the running forms, so the test ends
    // instead of waiting on a window nobody answers.
    void onWidget(std::function<QWidget*()> find, std::function<void(QWidget*)> act) {
        auto* timer = new QTimer(m_watchers.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
            QWidget* w = find();
            if (!w || !w->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            act(w);
            if (QTest::currentTestFailed())
                giveUp();
        });
        timer->start();
    }

    // `act` on the form at `depth` (1 = the entry form, 2 = a form it
    // called), active as if the user had clicked into it.
    void onForm(int depth, std::function<void(FormWindow*)> act) {
        onWidget(
            [depth]() -> QWidget* {
                const QList<FormWindow*> forms = FormWindow::runningForms();
                return forms.size() >= depth ? forms[depth - 1] : nullptr;
            },
            [act](QWidget* w) {
                activate(w);
                act(static_cast<FormWindow*>(w));
            });
    }

    // The offscreen platform activates no window by itself (a window
    // manager would activate a window as it opens or as it is clicked).
    static bool activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        return QTest::qWaitFor([window] { return window->isActiveWindow(); });
    }

    static void giveUp() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            modal->close();
        const QList<FormWindow*> forms = FormWindow::runningForms();
        for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
            (*it)->behaviour().abandon();
            (*it)->close();
        }
    }

    // Another copy of the program in the same working directory.
    QProcess* station(const QStringList& arguments) {
        auto* process = new QProcess(m_watchers.get());
        process->setWorkingDirectory(m_dir.path());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(INTEGRATION_STATION), arguments);
        return process;
    }
    // Runs a station to its end; its exit code, -1 when it did not end.
    int runStation(const QStringList& arguments) {
        QProcess* process = station(arguments);
        if (!process->waitForFinished(20000))
            return -1;
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    ScriptedPresenter presenter;
    QList<Msg> fatal;
    int closeDowns = 0;

private:
    QTemporaryDir m_dir;
    QString m_oldDir;
    // Pending watchers and stations end with the test.
    std::unique_ptr<QObject> m_watchers = std::make_unique<QObject>();

public:
    std::unique_ptr<frame::MainFrame> frame;
    QPointer<browse::BrowseTivetWindow> browse;
};

} // namespace notivar::test
