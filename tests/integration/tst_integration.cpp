// The editing paths of the whole program, from the entry browse inside the
// frame through the entry form and the Category and operating-system forms
// down to the record files, with the procedures registered as the program
// registers them.
#include "integration/ProgramFixture.h"

#include "platform/core/WordVersion.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/WordApplication.h"
#include "platform/widgets/Picker.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace notivar;
using namespace notivar::test;
using browse::BrowseTivetWindow;
using store::Key;

namespace {

// Finds the control by its object name, at any depth below the window. The result is null when the
// name is absent or belongs to a widget of another type. The warning then names the label, which
// helps because most callers use the pointer without checking it.
template <class T> T* ctl(QWidget* window, const QString& label) {
    T* w = window->findChild<T*>(label);
    if (!w)
        qWarning("no control %s", qPrintable(label));
    return w;
}

// The click is delivered synchronously. When the button opens a form or dialog, this returns only
// after that window has closed, so whatever has to happen inside it must be registered with onForm
// or onWidget beforehand. A failed check here leaves only this helper; the calling test runs on,
// marked as failed.
void click(QWidget* window, const QString& label) {
    auto* button = ctl<QPushButton>(window, label);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces an entry's text the way a user does: select all, type.
void retype(QWidget* edit, const QString& text) {
    // Focus comes first so that Ctrl+A selects this widget's text; the first typed character then
    // replaces the selection. It takes a plain QWidget so that line edits and the multi-line
    // description can share it.
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// True for the control itself or for a widget inside it. The second case is needed for a Picker,
// whose inner line edit is what the user types into.
bool focusIn(const QWidget* control) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == control || control->isAncestorOf(f));
}

// Gives the entry number of the highlighted row, not its position in the list. 0 means that no row
// is highlighted, which cannot be mistaken for an entry because the numbers start at 1.
int highlighted(BrowseTivetWindow* b) {
    const store::BrowseRow* row = b->list()->highlighted();
    return row ? int(row->recordNumber) : 0;
}

// Titles in the order of the model's rows, so a comparison checks the sort order of the current
// tab as well as its contents.
QStringList titlesShown(BrowseTivetWindow* b) {
    QStringList out;
    for (const store::BrowseRow& r : b->list()->model()->rows())
        out << r.title;
    return out;
}

// Each tab has a description pane of its own, so the current tab's index picks the label: index 0
// gives "?TIVT:DESCRIPTION", index 3 gives "?TIVT:DESCRIPTION:4". A new tab needs its label added
// here, in tab order.
QString paneText(BrowseTivetWindow* b) {
    const QString label = QStringList{"?TIVT:DESCRIPTION", "?TIVT:DESCRIPTION:2",
                                      "?TIVT:DESCRIPTION:3", "?TIVT:DESCRIPTION:4"}
                              .value(b->findChild<QTabWidget*>("?CURRENTTAB")->currentIndex());
    return ctl<QPlainTextEdit>(b, label)->toPlainText();
}

// What the shown row of the highlighted entry says in column `column`.
QString shownCell(BrowseTivetWindow* b, int column) {
    // Reads the text the view's model displays rather than the record behind it, so the test sees
    // what the user sees. Trimming drops any padding around the value.
    QTableView* list = b->findChild<QTableView*>("?BROWSE:1");
    return list->model()->index(b->list()->highlightIndex(), column).data().toString().trimmed();
}

// `size` is the width of the fixed-length record field. The callers pass 100 for catName, 40 for
// osName and 75 for title.
QString fixed(const char* field, int size) {
    return store::readFixed(field, size);
}

// Entries numbered from 1, each described as "About <title>".
void seedEntries(const QStringList& titles = {"First", "Second", "Third"}) {
    // The Seed closes its files when this function returns, before the test calls start(). A
    // ProgramFixture must already exist, since its constructor switches to the temporary working
    // directory and loads the password the files are written with.
    Seed seed;
    for (const QString& title : titles)
        QVERIFY(seed.addEntry({title, 0, {}, 0, {}, "About " + title}));
}

// One picker's part of the first path.
struct PickerCase {
    QString label;      // the picker
    QString formTitle;  // of the form that adds a name
    QString formNumber; // its greyed number entry
    QString typed;      // an existing name in another case
    QString stored;     // as it is on file
    int storedNumber;
    QString newName; // not on file
    QString renamed; // what the user makes of it in the form
    // Field positions as RecordBuffer::fieldValue takes them: 2 and 3 for the category's number
    // and name, 4 and 5 for the operating system's.
    int numberField; // of the entry: TIVT:CATEGORY / TIVT:OS
    int nameField;   // TIVT:CATNAME / TIVT:OSNAME
};

} // namespace

