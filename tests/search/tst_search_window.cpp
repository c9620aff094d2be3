/*
 * Drives the search window through Qt Test the way a user would: entries go in through the store
 * layer, the window opens in a live document area, and keys typed into the query are checked
 * against the note, the result model, the list and the preview. Answers come later through the
 * event loop, so a test waits for the note to read as expected and only then looks at the rows.
 * The document area, the help requester and the engine factory are shared by the whole process, so
 * whoever sets one resets it before the next test. Failures while the index is built are injected
 * by an engine that wraps the real one, and entries are stored before the window opens, because
 * opening it is what builds the index.
 */
#include "app/FormTestSupport.h"

#include "app/frame/MainFrame.h"
#include "browse/list/BrowseList.h"
#include "browse/list/BrowseTivet.h"
#include "browse/list/BrowseTivetWindow.h"
#include "browse/search/SearchResultsModel.h"
#include "browse/search/SearchTivet.h"
#include "browse/search/SearchTivetWindow.h"
#include "browse/view/ViewTivet.h"
#include "browse/view/ViewTivetWindow.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "store/core/SearchQuery.h"
#include "store/core/SearchSession.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"
#include "store/inout/SearchEntries.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

using namespace notivar;
using namespace notivar::browse;
using store::TableId;

namespace {

// Returns the new entry's record number, or 0 when the record cannot be primed or inserted. The
// number is read from the record buffer after the insert. Many callers ignore it, so an entry that
// failed to store shows up there only as a wrong count later on.
int storeEntry(const QString& title, const QString& description, int category = 0) {
    store::Context ctx;
    ctx.relation(TableId::Tivet).open();
    store::TableManager& table = ctx.table(TableId::Tivet);
    if (!table.primeRecord())
        return 0;
    store::setFieldText(ctx.tivet().title, title);
    ctx.tivet().category = category;
    ctx.buffer(TableId::Tivet).setMemoText(description);
    return table.insert() ? int(ctx.tivet().recordNumber) : 0;
}

// The file's own index, whose batches fail after the first, as a disk that
// fills up midway would make them; or that cannot even be made.
class BreakingIndex : public store::SearchIndex {
public:
    // Borrows the real index without owning it: the real one must outlive this wrapper.
    BreakingIndex(store::SearchIndex& real, bool atCreate) : m_real(real), m_atCreate(atCreate) {}
    store::EngineStatus state(store::SearchIndexState& out) override { return m_real.state(out); }
    store::EngineStatus create() override {
        // With atCreate set, the real index is not touched, so nothing gets made. Otherwise
        // creation succeeds and the failure is left to buildStep().
        if (m_atCreate)
            return {store::Fault::Other, {QStringLiteral("disk I/O error"), 10}, {}};
        return m_real.create();
    }
    store::EngineStatus buildStep(int rows, store::SearchIndexState& out) override {
        // The count is raised after the comparison: the first call sees 0 and goes to the real
        // index, the second sees 1 and fails, as do the later ones. It is not reset, so another
        // attempt on the same wrapper fails at once. A failing call leaves `out` untouched.
        if (m_steps++ > 0)
            return {store::Fault::Other, {QStringLiteral("disk I/O error"), 10}, {}};
        return m_real.buildStep(rows, out);
    }
    store::EngineStatus drop() override { return m_real.drop(); }
    store::EngineStatus verify(QStringList& problems) override { return m_real.verify(problems); }
    store::EngineStatus search(const store::search::SearchQuery& query,
                               const store::SearchCursor& after, int limit,
                               QList<store::SearchHit>& hits, qint64* matches) override {
        return m_real.search(query, after, limit, hits, matches);
    }

private:
    store::SearchIndex& m_real;
    bool m_atCreate;
    int m_steps = 0;
};

// The engine the factory hands out in the failure test. It differs from the usual one only in the
// index it returns.
class BreakingIndexEngine : public store::SqlCipherEngine {
public:
    BreakingIndexEngine(store::FileId file, bool atCreate)
        : SqlCipherEngine(file), m_atCreate(atCreate) {}
    store::SearchIndex* searchIndex() override {
        store::SearchIndex* real = SqlCipherEngine::searchIndex();
        // Made once and kept, because the wrapper counts the build steps: a new one for each call
        // would start again at 0 and let every batch through. A file without an index still gives
        // null.
        if (real && !m_index)
            m_index = std::make_unique<BreakingIndex>(*real, m_atCreate);
        return real ? m_index.get() : nullptr;
    }

private:
    bool m_atCreate;
    // Destroyed before the base class, so the wrapper is gone before the engine behind it.
    std::unique_ptr<BreakingIndex> m_index;
};

// Gives a test a shown, active document area for the windows to open in. `forms` is declared first
// and so destroyed last, after the area and whatever windows are still in it.
struct WindowFixture {
    test::FormFixture forms;
    QMdiArea area;
    QString helpAsked;

