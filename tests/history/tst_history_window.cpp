// The History and Deleted Entries windows through the real widgets, with
// the frame, the entry browse and the entry form as the program runs them.
#include "integration/ProgramFixture.h"

#include "browse/history/DeletedEntriesWindow.h"
#include "browse/history/EntryHistory.h"
#include "browse/history/HistoryWindow.h"
#include "browse/history/WordDiff.h"
#include "platform/widgets/AccessibleWindows.h"
#include "store/engine/postgres/ServerSetting.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace notivar;
using namespace notivar::test;
using browse::BrowseTivetWindow;
using browse::DeletedEntriesWindow;
using browse::DiffPiece;
using browse::HistoryWindow;

namespace {

// Warns with the label, so that a failure names the missing control. The caller still gets null
// and has to check it where a missing control is possible.
template <class T> T* ctl(QWidget* window, const QString& label) {
    T* w = window->findChild<T*>(label);
    if (!w)
        qWarning("no control %s", qPrintable(label));
    return w;
}

// The QVERIFY leaves only this helper: the test is marked as failed, but the caller goes on.
void click(QWidget* window, const QString& label) {
    auto* button = ctl<QPushButton>(window, label);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Selects the old text first, so that the typed text replaces it rather than being added to it.
void retype(QWidget* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

QPlainTextEdit* description(QWidget* form) {
    return ctl<QPlainTextEdit>(form, "?TIVT:DESCRIPTION");
}

// Waits for a visible window of the type, as it may come up only after some turns of the event
// loop. Gives null when the wait runs out, so callers check the result before using it.
template <class W> W* openWindow() {
    W* found = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<W*>(w); h && h->isVisible())
                found = h;
        return found != nullptr;
    });
    return shown ? found : nullptr;
}

// Chooses the rows of the history list showing journal numbers `numbers`.
void choose(HistoryWindow* h, const QList<qint64>& numbers) {
    // Starts from an empty selection, so the rows chosen are exactly those asked for. How many are
    // chosen decides what the pane shows: one row gives that version, two give their comparison.
    QTreeWidget* list = h->list();
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (numbers.contains(list->topLevelItem(i)->text(0).toLongLong()))
            list->topLevelItem(i)->setSelected(true);
}

QStringList column(HistoryWindow* h, int c) {
    QStringList out;
    for (int i = 0; i < h->list()->topLevelItemCount(); ++i)
        out << h->list()->topLevelItem(i)->text(c);
    return out;
}

// Reads the entry through a Reader of its own and not from a window, so it tells what is stored.
// An entry that does not exist gives an empty title, which is how the tests see a deletion.
QString titleOf(int number, QString* text = nullptr) {
    Reader on;
    store::TivetRecord e;
    if (!on.entry(number, &e, text))
        return {};
    return store::readFixed(e.title, 75);
}

