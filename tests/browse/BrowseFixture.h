/*
 * Provides what tests of the browse window share: records in the store, a main window to open it
 * in, and substitutes for the procedures it calls. StoreWriter adds and removes records through
 * its own context. BrowseFixture installs the presenter, fatal handler and procedures, open() then
 * creates the browse, and the destructor takes everything out again. When the browse calls
 * UpdateTivet, a TinyTivetForm runs and is driven by the next queued script, while the fixture's
 * lists record the calls. The hooks and the working directory are process-wide, so two fixtures
 * must not overlap.
 */
#pragma once

#include "app/forms/FormWindow.h"
#include "app/forms/HistoryCopies.h"
#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivetWindow.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/Procedures.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace notivar::test {

// Input for one Tivet record. The category and system names are written as given beside their
// numbers, without a lookup, so the caller has to keep each pair in step.
struct Entry {
    QString title;
    QString catName;
    int category = 0;
    QString osName;
    int os = 0;
    int date = 0;
    QString description;
};

// Writes the store the way finished forms leave it, through a context of
// its own (another window, as far as the browse can tell).
class StoreWriter {
public:
    // Opens Tivet through its relation manager for as long as the writer lives; the destructor
    // makes the matching close.
    StoreWriter() { m_ctx.relation(store::TableId::Tivet).open(); }
    ~StoreWriter() { m_ctx.relation(store::TableId::Tivet).close(); }

    int addCategory(const QString& name) { return addNamed(store::TableId::Category, name); }
    int addOpSys(const QString& name) { return addNamed(store::TableId::OpSys, name); }

    // Returns the new record's number, or 0 if the record could not be primed or inserted. fill()
    // leaves the number alone, so it comes from the table manager.
    int addEntry(const Entry& e) {
        store::TableManager& t = m_ctx.table(store::TableId::Tivet);
        if (!t.primeRecord())
            return 0;
        fill(t.buffer(), e);
        return t.insert() ? static_cast<int>(m_ctx.tivet().recordNumber) : 0;
    }

    // Many entries at once, in one transaction, numbered after the highest.
    bool addEntries(int count, const std::function<Entry(int)>& make) {
        store::TableManager& t = m_ctx.table(store::TableId::Tivet);
        if (!t.ensureOpen())
            return false;
        store::Engine& e = *t.engine();
        if (!e.begin(true).ok())
            return false;
        // One query for the highest number serves the whole batch: if it is 41, three entries
        // become 42, 43 and 44.
        qint64 next = 0;
        if (!e.highestNumber(store::TableId::Tivet, next).ok())
            return false;
        // A separate buffer keeps the batch out of the table manager's current record. It is
        // cleared in each round so that nothing carries over from the entry before.
        store::RecordBuffer b(store::TableId::Tivet);
        for (int i = 0; i < count; ++i) {
            b.clear();
            fill(b, make(i));
            // fill() does not set field 1, so the number is added here. make() gets the index
            // counted from 0, not this number.
            b.setFieldValue(1, ++next);
            qint64 version = 0;
            if (!e.insertRecord(b, version).ok()) {
                // The insert's failure is what the caller hears of.
                std::ignore = e.rollback();
                return false;
            }
        }
        return e.commit().ok();
    }

    // The record is fetched first because deleteRecord() takes no number. False means either that
    // the fetch failed or that the delete did not return Ok.
    bool removeEntry(int number) {
        store::TableManager& t = m_ctx.table(store::TableId::Tivet);
        if (!t.fetchByPosition(number).ok())
            return false;
        return m_ctx.relation(store::TableId::Tivet).deleteRecord() == store::DeleteResult::Ok;
    }

    store::Context& context() { return m_ctx; }

private:
    // Serves Category and OpSys, where field 1 is the number and field 2 the name. Returns 0 on
    // failure, as addEntry() does.
    int addNamed(store::TableId table, const QString& name) {
        store::TableManager& t = m_ctx.table(table);
        if (!t.primeRecord())
            return 0;
        t.buffer().setFieldValue(2, name);
        return t.insert() ? static_cast<int>(t.buffer().fieldValue(1).toLongLong()) : 0;
    }
    // The typed reference points into the buffer, so the assignments change b itself. The
    // description is a memo and is set on the buffer, not through the record.
    static void fill(store::RecordBuffer& b, const Entry& e) {
        store::TivetRecord& r = b.as<store::TivetRecord>();
        r.category = e.category;
        store::setFieldText(r.catName, e.catName);
        r.os = e.os;
        store::setFieldText(r.osName, e.osName);
        r.dateOfRecord = e.date;
        store::setFieldText(r.title, e.title);
        b.setMemoText(e.description);
    }

    store::Context m_ctx;
};

