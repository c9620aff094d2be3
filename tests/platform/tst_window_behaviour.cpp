/*
 * Drives real Qt widgets with simulated keys and focus changes to pin down how a window built from
 * a layout reacts to Escape, F1, Enter and alert keys, and what it reports to the status line.
 * Most tests build a SampleWindow, install WindowBehaviour on its controls, show the window and
 * only then move the focus, because the keys go to whatever QApplication reports as focused. The
 * effects are collected in local counters, string lists or a recording sink and compared
 * afterwards. The remaining tests check the key code table, the status bar zones and the message
 * box without a SampleWindow.
 */
#include "LayoutFixture.h"

#include "platform/widgets/KeyCodes.h"
#include "platform/widgets/MessageBoxPresenter.h"
#include "platform/widgets/StatusBarZones.h"
#include "platform/widgets/WindowBehaviour.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace notivar;

namespace {

// Keeps the texts in the order they arrive, empty ones included, so a test can tell a cleared
// status line from one that was never written.
struct RecordingSink : StatusSink {
    QStringList texts;
    void showStatus(const QString& text) override { texts.append(text); }
};

} // namespace

class TestWindowBehaviour : public QObject {
    Q_OBJECT
private slots:
    void escClosesTheWindow();
    void escRunsTheCloseCommandOfItsOwnWindowOnly();
    void statusTextFollowsTheFocus();
    void helpKeywordOfFocusedControlElseWindow();
    void enterPressesDefaultUnlessTheControlTakesIt();
    void alertKeyOnOneControl();
    void keyCodes();
    void statusZones();
    void messageBoxShowsTheRequest();
    void messageBoxIsAsWideAsItsTitle();
};

// Escape is tried from two different controls, so closing may not depend on which one has the
// focus. The window is shown again on each pass because the pass before hid it, which also
// requires that closing leaves the window object alive.
void TestWindowBehaviour::escClosesTheWindow() {
    SampleWindow s;
    WindowBehaviour::install(s.controls);
    QVERIFY(s.show());
    for (const char* label : {"?BROWSE:1", "?PANE:1"}) {
        s.window->show();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.get(label)->setFocus();
        QTRY_COMPARE(focusedLabel(), QString(label));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The label is the failure message, telling which pass of the loop failed.
        QTRY_VERIFY2(!s.window->isVisible(), label);
    }
}