// Each test builds its own ProgramFixture and so starts with an empty working directory; only the
// configuration folder is shared. The usual order is fixture, seed, start(), watchers for the
// coming windows, then the key or click that opens them. That last call blocks until the form
// closes, so the watchers do their work inside it and the results are checked afterwards through
// the browse and a separate Reader.
class TestIntegration : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Runs once, before the first test. The environment has to be ready by then, because every
    // fixture loads the password in its constructor and the station processes inherit these
    // variables.
    void initTestCase() {
        // The installation's configuration folder: the owner password and the
        // checker's personal word list live there, for every station.
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
        // Points the configuration lookup at a temporary folder, so the tests neither read nor
        // change the settings of the user who runs them.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QVERIFY(QDir(m_config.path()).mkpath("notivar"));
        QFile password(m_config.filePath("notivar/owner-password"));
        QVERIFY(password.open(QIODevice::WriteOnly));
        password.write("integration secret\n");
        password.close();
        QVERIFY(password.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        // A locked file is given up on quickly.
        qputenv("NOTIVAR_LOCK_RECOVER_MS", "150");
        spell::registerWordApplication();
    }

    void addWithExistingAndNewNames();
    void changedTitleMovesInTheTabsOrder();
    void deleteConfirmed_data();
    void deleteConfirmed();
    void addCancelledAtOnceReleasesTheNumber();
    void saveRecordOnClosingAChangedInsert_data();
    void saveRecordOnClosingAChangedInsert();
    void changeConflictWithAnotherStation();
    void failedSaveThenSuccessfulOneJournalsBoth();
    void spellCheckChangesAWordOfTheDescription();
};