    WindowFixture() {
        area.resize(1000, 700);
        area.show();
        area.activateWindow();
        // Focus and key handling depend on an active window. Failing to get one is only a warning,
        // so a test that needs focus may fail further on; this line in the output then tells why.
        if (!QTest::qWaitForWindowActive(&area))
            qWarning("the document area did not become active");
        Procedures::setDocumentArea(&area);
        // The requester captures `this`, so it must not stay installed once the fixture is gone;
        // the destructor replaces it with an empty one.
        WindowBehaviour::setDefaultHelpRequester([this](const QString& k) { helpAsked = k; });
    }
    ~WindowFixture() {
        // The order matters: the windows close while the area is still registered, then one turn
        // of the event loop carries out deferred deletions, and only then are the area and the
        // help requester withdrawn.
        area.closeAllSubWindows();
        QTest::qWait(0);
        Procedures::setDocumentArea(nullptr);
        WindowBehaviour::setDefaultHelpRequester({});
    }
};

QLineEdit* queryOf(SearchTivetWindow* w) {
    return w->controls()->get<QLineEdit>(QStringLiteral("?SEARCH:QUERY"));
}
QTableView* listOf(SearchTivetWindow* w) {
    return w->controls()->get<QTableView>(QStringLiteral("?SEARCH:RESULTS"));
}
QPlainTextEdit* previewOf(SearchTivetWindow* w) {
    return w->controls()->get<QPlainTextEdit>(QStringLiteral("?SEARCH:PREVIEW"));
}

// Every text the window's note shows, as seen between any two events (the
// note changes only inside one).
class NoteLog : public QObject {
public:
    // Installed on the application, the filter sees events for every object of the main thread
    // before they are delivered. The window must outlive the log, since each event asks it for its
    // note.
    explicit NoteLog(SearchTivetWindow* w) : m_window(w) { qApp->installEventFilter(this); }
    ~NoteLog() override { qApp->removeEventFilter(this); }
    QStringList notes;

protected:
    bool eventFilter(QObject*, QEvent*) override {
        // Only changes are kept: the same note seen through many events is logged once. The first
        // event logs the note that was already showing, even an empty one. A change made inside an
        // event is noticed at the next one, so a reader should let one more event pass before
        // trusting the list.
        const QString note = m_window->note();
        if (notes.isEmpty() || notes.last() != note)
            notes.append(note);
        // False lets the event go on to its receiver; the log only watches.
        return false;
    }

private:
    SearchTivetWindow* m_window;
};

// Waits until everything posted to `target` before now has been handled.
bool settled(QObject* target) {
    bool handled = false;
    // Events posted to one object at the same priority are delivered in the order they were
    // posted, so once this call has run, those ahead of it have too. A timer that is not yet due
    // is not waited for.
    QMetaObject::invokeMethod(
        target, [&] { handled = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return handled; });
}

// Types `text` into the query as a user does, replacing what was there.
void type(SearchTivetWindow* w, const QString& text) {
    QLineEdit* q = queryOf(w);
    q->setFocus();
    q->selectAll();
    // Backspace removes the selected text, so an empty `text` just clears the field. Real key
    // presses are used because QLineEdit emits textEdited for a user's edits but not for
    // setText().
    QTest::keyClick(q, Qt::Key_Backspace);
    QTest::keyClicks(q, text);
}

// Record numbers of the rows loaded so far, in list order. With more matches than one page, this
// is shorter than the count in the note.
QList<int> numbers(SearchTivetWindow* w) {
    QList<int> out;
    for (int r = 0; r < w->model()->rowCount(); ++r)
        out.append(int(w->model()->hit(r)->position));
    return out;
}

// The exact wording of the window's note for n matches, so a change of wording there must be made
// here as well. Example: 0 gives "No entry found.", 1 gives "1 entry found.", 25 gives "25 entries
// found."
QString found(qint64 n) {
    return n == 0   ? QStringLiteral("No entry found.")
           : n == 1 ? QStringLiteral("1 entry found.")
                    : QStringLiteral("%1 entries found.").arg(n);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() once ahead of
// them; a slot whose name ends in _data supplies the rows for the slot named before that ending.
// Each test sets up a fixture of its own.
class TestSearchWindow : public QObject {
    Q_OBJECT
private slots:
    // The view and browse windows are registered along with the search window because one test
    // opens both from the results.
    void initTestCase() {
        registerSearchTivet();
        registerViewTivet();
        registerBrowseTivet();
        store::inout::installSearchSource();
    }

    // A read-only file without an index: what the user can do instead,
    // whatever is typed.
    void readOnlyFileWithoutIndexSaysWhatHelps() {
        WindowFixture fx;
        storeEntry("Network printer", "Share the printer on the network.");
        const QString path = QDir::current().absoluteFilePath("Notivar.TPS");
        // Permission bits do not stop root from writing, so as root the file is made immutable
        // with chattr instead.
        const bool root = geteuid() == 0;
        QVERIFY(root ? QProcess::execute("chattr", {"+i", path}) == 0
                     : QFile::setPermissions(path, QFile::ReadOwner));
        // Declared after the fixture and so run before its destructor, also when a check fails and
        // leaves the test early: the file is writable again by the time the fixture cleans up.
        const auto writable = qScopeGuard([&] {
            if (root)
                QProcess::execute("chattr", {"-i", path});
            else
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        });
        SearchTivetWindow* w = openSearchTivet();
        QVERIFY(w);
        QVERIFY2(w->note().startsWith("The search index could not be built"),
                 qPrintable(w->note()));
        type(w, "network");
        QTRY_VERIFY2(w->note().contains("Ask someone who may write to the files to open the "
                                        "program once, or to run notivar-admin rebuild"),
                     qPrintable(w->note()));
        QVERIFY(w->note().startsWith("The search index could not be built"));
        // The engine's own complaint about the absent index must not reach the user, even once a
        // query has been typed.
        QVERIFY(!w->note().contains("no such table"));
        // The long note shows whole, above the results.
        auto* note = w->findChild<QLabel*>("?SEARCH:NOTE");
        auto* results = w->findChild<QWidget*>("?SEARCH:RESULTS");
        QVERIFY(note && results);
        QVERIFY(note->wordWrap());
        // A wrapped label shorter than its height for that width would cut off its last lines.
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        // geometry() is relative to the parent, so this comparison means something only while the
        // note and the results share one.
        QVERIFY(note->geometry().bottom() < results->geometry().top());
        w->closeWindow();
    }

    // A build that fails midway says why, and how much can be found; an
    // index that cannot be made says why too, not only that it is missing.
    void failedIndexBuildIsSaid_data() {
        QTest::addColumn<bool>("atCreate");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("ends");
        // 600 entries are stored and the first batch takes 500, so the build stops with 500 of 600
        // indexed.
        QTest::newRow("midway") << false
                                << "The search index could not be built further: disk I/O "
                                   "error (10). The search index holds "
                                << "about 500 of 600 entries so far: what is not yet indexed "
                                   "is not found.";
        QTest::newRow("made") << true
                              << "The search index could not be built: disk I/O error (10). "
                              << "Nothing can be found yet.";
    }
    void failedIndexBuildIsSaid() {
        QFETCH(bool, atCreate);
        QFETCH(QString, starts);
        QFETCH(QString, ends);
        WindowFixture fx;
        // More than the first batch (500), so the second one fails.
        for (int i = 0; i < 600; ++i)
            storeEntry(QStringLiteral("Queue %1").arg(i), "The spooler holds the print queue.");
        // Set only after the entries are stored, so they are written through the usual engine. The
        // lambda copies atCreate, and the guard below restores the default engine however the test
        // ends.
        store::setEngineFactory([atCreate](store::FileId file) {
            return std::make_unique<BreakingIndexEngine>(file, atCreate);
        });
        const auto usual = qScopeGuard([] { store::setEngineFactory({}); });
        // The build's progress opens over the frame, not over the window
        // that is not placed in it yet (the screen's corner).
        QPointer<QWidget> progressParent;
        QTimer peek;
        // openSearchTivet() returns only after the build has stopped, so the progress window has
        // to be caught while that call is running. A timer of 0 ms fires whenever events are
        // processed in between and notes the parent of the progress window.
        connect(&peek, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("SearchIndexProgress"))
                    progressParent = top->parentWidget();
        });
        peek.start(0);
        SearchTivetWindow* w = openSearchTivet();
        peek.stop();
        QVERIFY(w);
        if (!atCreate) { // no progress when nothing can be built
            QVERIFY(progressParent);
            // The area has no parent here, so window() gives the area itself.
            QCOMPARE(progressParent.data(), fx.area.window());
        }
        QVERIFY2(w->note().startsWith(starts), qPrintable(w->note()));
        QVERIFY2(w->note().endsWith(ends), qPrintable(w->note()));
        w->closeWindow();
    }

