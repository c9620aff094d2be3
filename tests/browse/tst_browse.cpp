/*
 * Runs the browse window against a store filled for each test, and its list model alone in one
 * case, checking what is listed, highlighted, shown in the description pane and asked of the
 * update form. Entries are mostly written in a block that ends before the window opens; the test
 * then sends key and mouse events and reads back the model, the highlight and the fixture's logs.
 * A form's answers are queued as a script before the key or button that opens it. New entries are
 * numbered from 1 in the order of writing, and many expected values rest on that.
 */
#include "BrowseFixture.h"

#include "browse/list/BrowseList.h"
#include "browse/list/BrowseListModel.h"
#include "platform/core/ListFormat.h"
#include "platform/widgets/StatusSink.h"
#include "platform/widgets/WindowBehaviour.h"

#include <QAccessible>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace notivar;
using namespace notivar::test;
using browse::BrowseTivetWindow;
using forms::REQ_CHANGE;
using forms::REQ_DELETE;
using forms::REQ_INSERT;

namespace {

QTableView* listOf(BrowseTivetWindow* b) {
    return b->findChild<QTableView*>("?BROWSE:1");
}
QPushButton* buttonOf(BrowseTivetWindow* b, const char* label) {
    return b->findChild<QPushButton*>(label);
}
QTabWidget* sheetOf(BrowseTivetWindow* b) {
    return b->findChild<QTabWidget*>("?CURRENTTAB");
}
// Each tab has its own description pane, and only the one on the current tab's page is visible, so
// looking for the visible one finds the pane in use. All four labels must exist, since the result
// of each lookup is used directly. A hidden window gives nullptr.
QPlainTextEdit* visiblePane(BrowseTivetWindow* b) {
    for (const char* label : {"?TIVT:DESCRIPTION", "?TIVT:DESCRIPTION:2", "?TIVT:DESCRIPTION:3",
                              "?TIVT:DESCRIPTION:4"}) {
        auto* pane = b->findChild<QPlainTextEdit*>(label);
        if (pane->isVisible())
            return pane;
    }
    return nullptr;
}
// Record number of the highlighted entry, 0 when the list is empty.
int highlighted(BrowseTivetWindow* b) {
    // The stored number is unsigned; the cast lets tests compare it with plain int literals, as
    // QCOMPARE wants both sides of one type.
    const store::BrowseRow* row = b->list()->highlighted();
    return row ? static_cast<int>(row->recordNumber) : 0;
}
QString highlightedTitle(BrowseTivetWindow* b) {
    const store::BrowseRow* row = b->list()->highlighted();
    return row ? row->title : QString();
}
// Reads the rows the model holds, which is one page at most. A test that expects every title here
// must therefore write few enough entries to fit a page.
QStringList titlesShown(BrowseTivetWindow* b) {
    QStringList out;
    for (const store::BrowseRow& r : b->list()->model()->rows())
        out << r.title;
    return out;
}
// Here row is the place in the loaded page, counted from 0, and not a record number: on a fresh
// record number tab, row 2 is entry 3. The point is in viewport coordinates, so clicks have to go
// to list->viewport().
QPoint rowCentre(BrowseTivetWindow* b, int row) {
    QTableView* list = listOf(b);
    return list->visualRect(list->model()->index(row, 4)).center();
}
// A widget has the focus only while its window is active, hence the activation first. The check
// waits for the focus to arrive; when it fails it leaves only this helper, and the calling test
// goes on with the failure recorded.
void focusList(BrowseFixture& fx, BrowseTivetWindow* b) {
    QApplication::setActiveWindow(&fx.frame);
    listOf(b)->setFocus();
    QTRY_VERIFY(listOf(b)->hasFocus());
}
// Tabs count from 1 here, as in browse::orderForTab(), while the tab widget counts from 0: tab 4
// is index 3.
void selectTab(BrowseTivetWindow* b, int tab) {
    sheetOf(b)->setCurrentIndex(tab - 1);
}

// Titles A..; two categories and two operating systems.
void addSample(StoreWriter& w, const QStringList& titles) {
    const int net = w.addCategory("Networking");
    const int print = w.addCategory("Printing");
    const int linux = w.addOpSys("Linux");
    const int windows = w.addOpSys("Windows");
    // Category alternates and every third entry is on Linux: entry 1 is Networking on Linux, 2
    // Printing on Windows, 3 Networking on Windows, 4 Printing on Linux.
    for (int i = 0; i < titles.size(); ++i) {
        Entry e;
        e.title = titles[i];
        e.category = i % 2 ? print : net;
        e.catName = i % 2 ? "Printing" : "Networking";
        e.os = i % 3 ? windows : linux;
        e.osName = i % 3 ? "Windows" : "Linux";
        // Day numbers follow each other, so entry 1 has 75000 and entry 2 has 75001. The opening
        // test formats 75000 to check the date column.
        e.date = 75000 + i;
        e.description = "About " + titles[i];
        QVERIFY(w.addEntry(e));
    }
}

// Keystrokes with any text (QTest::keyClicks takes ASCII only).
void typeText(QWidget* w, const QString& text) {
    // Each character is a separate key event with no usable key code, so the list can act only on
    // the text it carries.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Keeps the status texts in the order they came, so a test can look at the latest. It is
// registered by pointer and must be unregistered before it goes out of scope.
struct RecordingSink : StatusSink {
    void showStatus(const QString& text) override { shown << text; }
    QStringList shown;
};

} // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table of rows for which the slot of the same name is run, once per row.
class TestBrowse : public QObject {
    Q_OBJECT

private slots:
    void staleAnswersAreDropped();
    void opensOnTheFirstEntryWithItsDescription();
    void emptyTable();
    void optionalKeysLeaveEntriesOut_data();
    void optionalKeysLeaveEntriesOut();
    void categoriesTabOrdersByOsNumber();
    void locatorStepsThroughEqualFirstLetters();
    void titlesFollowTheCollation();
    void recordNumberLocator_data();
    void recordNumberLocator();
    void tabChangeKeepsTheHighlightedEntry();
    void pagingHoldsOnlyAPage();
    void paneShowsTheHighlightedEntrysDescription();
    void thumbDragPositionsTheList();
    void resizingSpreadsTheControlsAndRefillsThePage();
    void addEditDeleteThroughTheForm();
    void cancelledFormsLeaveTheListWhereItWas();
    void entryGoneBeforeEditIsARetrievalError();
    void popupMirrorsTheButtons();
    void viewHelpAndExit();
    void escClosesTheBrowseOnly();
    void buttonsKeepTheirAltKeysOverTheFramesMenus();
};

// The model numbers its requests by generation. Once newGeneration() has been called, rows that
// arrive under an earlier number are refused with false and leave the model as it was, so a slow
// page cannot mix with a newer refill.
void TestBrowse::staleAnswersAreDropped() {
    const auto format = ListFormat::parse("48R(2)|M~Number~C(0)@n_10@80L(2)|M~Title~C@s75@");
    browse::BrowseListModel model(*format);
    // Watches the model through every change below and turns a wrong signal or index into a test
    // failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    store::BrowseRow a;
    a.recordNumber = 1;
    const quint64 asked = model.newGeneration();
    QVERIFY(model.setRows(asked, {a}));
    // A refill starts while a page asked for under `asked` is still out.
    const quint64 refill = model.newGeneration();
    store::BrowseRow b;
    b.recordNumber = 2;
    QVERIFY(!model.append(asked, {b}));
    QVERIFY(!model.setRows(asked, {b, b}));
    // Both refused calls came after the new generation began, and the row from before is still
    // there: starting a refill does not empty the model.
    QCOMPARE(model.rowCount(), 1);
    // Rows under the current generation are added after those already held, so entry 2 becomes the
    // second row.
    QVERIFY(model.append(refill, {b}));
    QCOMPARE(model.rowCount(), 2);
    // The number is right-aligned in ten places by the column's picture, which makes nine spaces
    // before the 2.
    QCOMPARE(model.data(model.index(1, 0)).toString(), QString("         2"));
}

// Covers the state right after opening: the first tab, the first entry highlighted, and its text
// in the pane. It also checks the cells, their spoken form, the column widths and what happens to
// text typed into the pane.
void TestBrowse::opensOnTheFirstEntryWithItsDescription() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount a share", "Reset the spooler", "Find swap space"});
    }
    RecordingSink sink;
    WindowBehaviour::setDefaultStatusSink(&sink);
    BrowseTivetWindow* b = fx.open();
    QVERIFY(b);
    QCOMPARE(ErrorManager::instance().currentProcedure(), QString("BrowseTivet"));
    QCOMPARE(sheetOf(b)->currentIndex(), 0);
    QCOMPARE(highlighted(b), 1);
    QCOMPARE(visiblePane(b)->toPlainText(), QString("About Mount a share"));
    // The highlighted entry is also loaded into the browse's own buffers, together with its
    // operating system and category. Forms work in these same buffers, so they must match the
    // highlight.
    QCOMPARE(store::fieldText(b->context().tivet().title), QString("Mount a share"));
    QCOMPARE(store::fieldText(b->context().opSys().name), QString("Linux"));
    QCOMPARE(store::fieldText(b->context().category().description), QString("Networking"));
    QTableView* list = listOf(b);
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("Number"));
    QCOMPARE(list->model()->data(list->model()->index(0, 2)).toString(),
             pictures::formatDate(75000));
    QCOMPARE(list->model()->data(list->model()->index(1, 1)).toString(), QString("Printing"));
    // A screen reader hears the cells without the pictures' padding.
    QVERIFY(list->model()->data(list->model()->index(0, 0)).toString().startsWith(' '));
    // The cell's display text keeps its leading spaces, while the accessible name is trimmed; both
    // are checked on the same cell.
    QCOMPARE(QAccessible::queryAccessibleInterface(list)->tableInterface()->cellAt(0, 0)->text(
                 QAccessible::Name),
             QString("1"));
    QCOMPARE(list->model()->data(list->model()->index(0, 2), Qt::AccessibleTextRole).toString(),
             pictures::formatDate(75000).trimmed());
    // The last column (Title) reaches the list's right edge.
    QHeaderView* header = list->horizontalHeader();
    // The section's left edge plus its width must equal the viewport's width exactly: less would
    // leave a gap at the right, more would push the titles out of sight.
    const int last = list->model()->columnCount() - 1;
    QCOMPARE(header->sectionViewportPosition(last) + header->sectionSize(last),
             list->viewport()->width());
    // Typed text in the pane is not kept: moving the highlight shows the stored text.
    visiblePane(b)->setPlainText("scribbled");
    focusList(fx, b);
    // Giving the list the focus sends this status text. With nothing recorded, value(-1) yields an
    // empty string, so the comparison fails without reading out of range.
    QCOMPARE(sink.shown.value(sink.shown.size() - 1), QString("Browsing Records"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(visiblePane(b)->toPlainText(), QString("About Reset the spooler"));
    QCOMPARE(b->context().tivet().recordNumber, 2u);
    // The sink is a local variable, so its pointer is withdrawn before the test returns.
    WindowBehaviour::setDefaultStatusSink(nullptr);
}

// Nothing is written to the store, so every command that needs an entry must be disabled or do
// nothing, while Add stays available.
void TestBrowse::emptyTable() {
    BrowseFixture fx;
    BrowseTivetWindow* b = fx.open();
    QVERIFY(b);
    QTableView* list = listOf(b);
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(!buttonOf(b, "?CHANGE:2")->isEnabled());
    QVERIFY(!buttonOf(b, "?DELETE:2")->isEnabled());
    QVERIFY(buttonOf(b, "?INSERT:2")->isEnabled());
    QVERIFY(visiblePane(b)->toPlainText().isEmpty());
    // With no row to highlight, the record buffer holds number 0.
    QCOMPARE(b->context().tivet().recordNumber, 0u);
    focusList(fx, b);

    // The point is where a first row would be. Clicks, Ctrl+Enter and Delete must all end without
    // a request, since there is no entry to hand to the form.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(fx.requests.isEmpty());

    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QMenu* popup = b->popupMenu();
    // The menu may need further events before it is on screen, so this waits for it.
    QTRY_VERIFY(popup->isVisible());
    const QList<QAction*> items = popup->actions();
    QCOMPARE(items.size(), 5); // and History... after a separator
    QCOMPARE(items[0]->text(), QString("&Add"));
    QVERIFY(items[0]->isEnabled());
    QVERIFY(!items[1]->isEnabled());
    QVERIFY(!items[2]->isEnabled());
    QVERIFY(!items[4]->isEnabled()); // no entry to show the history of
    popup->close();

    // Insert presses Add: a new number is held for the form; Cancel releases it.
    fx.scripts << [](TinyTivetForm& form) {
        QCOMPARE(form.number->text(), QString("1"));
        form.cancel->click();
    };
    // The popup has been open in between, so the list gets the focus back before the key is sent.
    focusList(fx, b);
    QTest::keyClick(list, Qt::Key_Insert);
    // Comparing the whole log shows that Insert made the one request and that the earlier clicks
    // and keys made none.
    QCOMPARE(fx.requests, QList<uint8_t>{REQ_INSERT});
    QCOMPARE(list->model()->rowCount(), 0);
    // After a cancelled form the focus is on the list again, so the keyboard can go on from there.
    QCOMPARE(b->focusWidget(), list);
    QVERIFY(!buttonOf(b, "?CHANGE:2")->isEnabled());

    // View on an empty list hands over the number 0.
    buttonOf(b, "?BUTTON8")->click();
    QCOMPARE(fx.viewed, QList<int32_t>{0});
    QVERIFY(fx.presenter.asked().isEmpty());
}

void TestBrowse::optionalKeysLeaveEntriesOut_data() {
    // Tab 1 lists all three entries. Entry 1 is missing from the other tabs, as nothing in it
    // gives them a key. Entry 2 is missing only from the operating system tab, where a number
    // without a name is not enough; on the categories and title tabs it sorts first.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("listed");
    // Entry 1: no title, no names, numbers 0. Entry 2: no title or names,
    // but numbers. Entry 3: an ordinary entry.
    QTest::newRow("record number") << 1 << QStringList{"", "", "Trace DNS"};
    QTest::newRow("operating system") << 2 << QStringList{"Trace DNS"};
    QTest::newRow("categories") << 3 << QStringList{"", "Trace DNS"};
    QTest::newRow("title") << 4 << QStringList{"", "Trace DNS"};
}

void TestBrowse::optionalKeysLeaveEntriesOut() {
    QFETCH(int, tab);
    QFETCH(QStringList, listed);
    BrowseFixture fx;
    {
        StoreWriter w;
        const int cat = w.addCategory("Networking");
        const int os = w.addOpSys("Linux");
        // An entry with every field at its default, which becomes entry 1.
        QVERIFY(w.addEntry({}));
        Entry numbersOnly;
        numbersOnly.category = cat;
        numbersOnly.os = os;
        QVERIFY(w.addEntry(numbersOnly));
        // The fields are given by position: title, category name and number, system name and
        // number, date, description.
        QVERIFY(w.addEntry({"Trace DNS", "Networking", cat, "Linux", os, 75000, "dig"}));
    }
    BrowseTivetWindow* b = fx.open();
    selectTab(b, tab);
    QCOMPARE(titlesShown(b), listed);
    // Edit follows whether the tab has any row, not whether the store has any entry.
    QCOMPARE(buttonOf(b, "?CHANGE:2")->isEnabled(), !listed.isEmpty());
}

// Within one category name the order is by the system's number, not its name or the order of
// entry. Number 2 must come before 10: as names "AIX" would precede "Zeta 2", and as text "10"
// would precede "2".
void TestBrowse::categoriesTabOrdersByOsNumber() {
    BrowseFixture fx;
    {
        StoreWriter w;
        const int cat = w.addCategory("Shell");
        QList<int> os;
        for (int i = 1; i <= 10; ++i)
            os << w.addOpSys(i == 10 ? "AIX" : QString("Zeta %1").arg(i));
        // Same category name: OS 10 ("AIX") is entered first, OS 2 ("Zeta 2") second.
        QVERIFY(w.addEntry({"Alias a command", "Shell", cat, "AIX", os[9], 1, ""}));
        // The list of numbers is indexed from 0, so os[1] is system 2 and os[9] above is system
        // 10.
        QVERIFY(w.addEntry({"Alias a command", "Shell", cat, "Zeta 2", os[1], 1, ""}));
    }
    BrowseTivetWindow* b = fx.open();
    selectTab(b, 3);
    QCOMPARE(b->list()->model()->rowCount(), 2);
    QCOMPARE(b->list()->model()->row(0).os, 2);
    QCOMPARE(b->list()->model()->row(1).os, 10);
    // The operating system tab does sort by name, so the same two entries change places and "AIX"
    // leads.
    selectTab(b, 2);
    QCOMPARE(b->list()->model()->row(0).osName, QString("AIX"));
}

// A letter moves to the row below if that row begins with it, and otherwise to the first entry
// with that letter. Typing n three times from Apple therefore gives Net, New and Net again; case
// makes no difference.
void TestBrowse::locatorStepsThroughEqualFirstLetters() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Old", "New", "Apple", "Net", "Zip"});
    }
    BrowseTivetWindow* b = fx.open();
    selectTab(b, 4);
    QCOMPARE(highlightedTitle(b), QString("Old")); // the entry highlighted before
    focusList(fx, b);
    QTableView* list = listOf(b);
    // Home gives the locator a known start, because the tab change kept the highlight on Old.
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(titlesShown(b), (QStringList{"Apple", "Net", "New", "Old", "Zip"}));
    QCOMPARE(highlightedTitle(b), QString("Apple"));
    QTest::keyClicks(list, "n");
    QCOMPARE(highlightedTitle(b), QString("Net"));
    QTest::keyClicks(list, "N");
    QCOMPARE(highlightedTitle(b), QString("New"));
    // The row below begins with another letter: back to the first n.
    QTest::keyClicks(list, "n");
    QCOMPARE(highlightedTitle(b), QString("Net"));
    QTest::keyClicks(list, "o");
    QCOMPARE(highlightedTitle(b), QString("Old"));
    QCOMPARE(visiblePane(b)->toPlainText(), QString("About Old"));
    // Past the last value (Greek sorts after Latin): the last entry.
    typeText(list, QStringLiteral("ω"));
    QCOMPARE(highlightedTitle(b), QString("Zip"));
}