// Opened over the frame, where the user is, not where the window manager
// would put a window without a place (a corner of the screen).
bool overFrame(QWidget* window, ProgramFixture& fx) {
    // Compares the centres and allows 4 pixels across and down together, for rounding and frame
    // sizes.
    const QPoint off = window->frameGeometry().center() - fx.frame->frameGeometry().center();
    return off.manhattanLength() <= 4;
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void wordDiffMarksInsertionsAndDeletions_data();
    void wordDiffMarksInsertionsAndDeletions();
    void changedTwiceThenRestoredToTheFirstVersion();
    void deletedEntryRestoredUnderItsOldNumber();
    void viewWindowShowsItsOwnEntrysHistory();

private:
    // Adds or changes the highlighted entry through the entry form.
    void save(ProgramFixture& fx, bool add, const QString& title, const QString& text) {
        // Set by the handler, so a form that never opened fails the test instead of passing in
        // silence. The handler is registered before the key is pressed, since the form runs within
        // that key press.
        bool ran = false;
        fx.onForm(1, [&](FormWindow* form) {
            ran = true;
            retype(ctl<QLineEdit>(form, "?TIVT:TITLE"), title);
            description(form)->setPlainText(text);
            click(form, "?OK");
        });
        // Insert opens the form for a new entry and Ctrl+Return opens it for the highlighted one,
        // so a change relies on the browse standing on the right row.
        if (add)
            QTest::keyClick(fx.focusList(), Qt::Key_Insert);
        else
            QTest::keyClick(fx.focusList(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(ran);
    }
    QAction* menuItem(ProgramFixture& fx, const char* label) {
        return fx.frame->findChild<QAction*>(QLatin1String(label));
    }
};

void TestHistoryWindow::init() {
    // On a server a schema of its own stands for each test's fresh folder.
    static int serial = 0;
    // Runs before each test and each data row, ahead of the fixture that opens the store. Process
    // number and counter together keep names apart between runs at the same time, as in h4711_1
    // and h4711_2.
    if (store::usesServer())
        qputenv("NOTIVAR_SCHEMA", "h" + QByteArray::number(QCoreApplication::applicationPid()) +
                                      "_" + QByteArray::number(++serial));
}

void TestHistoryWindow::wordDiffMarksInsertionsAndDeletions_data() {
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    // Removed text stands in [-...-] and added text in {+...+}, so the marks can be read without
    // the colours or styles of the HTML.
    QTest::addColumn<QString>("marked"); // the HTML's plain text
    QTest::newRow("word changed") << "Use lp to print."
                                  << "Use lpr to print."
                                  << "Use [-lp-]{+lpr+} to print.";
    // The added piece takes the space after the word with it, so that what is left still has just
    // one space.
    QTest::newRow("word added") << "print now"
                                << "print it now"
                                << "print {+it +}now";
    // Removing a line takes its line break along, or an empty line would be left behind.
    QTest::newRow("line removed") << "one\ntwo\nthree"
                                  << "one\nthree"
                                  << "one\n[-two\n-]three";
    // The space between the two replaced words is unchanged and splits them into two pairs instead
    // of one long replacement.
    QTest::newRow("several words replaced") << "the old grey cat sat"
                                            << "the new black cat sat"
                                            << "the [-old-]{+new+} [-grey-]{+black+} cat sat";
    QTest::newRow("same") << "alike"
                          << "alike"
                          << "alike";
    QTest::newRow("from nothing") << ""
                                  << "new text"
                                  << "{+new text+}";
    // The angle brackets are the entry's own text and must be escaped in the HTML; otherwise they
    // would vanish as tags.
    QTest::newRow("markup kept as text") << "a <b>"
                                         << "a <i>"
                                         << "a <[-b-]{+i+}>";
}

void TestHistoryWindow::wordDiffMarksInsertionsAndDeletions() {
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QFETCH(QString, marked);
    const QList<DiffPiece> pieces = browse::wordDiff(older, newer);
    QString rebuiltOld, rebuiltNew;
    // No text may be lost or invented: the pieces without the added ones give the older text, and
    // those without the removed ones give the newer. For "lp" to "lpr", "Use " and " to print." go
    // into both, and the changed word goes into one each.
    for (const DiffPiece& p : pieces) {
        if (p.kind != DiffPiece::Added)
            rebuiltOld += p.text;
        if (p.kind != DiffPiece::Removed)
            rebuiltNew += p.text;
    }
    QCOMPARE(rebuiltOld, older);
    QCOMPARE(rebuiltNew, newer);
    QTextDocument doc;
    doc.setHtml(browse::diffHtml(pieces));
    // Line breaks from the HTML may come back as either of Qt's separator characters; both are
    // made plain newlines before comparing.
    QCOMPARE(doc.toPlainText()
                 .replace(QChar::LineSeparator, u'\n')
                 .replace(QChar::ParagraphSeparator, u'\n'),
             marked);
}

void TestHistoryWindow::changedTwiceThenRestoredToTheFirstVersion() {
    ProgramFixture fx;
    browse::registerEntryHistory(); // as the program entry does
    installAccessibleWindowRoles();
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    // These three saves make journal numbers 1, 2 and 3 of entry 1, which the choices below go by.
    save(fx, true, "First title", "Print with lp.");
    save(fx, false, "Second title", "Print with lpr.");
    save(fx, false, "Third title", "Print with lpr, or from the menu.");
    QCOMPARE(titleOf(1), QString("Third title"));

    menuItem(fx, "?HISTORY")->trigger();
    HistoryWindow* h = openWindow<HistoryWindow>();
    QVERIFY(h);
    QVERIFY(overFrame(h, fx));
    // Read out as a window with its title, as dialogs are.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(h);
    QVERIFY(read);
    QCOMPARE(read->role(), QAccessible::Window);
    QCOMPARE(read->text(QAccessible::Name), QString("History of Entry 1"));
    QCOMPARE(h->entry(), 1u);
    QCOMPARE(column(h, 0), (QStringList{"3", "2", "1"})); // newest first
    QCOMPARE(column(h, 3), (QStringList{"changed", "changed", "added"}));
    // Names the fields that differ from the version before; the first version has none to compare
    // with.
    QCOMPARE(column(h, 4),
             (QStringList{"Title, Description", "Title, Description", "(first version)"}));
    QVERIFY(!column(h, 1)[0].isEmpty());
    QVERIFY(!column(h, 2)[0].isEmpty());

    // The number chosen first does not matter here: the comparison must run from the older to the
    // newer, with "lp" as the removed word.
    choose(h, {1, 3});
    const QString compared = h->pane()->toPlainText();
    QVERIFY2(compared.contains("Version 1") && compared.contains("Version 3"),
             qPrintable(compared));
    QVERIFY2(compared.contains("Print with [-lp-]{+lpr, or from the menu+}."),
             qPrintable(compared));
    QVERIFY(!ctl<QPushButton>(h, "?HISTORY:RESTORE")->isEnabled()); // two chosen

    // Restore the first version; another station changes the entry before OK.
    choose(h, {1});
    QVERIFY(h->pane()->toPlainText().contains("Print with lp."));
    // A second context on the same data plays the other station.
    store::Context station;
    station.relation(TableId::Tivet).open();
    bool refused = false;
    // The form holds the values of version 1, although the stored entry is at its third.
    fx.onForm(1, [&](FormWindow* form) {
        QCOMPARE(form->windowTitle(), QString("Changing a Tivet Record"));
        QCOMPARE(ctl<QLineEdit>(form, "?TIVT:TITLE")->text(), QString("First title"));
        QCOMPARE(description(form)->toPlainText(), QString("Print with lp."));
        store::TableManager& other = station.table(TableId::Tivet);
        other.watch();
        QVERIFY(other.fetchByPosition(1).ok());
        store::setFieldText(station.tivet().title, "Station title");
        // Saved while the form is open, so what the form read is out of date by the time OK is
        // clicked. That is what makes the save be refused.
        QCOMPARE(station.relation(TableId::Tivet).update(false), store::UpdateResult::Ok);
        click(form, "?OK");
        refused = fx.presenter.count("Record Was Not Updated") == 1;
        // The form shows the station's version; leave it as it is.
        QCOMPARE(ctl<QLineEdit>(form, "?TIVT:TITLE")->text(), QString("Station title"));
        // Has to be set before Cancel is clicked, because closing the form brings up this
        // question.
        fx.presenter.answer("Save Record", No);
        click(form, "?CANCEL");
    });
    click(h, "?HISTORY:RESTORE");
    // Can be checked straight away, as the click on Restore comes back only after the form has
    // closed.
    QVERIFY(refused);
    QCOMPARE(titleOf(1), QString("Station title"));
    station.relation(TableId::Tivet).close();

    // Again, with nobody in between: the first version is back.
    h = openWindow<HistoryWindow>();
    QVERIFY(h);
    choose(h, {1});
    // The form already holds the first version, so OK alone is enough.
    fx.onForm(1, [&](FormWindow* form) { click(form, "?OK"); });
    click(h, "?HISTORY:RESTORE");
    QString text;
    QCOMPARE(titleOf(1, &text), QString("First title"));
    QCOMPARE(text, QString("Print with lp."));
    // The restore is a version of its own, after the copy the refused OK
    // left (every OK leaves one), and the browse shows it.
    QTRY_COMPARE(column(h, 0), (QStringList{"5", "4", "3", "2", "1"}));
    QCOMPARE(column(h, 3).value(0), QString("changed"));
    // versions() runs oldest first, the reverse of the list: last() is number 5, the restore, and
    // index 3 is number 4.
    QCOMPARE(h->versions().last().title(), QString("First title"));
    QCOMPARE(h->versions()[3].stamp.kind, store::JournalKind::Changed);
    QCOMPARE(b->list()->highlighted()->title, QString("First title"));
    h->close();
}

void TestHistoryWindow::deletedEntryRestoredUnderItsOldNumber() {
    ProgramFixture fx;
    browse::registerEntryHistory(); // as the program entry does
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    // Comes first so that the entry to be deleted gets number 2 and one entry remains in the
    // browse.
    save(fx, true, "Keeper", "Stays.");
    save(fx, true, "Doomed", "Goes, then comes back.");
    QCOMPARE(b->list()->highlighted()->recordNumber, 2u);
    // The answer is laid ready before the key, since the question is asked while the key press is
    // being handled.
    fx.presenter.answer("Confirm Delete", Yes);
    QTest::keyClick(fx.focusList(), Qt::Key_Delete);
    QCOMPARE(titleOf(2), QString());

    menuItem(fx, "?DELETED")->trigger();
    DeletedEntriesWindow* d = openWindow<DeletedEntriesWindow>();
    QVERIFY(d);
    QVERIFY(overFrame(d, fx));
    QCOMPARE(d->list()->topLevelItemCount(), 1);
    QCOMPARE(d->list()->topLevelItem(0)->text(0), QString("2"));
    QCOMPARE(d->list()->topLevelItem(0)->text(1), QString("Doomed"));
    bool ran = false;
    // A restore passes through the ordinary form for adding, filled with the deleted values, and
    // nothing is stored until OK.
    fx.onForm(1, [&](FormWindow* form) {
        ran = true;
        QCOMPARE(form->windowTitle(), QString("Adding a Tivet Record"));
        QCOMPARE(ctl<QLineEdit>(form, "?TIVT:TITLE")->text(), QString("Doomed"));
        click(form, "?OK");
    });
    click(d, "?DELETED:RESTORE");
    QVERIFY(ran);
    QString text;
    QCOMPARE(titleOf(2, &text), QString("Doomed")); // its old number was free
    QCOMPARE(text, QString("Goes, then comes back."));
    // The open window has to drop the entry by itself once it is back.
    QCOMPARE(d->list()->topLevelItemCount(), 0);
    QCOMPARE(fx.presenter.asked().size(), 1); // only the delete's question

    // Its history: added, deleted, added again.
    store::Context ctx;
    // Reads the journal with a context apart from the program's, so it sees what was stored and
    // not what a window holds.
    store::JournalHistory history(ctx);
    QVERIFY(history.open());
    QList<store::JournalVersion> versions;
    QVERIFY(history.versions(2, versions).ok());
    QCOMPARE(versions.size(), 3);
    // Oldest first: index 0 is the first adding. The restore counts as a new adding and not as a
    // change, because the entry was gone at the time.
    QCOMPARE(versions[1].stamp.kind, store::JournalKind::Deleted);
    QCOMPARE(versions[2].stamp.kind, store::JournalKind::Added);
    d->close();
}

void TestHistoryWindow::viewWindowShowsItsOwnEntrysHistory() {
    ProgramFixture fx;
    browse::registerEntryHistory();
    BrowseTivetWindow* b = fx.start();
    QVERIFY(b);
    save(fx, true, "One", "First.");
    save(fx, true, "Two", "Second.");
    QCOMPARE(b->list()->highlighted()->recordNumber, 2u);
    b->view();
    QMdiArea* area = fx.frame->documentArea();
    QMdiSubWindow* viewing = nullptr;
    // The assignment stands inside the condition so that the search is repeated until the window
    // appears.
    QTRY_VERIFY((viewing = area->findChild<QMdiSubWindow*>("ViewTivet:window")) != nullptr);
    // The browse moves on to entry 1; the view window still shows entry 2.
    QTest::keyClick(fx.focusList(), Qt::Key_Up);
    QCOMPARE(b->list()->highlighted()->recordNumber, 1u);
    // Makes the view window active and moves the focus into it before the menu item is used, so
    // that the command can tell which window the user is in.
    area->setActiveSubWindow(viewing);
    viewing->widget()->findChild<QLineEdit*>()->setFocus();
    QTRY_VERIFY(viewing->isAncestorOf(QApplication::focusWidget()));
    menuItem(fx, "?HISTORY")->trigger();
    HistoryWindow* h = openWindow<HistoryWindow>();
    QVERIFY(h);
    // The browse stands on entry 1 by now, so 2 can only have come from the view window.
    QCOMPARE(h->entry(), 2u);
    // Entry 2 was saved once, so its list has one row and holds nothing of entry 1.
    QCOMPARE(column(h, 3), QStringList{"added"});
    // Ctrl+H is the menu item's key.
    QCOMPARE(menuItem(fx, "?HISTORY")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_H));
    h->close();
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_history_window.moc"