    // What File > Print and Export take from the window: the results of
    // the query shown, best first, or the highlighted one alone.
    void resultsAreWhatIsPrintedAndExported() {
        WindowFixture fx;
        const int printer = storeEntry("Network printer", "Share the printer on the network.");
        const int drive = storeEntry("Map a drive", "Map the network drive; networking must run.");
        storeEntry("Fonts", "Install the font cache.");
        SearchTivetWindow* w = openSearchTivet();
        QVERIFY(w);
        QVERIFY(!w->listedEntries()); // nothing typed: nothing to print
        type(w, "netw*");
        QTRY_COMPARE(w->note(), found(2));
        // Asks for pages of one row, so each entry needs a step of its own and the source has to
        // carry on where it left off. An empty page ends the loop, and so does an error, which
        // then shows as missing numbers.
        const auto numbersOf = [](store::inout::EntrySource& source) {
            QList<int> out;
            QList<store::BrowseRow> rows;
            while (source.nextPage(1, rows).ok() && !rows.isEmpty())
                out.append(int(rows[0].recordNumber));
            return out;
        };
        std::unique_ptr<store::inout::EntrySource> listed = w->listedEntries();
        QVERIFY(listed);
        // The printer entry comes first because its title matches; the drive entry matches only in
        // its description.
        QCOMPARE(numbersOf(*listed), (QList<int>{printer, drive}));
        // Nothing was selected by hand: the first result is highlighted once the answer arrives.
        std::unique_ptr<store::inout::EntrySource> one = w->highlightedEntry();
        QVERIFY(one);
        QCOMPARE(numbersOf(*one), QList<int>{printer});
    }