// Titles sort by language rules: case and accents do not separate letters, so "apple" precedes
// "Eagle" and "éclair" stands beside it, and Cyrillic follows Latin. Plain character codes would
// put "Zebra" before "apple" and "éclair" after it.
void TestBrowse::titlesFollowTheCollation() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Zebra", "éclair", "Über alles", "Яблоко", "apple", "Eagle"});
    }
    BrowseTivetWindow* b = fx.open();
    selectTab(b, 4);
    focusList(fx, b);
    QTableView* list = listOf(b);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(titlesShown(b),
             (QStringList{"apple", "Eagle", "éclair", "Über alles", "Zebra", "Яблоко"}));
    QTest::keyClicks(list, "u");
    QCOMPARE(highlightedTitle(b), QString("Über alles"));
    // A letter with its accent, in capitals, finds the same entries.
    typeText(list, QStringLiteral("É"));
    // The row below "Über alles" is "Zebra", so the search goes back to the first title in e,
    // which is "Eagle". The next e then steps to the row below, "éclair", whose accent is ignored.
    QCOMPARE(highlightedTitle(b), QString("Eagle"));
    typeText(list, QStringLiteral("e"));
    QCOMPARE(highlightedTitle(b), QString("éclair"));
    typeText(list, QStringLiteral("я"));
    QCOMPARE(highlightedTitle(b), QString("Яблоко"));
    // With this variable set, the finished window stays on screen for that many milliseconds so it
    // can be looked at; otherwise the test ends at once.
    if (qEnvironmentVariableIsSet("NOTIVAR_TEST_SCREENSHOT_HOLD"))
        QTest::qWait(qEnvironmentVariableIntValue("NOTIVAR_TEST_SCREENSHOT_HOLD"));
}

