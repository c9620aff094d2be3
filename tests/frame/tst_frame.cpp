/*
 * Drives the application's main frame in a running event loop and checks its menus, status bar,
 * document windows, help and close-down. Each test builds its own MainFrame, triggers actions or
 * sends keys, and uses waiting checks where the result arrives through posted events. Document
 * serves as a document window whose closes can be counted or refused, and SmallForm as a form
 * whose run() blocks, so steps against a running form are queued on a timer beforehand. State that
 * outlives a test, such as starters, the clipboard, the owner password and the current folder, is
 * put back by cleanup() or by the test that changed it.
 */
#include "app/FormTestSupport.h"
#include "app/forms/FormWindow.h"
#include "app/frame/AboutWindow.h"
#include "app/frame/CloseDown.h"
#include "app/frame/MainFrame.h"
#include "app/frame/WindowMenu.h"
#include "platform/core/Procedures.h"
#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpEngine.h"
#include "platform/help/HelpWindow.h"
#include "platform/widgets/StatusBarZones.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace notivar;
using namespace notivar::frame;

namespace {

// Waits until everything posted to `target` before now has been handled.
bool settled(QObject* target) {
    // Qt delivers posted events of equal priority in the order they were posted, so once this
    // queued marker has run, earlier ones have run too. That lets a test claim that something did
    // not happen without sleeping for a fixed time.
    bool handled = false;
    QMetaObject::invokeMethod(
        target, [&] { handled = true; }, Qt::QueuedConnection);
    // Gives false when the marker has not run within the default wait of qWaitFor. The callers
    // therefore wrap settled() in QVERIFY, so that a stuck event loop fails the test instead of
    // passing as "nothing happened".
    return QTest::qWaitFor([&] { return handled; });
}

// Options for the tests that are not about the splash. Without it a test can look at the frame
// straight after open(), with no second top-level window taking the activation.
FrameOptions quiet() {
    FrameOptions options;
    options.showSplash = false;
    return options;
}

// A document window that counts its closes and may refuse them.
class Document : public QWidget {
public:
    // Passes on a reference to m_ownCloses before that member is initialised. The reference is
    // merely bound here; the constructor delegated to sets the count to 0 before its body runs,
    // and nothing reads it earlier.
    explicit Document(const QString& title) : Document(title, m_ownCloses) {}
    // The count may live with the caller: a window the frame closed is deleted.
    Document(const QString& title, int& count) : closes(count) {
        setWindowTitle(title);
        resize(200, 120);
    }
    // Refers either to the caller's integer or to m_ownCloses. A caller that reads the count after
    // the window may have been deleted must pass its own integer, and that integer has to outlive
    // the window.
    int& closes;
    // Can be switched while the window is open: a test sets it to keep the window, then clears it
    // so that the next close goes through.
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        // Counted before the decision, so a refused attempt counts as well. One refusal followed
        // by one accepted close makes 2.
        ++closes;
        if (refuse)
            event->ignore();
        else
            event->accept();
    }

private:
    int m_ownCloses = 0;
};

// Wraps the document in a QMdiSubWindow and returns the wrapper, which is what the area moves,
// activates and closes. The area owns the wrapper and the wrapper owns the document. A sub-window
// that addSubWindow() creates is deleted when it closes, so pointers to either must not be used
// after an accepted close.
QMdiSubWindow* addDocument(MainFrame& frame, Document* document) {
    QMdiSubWindow* child = frame.documentArea()->addSubWindow(document);
    child->show();
    return child;
}