    void olderFileIsIndexedAtOpenAndResultsFollowTheTyping() {
        WindowFixture fx;
        // Written before the index existed.
        const int printer = storeEntry("Network printer", "Share the printer on the network.");
        const int drive = storeEntry("Map a drive", "Map the network drive; networking must run.");
        storeEntry("Fonts", "Install the font cache.");
        // 25 matches for one word, to go beyond a page in the scrolling check further down.
        for (int i = 0; i < 25; ++i)
            storeEntry(QStringLiteral("Queue %1").arg(i), "The spooler holds the print queue.");

        SearchTivetWindow* w = openSearchTivet();
        QVERIFY(w && w->subWindow());
        QVERIFY(fx.area.subWindowList().contains(w->subWindow()));
        // Stays attached to the model until the test ends, so the later resets and added pages are
        // checked for consistency too, and a breach fails the test.
        QAbstractItemModelTester tester(w->model());
        QCOMPARE(w->note(), QString()); // built, nothing typed yet
        QCOMPARE(w->model()->rowCount(), 0);
        // Every header's text is in sight, the wide last one's too.
        QHeaderView* header = listOf(w)->horizontalHeader();
        for (int c = 0; c < w->model()->columnCount(); ++c) {
            const QString text = w->model()->headerData(c, Qt::Horizontal).toString();
            const int width = header->fontMetrics().horizontalAdvance(text);
            const int start = header->sectionViewportPosition(c);
            const int size = header->sectionSize(c);
            const auto align = Qt::Alignment(
                w->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            // Text that is not left-aligned is taken as centred. Example: a section starting at
            // 400 and 300 wide with a text of 60 puts the text at 400 + (300 - 60) / 2 = 520, so
            // the viewport must be at least 580 wide.
            const int left = align & Qt::AlignLeft ? start : start + (size - width) / 2;
            QVERIFY2(left >= 0 && left + width <= header->viewport()->width(), qPrintable(text));
        }

        // Each keystroke restarts the pause; only the last query is answered.
        type(w, "netw*");
        QTRY_COMPARE(w->note(), found(2));
        QCOMPARE(w->model()->query().positiveTerms().size(), 1);
        // The star is not part of the word: it is taken off and kept as the prefix flag.
        QCOMPARE(w->model()->query().positiveTerms()[0].words, QStringList{"netw"});
        QVERIFY(w->model()->query().positiveTerms()[0].prefix);
        // The title ranks above the description.
        QCOMPARE(numbers(w), (QList<int>{printer, drive}));
        QCOMPARE(listOf(w)->currentIndex().row(), 0);
        const auto titleMarks = w->model()
                                    ->index(0, SearchResultsModel::Title)
                                    .data(SearchResultsModel::MarksRole)
                                    .value<QList<store::search::Mark>>();
        QCOMPARE(titleMarks.size(), 1);
        QCOMPARE(w->model()->index(0, SearchResultsModel::Found).data().toString(),
                 QStringLiteral("Share the printer on the network."));
        // The preview holds the whole description, each match highlighted.
        QCOMPARE(previewOf(w)->toPlainText(), QStringLiteral("Share the printer on the network."));
        QCOMPARE(previewOf(w)->extraSelections().size(), 1);
        // The key goes to the query field, yet it moves the row in the list, so the user can walk
        // through the results without leaving the field.
        QTest::keyClick(queryOf(w), Qt::Key_Down);
        QCOMPARE(listOf(w)->currentIndex().row(), 1);
        QCOMPARE(previewOf(w)->extraSelections().size(), 2); // network, networking

        // More than a page: the rest come as the list scrolls.
        type(w, "spooler");
        QTRY_COMPARE(w->note(), found(25));
        // The note counts all matches while the model holds just the first page, so this needs
        // kPage to be no more than 25.
        QCOMPARE(w->model()->rowCount(), SearchTivetWindow::kPage);
        listOf(w)->scrollToBottom();
        QTRY_COMPARE(w->model()->rowCount(), 25);

        // A newer keystroke cancels the query before it: typing on without
        // a pause never shows the older results.
        type(w, "fon"); // finds nothing
        {
            // Started right after "fon" is typed. Had that query been answered already, its note
            // would be the first one logged.
            const NoteLog log(w);
            QTest::keyClicks(queryOf(w), "t");
            QTRY_COMPARE(w->note(), found(1));
            // An answer to "fon" would have come before this one.
            QVERIFY(settled(w));
            // Checked again after settling, since a late answer to the older query would have
            // replaced the right one.
            QCOMPARE(w->note(), found(1));
            QVERIFY2(!log.notes.contains(found(0)), qPrintable(log.notes.join(" | ")));
        }
        QCOMPARE(w->model()->query().positiveTerms().size(), 1);
        QCOMPARE(w->model()->query().positiveTerms()[0].words, QStringList{"font"});

        // F1 opens the topic on searching.
        QTest::keyClick(queryOf(w), Qt::Key_F1);
        QCOMPARE(fx.helpAsked, QStringLiteral("~SearchTivet"));
    }

    void badInputGivesANoteNeverAnError_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("note");
        using store::search::noteText;
        using N = store::search::QueryNote;
        QTest::newRow("only operators") << "OR - * \"\"" << noteText(N::LonelyOr);
        QTest::newRow("only signs") << "-- ++ ::" << noteText(N::OnlySigns);
        QTest::newRow("only excluded") << "-disk" << noteText(N::OnlyExcluded);
        // The text must reach the engine as plain words: no entry holds them, so the note reports
        // no match and no SQL error.
        QTest::newRow("sql") << "'); DROP TABLE Tivet; --" << found(0);
        // An unclosed quote still searches for the phrase up to the end of the text. It matches
        // "Disk format" whatever the case, so the note gives the count followed by the remark.
        QTest::newRow("unbalanced quote")
            << "\"disk format" << found(1) + ' ' + noteText(N::UnclosedQuote);
        // Ten letters repeated 1000 times make a single word of 10,000 characters, which is
        // searched and finds nothing. The next row has 2000 short words, which bring a note in
        // place of a count.
        QTest::newRow("long") << QString(QStringLiteral("abcdefghij")).repeated(1000) << found(0);
        QTest::newRow("many words")
            << QString(QStringLiteral("disk ")).repeated(2000) << noteText(N::TooManyWords);
    }