void TestBrowse::recordNumberLocator_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    // Entries 1-8 and 12; the highlight starts on 3.
    QTest::newRow("digit") << "5" << 5;
    // The first 7 goes to entry 7. The row below is 8, so the second 7 searches again from the
    // start and lands on 7 once more.
    QTest::newRow("same digit again") << "77" << 7;
    // After 8 the row below is 12, which begins with 1, so the highlight steps there and does not
    // go back to entry 1.
    QTest::newRow("row below begins with it") << "81" << 12;
    // Looking for 0 or later finds entry 1, the lowest number on file.
    QTest::newRow("letter counts as 0") << "x" << 1;
    // Entry 9 has been removed, so the next higher number, 12, is taken.
    QTest::newRow("at or after") << "9" << 12;
}

void TestBrowse::recordNumberLocator() {
    QFETCH(QString, typed);
    QFETCH(int, expected);
    BrowseFixture fx;
    {
        StoreWriter w;
        QStringList titles;
        for (int i = 1; i <= 12; ++i)
            titles << QString("Entry %1").arg(i);
        addSample(w, titles);
        // Removing 9 to 11 leaves a gap, so that a search for a missing number and a step from 8
        // to 12 can be tried.
        QVERIFY(w.removeEntry(9));
        QVERIFY(w.removeEntry(10));
        QVERIFY(w.removeEntry(11));
    }
    BrowseTivetWindow* b = fx.open();
    focusList(fx, b);
    QTest::keyClick(listOf(b), Qt::Key_End);
    QTest::keyClick(listOf(b), Qt::Key_Home);
    QTest::keyClicks(listOf(b), "3"); // from a place other than the first
    QCOMPARE(highlighted(b), 3);
    // Each character is a search of its own and digits are not gathered into one number: "81"
    // means 8 and then 1, never eighty-one.
    QTest::keyClicks(listOf(b), typed);
    QCOMPARE(highlighted(b), expected);
}