// Both pickers go through the same three steps inside one open entry form: an existing name, a new
// name that is cancelled, and a new name that is added. Two categories and two systems are seeded,
// so the next free number is 3 in both tables.
void TestIntegration::addWithExistingAndNewNames() {
    ProgramFixture fx;
    int networking = 0, windows = 0;
    {
        // The inner block ends the Seed's life, and with it its open files, before the program
        // starts.
        Seed seed;
        networking = seed.addCategory("Networking");
        seed.addCategory("Printing");
        seed.addOpSys("Linux");
        windows = seed.addOpSys("Windows");
        QVERIFY(seed.addEntry({"Mount a share", networking, "Networking", 1, "Linux", "About it"}));
        QVERIFY(seed.addEntry({"Reset the spooler", 2, "Printing", windows, "Windows", "Restart"}));
    }
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    const QList<PickerCase> pickers = {
        {"?CTGR:DESCRIPTION", "Adding a Category Record", "?CTGR:CATEGORY", "networking",
         "Networking", networking, "Foo", "Foobar", 2, 3},
        {"?OPS:NAME", "Adding a OpSys Record", "?OPS:OS", "WINDOWS", "Windows", windows, "Ubuntu",
         "Ubuntu Linux", 4, 5},
    };

    // The checks in the watcher run only if the form appears. Without this flag a form that failed
    // to open would skip them all unnoticed.
    bool formRan = false;
    fx.onForm(1, [&](FormWindow* form) {
        formRan = true;
        QCOMPARE(form->windowTitle(), QString("Adding a Tivet Record"));
        QCOMPARE(ctl<QLineEdit>(form, "?TIVT:RECORDNUMBER")->text().trimmed(), QString("3"));
        // A reference to the browse's own buffer, not a copy, so the later reads see what the form
        // has put into the entry so far.
        const store::RecordBuffer& entry = b->context().buffer(TableId::Tivet);
        for (const PickerCase& c : pickers) {
            auto* picker = ctl<Picker>(form, c.label);
            // An existing name typed in another case: taken, no form.
            retype(picker->lineEdit(), c.typed);
            // Leaving the field with Tab is what makes the picker look the name up. One running
            // form afterwards means that the entry form called no other.
            QTest::keyClick(picker->lineEdit(), Qt::Key_Tab);
            QCOMPARE(FormWindow::runningForms().size(), 1);
            QCOMPARE(picker->text(), c.stored);
            QCOMPARE(entry.fieldValue(c.numberField).toInt(), c.storedNumber);

            // A new name, cancelled in its form, then added under another name.
            for (bool ok : {false, true}) {
                // Starts at 0, so finding 3 after the Tab also proves that the inner watcher ran
                // and read the number.
                int reserved = 0;
                // Has to be registered before the Tab below, which does not return until the
                // called form has closed. For the same reason the lambda can safely capture this
                // pass's locals by reference.
                fx.onForm(2, [&](FormWindow* called) {
                    QCOMPARE(called->windowTitle(), c.formTitle);
                    auto* name = ctl<QLineEdit>(called, c.label);
                    QCOMPARE(name->text(), c.newName);
                    // Retries while events are processed, since the focus may arrive only after
                    // the window has become active.
                    QTRY_VERIFY(focusIn(name));
                    auto* number = ctl<QLineEdit>(called, c.formNumber);
                    QVERIFY(!number->isEnabled());
                    reserved = number->text().trimmed().toInt();
                    // Only the adding pass renames, for example "Foo" to "Foobar". The picker must
                    // then show the name that was saved, not the one that was typed into it.
                    if (ok)
                        retype(name, c.renamed);
                    click(called, ok ? "?OK" : "?CANCEL");
                });
                retype(picker->lineEdit(), c.newName);
                QTest::keyClick(picker->lineEdit(), Qt::Key_Tab);
                // The cancelled form gave its number back: the same again.
                QCOMPARE(reserved, 3);
                // Back in the entry form, as the window manager would do.
                QVERIFY(ProgramFixture::activate(form));
                // After OK the entry takes both the new record's number and its name, as the
                // record stores the two side by side.
                if (ok) {
                    QCOMPARE(picker->text(), c.renamed);
                    QCOMPARE(entry.fieldValue(c.numberField).toInt(), 3);
                    QCOMPARE(entry.fieldValue(c.nameField).toString(), c.renamed);
                } else {
                    // The picker is emptied and keeps the focus, while the entry's own fields
                    // still hold the earlier choice.
                    QCOMPARE(picker->text(), QString());
                    QTRY_VERIFY(focusIn(picker));
                    // The entry keeps the name it had.
                    QCOMPARE(entry.fieldValue(c.numberField).toInt(), c.storedNumber);
                }
            }
        }
        retype(ctl<QLineEdit>(form, "?TIVT:TITLE"), "Print from the shell");
        retype(ctl<QPlainTextEdit>(form, "?TIVT:DESCRIPTION"), "Use lp.");
        click(form, "?OK");
    });
    QTableView* list = fx.focusList();
    // Returns once the entry form has closed, so everything in the watcher above has happened by
    // the next line.
    QTest::keyClick(list, Qt::Key_Insert);
    QVERIFY(formRan);
    QCOMPARE(b->focusWidget(), list);

    // The browse is back on the new entry, with its names and description.
    QCOMPARE(highlighted(b), 3);
    // Columns 1 and 3 show the category and operating-system names; the tests below read the title
    // from column 4.
    QCOMPARE(shownCell(b, 1), QString("Foobar"));
    QCOMPARE(shownCell(b, 3), QString("Ubuntu Linux"));
    QCOMPARE(paneText(b), QString("Use lp."));
    // Opened after the edit and with its own context, so the values come from the files and not
    // from the browse's buffers.
    Reader on;
    store::TivetRecord e;
    QVERIFY(on.entry(3, &e));
    QCOMPARE(e.category, 3);
    QCOMPARE(fixed(e.catName, 100), QString("Foobar"));
    QCOMPARE(e.os, 3);
    QCOMPARE(fixed(e.osName, 40), QString("Ubuntu Linux"));
    QCOMPARE(fixed(e.title, 75), QString("Print from the shell"));
    // Two seeded names plus the one added. A row left behind by the cancelled form would make this
    // 4.
    QCOMPARE(on.count(TableId::Category, Key::CategoryCategory), 3);
    QCOMPARE(on.count(TableId::OpSys, Key::OpSysOS), 3);
    const QList<store::UpDateRecord> journal = on.journal();
    // One OK on the entry form gives one journal row; the names added on the way do not add any.
    QCOMPARE(journal.size(), 1);
    QCOMPARE(fixed(journal[0].catName, 100), QString("Foobar"));
    QCOMPARE(journal[0].os, 3);
    QCOMPARE(fx.presenter.asked().size(), 0);
    QCOMPARE(fx.fatal, QList<Msg>{});
}