    void badInputGivesANoteNeverAnError() {
        QFETCH(QString, query);
        QFETCH(QString, note);
        WindowFixture fx;
        const int disk = storeEntry("Disks", "Disk format and disk check.");
        SearchTivetWindow* w = openSearchTivet();
        queryOf(w)->setFocus();
        queryOf(w)->setText(query);
        // setText() puts the long queries in at one go but does not emit textEdited, so the signal
        // is sent by hand.
        emit queryOf(w)->textEdited(query);
        QTRY_COMPARE(w->note(), note);
        // Only the row with the unbalanced quote finds something; for the others there is no hit
        // to compare.
        if (note.startsWith(found(1)))
            QCOMPARE(numbers(w), QList<int>{disk});
        // Emptied: nothing shown, nothing searched.
        type(w, "");
        QTRY_COMPARE(w->note(), QString());
        QCOMPARE(w->model()->rowCount(), 0);
        // No message box may have come up for any of these inputs: the note alone tells the user.
        QVERIFY(fx.forms.presenter.asked().isEmpty());
    }

    void enterViewsTheEntryAndShowInBrowseHighlightsIt() {
        WindowFixture fx;
        for (int i = 0; i < 30; ++i)
            storeEntry(QStringLiteral("Filler %1").arg(i), "nothing to see");
        const int wanted = storeEntry("Mount a share", "Mount the share at boot.");
        SearchTivetWindow* w = openSearchTivet();
        type(w, "mount share");
        QTRY_COMPARE(w->note(), found(1));
        QTest::keyClick(queryOf(w), Qt::Key_Return);
        ViewTivetWindow* view = nullptr;
        // The view opens through the event loop, so the lookup is repeated until it finds the
        // window.
        QTRY_VERIFY((view = fx.area.findChild<ViewTivetWindow*>()) != nullptr);
        QCOMPARE(view->subWindow()->windowTitle(), QStringLiteral("Entry %1").arg(wanted));
        view->closeWindow();

        // A double click on the row does the same.
        const QTableView* list = listOf(w);
        const QRect cell = list->visualRect(w->model()->index(0, SearchResultsModel::Title));
        // Item views take mouse events on their viewport, and visualRect() is in viewport
        // coordinates, so the click goes there.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY((view = fx.area.findChild<ViewTivetWindow*>()) != nullptr);
        view->closeWindow();

        // Show in Browse opens the list of entries standing on it.
        QTest::mouseClick(w->controls()->get<QPushButton>(QStringLiteral("?SEARCH:BROWSE")),
                          Qt::LeftButton);
        BrowseTivetWindow* browse = nullptr;
        QTRY_VERIFY((browse = fx.area.findChild<BrowseTivetWindow*>()) != nullptr);
        // The browse has no highlighted entry until its rows are loaded, hence the null check
        // ahead of the number.
        QTRY_VERIFY(browse->list()->highlighted() &&
                    int(browse->list()->highlighted()->recordNumber) == wanted);
        QCOMPARE(fx.area.activeSubWindow()->widget(), browse);
        // Again from the search, with the browse already open.
        fx.area.setActiveSubWindow(w->subWindow());
        type(w, "filler 3");
        // The fillers run from 0 to 29, and words match whole, so "3" does not find 13 or 23.
        QTRY_VERIFY(w->note() == found(1)); // "Filler 3" only
        const int filler = int(w->model()->hit(0)->position);
        w->showInBrowse();
        // `browse` is still the window opened before, so the highlight has to move in that one.
        QTRY_COMPARE(int(browse->list()->highlighted()->recordNumber), filler);
    }