// The highlight belongs to an entry and not to a row, so changing the order must keep entry 3
// highlighted wherever it now stands.
void TestBrowse::tabChangeKeepsTheHighlightedEntry() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount", "Backup", "Trace", "Copy", "Export", "Zap", "Import"});
    }
    BrowseTivetWindow* b = fx.open();
    QTableView* list = listOf(b);
    focusList(fx, b);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(b, 2));
    QCOMPARE(highlighted(b), 3);
    for (int tab : {4, 2, 3, 1}) {
        selectTab(b, tab);
        QCOMPARE(b->list()->order(), browse::orderForTab(tab));
        QCOMPARE(highlighted(b), 3);
        QCOMPARE(visiblePane(b)->toPlainText(), QString("About Trace"));
        // Trace is sixth of seven in title order. A page filled only from it downwards would hold
        // two rows, so a full page shows that rows above it are loaded too.
        QCOMPARE(b->list()->model()->rowCount(), qMin(7, b->list()->pageRows()));
    }
    selectTab(b, 4);
    QStringList sorted = titlesShown(b);
    // These titles are plain ASCII and all begin with a capital, so a simple sort gives the same
    // order as the browse's collation.
    sorted.sort();
    QCOMPARE(titlesShown(b), sorted);
}

void TestBrowse::paneShowsTheHighlightedEntrysDescription() {
    // Each entry's description names it; the list reads only the
    // highlighted one's, so a pane left on an earlier row's text, or on a
    // text read before a save, shows the wrong name.
    BrowseFixture fx;
    {
        StoreWriter w;
        const int net = w.addCategory("Networking");
        const int linux = w.addOpSys("Linux");
        QVERIFY(w.addEntries(60, [&](int i) {
            // Titles run against the numbers, so the orders differ.
            return Entry{QString("Title %1").arg(60 - i, 2, 10, QChar('0')),
                         "Networking",
                         net,
                         "Linux",
                         linux,
                         75000,
                         QString("Description of entry %1").arg(i + 1)};
        }));
    }
    BrowseTivetWindow* b = fx.open();
    QTableView* list = listOf(b);
    // The expected text is built from the highlight at the moment of the call, so the same check
    // serves after any movement.
    const auto paneNamesHighlighted = [&] {
        return visiblePane(b)->toPlainText() ==
               QString("Description of entry %1").arg(highlighted(b));
    };
    QVERIFY(paneNamesHighlighted());
    focusList(fx, b);
    // The steps run in this order in one window, each starting where the one before left the
    // highlight. The name goes into the failure message to tell which step broke.
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"down", [&] { QTest::keyClick(list, Qt::Key_Down); }},
        {"down past the page",
         [&] {
             // As many presses as the page has rows leave the loaded page from whichever row the
             // highlight starts on.
             for (int i = 0; i < b->list()->pageRows(); ++i)
                 QTest::keyClick(list, Qt::Key_Down);
         }},
        {"page down", [&] { QTest::keyClick(list, Qt::Key_PageDown); }},
        {"up within the page", [&] { QTest::keyClick(list, Qt::Key_Up); }},
        {"page up", [&] { QTest::keyClick(list, Qt::Key_PageUp); }},
        {"end", [&] { QTest::keyClick(list, Qt::Key_End); }},
        {"click",
         [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(b, 1)); }},
        {"title tab", [&] { selectTab(b, 4); }},
        {"locator", [&] { typeText(list, "T"); }},
        {"thumb to the middle", [&] { b->list()->fillAtStep(50); }},
        {"record number tab", [&] { selectTab(b, 1); }},
        {"home", [&] { QTest::keyClick(list, Qt::Key_Home); }},
    };
    for (const auto& s : steps) {
        // A click or a tab change may have moved the focus, and the key steps need it on the list.
        focusList(fx, b);
        s.act();
        QVERIFY2(paneNamesHighlighted(), s.step);
    }

    // A save that changes the description: the pane shows the saved text,
    // not the one read with the page before the form opened.
    QTest::keyClick(list, Qt::Key_Down);
    // Home was the last step, so one Down puts the edit on entry 2, which has neighbours on both
    // sides for the moves further below.
    const int edited = highlighted(b);
    fx.scripts << [b](TinyTivetForm& form) {
        // The form works in the browse's buffers; it has no control for the memo.
        b->context().buffer(store::TableId::Tivet).setMemoText("Saved just now");
        form.ok->click();
    };
    buttonOf(b, "?CHANGE:2")->click();
    QCOMPARE(fx.requests.last(), REQ_CHANGE);
    QCOMPARE(highlighted(b), edited);
    QCOMPARE(visiblePane(b)->toPlainText(), QString("Saved just now"));
    // Moving away and back replaces the pane's text twice, so the saved text must come from the
    // entry itself and not merely be left standing in the pane.
    QTest::keyClick(list, Qt::Key_Up);
    QVERIFY(paneNamesHighlighted());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(visiblePane(b)->toPlainText(), QString("Saved just now"));
}