// The seeding order gives Bravo number 1, Delta 2, Alpha 3 and Charlie 4. By title that is 3, 1,
// 4, 2, and after Bravo becomes Echo it is 3, 4, 2, 1: the highlighted entry moves from second
// place to last.
void TestIntegration::changedTitleMovesInTheTabsOrder() {
    ProgramFixture fx;
    seedEntries({"Bravo", "Delta", "Alpha", "Charlie"});
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    QTabBar* tabs = b->findChild<QTabWidget*>("?CURRENTTAB")->tabBar();
    // Clicks the tab itself, as a user would, instead of setting the index. Tab 3 lists the
    // entries by title.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(titlesShown(b), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
    QCOMPARE(highlighted(b), 1); // Bravo stays highlighted

    bool formRan = false;
    fx.onForm(1, [&](FormWindow* form) {
        formRan = true;
        QCOMPARE(form->windowTitle(), QString("Changing a Tivet Record"));
        auto* title = ctl<QLineEdit>(form, "?TIVT:TITLE");
        QCOMPARE(title->text(), QString("Bravo"));
        retype(title, "Echo");
        click(form, "?OK");
    });
    QTest::keyClick(fx.focusList(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(formRan);

    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(titlesShown(b), (QStringList{"Alpha", "Charlie", "Delta", "Echo"}));
    // Still entry 1, although its row has moved: the highlight follows the record, not the
    // position.
    QCOMPARE(highlighted(b), 1);
    QCOMPARE(shownCell(b, 4), QString("Echo"));
    QCOMPARE(paneText(b), QString("About Bravo"));
    Reader on;
    store::TivetRecord e;
    QVERIFY(on.entry(1, &e));
    QCOMPARE(fixed(e.title, 75), QString("Echo"));
    QCOMPARE(on.journal().size(), 1);
    QCOMPARE(fx.presenter.asked().size(), 0);
}

void TestIntegration::deleteConfirmed_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(Yes);
    QTest::newRow("No") << int(No);
}

void TestIntegration::deleteConfirmed() {
    QFETCH(int, answer);
    ProgramFixture fx;
    seedEntries();
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    QTableView* list = fx.focusList();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(highlighted(b), 2);
    // The answer is queued before the key press, because the question is asked and answered while
    // keyClick is still running.
    fx.presenter.answer("Confirm Delete", MessageButton(answer));

    QTest::keyClick(list, Qt::Key_Delete);

    QCOMPARE(fx.presenter.titles(), QStringList{"Confirm Delete"});
    Reader on;
    if (answer == Yes) {
        QCOMPARE(titlesShown(b), (QStringList{"First", "Third"}));
        // The highlight moves on to the entry that followed the deleted one, and the pane follows
        // with it.
        QCOMPARE(highlighted(b), 3);
        QCOMPARE(paneText(b), QString("About Third"));
        QVERIFY(!on.entry(2));
    } else {
        QCOMPARE(titlesShown(b), (QStringList{"First", "Second", "Third"}));
        QCOMPARE(highlighted(b), 2);
        QCOMPARE(paneText(b), QString("About Second"));
        QVERIFY(on.entry(2));
    }
    QCOMPARE(on.count(TableId::Tivet, Key::TivetRecordNumber), answer == Yes ? 2 : 3);
    // A confirmed delete leaves the entry as it was in the journal.
    QCOMPARE(on.journal().size(), answer == Yes ? 1 : 0);
    QVERIFY(FormWindow::runningForms().isEmpty());
}

// Opening the form shows the next number, 4, and cancelling must free it. Two rounds are needed to
// see that: a number that stayed taken would make the second form show something other than 4.
void TestIntegration::addCancelledAtOnceReleasesTheNumber() {
    ProgramFixture fx;
    seedEntries();
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    // Moves off the first row, so that finding entry 2 highlighted afterwards shows the position
    // was restored and not merely reset to the top.
    QTest::keyClick(fx.focusList(), Qt::Key_Down);
    QStringList numbersShown;
    for (int press = 0; press < 2; ++press) {
        fx.onForm(1, [&](FormWindow* form) {
            numbersShown << ctl<QLineEdit>(form, "?TIVT:RECORDNUMBER")->text().trimmed();
            click(form, "?CANCEL");
        });
        click(b, "?INSERT:2");
        QCOMPARE(highlighted(b), 2);
        QCOMPARE(titlesShown(b), (QStringList{"First", "Second", "Third"}));
        // Created anew in each round, so its files are closed again before the next insert.
        Reader on;
        QVERIFY(!on.entry(4));
    }
    QCOMPARE(numbersShown, (QStringList{"4", "4"}));
    QCOMPARE(fx.presenter.asked().size(), 0);
}

void TestIntegration::saveRecordOnClosingAChangedInsert_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes saves") << int(Yes);
    QTest::newRow("No discards") << int(No);
    QTest::newRow("Cancel stays open") << int(Cancel);
}