// The Category form in miniature, enough for the close check.
class SmallForm : public forms::FormWindow {
public:
    explicit SmallForm(store::Context& context) : FormWindow(context, test::categorySettings()) {
        auto* prompt = new QLabel("Category:", this);
        prompt->setObjectName("?CTGR:CATEGORY:PROMPT");
        name = new QLineEdit(this);
        name->setObjectName("?CTGR:DESCRIPTION");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(prompt);
        layout->addWidget(name);
        bindField(name, store::TableId::Category, 2);
    }
    // Public so that a test can type into the field and check its text while the form is running.
    QLineEdit* name;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. Each row builds a new frame,
// so rows share nothing but process-wide state.
class TestFrame : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Runs once before the tests. The environment must be set before the first MainFrame exists,
    // because frames look for their settings and password there.
    void initTestCase() {
        // No password file in the configuration folder: blank owner password.
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
        // Points the configuration at a temporary folder, so the user's own settings neither
        // influence the results nor get changed. Later tests write to and compare with paths below
        // m_config, which works because the application looks in the same place.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    // Runs after each test and also after each data row, even when a check has failed and the test
    // function has returned early.
    void cleanup() {
        // The starters are lambdas that capture a test's local variables by reference. Left
        // registered, one could be called by the next test's frame after those variables are gone.
        Procedures::clear();
        // Tests compare the clipboard with an empty string to show that nothing was cut, so text
        // left by an earlier row would make them fail.
        QApplication::clipboard()->clear();
    }

    // One row per command. An empty menu column means the entry sits on the menu bar itself;
    // otherwise the column names the menu that must contain it. The ampersands belong to the
    // expected text, as they set the Alt keys.
    void menusAndMessageLines_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("File") << ""
                              << "?FILEMENU"
                              << "&File"
                              << "";
        QTest::newRow("Print Setup") << "?FILEMENU"
                                     << "?PRINTSETUP"
                                     << "&Print Setup ..."
                                     << "Setup printer";
        QTest::newRow("Exit") << "?FILEMENU"
                              << "?EXIT"
                              << "E&xit"
                              << "Exit this application";
        QTest::newRow("Edit") << ""
                              << "?EDITMENU"
                              << "&Edit"
                              << "";
        QTest::newRow("Cut") << "?EDITMENU"
                             << "?CUT"
                             << "Cu&t"
                             << "Remove item to Windows Clipboard";
        QTest::newRow("Copy") << "?EDITMENU"
                              << "?COPY"
                              << "&Copy"
                              << "Copy item to Windows Clipboard";
        QTest::newRow("Paste") << "?EDITMENU"
                               << "?PASTE"
                               << "&Paste"
                               << "Paste contents of Windows Clipboard";
        QTest::newRow("Window") << ""
                                << "?WINDOWMENU"
                                << "&Window"
                                << "Create and Arrange windows";
        QTest::newRow("Tile") << "?WINDOWMENU"
                              << "?TILE"
                              << "T&ile"
                              << "Make all open windows visible";
        QTest::newRow("Cascade") << "?WINDOWMENU"
                                 << "?CASCADE"
                                 << "&Cascade"
                                 << "Stack all open windows";
        QTest::newRow("Arrange") << "?WINDOWMENU"
                                 << "?ARRANGE"
                                 << "&Arrange Icons"
                                 << "Align all window icons";
        QTest::newRow("Help") << ""
                              << "?HELPMENU"
                              << "&Help"
                              << "Windows Help";
        QTest::newRow("Contents") << "?HELPMENU"
                                  << "?HELPINDEX"
                                  << "&Contents"
                                  << "View the contents of the help file";
        QTest::newRow("Search") << "?HELPMENU"
                                << "?HELPSEARCH"
                                << "&Search for Help On..."
                                << "Search for help on a subject";
        QTest::newRow("How to") << "?HELPMENU"
                                << "?HELPONHELP"
                                << "&How to Use Help"
                                << "How to use Windows Help";
    }
    // Needs no open frame: the menus must be complete as soon as MainFrame is constructed. The
    // QVERIFY on the action comes first because the later lines use the pointer.
    void menusAndMessageLines() {
        QFETCH(QString, menu);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, message);
        MainFrame frame(quiet());
        QAction* action = frame.action(label);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->statusTip(), message);
        // Checks where the action is placed, not just that it can be looked up. For "Cut" the list
        // comes from "?EDITMENU"; for "Edit", whose menu column is empty, it comes from the menu
        // bar.
        const QList<QAction*> owner =
            menu.isEmpty() ? frame.menuBar()->actions() : frame.menu(menu)->actions();
        QVERIFY(owner.contains(action));
    }

    // Compares complete lists, so an added, missing or moved entry fails. Anyone extending the
    // menu bar or the File menu has to extend the expected list too.
    void menusInOrder() {
        MainFrame frame(quiet());
        QStringList bar;
        for (QAction* a : frame.menuBar()->actions())
            bar << a->objectName();
        QCOMPARE(bar, QStringList({"?FILEMENU", "?EDITMENU", "?WINDOWMENU", "?HELPMENU"}));
        QStringList file;
        // Separators are written as "-" because their position is part of the expected order,
        // while they have no name to compare.
        for (QAction* a : frame.menu("?FILEMENU")->actions())
            file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(file, QStringList({"?PRINT", "?PRINTPREVIEW", "?EXPORTPDF", "-", "?EXPORT",
                                    "?IMPORT", "-", "?DELETED", "-", "?PRINTSETUP", "-", "?EXIT"}));
    }

    void fixedCentredFrameWithItsZones() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The frame's sizes are given in dialog units. Expected values are converted with the
        // frame's own units rather than written in pixels, so the test does not depend on the
        // pixel size those units come to on a given machine.
        const DialogUnits& du = frame.controls()->units();
        QCOMPARE(frame.windowTitle(), QString("Notivar v1.000"));
        QCOMPARE(frame.documentArea()->size(), du.toPixels(QSize(427, 269)));
        // Equal minimum and maximum sizes are what keep the user from resizing the frame. The
        // missing maximise button below belongs to the same rule.
        QCOMPARE(frame.minimumSize(), frame.maximumSize());
        QVERIFY(frame.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(frame.windowFlags() & Qt::WindowSystemMenuHint);
        // An icon object can exist without holding a picture. Asking for its sizes shows that
        // image data was really loaded.
        QVERIFY(!frame.windowIcon().availableSizes().isEmpty());
        const QRect screen = frame.screen()->availableGeometry();
        // One pixel of tolerance is allowed because centring halves whole numbers: an odd
        // difference between screen and frame cannot be split evenly.
        QVERIFY(qAbs(frame.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(frame.frameGeometry().center().y() - screen.center().y()) <= 1);

        StatusBarZones& zones = frame.statusZones();
        // Zone 0 stretches and zones 1 to 3 are fixed at 80, 120 and 45 units, 245 together. Zone
        // 0 must therefore be wider than the frame less 245 units, with another 20 units allowed
        // for the space lost between and around the zones.
        QCOMPARE(zones.count(), 4);
        QCOMPARE(zones.zone(1)->width(), du.x(80));
        QCOMPARE(zones.zone(2)->width(), du.x(120));
        QCOMPARE(zones.zone(3)->width(), du.x(45));
        // The first zone takes what the others leave.
        QVERIFY(zones.zone(0)->width() > frame.width() - du.x(80 + 120 + 45) - du.x(20));
        frame.close();
    }

    void highlightedMenuItemShowsItsMessageLine() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QMenu* edit = frame.menu("?EDITMENU");
        // Making the menu bar entry active opens its popup. The test waits for the popup to be
        // exposed before highlighting an item, as a user would meet them in that order.
        frame.menuBar()->setActiveAction(frame.action("?EDITMENU"));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QAction* copy = frame.action("?COPY");
        edit->setActiveAction(copy);
        QTRY_COMPARE(frame.statusZones().zone(0)->text(),
                     QString("Copy item to Windows Clipboard"));
        // The message belongs in zone 0 alone, so the three fixed zones must stay empty.
        for (int i = 1; i < 4; ++i)
            QVERIFY(frame.statusZones().zone(i)->text().isEmpty());
        // An open popup holds the input, so it is taken down before the frame is closed.
        edit->hide();
        frame.close();
    }

    void focusedControlShowsItsMessageLine() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        auto* document = new QWidget;
        auto* entry = new QLineEdit(document);
        // The message travels with the control as a dynamic property. It has to be set before the
        // control gets the focus, since the focus change is what puts it in the status bar.
        entry->setProperty("notivarMessage", "Browsing Records");
        new WindowBehaviour(document, "~BrowseTivet");
        frame.documentArea()->addSubWindow(document)->show();
        // A control gets real keyboard focus only inside an active window. Without this wait
        // setFocus() would just be remembered and no focus change would reach the frame.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        entry->setFocus();
        QTRY_COMPARE(frame.statusZones().zone(0)->text(), QString("Browsing Records"));
        frame.close();
    }

    void splashFirstThenTheBrowseOnce() {
        int starts = 0;
        bool splashWasShown = false;
        // Both flags start with the value that fails the test. If the starter never ran or the
        // splash never appeared, the checks below would not pass by accident.
        bool splashOpenAtStart = true;
        // Looks among the top-level widgets because the splash is a window of its own, recognised
        // by its object name. The visibility test matters, as a closed window may still exist for
        // a moment.
        const auto splashOpen = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "Copyright" && w->isVisible())
                    return true;
            return false;
        };
        Procedures::setStarter("BrowseTivet", [&] {
            ++starts;
            // Sampled inside the starter, at the very moment the browse is asked for. Looking
            // afterwards could not tell whether the splash had closed before or after that.
            splashOpenAtStart = splashOpen();
        });
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] { splashWasShown = splashWasShown || splashOpen(); });
        // The splash comes and goes while open() and the waiting check process events, so a timer
        // samples it. With a tick every 5 ms and a lifetime of 300 ms there is room for some 60
        // samples, and one hit is enough.
        watch.start(5);

        // Uses the default options rather than quiet(), since the splash is wanted here. The short
        // lifetime keeps the test quick and well inside the default wait of QTRY_COMPARE.
        FrameOptions options;
        options.splashLifetime = 300;
        MainFrame frame(options);
        QVERIFY(frame.open());
        QTRY_COMPARE(starts, 1);
        QVERIFY(splashWasShown);
        QVERIFY(!splashOpenAtStart);
        // Shown again (restored from an icon): no second browse.
        frame.hide();
        frame.show();
        QVERIFY(settled(&frame)); // a start the show asked for would have run by now
        QCOMPARE(starts, 1);
        frame.close();
    }

    void tileWithOneWindowFillsTheClientArea() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QMdiSubWindow* child = addDocument(frame, new Document("Browse"));
        frame.action("?TILE")->trigger();
        // Compared with the viewport, not the area itself, because a sub-window's position counts
        // from the viewport's top left corner.
        QCOMPARE(child->geometry(), QRect(QPoint(0, 0), frame.documentArea()->viewport()->size()));
        frame.close();
    }

    void arrangeIconsLinesUpMinimisedWindows() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QMdiSubWindow* a = addDocument(frame, new Document("A"));
        QMdiSubWindow* b = addDocument(frame, new Document("B"));
        QMdiSubWindow* open = addDocument(frame, new Document("C"));
        a->showMinimized();
        b->showMinimized();
        // The icons are scattered against their order of creation: "a" was added first but lies at
        // x 150, "b" at x 10. So b must take the left slot, even though it lies 30 pixels lower.
        a->move(150, 30);
        b->move(10, 60);
        // Window "C" is not minimised. Its geometry is kept to show that arranging icons leaves
        // open windows where they are.
        const QRect openBefore = open->geometry();
        frame.action("?ARRANGE")->trigger();
        const int bottom = frame.documentArea()->viewport()->height();
        // QRect::bottom() is the last row inside the rectangle, top + height - 1. Adding 1 gives
        // the edge, which must meet the viewport's height exactly.
        QCOMPARE(b->geometry().bottom() + 1, bottom);
        QCOMPARE(a->geometry().bottom() + 1, bottom);
        QCOMPARE(b->x(), 0); // upper and further left came first
        QCOMPARE(a->x(), b->width());
        QCOMPARE(open->geometry(), openBefore);
        frame.close();
    }

    void windowMenuListsAndActivatesDocumentWindows() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QMenu* menu = frame.menu("?WINDOWMENU");

        frame.windowMenu()->rebuild();
        QVERIFY(frame.windowMenu()->windowActions().isEmpty());
        // The six fixed entries are Tile, Cascade, Arrange Icons, a separator, Entries and
        // Journal. With no document window open there must be no second separator hanging at the
        // end.
        QCOMPARE(menu->actions().size(), 6);

        QMdiSubWindow* first = addDocument(frame, new Document("View Record"));
        // This window has no title, so the menu has to fall back on the object name of the widget
        // inside it, set on the next line. It is then listed as "&2 BrowseTivet".
        QMdiSubWindow* second = addDocument(frame, new Document(""));
        second->widget()->setObjectName("BrowseTivet");
        frame.documentArea()->setActiveSubWindow(second);
        menu->popup(frame.mapToGlobal(QPoint(40, 20))); // rebuilt as it opens
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(texts, QStringList({"T&ile", "&Cascade", "&Arrange Icons", "-", "&Entries",
                                     "&Journal", "-", "&1 View Record", "&2 BrowseTivet"}));
        // The second window was activated before the menu opened and is last in the list, so the
        // tick must be there.
        QVERIFY(menu->actions().last()->isChecked());
        menu->hide();

        // Index 7 is the first window: six fixed entries take 0 to 5, the separator before the
        // windows is 6. The second window was active, so the trigger has to bring about a real
        // change.
        menu->actions()[7]->trigger();
        QCOMPARE(frame.documentArea()->activeSubWindow(), first);

        // A closed window leaves the list.
        first->close();
        second->close();
        // A closed sub-window is deleted later from the event loop, so the list empties after a
        // delay. Rebuilding the menu before that could still find the windows.
        QTRY_VERIFY(frame.documentArea()->subWindowList().isEmpty());
        frame.windowMenu()->rebuild();
        QCOMPARE(menu->actions().size(), 6);
        frame.close();
    }

    // Three document windows as large as the client area, as the browse and
    // two view windows are.
    void tileAndCascadeKeepEveryWindowReachable_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Tile") << "?TILE";
        QTest::newRow("Cascade") << "?CASCADE";
        // Several commands in one row are separated by a space and run in turn on the same frame.
        QTest::newRow("Cascade after Tile, scrolled") << "?TILE ?CASCADE";
    }
    void tileAndCascadeKeepEveryWindowReachable() {
        QFETCH(QString, command);
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QMdiArea* area = frame.documentArea();
        const QSize client = area->viewport()->size();
        QList<QMdiSubWindow*> children;
        for (const char* title : {"Entries", "Entry 1", "Entry 2"}) {
            auto* document = new Document(title);
            // Each window may shrink to just 8 pixels below the client size, so three cannot fit
            // side by side. With a client width of 600 each needs at least 592, or 1776 together,
            // and the area has to scroll instead of squeezing them.
            document->setMinimumSize(client - QSize(8, 8));
            children << addDocument(frame, document);
        }
        // The middle window is made active on purpose. The cascade check can then tell "active
        // window last" apart from plain order of creation.
        area->setActiveSubWindow(children[1]);
        const QStringList commands = command.split(' ');
        for (const QString& c : commands) {
            frame.action(c)->trigger();
            // Where the user may have scrolled to before the next command.
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
            // Scrolling a QMdiArea moves its windows within the viewport. Running the next command
            // from the far corner shows that the arrangement does not start from the scrolled
            // position.
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
        // Back to the origin, so that the coordinates below count from the top left corner of the
        // whole arrangement.
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
        // Lets layout work that is still queued finish before geometry and scroll ranges are read.
        QVERIFY(settled(area));

        const QScrollBar* h = area->horizontalScrollBar();
        const QScrollBar* v = area->verticalScrollBar();
        const QSize viewport = area->viewport()->size();
        for (QMdiSubWindow* child : children) {
            QVERIFY2(child->isVisible(), qPrintable(child->windowTitle()));
            // Tiling must not cut a window below what its document needs. The sub-window includes
            // its frame, so it can be larger than the document's minimum but not smaller.
            QVERIFY(child->width() >= child->widget()->minimumWidth());
            QVERIFY(child->height() >= child->widget()->minimumHeight());
            // Inside what the scroll bars reach.
            const QRect r = child->geometry();
            // A window at a negative position would lie left of or above the scroll origin, where
            // the scroll bars cannot bring it back.
            QVERIFY2(r.left() >= 0 && r.top() >= 0, qPrintable(child->windowTitle()));
            // At full scroll the last visible column is maximum + viewport width - 1. With a
            // viewport of 600 and a maximum of 1200, a right edge up to 1799 can be reached.
            QVERIFY2(r.right() < h->maximum() + viewport.width() &&
                         r.bottom() < v->maximum() + viewport.height(),
                     qPrintable(child->windowTitle()));
        }
        // Arranging windows must not change which one is active.
        QCOMPARE(area->activeSubWindow(), children[1]);
        if (commands.last() == "?TILE") {
            // Side by side, left to right, none over another.
            QCOMPARE(children[0]->x(), 0);
            // QRect::right() is the last column inside the window. One that starts at 0 and is 600
            // wide ends at 599, so its neighbour must start at 600: no gap and no overlap.
            for (int i = 1; i < children.size(); ++i)
                QCOMPARE(children[i]->x(), children[i - 1]->geometry().right() + 1);
            for (QMdiSubWindow* child : children)
                QCOMPARE(child->y(), 0);
        } else {
            // The active window on top, its corner in view, the others each
            // showing a strip above and left of it.
            QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), children[1]);
            QCOMPARE(children[0]->pos(), QPoint(0, 0));
            // The others keep their order and the active one goes last, which gives 0, 2, 1. If
            // the step were 25, child 0 would be at (0, 0), child 2 at (25, 25) and child 1 at
            // (50, 50).
            const QPoint step = children[2]->pos();
            QVERIFY(step.x() > 0 && step.x() == step.y());
            QCOMPARE(children[1]->pos(), step * 2);
        }
        frame.close();
    }

    // The menu names each window by its title, ticks the active one, and a
    // window chosen there is the one Esc then closes, even one scrolled out
    // of sight.
    void windowMenuChoiceIsWhatEscCloses() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QMdiArea* area = frame.documentArea();
        QList<QMdiSubWindow*> children;
        QList<QLineEdit*> entries;
        for (const char* title : {"Entries", "Entry 12", "Entry 13"}) {
            auto* document = new Document(title);
            document->setMinimumSize(area->viewport()->size() - QSize(8, 8));
            entries << new QLineEdit(document);
            children << addDocument(frame, document);
        }
        // Gives the first entry the focus and activates its window. Without this the window added
        // last could stay active, and the tick expected below would be on another entry.
        entries[0]->setFocus();
        area->setActiveSubWindow(children[0]);
        frame.action("?TILE")->trigger();
        frame.action("?CASCADE")->trigger();

        QMenu* menu = frame.menu("?WINDOWMENU");
        // Rebuilds the list on every call and hands out a fresh action, so an action found here
        // should be used at once and not kept. Matching the end of the text skips the "&3 " style
        // number in front of the title.
        const auto item = [&](const QString& text) -> QAction* {
            frame.windowMenu()->rebuild();
            for (QAction* a : frame.windowMenu()->windowActions())
                if (a->text().endsWith(text))
                    return a;
            return nullptr;
        };
        // Returns the text of the first ticked window entry, or an empty string when none is
        // ticked, which then fails the comparison.
        const auto ticked = [&]() -> QString {
            frame.windowMenu()->rebuild();
            for (QAction* a : frame.windowMenu()->windowActions())
                if (a->isChecked())
                    return a->text();
            return {};
        };
        QCOMPARE(ticked(), QString("&1 Entries"));
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), children[0]);
        QVERIFY(item("Entry 12") && item("Entry 13"));
        QVERIFY(menu);

        // "Entry 13" out of sight, right of the client area.
        children[2]->move(area->viewport()->width() + 40, 0);
        QVERIFY(!area->viewport()->rect().intersects(children[2]->geometry()));
        item("Entry 13")->trigger();
        QCOMPARE(area->activeSubWindow(), children[2]);
        QCOMPARE(ticked(), QString("&3 Entry 13"));
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), children[2]);
        // Choosing the window must also bring its corner into view. Activating it where it lay
        // would leave the user pressing Esc for a window they cannot see.
        QVERIFY(area->viewport()->rect().contains(children[2]->geometry().topLeft()));
        QTRY_VERIFY(entries[2]->hasFocus());
        // The key goes to whichever control has the focus, as a real key press would. This ties
        // the menu choice, the focus and the window closed to each other.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!children[2] || !children[2]->isVisible());
        QVERIFY(children[0]->isVisible());
        QVERIFY(children[1]->isVisible());
        frame.close();
    }

    // Esc in the frame while a form runs does not close the document window
    // the form was called from (it would go the moment the form ended): the
    // form comes back to the front instead.
    void escInTheFrameDuringAFormClosesNothing() {
        test::FormFixture fx;
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        int closes = 0;
        // The count is kept in the test, because the failure being tested for would delete the
        // document and its own count with it.
        auto* document = new Document("Entries", closes);
        QMdiSubWindow* child = addDocument(frame, document);
        store::Context ctx;
        ctx.relation(store::TableId::Category).open();
        // The table is opened and a new record prepared before the form is built, and the request
        // says insert. The order matters because the form is constructed on this context.
        QVERIFY(ctx.table(store::TableId::Category).primeRecord());
        ctx.passedRequest() = forms::REQ_INSERT;
        SmallForm form(ctx);
        bool back = false;
        // form.run() does not return until the form ends, so the user's steps are queued first.
        // They fire once run() processes events.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(form.isVisible());
            QApplication::setActiveWindow(&frame);
            QTRY_VERIFY(frame.isActiveWindow());
            QTest::keyClick(&frame, Qt::Key_Escape);
            QTRY_VERIFY(form.isActiveWindow());
            // A failed check inside the lambda leaves the lambda, not the test. The flag, verified
            // after run(), proves that the steps got this far.
            back = true;
            form.behaviour().abandon();
            form.close();
        });
        form.run();
        QVERIFY(back);
        // A close that Esc had posted for later would be delivered here. The count is read only
        // after that, so a delayed close cannot be missed.
        QVERIFY(settled(&frame));
        QCOMPARE(closes, 0);
        QVERIFY(child->isVisible());
        ctx.relation(store::TableId::Category).close();
        frame.close();
    }

    // The Edit menu shows the keys of its commands and offers Undo, Redo and
    // Select All for the focused control.
    void editMenuUndoRedoSelectAll_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("entry") << "entry";
        QTest::newRow("text box") << "text";
    }
    void editMenuUndoRedoSelectAll() {
        QFETCH(QString, kind);
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        // Shortcuts are compared through Qt's standard keys rather than spelled out, since the
        // usual key differs between platforms.
        for (const auto& [label, key] : QList<std::pair<const char*, QKeySequence::StandardKey>>{
                 {"?UNDO", QKeySequence::Undo},
                 {"?REDO", QKeySequence::Redo},
                 {"?CUT", QKeySequence::Cut},
                 {"?COPY", QKeySequence::Copy},
                 {"?PASTE", QKeySequence::Paste},
                 {"?SELECTALL", QKeySequence::SelectAll}}) {
            QVERIFY2(frame.action(label), label);
            QVERIFY(frame.menu("?EDITMENU")->actions().contains(frame.action(label)));
            QCOMPARE(frame.action(label)->shortcut(), QKeySequence(key));
        }
        auto* document = new QWidget;
        auto* layout = new QVBoxLayout(document);
        QWidget* control = nullptr;
        // Small accessors hide the difference between the two control classes, so that the steps
        // below are the same for both. QPlainTextEdit keeps its selection in a text cursor,
        // QLineEdit in itself.
        std::function<QString()> text;
        std::function<QString()> selected;
        if (kind == "entry") {
            auto* e = new QLineEdit;
            control = e;
            text = [e] { return e->text(); };
            selected = [e] { return e->selectedText(); };
        } else {
            auto* t = new QPlainTextEdit;
            control = t;
            text = [t] { return t->toPlainText(); };
            selected = [t] { return t->textCursor().selectedText(); };
        }
        layout->addWidget(control);
        frame.documentArea()->addSubWindow(document)->show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        QTest::keyClicks(control, "Printers");
        frame.action("?SELECTALL")->trigger();
        QCOMPARE(selected(), QString("Printers"));
        // Typing over the selection made by Select All replaces it. The text "Disks" without
        // "Printers" therefore shows that the command selected the whole content.
        QTest::keyClicks(control, "Disks");
        QCOMPARE(text(), QString("Disks"));
        // One Undo must take back the replacement as a single step, five typed letters and the
        // removed word together, and one Redo must bring it back.
        frame.action("?UNDO")->trigger();
        QCOMPARE(text(), QString("Printers"));
        frame.action("?REDO")->trigger();
        QCOMPARE(text(), QString("Disks"));
        frame.close();
    }

    // A document window's button and the frame's menu share Alt+E: with the
    // focus in the window its button wins; F10 still reaches every menu, and
    // from a window without such a button Alt+E opens the menu.
    void documentMnemonicWinsAndTheMenuStaysReachable() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        auto* browse = new QWidget;
        new WindowBehaviour(browse);
        auto* list = new QLineEdit(browse);
        auto* edit = new QPushButton("&Edit", browse);
        // Moves the button below the entry; with no layout both would sit at the same place.
        edit->move(0, 40);
        int pressed = 0;
        connect(edit, &QPushButton::clicked, [&] { ++pressed; });
        auto* other = new QWidget;
        new WindowBehaviour(other);
        auto* field = new QLineEdit(other);
        QMdiSubWindow* browseChild = frame.documentArea()->addSubWindow(browse);
        browseChild->show();
        QMdiSubWindow* otherChild = frame.documentArea()->addSubWindow(other);
        otherChild->show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));

        frame.documentArea()->setActiveSubWindow(browseChild);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(pressed, 1);
        // The press reached the button, and the same key must not have opened the Edit menu as
        // well.
        QVERIFY(!QApplication::activePopupWidget());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QTRY_VERIFY(frame.menu("?FILEMENU")->isVisible());
        // From the open File menu the Right key steps to its neighbour, Edit. This shows the menu
        // can be reached by keyboard although Alt+E is taken by the button.
        QTest::keyClick(frame.menu("?FILEMENU"), Qt::Key_Right);
        QTRY_VERIFY(frame.menu("?EDITMENU")->isVisible());
        QTest::keyClick(frame.menu("?EDITMENU"), Qt::Key_Escape);
        QTRY_VERIFY(!frame.menu("?EDITMENU")->isVisible());
        // The first Esc closes the popup but can leave the menu bar in keyboard mode. A second Esc
        // goes to a remaining popup or to the bar itself, so that the next part starts with the
        // focus free.
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : frame.menuBar(),
                        Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        frame.documentArea()->setActiveSubWindow(otherChild);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(frame.menu("?EDITMENU")->isVisible());
        // Still the one press from before: the button in the inactive window must not answer.
        QCOMPARE(pressed, 1);
        frame.menu("?EDITMENU")->close();
        frame.close();
    }

    // Once the list is closed the empty frame says how to open it again, and
    // that key does.
    void emptyFrameSaysHowToOpenTheListAgain() {
        MainFrame frame(quiet());
        // Registered before open(), because the frame starts the browse itself after opening. The
        // starter opens a real document window, so the frame sees the list come and go.
        Procedures::setStarter("BrowseTivet", [&] {
            auto* browse = new Document("");
            browse->setObjectName("BrowseTivet");
            browse->setAttribute(Qt::WA_DeleteOnClose);
            addDocument(frame, browse)->setWindowTitle("Entries");
        });
        QVERIFY(frame.open());
        QTRY_VERIFY(frame.browseWindow());
        auto* note = frame.findChild<QLabel*>("emptyFrameNote");
        QVERIFY(note);
        // The note could be shown or hidden by a queued update. Waiting first makes the check see
        // the final state.
        QVERIFY(settled(&frame));
        QVERIFY(!note->isVisible());
        frame.browseWindow()->close();
        QTRY_VERIFY(note->isVisible());
        QVERIFY(note->text().contains(QString("Window \u25B8 Entries")));
        QVERIFY(note->text().contains("Ctrl+L"));
        QCOMPARE(frame.action("?ENTRIES")->shortcut(), QKeySequence("Ctrl+L"));
        // Sent to the frame itself, as no document window is left to take it. The starter runs a
        // second time and the note has to go again.
        QTest::keyClick(&frame, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(frame.browseWindow());
        QTRY_VERIFY(!note->isVisible());
        frame.close();
    }

    // Closing a document window activates the one it was opened from, not
    // the oldest: a view opened from the search goes back to the search.
    void closingGoesBackToTheWindowBefore() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QMdiArea* area = frame.documentArea();
        QMdiSubWindow* browse = addDocument(frame, new Document("Entries"));
        QMdiSubWindow* search = addDocument(frame, new Document("Search"));
        QMdiSubWindow* other = addDocument(frame, new Document("Entry 3"));
        // The activation order ends with browse, search, view. The candidates differ on purpose:
        // browse is the oldest window and "other" was created just before the view, but search was
        // active before it.
        area->setActiveSubWindow(browse);
        area->setActiveSubWindow(search);
        QMdiSubWindow* view = addDocument(frame, new Document("Entry 7"));
        area->setActiveSubWindow(view);
        view->close();
        QTRY_COMPARE(area->activeSubWindow(), search);
        QVERIFY(other->isVisible());
        frame.close();
    }

    void entriesItemBringsTheBrowseBackNeverASecondOne() {
        MainFrame frame(quiet());
        int starts = 0;
        // Counts its calls, so the test can tell a browse brought to the front from one started
        // anew. The expected counts are 1 after opening, still 1 while it exists, 2 after it was
        // closed, and then 2 again.
        Procedures::setStarter("BrowseTivet", [&] {
            ++starts;
            auto* browse = new Document("");
            browse->setObjectName("BrowseTivet");
            browse->setAttribute(Qt::WA_DeleteOnClose);
            addDocument(frame, browse)->setWindowTitle("Entries");
        });
        QVERIFY(frame.open());
        QTRY_COMPARE(starts, 1); // the browse at start
        QMdiSubWindow* browse = frame.browseWindow();
        QVERIFY(browse);
        QMdiSubWindow* view = addDocument(frame, new Document("Entry 1"));
        // Puts another window in front, so that bringing the browse back is a visible change.
        frame.documentArea()->setActiveSubWindow(view);

        frame.action("?ENTRIES")->trigger();
        QCOMPARE(starts, 1);
        QCOMPARE(frame.documentArea()->activeSubWindow(), browse);

        browse->close();
        // The window is deleted with a delay after closing. Triggering the command earlier could
        // find the old browse and start none.
        QTRY_VERIFY(!frame.browseWindow());
        frame.action("?ENTRIES")->trigger();
        QCOMPARE(starts, 2);
        QVERIFY(frame.browseWindow());
        frame.action("?ENTRIES")->trigger();
        QCOMPARE(starts, 2);
        frame.close();
    }

    // The frame's menu takes the activation from a running form: Cut, Copy
    // and Paste still go to the form's focused control, and Help works.
    void editMenuActsOnTheRunningForm() {
        test::FormFixture fx;
        QStringList asked;
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        auto* document = new QWidget;
        auto* other = new QLineEdit("the browse's", document);
        frame.documentArea()->addSubWindow(document)->show();
        store::Context ctx;
        ctx.relation(store::TableId::Category).open();
        QVERIFY(ctx.table(store::TableId::Category).primeRecord());
        ctx.passedRequest() = forms::REQ_INSERT;
        SmallForm form(ctx);
        bool done = false;
        // The steps are in a lambda of their own because a failed check returns from the enclosing
        // function. The timer below then still ends the form, and run() can return.
        const auto user = [&] {
            QTRY_VERIFY(form.isVisible());
            form.name->setFocus();
            QTest::keyClicks(form.name, "Printers");
            form.name->selectAll();
            // The user clicks the frame's menu bar.
            QApplication::setActiveWindow(&frame);
            // Puts a tempting wrong target in the way: this entry belongs to the frame, which is
            // now active. Its text must still be unchanged after the Cut.
            other->setFocus();
            QTRY_VERIFY(frame.isActiveWindow());
            frame.action("?CUT")->trigger();
            QCOMPARE(QApplication::clipboard()->text(), QString("Printers"));
            QCOMPARE(form.name->text(), QString());
            QCOMPARE(other->text(), QString("the browse's"));
            // A new text on the clipboard, so that the Paste cannot be confused with the word just
            // cut.
            QApplication::clipboard()->setText("Disks");
            frame.action("?PASTE")->trigger();
            QCOMPARE(form.name->text(), QString("Disks"));
            // Typing goes on in the form.
            QTRY_VERIFY(form.isActiveWindow());
            QTRY_VERIFY(form.name->hasFocus());
            QApplication::setActiveWindow(&frame);
            QTRY_VERIFY(frame.isActiveWindow());
            frame.action("?HELPINDEX")->trigger();
            QVERIFY(frame.helpEngine().window() && frame.helpEngine().window()->isVisible());
            frame.helpEngine().window()->close();
            done = true;
        };
        QTimer::singleShot(0, [&] {
            user();
            form.behaviour().abandon();
            form.close();
        });
        form.run();
        QVERIFY(done);
        ctx.relation(store::TableId::Category).close();
        frame.close();
    }

    void clipboardCommandsGoToTheFocusedControl_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("entry") << "entry" << false;
        QTest::newRow("text box") << "text" << false;
        QTest::newRow("editable combo") << "combo" << false;
        // A read-only entry must refuse Cut and Paste but still allow Copy. It differs from the
        // first row in nothing but the flag.
        QTest::newRow("read-only entry") << "entry" << true;
    }
    void clipboardCommandsGoToTheFocusedControl() {
        QFETCH(QString, kind);
        QFETCH(bool, readOnly);
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        auto* document = new QWidget;
        auto* layout = new QVBoxLayout(document);
        QWidget* control = nullptr;
        std::function<QString()> text;
        std::function<void()> selectAll;
        if (kind == "entry") {
            auto* e = new QLineEdit("Notes on printers");
            e->setReadOnly(readOnly);
            control = e;
            text = [e] { return e->text(); };
            selectAll = [e] { e->selectAll(); };
        } else if (kind == "text") {
            auto* t = new QPlainTextEdit("Notes on printers");
            control = t;
            text = [t] { return t->toPlainText(); };
            selectAll = [t] { t->selectAll(); };
        } else {
            auto* c = new QComboBox;
            c->setEditable(true);
            c->setEditText("Notes on printers");
            control = c;
            // The text and the selection of an editable combo box live in its inner line edit,
            // while the focus is asked of the combo box itself.
            text = [c] { return c->currentText(); };
            selectAll = [c] { c->lineEdit()->selectAll(); };
        }
        layout->addWidget(new QLineEdit("elsewhere"));
        layout->addWidget(control);
        frame.documentArea()->addSubWindow(document)->show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
        selectAll();

        frame.action("?CUT")->trigger();
        // For the read-only row the clipboard has to be still empty, which relies on cleanup()
        // having cleared it after the row before.
        QCOMPARE(QApplication::clipboard()->text(), readOnly ? QString() : "Notes on printers");
        QCOMPARE(text(), readOnly ? QString("Notes on printers") : QString());

        // Differs from the control's text. In the read-only row the final Copy must therefore
        // replace "Printer drivers" with "Notes on printers", which shows that it really copied.
        QApplication::clipboard()->setText("Printer drivers");
        frame.action("?PASTE")->trigger();
        QCOMPARE(text(), readOnly ? QString("Notes on printers") : QString("Printer drivers"));

        selectAll();
        frame.action("?COPY")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), text());
        frame.close();
    }

    // Exit, the system close and the close-down event close the frame after
    // every document window; a window that stays open keeps the frame open.
    void closingClosesDocumentWindowsFirst_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("close-down event") << "closedown" << false;
        QTest::newRow("Exit") << "exit" << false;
        QTest::newRow("Esc on the frame") << "esc" << false;
        QTest::newRow("a window stays open") << "closedown" << true;
    }
    void closingClosesDocumentWindowsFirst() {
        QFETCH(QString, how);
        QFETCH(bool, refuse);
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        int plainCloses = 0;
        int stubbornCloses = 0;
        // QPointer turns null when its object is deleted. That makes it possible to ask later
        // whether the windows are gone, while the counts stay readable in the test's own integers.
        QPointer<Document> plain = new Document("plain", plainCloses);
        QPointer<Document> stubborn = new Document("stubborn", stubbornCloses);
        stubborn->refuse = refuse;
        addDocument(frame, plain);
        addDocument(frame, stubborn);
        // Created before any close is requested, since a spy records just the signals sent after
        // it.
        QSignalSpy closed(&frame, &MainFrame::closed);

        if (how == "closedown") {
            postCloseDown();
            QVERIFY(frame.isVisible()); // posted, not sent
        } else if (how == "exit") {
            frame.action("?EXIT")->trigger();
        } else {
            // With no active document window Esc is meant for the frame. Otherwise it could be
            // taken as a request to close one document.
            frame.documentArea()->setActiveSubWindow(nullptr);
            QTest::keyClick(&frame, Qt::Key_Escape);
        }
        if (refuse) {
            // The request arrives through the event loop, so the refusal is waited for. After it
            // the frame must still be open and must not have reported itself closed.
            QTRY_COMPARE(stubbornCloses, 1);
            QVERIFY(frame.isVisible());
            QVERIFY(stubborn); // refused, so still there
            QCOMPARE(closed.count(), 0);
            stubborn->refuse = false;
            // The second attempt, now that the window gives in. From here on the refused row has
            // to end like the others.
            frame.close();
        }
        QTRY_VERIFY(!frame.isVisible());
        QCOMPARE(closed.count(), 1);
        // Holds for the refused row too: the plain window went in the first attempt and is not
        // there to be counted in the second. The stubborn one is counted at each attempt, hence a
        // lower bound.
        QCOMPARE(plainCloses, 1);
        QVERIFY(stubbornCloses >= 1);
        // Closed windows are gone, not just hidden.
        QTRY_VERIFY(!plain && !stubborn);
    }

    void closeDownAsksARunningFormFirst() {
        test::FormFixture fx;
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        store::Context ctx;
        ctx.relation(store::TableId::Category).open();
        QVERIFY(ctx.table(store::TableId::Category).primeRecord());
        ctx.passedRequest() = forms::REQ_INSERT;
        SmallForm form(ctx);
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(form.isVisible());
            // The answer is set before the close is requested, because the question appears while
            // the form handles the close and the test could not reply at that point.
            fx.presenter.answer("Save Record", No);
            // The typed text gives the form something unsaved, which is what makes it ask.
            QTest::keyClicks(form.name, "half typed");
            postCloseDown();
        });
        // Answering No ends the form as cancelled. That run() returns at all shows that the
        // close-down reached the form and not just the frame behind it.
        QCOMPARE(form.run(), forms::RESP_CANCELLED);
        QCOMPARE(fx.presenter.count("Save Record"), 1);
        // The frame closes after the form has ended and may need further events, so the state is
        // waited for.
        QTRY_VERIFY(frame.isClosed());
        ctx.relation(store::TableId::Category).close();
    }

    void helpRouting() {
        QStringList asked;
        FrameOptions options = quiet();
        // Replaces the frame's help with a recorder. The list is declared before the frame, so it
        // outlives the callback that refers to it.
        options.help = [&](const QString& keyword) { asked << keyword; };
        MainFrame frame(options);
        QVERIFY(frame.open());
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_F1);
        QCOMPARE(asked, QStringList{"~Contents"});

        // Every window's F1 goes to the frame's help, with its own keyword.
        auto* document = new QWidget;
        auto* entry = new QLineEdit(document);
        new WindowBehaviour(document, "~BrowseTivet");
        frame.documentArea()->addSubWindow(document)->show();
        entry->setFocus();
        // F1 must start from a control that has the focus inside the document window, as the
        // keyword is that of its window and not the frame's "~Contents".
        QTRY_VERIFY(entry->hasFocus());
        QTest::keyClick(entry, Qt::Key_F1);
        QCOMPARE(asked, QStringList({"~Contents", "~BrowseTivet"}));
        frame.close();
    }

    void helpMenuOpensTheHelpFile() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        frame.action("?HELPINDEX")->trigger();
        help::HelpWindow* window = frame.helpEngine().window();
        QVERIFY(window && window->isVisible());
        // The pointer to the help window is kept for the later commands: they are expected to
        // change the page in this window. The page is waited for, and only the end of its address
        // is compared, so the folder does not matter.
        QTRY_VERIFY(window->browser()->source().toString().endsWith("contents.html"));

        frame.action("?HELPONHELP")->trigger();
        QTRY_VERIFY(window->browser()->source().toString().endsWith("howtousehelp.html"));

        frame.action("?HELPSEARCH")->trigger();
        QVERIFY(window->searchField()->isVisible());
        // The search opens without a word filled in, even though other pages were shown before.
        QVERIFY(window->searchField()->text().isEmpty());
        frame.close();
    }

    void printSetupOpensThePageSetupDialog() {
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QString shown;
        // Queued first because the action does not return while the modal dialog is up. The lambda
        // runs inside the dialog's own event loop, notes what it found and closes it so that
        // trigger() can return.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* dialog = QApplication::activeModalWidget();
            shown = dialog->metaObject()->className();
            // className() gives the most derived class, which can be a subclass. The cast reduces
            // that to the expected name; for another dialog the real class name stays and shows up
            // in the failed comparison.
            if (qobject_cast<QPageSetupDialog*>(dialog))
                shown = "QPageSetupDialog";
            dialog->close();
        });
        frame.action("?PRINTSETUP")->trigger();
        QCOMPARE(shown, QString("QPageSetupDialog"));
        frame.close();
    }

    void initialisationLoadsThePasswordAndRegistersTheFrame() {
        QVERIFY(QDir(m_config.path()).mkpath("notivar"));
        // Must be written before the frame opens, which is when the password is read. The line
        // break at the end of the file is not part of the password compared below.
        QFile file(m_config.filePath("notivar/owner-password"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("open sesame\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

        store::Context context;
        // Starts at a value other than 0, so that the check after open() can see the frame reset
        // it.
        context.passedRequest() = 1;
        {
            // Kept in a block of its own so that the frame is destroyed before the checks that
            // follow it: both registrations have to be undone by then.
            MainFrame frame(quiet(), &context);
            QCOMPARE(Procedures::documentArea(), frame.documentArea());
            QCOMPARE(MainFrame::current(), &frame);
            QVERIFY(frame.open());
            QCOMPARE(globals::ownerPassword(), QByteArray("open sesame"));
            // The frame is listed as the running procedure "Main" from open() until finish(),
            // after which the list must be empty again.
            QCOMPARE(ErrorManager::instance().currentProcedure(), QString("Main"));
            QCOMPARE(context.passedRequest(), uint8_t(0));
            frame.close();
            QCOMPARE(frame.finish(), forms::RESP_CANCELLED);
            QVERIFY(ErrorManager::instance().procedures().isEmpty());
        }
        QVERIFY(!Procedures::documentArea());
        QVERIFY(!MainFrame::current());
        QFile::remove(file.fileName());
        // The folder and the password are shared by the whole run. Both are put back, so that
        // later tests do not start with this one's password.
        globals::setOwnerPassword({});
    }

    void aboutShowsTheFoldersInUse() {
        QTemporaryDir data;
        // The current folder belongs to the whole process, so the old one is remembered and
        // restored at the end. The temporary folder is declared before the frame and is removed
        // after it.
        const QString start = QDir::currentPath();
        QVERIFY(QDir::setCurrent(data.path()));
        MainFrame frame(quiet());
        QVERIFY(frame.open());
        QAction* about = frame.action("?ABOUT");
        QVERIFY(about && frame.menu("?HELPMENU")->actions().contains(about));
        about->trigger();
        auto* window = frame.findChild<AboutWindow*>("About");
        // trigger() has already returned while the window is open and modal. It is thus shown
        // without a blocking event loop, and the test can go on without a timer.
        QVERIFY(window && window->isVisible() && window->isModal());
        const auto field = [&](const char* label) {
            return window->controls()->get<QLineEdit>(label)->text();
        };
        // The data folder shown must be the current folder of the process, which was changed above
        // to a path no default could produce.
        QCOMPARE(field("?DATAFOLDER"), data.path());
        QCOMPARE(field("?SETTINGS"), m_config.filePath("notivar"));
        QCOMPARE(field("?HELPFILE"), frame.helpEngine().helpFile());
        QVERIFY(window->controls()->get<QLineEdit>("?DATAFOLDER")->isReadOnly());
        QTest::keyClick(window, Qt::Key_Escape);
        // Searching for the child again shows that Esc deletes the window and does not merely hide
        // it.
        QTRY_VERIFY(!frame.findChild<AboutWindow*>("About"));
        frame.close();
        QDir::setCurrent(start);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so the meta-object code generated for it has to be included below, or its slots could not
// be found and run.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