// The Tivet form in miniature, on the real form base: the number (greyed),
// the title, OK and Cancel.
class TinyTivetForm : public forms::FormWindow {
public:
    // settings() has to be static, since it is called here before the form exists. The object
    // names are repeated there, so change them together: ?TIVT:TITLE goes with field 7 in both
    // places.
    explicit TinyTivetForm(store::Context& context) : FormWindow(context, settings()) {
        setObjectName("UpdateTivet");
        auto* prompt = new QLabel("Record Number:", this);
        prompt->setObjectName("?TIVT:RECORDNUMBER:PROMPT");
        number = new QLineEdit(this);
        number->setObjectName("?TIVT:RECORDNUMBER");
        number->setEnabled(false);
        title = new QLineEdit(this);
        title->setObjectName("?TIVT:TITLE");
        ok = new QPushButton("OK", this);
        ok->setObjectName("?OK");
        cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("?CANCEL");
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{prompt, number, title, ok, cancel})
            layout->addWidget(w);
        bindField(number, store::TableId::Tivet, 1);
        bindField(title, store::TableId::Tivet, 7);
    }

    static forms::FormSettings settings() {
        forms::FormSettings s;
        s.procedureName = "UpdateTivet";
        s.table = store::TableId::Tivet;
        s.firstField = "?TIVT:RECORDNUMBER:PROMPT";
        s.relations = {store::TableId::Tivet};
        s.historyFields = {{"?TIVT:TITLE", 7}};
        return s;
    }

    // The widgets have the form as their parent, which deletes them; scripts can reach them
    // through these pointers.
    QLineEdit* number;
    QLineEdit* title;
    QPushButton* ok;
    QPushButton* cancel;
};

// A frame-like main window with a document area, a fresh working
// directory, scripted answers, a recording fatal handler, and the procedures
// the browse calls: the tiny form as "UpdateTivet" (each call runs the next
// script, if any, once the form is open), recorders for "ViewTivet" and
// "CloseDown".
class BrowseFixture {
public:
    BrowseFixture() {
        // Remembered before the move into the temporary folder, so that the destructor can go
        // back.
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        globals::setOwnerPassword({});
        // With -1 as the start value, a browse that passes on 0 still shows as a change.
        globals::setPassedRecordNumber(-1);
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().setFatalHandler([this](Msg id) { fatal << id; });
        forms::HistoryCopies::resetAll();
        frame.resize(900, 650);
        area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.show();
        Procedures::clear();
        Procedures::setDocumentArea(area);
        Procedures::setForm("UpdateTivet", [this](store::Context& ctx) {
            requests << ctx.passedRequest();
            TinyTivetForm form(ctx);
            std::function<void(TinyTivetForm&)> script;
            // Scripts are used up in order, one per call; with none left, the form is simply
            // closed again.
            if (!scripts.isEmpty())
                script = scripts.takeFirst();
            // Queued before run(), which then processes it with the form open. With the form as
            // context, the call is dropped if the form is gone first.
            QTimer::singleShot(0, &form, [&form, script] {
                if (script)
                    script(form);
                // A script that stopped early (a failed check) must not
                // leave the form waiting for ever.
                if (!form.isClosed() && form.isVisible())
                    form.behaviour().abandon(), form.close();
            });
            form.run();
        });
        // The number is read at the moment of the call, before a later call can change it.
        Procedures::setStarter("ViewTivet", [this] { viewed << globals::passedRecordNumber(); });
        Procedures::setStarter("CloseDown", [this] { ++closeDowns; });
    }
    ~BrowseFixture() {
        // The tester watches the list's model, so it goes before the window. The procedures and
        // the fatal handler capture this and must not outlive the fixture.
        tester.reset();
        delete browse.data();
        Procedures::clear();
        ErrorManager::instance().setPresenter(nullptr);
        ErrorManager::instance().resetFatalHandler();
        QDir::setCurrent(m_oldDir);
    }

    // Opens the browse in the area with a model tester on its list.
    browse::BrowseTivetWindow* open() {
        // If the window cannot be opened, the result is null and no tester is made.
        browse = browse::BrowseTivetWindow::open(area);
        if (browse)
            tester = std::make_unique<QAbstractItemModelTester>(
                browse->list()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return browse;
    }

    ScriptedPresenter presenter;
    QList<Msg> fatal;
    QMainWindow frame;
    QMdiArea* area = nullptr;
    // Turns null when the window is deleted elsewhere, so the destructor does not delete it a
    // second time.
    QPointer<browse::BrowseTivetWindow> browse;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Tests append here before the browse calls the form; each script should close the form it is
    // given, or the fixture abandons it.
    QList<std::function<void(TinyTivetForm&)>> scripts;
    QList<uint8_t> requests;
    QList<int32_t> viewed;
    int closeDowns = 0;

private:
    // Deleted with the fixture, after the destructor's body has already left the folder.
    QTemporaryDir m_dir;
    QString m_oldDir;
};

} // namespace notivar::test