// Cancelling an insert with typed text raises the "Save Record" question. Yes stores the entry as
// number 4, No drops it, and Cancel returns to the form.
void TestIntegration::saveRecordOnClosingAChangedInsert() {
    QFETCH(int, answer);
    ProgramFixture fx;
    seedEntries();
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    fx.presenter.answer("Save Record", MessageButton(answer));

    bool stayedOpen = false;
    fx.onForm(1, [&](FormWindow* form) {
        auto* title = ctl<QLineEdit>(form, "?TIVT:TITLE");
        retype(title, "Typed");
        click(form, "?CANCEL");
        // A form that stays open would keep the click on "?INSERT:2" from returning, so this case
        // has to close it with a second answer. That is why the question is counted twice for
        // Cancel.
        if (answer == Cancel) {
            // Open with what was typed, the focus back on the first field.
            stayedOpen = form->isVisible() && title->text() == "Typed";
            QTRY_VERIFY(focusIn(ctl<QLineEdit>(form, "?TIVT:DATEOFRECORD")));
            fx.presenter.answer("Save Record", No);
            click(form, "?CANCEL");
        }
    });
    click(b, "?INSERT:2");

    QCOMPARE(fx.presenter.count("Save Record"), answer == Cancel ? 2 : 1);
    QCOMPARE(stayedOpen, answer == Cancel);
    Reader on;
    store::TivetRecord e;
    if (answer == Yes) {
        QVERIFY(on.entry(4, &e));
        QCOMPARE(fixed(e.title, 75), QString("Typed"));
        QCOMPARE(highlighted(b), 4);
        QCOMPARE(on.journal().size(), 1);
    } else {
        QVERIFY(!on.entry(4)); // the number was released
        QCOMPARE(highlighted(b), 1);
        QCOMPARE(on.journal().size(), 0);
    }
    QCOMPARE(b->list()->model()->rowCount(), answer == Yes ? 4 : 3);
}

// The form opens on "Original", the user types "Mine", and a second process saves "Other station"
// before the first OK. That OK is refused and the form shows the other title; the user brings back
// the typed text and saves again.
void TestIntegration::changeConflictWithAnotherStation() {
    ProgramFixture fx;
    seedEntries({"Original"});
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);

    bool formRan = false;
    fx.onForm(1, [&](FormWindow* form) {
        formRan = true;
        auto* title = ctl<QLineEdit>(form, "?TIVT:TITLE");
        retype(title, "Mine");
        // Waits for the other process to finish, so its change is on file before OK is clicked.
        // Exit code 0 means its update succeeded.
        QCOMPARE(fx.runStation({"title", "1", "Other station"}), 0);
        click(form, "?OK");
        QCOMPARE(fx.presenter.titles(), QStringList{"Record Was Not Updated"});
        QVERIFY(form->isVisible());
        QCOMPARE(title->text(), QString("Other station"));
        title->setFocus();
        // Ctrl+apostrophe puts back the text this field held at the refused save, so the user need
        // not type it again.
        QTest::keyClick(title, Qt::Key_Apostrophe, Qt::ControlModifier);
        QCOMPARE(title->text(), QString("Mine"));
        click(form, "?OK");
    });
    QTest::keyClick(fx.focusList(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(formRan);

    // Only the refusal produced a message; the second OK went through without one.
    QCOMPARE(fx.presenter.asked().size(), 1);
    QCOMPARE(highlighted(b), 1);
    QCOMPARE(shownCell(b, 4), QString("Mine"));
    Reader on;
    store::TivetRecord e;
    QVERIFY(on.entry(1, &e));
    QCOMPARE(fixed(e.title, 75), QString("Mine"));
    const QList<store::UpDateRecord> journal = on.journal();
    QCOMPARE(journal.size(), 2); // one for each OK
    // The two rows are numbered consecutively.
    QCOMPARE(journal[1].recordNumber, journal[0].recordNumber + 1);
}

void TestIntegration::failedSaveThenSuccessfulOneJournalsBoth() {
    ProgramFixture fx;
    seedEntries();
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);

    bool formRan = false;
    fx.onForm(1, [&](FormWindow* form) {
        formRan = true;
        auto* title = ctl<QLineEdit>(form, "?TIVT:TITLE");
        retype(title, "First try");
        // Another station holds the entries' file locked through the first OK.
        QProcess* station = fx.station({"lock"});
        // The station prints only once it holds the exclusive lock, so waiting for its line
        // guarantees that the OK below meets a locked file.
        QVERIFY(station->waitForReadyRead(20000));
        QCOMPARE(station->readLine().trimmed(), QByteArray("locked"));
        click(form, "?OK");
        QCOMPARE(fx.presenter.titles(), QStringList{"Record Insert Error"});
        QVERIFY(form->isVisible());
        // Any line on its input makes the station roll back and exit. Waiting for the exit ensures
        // the lock is gone before the second OK.
        station->write("done\n");
        QVERIFY(station->waitForFinished(20000));
        QCOMPARE(station->exitCode(), 0);
        retype(title, "Second try");
        click(form, "?OK");
    });
    click(b, "?INSERT:2");
    QVERIFY(formRan);

    QCOMPARE(highlighted(b), 4);
    Reader on;
    store::TivetRecord e;
    // The entry keeps number 4 through the failed save, and the count below shows that only one
    // record came of the two attempts.
    QVERIFY(on.entry(4, &e));
    QCOMPARE(fixed(e.title, 75), QString("Second try"));
    QCOMPARE(on.count(TableId::Tivet, Key::TivetRecordNumber), 4);
    const QList<store::UpDateRecord> journal = on.journal();
    QCOMPARE(journal.size(), 2);
    QCOMPARE(journal[1].recordNumber, journal[0].recordNumber + 1);
    // The row for the failed attempt stays in the journal with the title as it was at that moment.
    QCOMPARE(fixed(journal[0].title, 75), QString("First try"));
    QCOMPARE(fixed(journal[1].title, 75), QString("Second try"));
}