// With 1500 entries the model must never hold more than the visible page, however the highlight
// moves. Numbers follow the order of entry here, so the expected record numbers can be computed
// from the page size.
void TestBrowse::pagingHoldsOnlyAPage() {
    BrowseFixture fx;
    {
        StoreWriter w;
        QVERIFY(w.addEntries(1500, [](int i) {
            return Entry{QString("Entry %1").arg(i + 1, 4, 10, QChar('0')),
                         "",
                         0,
                         "",
                         0,
                         0,
                         QString(2000, QChar('x'))};
        }));
    }
    BrowseTivetWindow* b = fx.open();
    QTableView* list = listOf(b);
    QScrollBar* thumb = b->list()->thumb();
    const int page = b->list()->pageRows();
    QVERIFY(page >= 3 && page < 20);
    QCOMPARE(list->model()->rowCount(), page);
    // The thumb counts in steps from 0 to 100 and shows an estimate of the position, not a row
    // number.
    QCOMPARE(thumb->maximum(), 100);
    QCOMPARE(thumb->value(), 0);
    focusList(fx, b);
    for (int i = 0; i < page - 1; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(highlighted(b), page);
    QTest::keyClick(list, Qt::Key_Down); // past the last loaded row
    QCOMPARE(highlighted(b), page + 1);
    // The page moves on by one row: one is loaded at the bottom and one dropped at the top, so the
    // count stays the same.
    QCOMPARE(list->model()->rowCount(), page);
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(list, Qt::Key_PageDown);
    // PageDown moves by one row less than the page. With a page of 10, a hundred presses from
    // entry 11 reach 11 + 100 * 9 = 911.
    QCOMPARE(highlighted(b), page + 1 + 100 * (page - 1));
    QCOMPARE(list->model()->rowCount(), page);
    QVERIFY(thumb->value() > 0);
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(highlighted(b), 1500);
    QCOMPARE(thumb->value(), 100);
    QTest::keyClick(list, Qt::Key_PageUp);
    QCOMPARE(highlighted(b), 1500 - (page - 1));
    // The wheel moves three rows a notch.
    const int before = highlighted(b);
    QWheelEvent wheel(QPointF(20, 20), list->viewport()->mapToGlobal(QPointF(20, 20)), {},
                      QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    // An angle of 240 is two notches of 120, which at three rows each makes six; a positive angle
    // moves towards the start.
    QTRY_COMPARE(highlighted(b), before - 6);
    QCOMPARE(list->model()->rowCount(), page);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(highlighted(b), 1);
    QCOMPARE(list->model()->rowCount(), page);
}

void TestBrowse::thumbDragPositionsTheList() {
    BrowseFixture fx;
    {
        StoreWriter w;
        QVERIFY(w.addEntries(
            1001, [](int i) { return Entry{QString("Entry %1").arg(i), "", 0, "", 0, 0, ""}; }));
    }
    BrowseTivetWindow* b = fx.open();
    QScrollBar* thumb = b->list()->thumb();
    QTRY_VERIFY(thumb->isVisible());
    // The estimate bar is where the list's own vertical bar would be.
    QVERIFY(!listOf(b)->verticalScrollBar()->isVisible());
    // Sharing a parent with the list's own scroll bar shows that the estimate bar stands in that
    // bar's place and does not float over the rows.
    QCOMPARE(thumb->parentWidget(), listOf(b)->verticalScrollBar()->parentWidget());
    QVERIFY(thumb->height() > listOf(b)->viewport()->height() / 2);
    // Drag the thumb with the mouse to the middle of its groove.
    QStyleOptionSlider opt;
    // The option has to repeat the bar's present state by hand, since the bar's own method for it
    // is protected. If a value differed, the rectangles would not match what is drawn and the
    // press could miss the handle.
    opt.initFrom(thumb);
    opt.orientation = Qt::Vertical;
    opt.minimum = thumb->minimum();
    opt.maximum = thumb->maximum();
    opt.sliderPosition = thumb->sliderPosition();
    opt.sliderValue = thumb->value();
    opt.pageStep = thumb->pageStep();
    opt.singleStep = thumb->singleStep();
    const QRect handle = thumb->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                        QStyle::SC_ScrollBarSlider, thumb);
    const QRect groove = thumb->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                        QStyle::SC_ScrollBarGroove, thumb);
    QTest::mousePress(thumb, Qt::LeftButton, {}, handle.center());
    // The handle can move only by the groove's height less its own. With a groove of 200 and a
    // handle of 20, half of the 180 left moves it by 90, from the top to the middle.
    const int travel = groove.height() - handle.height();
    // Built by hand to carry the left button as held down, because a scroll bar ignores a move
    // without it.
    QMouseEvent move(
        QEvent::MouseMove, QPointF(handle.center().x(), handle.center().y() + travel / 2),
        thumb->mapToGlobal(QPointF(handle.center().x(), handle.center().y() + travel / 2)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &move);
    // One of the hundred steps covers about ten of the 1001 entries, so 30 entries allow three
    // steps of rounding around the middle entry, 501.
    QTRY_VERIFY(qAbs(highlighted(b) - 501) <= 30);
    QTest::mouseRelease(thumb, Qt::LeftButton, {},
                        QPoint(handle.center().x(), handle.center().y() + travel / 2));
    QTRY_VERIFY(qAbs(thumb->value() - 50) <= 3);
    QCOMPARE(b->list()->model()->rowCount(), b->list()->pageRows());
    // These entries have no description, so an empty pane is the right result.
    QCOMPARE(visiblePane(b)->toPlainText(), QString());
    QVERIFY(fx.presenter.asked().isEmpty());
}

// The size on opening is the smallest allowed. Extra width and height go into the list, which then
// loads more rows, while its distance from the window's right edge and the Exit button's from the
// bottom stay fixed.
void TestBrowse::resizingSpreadsTheControlsAndRefillsThePage() {
    BrowseFixture fx;
    {
        StoreWriter w;
        QVERIFY(w.addEntries(
            100, [](int i) { return Entry{QString("Entry %1").arg(i), "", 0, "", 0, 0, ""}; }));
    }
    BrowseTivetWindow* b = fx.open();
    auto* sub = qobject_cast<QMdiSubWindow*>(b->parentWidget());
    QVERIFY(sub);
    const QSize design = b->size();
    QCOMPARE(b->minimumSize(), design);
    const int rows = b->list()->pageRows();
    QCOMPARE(b->list()->model()->rowCount(), rows);
    QTableView* list = listOf(b);
    QPushButton* exit = buttonOf(b, "?BUTTON13");
    // right() is one less than the true edge, but the same measure is taken after resizing, so the
    // difference cancels out.
    const int listRightGap = design.width() - list->geometry().right();
    const int exitBottomGap = design.height() - exit->geometry().bottom();

    sub->resize(sub->size() + QSize(120, 200)); // as Tile does
    QTRY_COMPARE(b->size(), design + QSize(120, 200));
    QCOMPARE(b->width() - list->geometry().right(), listRightGap);
    QCOMPARE(b->height() - exit->geometry().bottom(), exitBottomGap);
    QTRY_VERIFY(b->list()->pageRows() > rows);
    // The refill follows the resize through the event loop, so the row count is waited for.
    QTRY_COMPARE(b->list()->model()->rowCount(), b->list()->pageRows());
    QCOMPARE(highlighted(b), 1);

    sub->resize(QSize(10, 10)); // never below the design size
    QTRY_COMPARE(b->size(), design);
    QTRY_COMPARE(b->list()->model()->rowCount(), rows);
}

void TestBrowse::addEditDeleteThroughTheForm() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount", "Backup", "Trace", "Copy"});
    }
    BrowseTivetWindow* b = fx.open();
    selectTab(b, 4); // Backup, Copy, Mount, Trace
    focusList(fx, b);
    QTableView* list = listOf(b);

    // Add: the held number is shown, the saved entry is highlighted in title order.
    fx.scripts << [](TinyTivetForm& form) {
        QCOMPARE(form.windowTitle(), QString("Adding a Tivet Record"));
        // Four entries are on file, so the number held for the new one is 5.
        QCOMPARE(form.number->text(), QString("5"));
        form.title->setText("Export");
        form.ok->click();
    };
    buttonOf(b, "?INSERT:2")->click();
    QCOMPARE(fx.requests.last(), REQ_INSERT);
    QCOMPARE(highlighted(b), 5);
    QCOMPARE(titlesShown(b), (QStringList{"Backup", "Copy", "Export", "Mount", "Trace"}));
    QCOMPARE(b->focusWidget(), list);

    // Edit by double click: the form gets the stored entry and the changed
    // entry is followed to its new place.
    fx.scripts << [](TinyTivetForm& form) {
        QCOMPARE(form.windowTitle(), QString("Changing a Tivet Record"));
        QCOMPARE(form.title->text(), QString("Mount"));
        form.title->setText("Zap");
        form.ok->click();
    };
    focusList(fx, b);
    // A double click as the platform delivers it: press, release, double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(b, 3));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(b, 3));
    QCOMPARE(fx.requests.last(), REQ_CHANGE);
    // Entry 1 moved from fourth place to the end, yet it is still the highlighted one: after a
    // save the list follows the record number.
    QCOMPARE(highlighted(b), 1);
    QCOMPARE(highlightedTitle(b), QString("Zap"));
    QCOMPARE(titlesShown(b).last(), QString("Zap"));
    QCOMPARE(visiblePane(b)->toPlainText(), QString("About Mount"));

    // Edit by Ctrl+Enter on Copy, Delete by the Delete key on Copy: the row
    // after it takes the highlight.
    fx.scripts << [](TinyTivetForm& form) { form.ok->click(); };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(b, 1));
    QCOMPARE(highlightedTitle(b), QString("Copy"));
    focusList(fx, b); // the offscreen platform does not give the frame back by itself
    // This is the keypad's Enter; the empty table test sends the main Return key with Ctrl.
    QTest::keyClick(list, Qt::Key_Enter, Qt::ControlModifier);
    QCOMPARE(fx.requests.last(), REQ_CHANGE);
    QCOMPARE(highlightedTitle(b), QString("Copy"));
    focusList(fx, b);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(fx.requests.last(), REQ_DELETE);
    QCOMPARE(fx.presenter.count("Confirm Delete"), 1);
    QCOMPARE(titlesShown(b), (QStringList{"Backup", "Export", "Trace", "Zap"}));
    QCOMPARE(highlightedTitle(b), QString("Export"));
    // Export was saved with a title and no description, so an empty pane shows that it changed
    // along with the highlight.
    QCOMPARE(visiblePane(b)->toPlainText(), QString());

    // Deleting the last row highlights the one before it.
    QTest::keyClick(list, Qt::Key_End);
    buttonOf(b, "?DELETE:2")->click();
    QCOMPARE(titlesShown(b), (QStringList{"Backup", "Export", "Trace"}));
    QCOMPARE(highlightedTitle(b), QString("Trace"));
    // The full log would show an extra request, such as a double click opening the form twice.
    QCOMPARE(fx.requests,
             (QList<uint8_t>{REQ_INSERT, REQ_CHANGE, REQ_CHANGE, REQ_DELETE, REQ_DELETE}));
    QCOMPARE(fx.fatal, QList<Msg>{});
}