// Both windows come from one layout and therefore hold controls with the same labels. Escape must
// be matched to the window that contains the focus, not to a label or to the top-level widget.
void TestWindowBehaviour::escRunsTheCloseCommandOfItsOwnWindowOnly() {
    // Two document windows in one top-level, as in the frame.
    QWidget frame;
    QString error;
    const auto layout = WindowLayout::load(NOTIVAR_TEST_DATA "/layouts/SampleBrowse.json", &error);
    QVERIFY2(layout, qPrintable(error));
    auto* a = new QWidget(&frame);
    auto* b = new QWidget(&frame);
    auto* ca = WindowControls::build(*layout, a);
    WindowControls::build(*layout, b);
    b->move(a->width(), 0);
    int closedA = 0, closedB = 0;
    WindowBehaviour::install(ca)->setCloseCommand([&] { ++closedA; });
    // The controls of the second window are looked up from its widget, while the first window uses
    // the pointer that build returned. Both ways must reach an object that WindowBehaviour can be
    // installed on.
    WindowBehaviour::install(WindowControls::of(b))->setCloseCommand([&] { ++closedB; });
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // Searched from b and not from the frame, where the same label also exists under a.
    b->findChild<QWidget*>("?BROWSE:1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(closedB, 1);
    QCOMPARE(closedA, 0);
}

void TestWindowBehaviour::statusTextFollowsTheFocus() {
    SampleWindow s;
    RecordingSink sink;
    WindowBehaviour::install(s.controls)->setStatusSink(&sink);
    QVERIFY(s.show());
    s.get("?BROWSE:1")->setFocus();
    // value() yields an empty string for index -1, so polling may begin before the first text has
    // arrived. From here on the list is not empty and last() can be used.
    QTRY_COMPARE(sink.texts.value(sink.texts.size() - 1), QString("Browsing Records"));
    s.get("?HELP")->setFocus();
    QTRY_COMPARE(sink.texts.last(), QString()); // no message line: cleared
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(1);
    s.get("?NAME")->setFocus();
    QTRY_COMPARE(sink.texts.last(), QString("Type a name"));
    // Focus on a part of a control (the picker's line edit) counts as the control.
    s.get<QComboBox>("?PICK")->lineEdit()->setFocus();
    // The previous text was "Type a name", so an empty last entry proves that a new report came in
    // for the picker.
    QTRY_COMPARE(sink.texts.last(), QString());

    // The process-wide sink serves windows that set none.
    RecordingSink shared;
    WindowBehaviour::setDefaultStatusSink(&shared);
    SampleWindow other;
    WindowBehaviour::install(other.controls);
    QVERIFY(other.show());
    other.get("?BROWSE:1")->setFocus();
    QTRY_VERIFY(shared.texts.contains("Browsing Records"));
    // The default sink is a plain pointer to a local object and has to be reset before that object
    // goes out of scope, or later windows would report to a dead one.
    WindowBehaviour::setDefaultStatusSink(nullptr);
}

// F1 is pressed on three controls in turn: ?HELP and ?NAME answer with keywords of their own, and
// ?CLOSE falls back to the window's "~SampleBrowse".
void TestWindowBehaviour::helpKeywordOfFocusedControlElseWindow() {
    SampleWindow s;
    QStringList asked;
    WindowBehaviour::install(s.controls)->setHelpRequester([&](const QString& k) { asked << k; });
    QVERIFY(s.show());
    s.get("?HELP")->setFocus();
    // Focus may arrive late, and the key is sent to the focused widget, so the test waits for it
    // before pressing.
    QTRY_COMPARE(focusedLabel(), QString("?HELP"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    s.get("?CLOSE")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?CLOSE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(1);
    s.get("?NAME")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?NAME"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Comparing the whole list checks the order and also that each F1 asked exactly once.
    QCOMPARE(asked, QStringList({"Browse", "~SampleBrowse", "NameHelp"}));
}

// The default button is ?CHANGE:2, counted by edits. It is pressed once from ?NAME, and the count
// must then stay at 1 through the remaining cases.
void TestWindowBehaviour::enterPressesDefaultUnlessTheControlTakesIt() {
    SampleWindow s;
    WindowBehaviour::install(s.controls);
    int edits = 0, helps = 0;
    connect(s.get<QPushButton>("?CHANGE:2"), &QPushButton::clicked, [&] { ++edits; });
    connect(s.get<QPushButton>("?HELP"), &QPushButton::clicked, [&] { ++helps; });
    QVERIFY(s.show());
    // ?NAME is reached through the tab at index 1, which has to be current before the control can
    // take the focus.
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(1);
    s.get("?NAME")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?NAME"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(edits, 1);
    // A focused button takes Enter itself.
    s.get("?HELP")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?HELP"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(helps, 1);
    // Still 1: Enter on the focused button must not press the default button as well.
    QCOMPARE(edits, 1);
    // A text box keeps Enter as a line break.
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(0);
    auto* pane = s.get<QPlainTextEdit>("?PANE:1");
    pane->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?PANE:1"));
    QTest::keyClick(pane, Qt::Key_Return);
    QCOMPARE(pane->toPlainText(), QString("\n"));
    QCOMPARE(edits, 1);
    // A disabled default button is not pressed.
    s.get("?CHANGE:2")->setEnabled(false);
    s.get("?BROWSE:1")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?BROWSE:1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(edits, 1);
}

void TestWindowBehaviour::alertKeyOnOneControl() {
    SampleWindow s;
    auto* behaviour = WindowBehaviour::install(s.controls);
    int recalls = 0, inserts = 0;
    // Given a control, the alert fires only while that control has the focus; the Insert alert
    // below names none and works from ?PICK too.
    behaviour->addAlert(
        QKeySequence(keyFromCode(734)), [&] { ++recalls; }, s.get("?NAME"));
    behaviour->addAlert(QKeySequence(Qt::Key_Insert), [&] { ++inserts; });
    QVERIFY(s.show());
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(1);
    s.get("?NAME")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?NAME"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(recalls, 1);
    QCOMPARE(s.get<QLineEdit>("?NAME")->text(), QString()); // the key was taken, not typed
    s.get("?PICK")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?PICK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Apostrophe, Qt::ControlModifier);
    // The same key on another control leaves the count at 1.
    QCOMPARE(recalls, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    QCOMPARE(inserts, 1);
}

// The low byte selects the key and the bits above it the modifiers: 0x100 is Shift, 0x200 Ctrl and
// 0x400 Alt. So 734 is 0x2DE, which splits into 0x200 for Ctrl and 0xDE for the apostrophe.
void TestWindowBehaviour::keyCodes() {
    QCOMPARE(keyFromCode(734), QKeyCombination(Qt::ControlModifier, Qt::Key_Apostrophe));
    QCOMPARE(keyFromCode(0x2D), QKeyCombination(Qt::Key_Insert));
    QCOMPARE(keyFromCode(0x20D), QKeyCombination(Qt::ControlModifier, Qt::Key_Return));
    QCOMPARE(keyFromCode(0x170), QKeyCombination(Qt::ShiftModifier, Qt::Key_F1));
    QCOMPARE(keyFromCode(0x441), QKeyCombination(Qt::AltModifier, Qt::Key_A));
}

void TestWindowBehaviour::statusZones() {
    QWidget host;
    host.resize(800, 40);
    auto* bar = new QStatusBar(&host);
    bar->resize(800, 30);
    DialogUnits du; // one pixel per unit
    // A width of -1 marks the zone that stretches. The fixed ones take 80 + 120 + 45 = 245 of the
    // 800 pixels, leaving about 555 before margins and spacing, so the bound of 400 below has
    // slack for the style.
    StatusBarZones zones(bar, {-1, 80, 120, 45}, du);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(zones.count(), 4);
    QCOMPARE(zones.zone(1)->width(), 80);
    QCOMPARE(zones.zone(2)->width(), 120);
    QCOMPARE(zones.zone(3)->width(), 45);
    QVERIFY(zones.zone(0)->width() > 400); // takes what the fixed zones leave
    zones.showStatus("Setup printer");
    QCOMPARE(zones.zone(0)->text(), QString("Setup printer"));
}

void TestWindowBehaviour::messageBoxShowsTheRequest() {
    MessageBoxPresenter presenter;
    MessageRequest request;
    request.title = "Save Record";
    request.text = "Line one\nLine two";
    request.icon = MessageIcon::Question;
    request.buttons = Yes | No | Cancel;
    request.defaultButton = No;
    QString seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QString seenDefault;
    int seenButtons = 0;
    // ask() does not return until the box is answered, so the inspection is queued beforehand and
    // runs inside the box's own event loop. What it sees is copied to locals for checking after
    // the box has gone.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        seenDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        seenButtons = box->buttons().size();
        box->button(QMessageBox::Yes)->click();
    });
    // The default is No but Yes is clicked, so the result must come from the click.
    QCOMPARE(presenter.ask(request), Yes);
    QCOMPARE(seenTitle, QString("Save Record"));
    QCOMPARE(seenIcon, QMessageBox::Question);
    QCOMPARE(seenButtons, 3);
    // Button texts can carry a mnemonic ampersand, hence contains() and not equality.
    QVERIFY(seenDefault.contains("No"));
}

void TestWindowBehaviour::messageBoxIsAsWideAsItsTitle() {
    MessageBoxPresenter presenter;
    MessageRequest request;
    request.title = "MS Word Spell Check";
    request.text = "Spell Check Complete";
    request.icon = MessageIcon::Information;
    int width = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QFont caption = box->font();
        caption.setBold(true);
        // Measured in bold to allow for a caption font wider than the box's own.
        titleWidth = QFontMetrics(caption).horizontalAdvance(request.title);
        width = box->width();
        // The request names no buttons, so this relies on a default request offering OK.
        box->button(QMessageBox::Ok)->click();
    });
    presenter.ask(request);
    // Room for the title, the caption's icon and its buttons.
    QVERIFY2(width >= titleWidth + 80, qPrintable(QString("%1 %2").arg(width).arg(titleWidth)));
}

// The test class is declared in a .cpp file, so the moc output has to be included below for its
// slots to be found and run.
QTEST_MAIN(TestWindowBehaviour)
#include "tst_window_behaviour.moc"