void TestIntegration::spellCheckChangesAWordOfTheDescription() {
    ProgramFixture fx;
    // An empty version means no dictionary was found, and the test stops there. The value is set
    // globally before the frame opens, and the fixture's destructor clears it again.
    const QString version = lookUpWordVersion();
    QVERIFY2(!version.isEmpty(), "the Hunspell en_US dictionary is not installed");
    globals::setWordVersion(version);
    {
        Seed seed;
        QVERIFY(seed.addEntry({"Checked", 0, {}, 0, {}, "This is a tset."}));
    }
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);

    bool dialogSeen = false;
    fx.onForm(1, [&](FormWindow* form) {
        // Registered from within the form's watcher and before the spell button is clicked, since
        // that click returns only when the dialog has closed.
        fx.onWidget(
            []() -> QWidget* {
                // Once its suggestions are in: Change waits for them.
                auto* dialog =
                    qobject_cast<spell::SpellCheckDialog*>(QApplication::activeModalWidget());
                return dialog && ctl<QPushButton>(dialog, "?CHANGE")->isEnabled() ? dialog
                                                                                  : nullptr;
            },
            [&](QWidget* dialog) {
                dialogSeen = true;
                auto* list = ctl<QListWidget>(dialog, "?SUGGESTIONS");
                // Picks the suggestion by its exact text, so its place in the list does not
                // matter.
                const auto found = list->findItems("test", Qt::MatchExactly);
                QVERIFY2(!found.isEmpty(), "no suggestion \"test\"");
                list->setCurrentItem(found.first());
                click(dialog, "?CHANGE");
            });
        click(form, "?LUMENARSPELL");
        QVERIFY(dialogSeen);
        QCOMPARE(ctl<QPlainTextEdit>(form, "?TIVT:DESCRIPTION")->toPlainText(),
                 QString("This is a test."));
        QCOMPARE(fx.presenter.titles(), QStringList{"MS Word Spell Check"});
        click(form, "?OK");
    });
    click(b, "?CHANGE:2");
    // Checked again outside the form's watcher: if the form had not opened, the check inside it
    // would not have run either.
    QVERIFY(dialogSeen);

    QCOMPARE(paneText(b), QString("This is a test."));
    Reader on;
    QString description;
    // The description is a memo kept apart from the fixed record, so the record argument can be
    // null here.
    QVERIFY(on.entry(1, nullptr, &description));
    QCOMPARE(description, QString("This is a test."));
}

QTEST_MAIN(TestIntegration)
#include "tst_integration.moc"