// Three ways of backing out, from Add, Edit and Delete, must leave the highlight, the row count
// and the buffers as they were.
void TestBrowse::cancelledFormsLeaveTheListWhereItWas() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount", "Backup", "Trace"});
    }
    BrowseTivetWindow* b = fx.open();
    focusList(fx, b);
    QTest::keyClick(listOf(b), Qt::Key_Down);
    QCOMPARE(highlighted(b), 2);
    fx.scripts << [](TinyTivetForm& form) { form.cancel->click(); };
    buttonOf(b, "?INSERT:2")->click();
    QCOMPARE(highlighted(b), 2);
    QCOMPARE(b->list()->model()->rowCount(), 3);
    fx.scripts << [&fx, b](TinyTivetForm& form) {
        // The browse takes no input while the form works in its buffers.
        QTest::mouseClick(buttonOf(b, "?DELETE:2"), Qt::LeftButton);
        QTest::keyClick(listOf(b), Qt::Key_Down);
        sheetOf(b)->tabBar()->setFocus();
        QTest::keyClick(sheetOf(b)->tabBar(), Qt::Key_Right);
        QCOMPARE(sheetOf(b)->currentIndex(), 0);
        // The two are the cancelled insert and this change; the click on Delete above must not
        // have added a third.
        QCOMPARE(fx.requests.size(), 2);
        form.title->setText("Changed");
        form.cancel->click(); // "Save Record" answered No
    };
    // The changed title makes Cancel ask whether to save, so the answer has to be set before the
    // form is opened.
    fx.presenter.answer("Save Record", No);
    buttonOf(b, "?CHANGE:2")->click();
    QCOMPARE(highlighted(b), 2);
    QCOMPARE(highlightedTitle(b), QString("Backup"));
    fx.presenter.answer("Confirm Delete", No);
    buttonOf(b, "?DELETE:2")->click();
    QCOMPARE(highlighted(b), 2);
    QCOMPARE(b->list()->model()->rowCount(), 3);
    // The buffer holds the stored title again, not the "Changed" typed into the form.
    QCOMPARE(store::fieldText(b->context().tivet().title), QString("Backup"));
    // The number held for the cancelled insert was given back.
    StoreWriter w;
    // Three entries are on file, so the next number is 4; if the cancelled insert still held that
    // number, 5 would come out.
    QCOMPARE(w.addEntry({"Next", "", 0, "", 0, 0, ""}), 4);
}