    void anotherStationWritesMeanwhile() {
        WindowFixture fx;
        storeEntry("Local", "written here");
        SearchTivetWindow* w = openSearchTivet();
        QProcess station;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NOTIVAR_TEST_PASSWORD", QString());
        env.insert("NOTIVAR_LOCK_RECOVER_MS", "20000");
        station.setProcessEnvironment(env);
        // A separate process inserts 60 entries into the same files while this one searches them.
        station.start(QStringLiteral(STORE_STATION), {"insert", "60", "Visitor"});
        QVERIFY(station.waitForStarted());
        // Searching while it writes: never an error, the count only grows.
        qint64 last = 0;
        while (station.state() != QProcess::NotRunning) {
            type(w, "visitor");
            QTRY_VERIFY(w->note().endsWith(QStringLiteral("found.")));
            // The first word of the note is the count: "12 entries found." gives 12. In "No entry
            // found." the word "No" is not a number and converts to 0, which suits the comparison
            // as well.
            const qint64 now = w->note().section(' ', 0, 0).toLongLong();
            QVERIFY(now >= last);
            last = now;
            // Waits up to 50 ms between searches and lets QProcess notice that the station has
            // ended, which is what stops the loop.
            station.waitForFinished(50);
        }
        QCOMPARE(station.exitCode(), 0);
        // Typed afresh once the station has exited, because the last search in the loop may have
        // run before its final inserts.
        type(w, "visitor");
        QTRY_COMPARE(w->note(), found(60));
    }