// Edit reads the entry afresh before opening the form. When it is gone, the user gets a message,
// no form is requested, and the list is refilled.
void TestBrowse::entryGoneBeforeEditIsARetrievalError() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount", "Backup", "Trace"});
    }
    BrowseTivetWindow* b = fx.open();
    focusList(fx, b);
    QTest::keyClick(listOf(b), Qt::Key_Down);
    {
        // The browse is not told of this deletion and still shows the old row until Edit is
        // pressed.
        StoreWriter other; // another station deletes the highlighted entry
        QVERIFY(other.removeEntry(2));
    }
    buttonOf(b, "?CHANGE:2")->click();
    QCOMPARE(fx.presenter.count("Record Retrieval Error"), 1);
    QVERIFY(fx.presenter.asked().first().text.contains("the Tivet file.  Returning"));
    QVERIFY(fx.requests.isEmpty());
    // The list shows what is on file, on the row that took its place.
    QCOMPARE(highlighted(b), 3);
    QCOMPARE(b->list()->model()->rowCount(), 2);
}

void TestBrowse::popupMirrorsTheButtons() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount", "Backup", "Trace"});
    }
    BrowseTivetWindow* b = fx.open();
    focusList(fx, b);
    QTableView* list = listOf(b);
    // A right click highlights the row under it before the menu opens, so the menu's commands act
    // on the clicked entry.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowCentre(b, 2));
    QCOMPARE(highlighted(b), 3);
    QMenu* popup = b->popupMenu();
    QTRY_VERIFY(popup->isVisible());
    QStringList texts;
    for (QAction* item : popup->actions()) {
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        QVERIFY(item->isEnabled());
    }
    QCOMPARE(texts, (QStringList{"&Add", "&Edit", "&Delete", "-", "&History..."}));
    fx.scripts << [](TinyTivetForm& form) {
        QCOMPARE(form.title->text(), QString("Trace"));
        form.cancel->click();
    };
    // Item 1 is Edit, and the script's title check shows that it opens the entry that was
    // right-clicked.
    popup->actions()[1]->trigger();
    popup->close();
    QCOMPARE(fx.requests, QList<uint8_t>{REQ_CHANGE});
}