    void editFindOpensTheWindowOnce() {
        // The main frame has a document area of its own, so only the form fixture is needed here
        // and not the one with the area.
        test::FormFixture forms;
        frame::FrameOptions options;
        options.showSplash = false;
        frame::MainFrame mainFrame(options);
        mainFrame.show();
        QVERIFY(QTest::qWaitForWindowActive(&mainFrame));
        QAction* find = mainFrame.action(QStringLiteral("?FIND"));
        QVERIFY(find && mainFrame.menu(QStringLiteral("?EDITMENU"))->actions().contains(find));
        QCOMPARE(find->shortcut(), QKeySequence(QKeySequence::Find));
        QTest::keyClick(&mainFrame, Qt::Key_F, Qt::ControlModifier);
        SearchTivetWindow* w = nullptr;
        QTRY_VERIFY((w = mainFrame.documentArea()->findChild<SearchTivetWindow*>()) != nullptr);
        QTRY_VERIFY(queryOf(w)->hasFocus());
        // The window is already open, so the second call must come back to it: the count below
        // stays at 1.
        find->trigger();
        QCOMPARE(mainFrame.documentArea()->findChildren<SearchTivetWindow*>().size(), 1);
        // Closes the search window while the frame and the form fixture still exist.
        mainFrame.documentArea()->closeAllSubWindows();
    }
};

// The test class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included below; without it the program does not link.
QTEST_MAIN(TestSearchWindow)
#include "tst_search_window.moc"