void TestBrowse::viewHelpAndExit() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount", "Backup", "Trace"});
    }
    QStringList keywords;
    // The requester is shared by all windows and refers to a local list, so it is cleared again
    // before the test ends.
    WindowBehaviour::setDefaultHelpRequester([&](const QString& k) { keywords << k; });
    BrowseTivetWindow* b = fx.open();
    focusList(fx, b);
    QTest::keyClick(listOf(b), Qt::Key_Down);
    // Every tab's View button hands over the highlighted entry.
    for (int tab = 1; tab <= 4; ++tab) {
        selectTab(b, tab);
        const char* label = tab == 1   ? "?BUTTON8"
                            : tab == 2 ? "?BUTTON10"
                            : tab == 3 ? "?BUTTON11"
                                       : "?BUTTON12";
        // Read after each tab change, so the check is that View agrees with the highlight at that
        // moment; the first value, 2, is checked separately below.
        const int expected = highlighted(b);
        QTest::mouseClick(buttonOf(b, label), Qt::LeftButton);
        QCOMPARE(fx.viewed.last(), expected);
    }
    QCOMPARE(fx.viewed.size(), 4);
    QCOMPARE(fx.viewed.first(), 2);

    QTest::mouseClick(buttonOf(b, "?HELP"), Qt::LeftButton);
    focusList(fx, b);
    QTest::keyClick(listOf(b), Qt::Key_F1);
    buttonOf(b, "?HELP")->setFocus();
    QTest::keyClick(buttonOf(b, "?HELP"), Qt::Key_F1);
    // Three sources in turn: the Help button, F1 on the list, and F1 on the Help button itself,
    // each with a keyword of its own.
    QCOMPARE(keywords, (QStringList{"~Contents", "~BrowseTivet", "Browse"}));
    WindowBehaviour::setDefaultHelpRequester({});

    QTest::mouseClick(buttonOf(b, "?BUTTON13"), Qt::LeftButton);
    QCOMPARE(fx.closeDowns, 1);
}

// Esc ends the browse alone, while the Exit button asks the whole program to close. The second
// half checks that the window outlives a form still using its buffers.
void TestBrowse::escClosesTheBrowseOnly() {
    BrowseFixture fx;
    {
        StoreWriter w;
        addSample(w, {"Mount"});
    }
    BrowseTivetWindow* b = fx.open();
    QCOMPARE(fx.area->subWindowList().size(), 1);
    focusList(fx, b);
    QTest::keyClick(listOf(b), Qt::Key_Escape);
    // The fixture's pointer becomes null when the window is destroyed, which can happen after the
    // key event has returned, so this waits.
    QTRY_VERIFY(fx.browse.isNull());
    QTRY_COMPARE(fx.area->subWindowList().size(), 0);
    QVERIFY(fx.frame.isVisible());
    // The browse must also take its name off the error manager's list of running procedures.
    QVERIFY(!ErrorManager::instance().procedures().contains("BrowseTivet"));
    QCOMPARE(fx.closeDowns, 0);

    // The frame closing its windows while a form is open: the browse stays
    // until the form has returned, then closes by its own end.
    b = fx.open();
    fx.scripts << [&fx](TinyTivetForm& form) {
        fx.area->closeAllSubWindows();
        // The request to close has been made, but the browse must still exist, because the form
        // has yet to return to it.
        QVERIFY(!fx.browse.isNull());
        form.cancel->click();
    };
    buttonOf(b, "?CHANGE:2")->click();
    QTRY_VERIFY(fx.browse.isNull());
    QTRY_COMPARE(fx.area->subWindowList().size(), 0);
    QVERIFY(!ErrorManager::instance().procedures().contains("BrowseTivet"));
    QCOMPARE(fx.requests, QList<uint8_t>{REQ_CHANGE});
}

// The frame's menu bar has "&Edit" too: with the focus in the browse, Alt+E
// presses the browse's Edit button, as Alt+A and Alt+D press theirs.
void TestBrowse::buttonsKeepTheirAltKeysOverTheFramesMenus() {
    BrowseFixture fx;
    // The rival menu is in place before the browse opens, so that Alt+E has two possible targets.
    QMenu* editMenu = fx.frame.menuBar()->addMenu("&Edit");
    editMenu->addAction("Cu&t");
    {
        StoreWriter w;
        addSample(w, {"Mount", "Print"});
    }
    BrowseTivetWindow* b = fx.open();
    // Shortcuts work only in the active window, so the test waits until the frame is active.
    QVERIFY(QTest::qWaitForWindowActive(&fx.frame));
    bool menuOpened = false;
    int presses = 0;
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_A, Qt::Key_D}) {
        fx.scripts << [&](TinyTivetForm& form) {
            // Looked at from inside the form as well, since a menu that opened together with it
            // could be gone by the time the check after the key runs.
            menuOpened = menuOpened || editMenu->isVisible();
            form.cancel->click();
        };
        // Alt+D brings up a question, and No keeps the entry on file.
        if (key == Qt::Key_D)
            fx.presenter.answer("Confirm Delete", No);
        focusList(fx, b);
        QTest::keyClick(listOf(b), key, Qt::AltModifier);
        ++presses;
        // Each key must add exactly one request before the next is sent, which also fixes the
        // order compared at the end.
        QTRY_COMPARE(fx.requests.size(), presses);
        QVERIFY(!editMenu->isVisible());
    }
    QVERIFY(!menuOpened);
    QCOMPARE(fx.requests, (QList<uint8_t>{REQ_CHANGE, REQ_INSERT, REQ_DELETE}));
}

// Supplies main() with an application object and runs the slots. The include after it brings in
// the generated code that a Q_OBJECT class defined in a source file needs.
QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
