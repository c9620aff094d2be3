/*
 * Drives the entry form through its real widgets and a real store, then reads the tables back to
 * see what was kept. Each test builds its own fixture, primes or reads a record, and mostly hands
 * run a lambda that plays the user while the form is open; run returns the form's response once it
 * has closed. Checks inside the lambda see the live form and the shared record buffer, those after
 * it the stored entry and its journal records. The document area and the status sink are global
 * and are cleared by the tests that set them; each new fixture blanks the Word version.
 */
#include "tivetform/TivetFormFixture.h"

#include "edit/tivet/TivetForm.h"
#include "platform/automation/AutomationRegistry.h"
#include "platform/core/Pictures.h"
#include "platform/core/WordVersion.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/WordApplication.h"
#include "platform/widgets/ControlProperties.h"
#include "platform/widgets/Picker.h"
#include "platform/widgets/WindowBehaviour.h"
#include "spell/RecordingObject.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

using namespace notivar;
using namespace notivar::forms;
using notivar::test::TivetFormFixture;
using store::Key;
using store::TableId;

namespace {

// Looks a control up by object name, which is its label in the layout, and by type: "?OK" asked
// for as a QLineEdit gives null just as a misspelt label does. The warning names the label, since
// the failure that follows in the caller would not.
template <class T> T* ctl(QWidget* window, const QString& label) {
    T* w = window->findChild<T*>(label);
    if (!w)
        qWarning("no control %s", qPrintable(label));
    return w;
}

QLineEdit* entry(QWidget* form, const QString& label) {
    return ctl<QLineEdit>(form, label);
}

QPlainTextEdit* description(QWidget* form) {
    return ctl<QPlainTextEdit>(form, QStringLiteral("?TIVT:DESCRIPTION"));
}

// click() runs the button's handlers before it returns, so the caller's next line sees their
// effect. It does nothing on a disabled button. A failed QVERIFY leaves only this helper, and the
// caller goes on.
void click(QWidget* form, const QString& label) {
    QPushButton* button = ctl<QPushButton>(form, label);
    QVERIFY(button);
    button->click();
}

// A line entry is emptied first, so the text replaces what was there; in other controls the keys
// go in at the cursor. The text arrives as single key presses, so the control's handling of each
// key takes part in the test.
void typeInto(QWidget* edit, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->clear();
    QTest::keyClicks(edit, text);
}

// The focus of an editable picker sits in the line entry inside it, so a focused descendant counts
// as well. isAncestorOf is false for the widget itself, hence the separate comparison.
bool focusIn(const QWidget* control) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == control || control->isAncestorOf(f));
}

// Status-bar texts, as the frame's first zone would show them.
struct StatusNotes : StatusSink {
    // Keeps the texts in the order they came, so that a test can check that a message was shown
    // and also that it was shown just once.
    QStringList shown;
    void showStatus(const QString& text) override { shown << text; }
};

// The layout's label of the control that has the focus: an editable
// combo's entry and a sheet's tab bar count as their control.
QString focusedControl() {
    // Climbs from the focused widget to the first one that carries the layout's number property;
    // from the line entry inside a picker this gives the picker's name, such as ?OPS:NAME. With no
    // focus, or no such widget above it, the result is an empty string.
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->property(controlprop::Number).isValid())
            return w->objectName();
    return {};
}

// The capacity is counted in UTF-8 bytes while QString::size counts UTF-16 units: an e with an
// acute accent has size 1 but takes 2 bytes.
int utf8(const QString& text) {
    return int(text.toUtf8().size());
}

// Gives a calendar date as the day number kept in dateOfRecord, where 0 stands for a blank date.
int64_t day(int y, int m, int d) {
    return pictures::dayNumberFromDate(QDate(y, m, d));
}

// Reads text out of a fixed-width record field. The size must be the field's own width: 75 for a
// title, 100 for a category name, 40 for an operating system's name.
QString fixed(const char* field, int size) {
    return store::readFixed(field, size);
}

} // namespace

// QtTest runs the private slots one by one as tests. A slot whose name ends in _data runs before
// its namesake and fills a table; the namesake then runs once for each row and takes the columns
// with QFETCH.
class TestTivetForm : public QObject {
    Q_OBJECT

private slots:
    // Runs before the tests, so the setting is in place when failedInsertThenSuccessfulOne presses
    // OK while a second context holds the write lock: the form has to report the failure soon
    // instead of waiting long for the lock.
    void initTestCase() {
        // A locked file is given up on quickly.
        qputenv("NOTIVAR_LOCK_RECOVER_MS", "150");
    }

    // A whole insert with two entries on file: first the state in which the form opens, then the
    // width limits of its entry parts, then typed values, the stored entry and its journal record.
    void insertFromScratch() {
        TivetFormFixture fx;
        fx.addEntry(QStringLiteral("one"));
        fx.addEntry(QStringLiteral("two"));
        QWidget browse; // the caller's window
        browse.show();
        browse.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&browse));
        fx.primeInsert();

        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            // Only an active window gets the keyboard focus, so the tests that depend on focus
            // wait for the activation before they send keys or ask where the focus is.
            QVERIFY(QTest::qWaitForWindowActive(form));
            QCOMPARE(form->windowTitle(), QStringLiteral("Adding a Tivet Record"));
            // The form is a window of its own and not modal to Qt; the caller's window is kept out
            // of use by being disabled instead. It must be enabled again once run returns, which
            // is checked after the lambda.
            QVERIFY(!form->isModal());
            QVERIFY(form->isWindow());
            QVERIFY(!browse.isEnabled());
            QLineEdit* number = entry(form, "?TIVT:RECORDNUMBER");
            // The number was reserved when the record was primed: two entries are on file, so this
            // is 3. It is padded on the left to ten characters, nine blanks and the digit.
            QCOMPARE(number->text(), QStringLiteral("         3"));
            QVERIFY(!number->isEnabled());
            QVERIFY(number->alignment() & Qt::AlignRight); // as "@n_10" says
            QLineEdit* date = entry(form, "?TIVT:DATEOFRECORD");
            QTRY_VERIFY(focusIn(date));
            QCOMPARE(date->text(), QString());
            QVERIFY(date->alignment() & Qt::AlignRight);
            // A new entry has neither category nor operating system, so both pickers open with
            // empty text and no selected row, which is what -1 means.
            for (const char* label : {"?CTGR:DESCRIPTION", "?OPS:NAME"}) {
                auto* picker = ctl<Picker>(form, label);
                QCOMPARE(picker->text(), QString());
                QCOMPARE(picker->selectedRow(), -1);
            }
            QVERIFY(!ctl<QPushButton>(form, "?LUMENARSPELL")->isVisible());

            // Entry parts hold their picture's width in UTF-8 bytes.
            QLineEdit* title = entry(form, "?TIVT:TITLE");
            typeInto(title, QString(80, QLatin1Char('x')));
            QCOMPARE(title->text().size(), 75);
            title->clear();
            for (int i = 0; i < 40; ++i) { // two bytes each
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier,
                                QString(QChar(0xE9)));
                QApplication::sendEvent(title, &press);
            }
            // 37 letters of two bytes take 74 of the title's 75 bytes. A 38th would need 76, so it
            // is refused whole and the last byte stays unused.
            QCOMPARE(title->text().size(), 37);
            auto* os = ctl<Picker>(form, "?OPS:NAME");
            QTest::keyClicks(os->lineEdit(), QString(50, QLatin1Char('o')));
            QCOMPARE(os->text().size(), 40);
            // The text has to go again: leaving a picker with a name that is not on file opens the
            // form for adding that name, which this test does not want.
            os->setText({});

            typeInto(date, QStringLiteral("1/5/2006"));
            typeInto(title, QStringLiteral("Printing from the shell"));
            description(form)->setPlainText(QStringLiteral("Use lp.\nOr lpr."));
            click(form, "?OK");
        });

        QCOMPARE(answer, RESP_COMPLETED);
        QVERIFY(browse.isEnabled());
        QVERIFY(fx.presenter.asked().isEmpty());
        // Fetched again from the table, so that the checks below look at what was stored and not
        // at what the form left in the buffer.
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(3).ok());
        const store::TivetRecord& stored = fx.context.tivet();
        QCOMPARE(fixed(stored.title, 75), QStringLiteral("Printing from the shell"));
        QCOMPARE(int64_t(stored.dateOfRecord), day(2006, 1, 5));
        QCOMPARE(fx.context.buffer(TableId::Tivet).memoText(), QStringLiteral("Use lp.\nOr lpr."));

        QStringList memos;
        QList<store::JournalStamp> stamps;
        const QList<store::UpDateRecord> journal = fx.journal(&memos, &stamps);
        // addEntry puts its entries into the table without any journal record, so the two already
        // on file left none and the single record here comes from the form's OK.
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal[0].recordNumber, 1u); // its own numbering, not the entry's 3
        QCOMPARE(stamps[0].entry, 3u);         // which the record says beside it
        QCOMPARE(stamps[0].kind, store::JournalKind::Added);
        QVERIFY(stamps[0].savedAtMs > 0);
        QCOMPARE(journal[0].addedToTivet, uint8_t(0));
        QCOMPARE(fixed(journal[0].title, 75), QStringLiteral("Printing from the shell"));
        QCOMPARE(int64_t(journal[0].dateOfRecord), day(2006, 1, 5));
        QCOMPARE(memos, QStringList{QStringLiteral("Use lp.\nOr lpr.")});
        // Every table the form opened is closed again.
        QCOMPARE(fx.context.table(TableId::UpDate).useCount(), 1);
        QCOMPARE(fx.context.table(TableId::Category).useCount(), 1);
    }

    // Each copy of the program opens its form over its own frame, not in the
    // middle of the screen.
    void formOpensOverItsFrame() {
        TivetFormFixture fx;
        // The frame is 760 by 500 in the corner of the screen, with the document area filling it.
        // This keeps the frame's centre away from the screen's, without which the two placings
        // could not be told apart.
        QWidget frame;
        auto* area = new QMdiArea(&frame);
        area->resize(760, 500);
        frame.resize(760, 500);
        frame.move(0, 0);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        Procedures::setDocumentArea(area);
        fx.primeInsert();
        QPoint formCentre, screenCentre;
        bool belowMenus = false;
        fx.run(REQ_INSERT, [&](FormWindow* form) {
            // Positions are taken while the form is open and compared after run, when it has
            // closed.
            formCentre = form->frameGeometry().center();
            belowMenus = form->frameGeometry().top() >= area->mapToGlobal(QPoint()).y();
            screenCentre = form->screen()->availableGeometry().center();
            click(form, "?CANCEL");
        });
        const QPoint frameCentre = frame.frameGeometry().center();
        // manhattanLength adds the horizontal and vertical distances, so the centres may differ by
        // 2 pixels in total. That leaves room for the rounding of centres when one size is odd and
        // the other even.
        QVERIFY2((formCentre - frameCentre).manhattanLength() <= 2,
                 qPrintable(QString("form %1,%2 frame %3,%4")
                                .arg(formCentre.x())
                                .arg(formCentre.y())
                                .arg(frameCentre.x())
                                .arg(frameCentre.y())));
        // If the frame's centre happened to lie near the screen's, the check above would pass for
        // a form centred on the screen too. More than 20 pixels between form and screen centre
        // rules that out.
        QVERIFY((formCentre - screenCentre).manhattanLength() > 20);
        QVERIFY(belowMenus);

        // A frame with a menu bar: the form leaves the menus in reach.
        area->move(0, 120);
        // The form before this one was cancelled, so a record has to be primed again for the next
        // insert.
        fx.primeInsert();
        int height = 0;
        fx.run(REQ_INSERT, [&](FormWindow* form) {
            belowMenus = form->frameGeometry().top() >= area->mapToGlobal(QPoint()).y();
            // The form's own height, frame included, is needed below to size the browse's frame so
            // that the form almost fills it.
            height = form->frameGeometry().height();
            click(form, "?CANCEL");
        });
        QVERIFY(belowMenus);

        // A form that would cover the frame's status bar below the document
        // area but for a few pixels covers it whole: no sliver of it shows
        // as a strip at the form's bottom.
        frame.resize(760, 40 + height + 3);
        // Say the form is h pixels high. Placed at the area's top, 40, it would end at 40 + h,
        // while the area ends at 20 + h and the frame at 43 + h. The form would thus cover the 23
        // pixels below the area except for the last 3, which is the strip it must not leave.
        area->setGeometry(0, 40, 760, height - 20);
        // The window system may carry out a resize later than the call, and the form is placed by
        // the frame's real size, so the test waits until the new height has arrived.
        QVERIFY(QTest::qWaitFor([&] { return frame.height() == 40 + height + 3; }));
        fx.primeInsert();
        int formBottom = 0;
        fx.run(REQ_INSERT, [&](FormWindow* form) {
            QTest::qWait(600); // past the placing
            formBottom = form->frameGeometry().bottom();
            belowMenus = form->frameGeometry().top() >= area->mapToGlobal(QPoint()).y();
            click(form, "?CANCEL");
        });
        // The area is destroyed with the frame at the end of this test, so later forms must not
        // find it. It is cleared ahead of the last checks because a failed check returns at once.
        Procedures::setDocumentArea(nullptr);
        QVERIFY(belowMenus);
        QCOMPARE(formBottom, frame.frameGeometry().bottom());
    }

    // The same test serves both pickers. numberField and nameField are the places in the entry's
    // buffer that receive the chosen record's number and name: 2 and 3 for the category, 4 and 5
    // for the operating system.
    void existingNameInAnotherCaseIsTaken_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("numberField");
        QTest::addColumn<int>("nameField");
        QTest::newRow("category") << "?CTGR:DESCRIPTION" << int(TableId::Category) << 2 << 3;
        QTest::newRow("operating system") << "?OPS:NAME" << int(TableId::OpSys) << 4 << 5;
    }

    void existingNameInAnotherCaseIsTaken() {
        QFETCH(QString, label);
        QFETCH(int, table);
        QFETCH(int, numberField);
        QFETCH(int, nameField);
        TivetFormFixture fx;
        const TableId t = TableId(table);
        // Added out of alphabetical order and in mixed case, so that the order of the list checked
        // below can come neither from the record numbers nor from a plain comparison of
        // characters.
        fx.add(t, QStringLiteral("cherry"));
        const int network = fx.add(t, QStringLiteral("Network"));
        fx.add(t, QStringLiteral("apple"));
        fx.add(t, QStringLiteral("Banana"));
        fx.primeInsert();

        fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            auto* picker = ctl<Picker>(form, label);
            QStringList names;
            for (const PickerRow& row : picker->rows())
                names << row.name;
            // Sorted without regard to case. A plain comparison puts capitals first and would give
            // Banana, Network, apple, cherry.
            QCOMPARE(names, (QStringList{"apple", "Banana", "cherry", "Network"}));

            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(picker->lineEdit(), QStringLiteral("network"));
            // Tab leaves the picker, and that is when the typed text is matched with the names on
            // file. The match ignores case and the picker takes over the stored spelling.
            QTest::keyClick(picker->lineEdit(), Qt::Key_Tab);
            QCOMPARE(FormWindow::runningForms().size(), 1); // no form was needed
            QVERIFY(!focusIn(picker));
            QCOMPARE(picker->text(), QStringLiteral("Network"));
            // The row is the place in the sorted list, counted from 0, so Network is row 3. The
            // number stored in the entry is the record's own, 2, because Network was added second.
            QCOMPARE(picker->selectedRow(), 3);
            // The entry's buffer already has number and name when the picker has been left, before
            // OK is pressed.
            const store::RecordBuffer& e = fx.context.buffer(TableId::Tivet);
            QCOMPARE(e.fieldValue(numberField).toInt(), network);
            QCOMPARE(e.fieldValue(nameField).toString(), QStringLiteral("Network"));
            click(form, "?OK");
        });
        QCOMPARE(fx.journal().size(), 1);
        QCOMPARE(fx.context.buffer(TableId::Tivet).fieldValue(nameField).toString(),
                 QStringLiteral("Network"));
    }

    // However a row is selected, OK stores that row's number and name.
    void rowSelectedAnyWayIsStored_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("way");
        for (const auto& [label, table] :
             {std::pair{"?CTGR:DESCRIPTION", TableId::Category}, {"?OPS:NAME", TableId::OpSys}}) {
            const QString which = table == TableId::Category ? "category" : "operating system";
            // Two pickers and six ways make twelve rows. Each way has to end on Beta, so one set
            // of checks after the form serves them all.
            for (const char* way : {"drop-down click", "arrow keys", "wheel", "completion",
                                    "typed name and Enter", "arrow keys then Enter"})
                QTest::newRow(qPrintable(which + ", " + way))
                    << QString(label) << int(table) << QString(way);
        }
    }
    void rowSelectedAnyWayIsStored() {
        QFETCH(QString, label);
        QFETCH(int, table);
        QFETCH(QString, way);
        TivetFormFixture fx;
        const TableId t = TableId(table);
        // Added in reverse order so that a row's place and its record's number differ: in the
        // sorted list Beta is row 1, while its number is 2.
        fx.add(t, QStringLiteral("Gamma"));
        const int beta = fx.add(t, QStringLiteral("Beta"));
        fx.add(t, QStringLiteral("Alpha"));
        fx.primeInsert();
        const bool category = t == TableId::Category;

        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            typeInto(entry(form, "?TIVT:TITLE"), QStringLiteral("Picked"));
            auto* picker = ctl<Picker>(form, label);
            picker->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(focusIn(picker));
            QLineEdit* edit = picker->lineEdit();
            bool okDone = false;
            if (way == "drop-down click") {
                picker->showPopup();
                QAbstractItemView* list = picker->view();
                QTRY_VERIFY(list->isVisible());
                // Row 1 of the sorted list is Beta. An item view takes its mouse events in the
                // viewport, and visualRect is in the viewport's coordinates, so the click goes
                // there.
                const QRect row = list->visualRect(picker->model()->index(1, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
                QTRY_VERIFY(!list->isVisible());
            } else if (way.startsWith("arrow keys")) {
                QTest::keyClick(edit, Qt::Key_Down); // Alpha
                QTest::keyClick(edit, Qt::Key_Down); // Beta
                if (way.endsWith("Enter")) {
                    // Enter pressed inside the picker works as the form's OK. The form closes on
                    // it, so the common click of OK further down has to be left out.
                    QTest::keyClick(edit, Qt::Key_Return); // OK, still in the picker
                    okDone = true;
                }
            } else if (way == "wheel") {
                // A delta of -120 is one notch of the wheel towards the user. With nothing
                // selected at first, the two notches go to Alpha and then to Beta.
                for (int i = 0; i < 2; ++i) {
                    const QPointF at = QPointF(picker->rect().center());
                    QWheelEvent wheel(at, picker->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(picker, &wheel);
                }
            } else if (way == "completion") {
                QTest::keyClicks(edit, QStringLiteral("Be"));
                // Two letters are enough: the entry completes itself to the name on file that
                // starts with them, without Tab or Enter.
                QCOMPARE(edit->text(), QStringLiteral("Beta"));
            } else {
                QTest::keyClicks(edit, QStringLiteral("Beta"));
                QTest::keyClick(edit, Qt::Key_Return);
                okDone = true;
            }
            if (!okDone) {
                QCOMPARE(picker->text(), QStringLiteral("Beta"));
                // A click made by the program does not move the focus, so the picker is not left
                // beforehand. OK itself has to take over the picker's choice, or the entry would
                // be stored without it.
                click(form, "?OK"); // straight from the picker, no Tab
            }
        });

        QCOMPARE(answer, RESP_COMPLETED);
        QCOMPARE(FormWindow::runningForms().size(), 0);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(1).ok());
        const store::TivetRecord& stored = fx.context.tivet();
        QCOMPARE(int(category ? stored.category : stored.os), beta);
        QCOMPARE(category ? fixed(stored.catName, 100) : fixed(stored.osName, 40),
                 QStringLiteral("Beta"));
        // Still the three names added at the start: a choice from the list must not be taken for a
        // new name and stored a second time.
        QCOMPARE(fx.count(t, category ? Key::CategoryCategory : Key::OpSysOS), 3); // none added
    }

    // The description box takes no more than the store keeps: what is
    // refused is refused in the box, where the user sees it.
    void descriptionHoldsItsCapacity_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor"); // where the paste or typing goes
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The box may hold 32767 bytes. x has one byte for each letter and e two, and both are
        // longer than what fits, so the rows can cut from them what they need.
        const QString x = QString(40000, QLatin1Char('x'));
        const QString e = QString(20000, QChar(0xE9)); // two bytes each
        const QString grin = QStringLiteral("\U0001F600");
        QTest::newRow("33,000 letters pasted") << "" << 0 << x.left(33000) << "" << x.left(32767);
        // 16383 letters of two bytes make 32766 bytes; one more would make 32768, which is over
        // the limit, so one byte stays free.
        QTest::newRow("two-byte letters pasted") << "" << 0 << e << "" << e.left(16383);
        // "head tail" has 9 bytes and the cursor, at 5, stands before "tail". That leaves room for
        // 32758 of the pasted letters, and the text after the cursor is not pushed out.
        QTest::newRow("pasted in the middle, the text around it kept")
            << "head tail" << 5 << x << ""
            << "head " + x.left(32767 - 9) + "tail";
        // The box is full already, so the typed letter is refused and the text stays the same,
        // although the cursor stands in the middle of it.
        QTest::newRow("typing when full") << x.left(32767) << 100 << ""
                                          << "y" << x.left(32767);
        // 32766 bytes leave room for one: y goes in at the start and fills the box, z is refused.
        QTest::newRow("typing the last byte") << x.left(32766) << 0 << ""
                                              << "yz"
                                              << "y" + x.left(32766);
        // Two bytes are free but the character needs four. It is left out whole, because part of
        // it would not be valid text.
        QTest::newRow("a four-byte character never split")
            << x.left(32765) << 32765 << grin << "" << x.left(32765);
    }
    void descriptionHoldsItsCapacity() {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TivetFormFixture fx;
        StatusNotes notes;
        WindowBehaviour::setDefaultStatusSink(&notes);
        fx.primeInsert();
        QString seen;
        QString tip;
        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            QPlainTextEdit* text = description(form);
            text->setPlainText(before);
            text->setFocus();
            QTextCursor at(text->document());
            at.setPosition(cursor);
            text->setTextCursor(at);
            // Cleared once the box has its starting text, so that the count below covers only
            // messages caused by the paste or the typing.
            notes.shown.clear();
            if (!pasted.isEmpty()) {
                QApplication::clipboard()->setText(pasted);
                text->paste();
            }
            QTest::keyClicks(text, typed);
            seen = text->toPlainText();
            // Read at once, while the form is still open: a tooltip goes away by itself after a
            // time.
            tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            click(form, "?OK");
        });
        WindowBehaviour::setDefaultStatusSink(nullptr);
        QCOMPARE(answer, RESP_COMPLETED);
        // The lengths are compared first because a mismatch is then reported as two numbers. The
        // texts, up to 32767 characters long, are compared with QVERIFY, which does not print
        // them.
        QCOMPARE(seen.size(), shown.size());
        QVERIFY(seen == shown);
        QVERIFY(utf8(seen) <= 32767);
        // In each row something is refused exactly once, even in the one that types two letters,
        // since only the second is too many. So one message with the limit in it is expected, not
        // one for each key or letter.
        QCOMPARE(notes.shown.filter("32767").size(), 1);
        // Also where the user types: the form covers the frame's status bar.
        QCOMPARE(tip, QStringLiteral("The description holds at most 32767 bytes"));
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(1).ok());
        QVERIFY(fx.context.buffer(TableId::Tivet).memoText() == seen);
    }

    // A check whose corrections lengthen the text past the capacity: the box
    // shows the text cut as it is stored, and the user is told.
    void spellCheckTextPastTheCapacity() {
        TivetFormFixture fx;
        StatusNotes notes;
        WindowBehaviour::setDefaultStatusSink(&notes);
        const QString id = QStringLiteral("Word.Application.8");
        // 32760 letters and the 11 characters of " lengthened" make 32771, 4 over the capacity.
        // Cut to 32767, the text ends in " length".
        const QString corrected = QString(32760, QLatin1Char('a')) + QStringLiteral(" lengthened");
        // Puts a recording object in the word processor's place: whatever text it is given, it
        // hands back the corrected one, so the result does not depend on an installed dictionary.
        automation::AutomationRegistry::instance().registerFactory(id, [&](QWidget*) {
            auto object = std::make_unique<test::RecordingObject>();
            object->afterCheck = corrected;
            return object;
        });
        // With a version set, the form shows the spell-check button. This has to happen before
        // run, since the fixture's constructor blanked it.
        globals::setWordVersion(QStringLiteral("8.0"));
        fx.primeInsert();
        QString seen;
        QString tip;
        fx.run(REQ_INSERT, [&](FormWindow* form) {
            description(form)->setPlainText(QStringLiteral("short text"));
            notes.shown.clear();
            click(form, "?LUMENARSPELL");
            seen = description(form)->toPlainText();
            tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            click(form, "?OK");
        });
        // The factory refers to a local string of this test, so it must be gone before the test
        // ends. It is removed ahead of the checks because a failed one returns at once.
        automation::AutomationRegistry::instance().unregisterFactory(id);
        WindowBehaviour::setDefaultStatusSink(nullptr);
        QVERIFY(seen == corrected.left(32767));
        QCOMPARE(notes.shown.filter("32767").size(), 1);
        QCOMPARE(tip, QStringLiteral("The description holds at most 32767 bytes"));
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(1).ok());
        QVERIFY(fx.context.buffer(TableId::Tivet).memoText() == seen);
    }

    // The form readies the word processor when it offers the check, so that
    // the dictionary is loaded before the button is pressed.
    void formPreparesTheSpellCheckItOffers_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("prepared");
        QTest::newRow("offered") << "8.0" << 1;
        QTest::newRow("not offered") << "" << 0;
    }
    void formPreparesTheSpellCheckItOffers() {
        QFETCH(QString, version);
        QFETCH(int, prepared);
        TivetFormFixture fx;
        const QString id = QStringLiteral("Word.Application.8");
        int preparations = 0;
        // Two functions are registered under the id: the first creates the object, the second is
        // called when the word processor is to be readied. Only calls of the second are counted
        // here.
        automation::AutomationRegistry::instance().registerFactory(
            id, [](QWidget*) { return std::make_unique<test::RecordingObject>(); },
            [&] { ++preparations; });
        globals::setWordVersion(version);
        fx.primeInsert();
        // Starts at -1, so that a form that never opened cannot pass for one that opened and
        // readied nothing, which gives 0.
        int whenShown = -1;
        fx.run(REQ_INSERT, [&](FormWindow* form) {
            whenShown = preparations;
            click(form, "?CANCEL");
        });
        automation::AutomationRegistry::instance().unregisterFactory(id);
        globals::setWordVersion({});
        QCOMPARE(whenShown, prepared);
        // The count is taken when the form is shown and again after it has closed. Equal values
        // mean that the readying came before the user could act and was not repeated.
        QCOMPARE(preparations, prepared);
    }

    void newNameThroughItsForm_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("numberField");
        QTest::addColumn<int>("nameField");
        QTest::addColumn<QString>("formName"); // the name entry of the called form
        QTest::addColumn<QString>("renameTo"); // empty: keep the typed name
        QTest::addColumn<bool>("ok");
        // The label is used twice in each row: for the picker on the entry form and for the name
        // entry on the form it calls, which has the same label.
        const QString c = QStringLiteral("?CTGR:DESCRIPTION");
        const int cat = int(TableId::Category);
        QTest::newRow("category added") << c << cat << 2 << 3 << c << "" << true;
        QTest::newRow("category cancelled") << c << cat << 2 << 3 << c << "" << false;
        QTest::newRow("category renamed") << c << cat << 2 << 3 << c << "Foobar" << true;
        // Names may repeat: the entry takes the record just added.
        QTest::newRow("category renamed to a name on file")
            << c << cat << 2 << 3 << c << "Network" << true;
        const QString o = QStringLiteral("?OPS:NAME");
        const int os = int(TableId::OpSys);
        QTest::newRow("operating system added") << o << os << 4 << 5 << o << "" << true;
        QTest::newRow("operating system cancelled") << o << os << 4 << 5 << o << "" << false;
    }

    void newNameThroughItsForm() {
        QFETCH(QString, label);
        QFETCH(int, table);
        QFETCH(int, numberField);
        QFETCH(int, nameField);
        QFETCH(QString, formName);
        QFETCH(QString, renameTo);
        QFETCH(bool, ok);
        TivetFormFixture fx;
        const TableId t = TableId(table);
        // Network becomes number 1 and Zeta 2, so the record added by the called form must get 3.
        // The entry below uses the number and name of Network for both its category and its
        // operating system, which lets one set of checks serve either picker.
        const int network = fx.add(t, QStringLiteral("Network"));
        fx.add(t, QStringLiteral("Zeta"));
        // An entry whose category and operating system are both "Network".
        const int n = fx.addEntry(QStringLiteral("Entry"), network, QStringLiteral("Network"),
                                  network, QStringLiteral("Network"));
        fx.readForChange(n);
        const QString finalName = renameTo.isEmpty() ? QStringLiteral("Foo") : renameTo;
        int reserved = 0;

        const uint8_t answer = fx.run(REQ_CHANGE, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            auto* picker = ctl<Picker>(form, label);
            picker->setFocus(Qt::TabFocusReason);
            picker->lineEdit()->selectAll();
            QTest::keyClicks(picker->lineEdit(), QStringLiteral("Foo"));

            // Has to be set up before Tab is pressed, because that key press does not return until
            // the called form has closed. The timer fires while the called form is running and
            // plays its user.
            TivetFormFixture::onForm(2, [&](FormWindow* called) {
                QVERIFY(called->windowTitle().startsWith(QStringLiteral("Adding a ")));
                QLineEdit* name = entry(called, formName);
                // The name typed in the picker is carried over, so the user need not type it
                // again.
                QCOMPARE(name->text(), QStringLiteral("Foo"));
                reserved = int(fx.context.buffer(t).fieldValue(1).toLongLong());
                QCOMPARE(reserved, 3);
                if (!renameTo.isEmpty())
                    name->setText(renameTo);
                click(called, ok ? "?OK" : "?CANCEL");
            });
            // Leaving the picker with an unknown name runs the called form inside this key press.
            // On the next line the user's part on that form is over and reserved has been filled.
            QTest::keyClick(picker->lineEdit(), Qt::Key_Tab);
            QVERIFY(reserved != 0); // the form ran while the picker was being left

            const store::RecordBuffer& e = fx.context.buffer(TableId::Tivet);
            if (ok) {
                QCOMPARE(picker->text(), finalName);
                const PickerRow* row = picker->row(picker->selectedRow());
                QVERIFY(row);
                // The name alone would not do: in the row that renames to Network, two records
                // have that name, and the picker must select the new one, number 3, not number 1.
                QCOMPARE(row->value, qint64(reserved));
                QCOMPARE(picker->rows().size(), 3);
                QCOMPARE(e.fieldValue(numberField).toInt(), reserved);
                QCOMPARE(e.fieldValue(nameField).toString(), finalName);
            } else {
                // After a cancel the picker is emptied and gets the focus back, but the entry's
                // buffer keeps the category or operating system it had before.
                QCOMPARE(picker->text(), QString());
                // The focus is the picker's once the window is active again.
                form->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(form));
                QTRY_VERIFY(focusIn(picker));
                QCOMPARE(picker->rows().size(), 2);
                QCOMPARE(e.fieldValue(numberField).toInt(), network);
                QCOMPARE(e.fieldValue(nameField).toString(), QStringLiteral("Network"));
            }
            click(form, "?OK");
        });
        QCOMPARE(answer, RESP_COMPLETED);
        // A cancelled name gave its reserved number back.
        QCOMPARE(fx.count(t, t == TableId::Category ? Key::CategoryCategory : Key::OpSysOS),
                 ok ? 3 : 2);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(n).ok());
        const store::RecordBuffer& stored = fx.context.buffer(TableId::Tivet);
        // The OK after a cancel therefore stores Network with its number again. The empty picker
        // does not wipe it out, unlike text that the user deletes, as in
        // wipedOutNameLeavesTheEntryWithoutOne.
        QCOMPARE(stored.fieldValue(numberField).toInt(), ok ? reserved : network);
        QCOMPARE(stored.fieldValue(nameField).toString(),
                 ok ? finalName : QStringLiteral("Network"));
    }

    void wipedOutNameLeavesTheEntryWithoutOne() {
        TivetFormFixture fx;
        const int network = fx.add(TableId::Category, QStringLiteral("Network"));
        const int n = fx.addEntry(QStringLiteral("Entry"), network, QStringLiteral("Network"));
        fx.readForChange(n);
        bool formOpened = false;
        const uint8_t answer = fx.run(REQ_CHANGE, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            auto* picker = ctl<Picker>(form, QStringLiteral("?CTGR:DESCRIPTION"));
            picker->setFocus(Qt::TabFocusReason);
            picker->lineEdit()->selectAll();
            // The whole text is selected, so one Backspace empties the entry. An empty name is not
            // an unknown name: leaving the picker must not open the form for adding one.
            QTest::keyClick(picker->lineEdit(), Qt::Key_Backspace);
            QTest::keyClick(picker->lineEdit(), Qt::Key_Tab);
            formOpened = FormWindow::runningForms().size() > 1;
            click(form, "?OK");
        });
        QVERIFY(!formOpened);
        QCOMPARE(answer, RESP_COMPLETED);
        // Nothing was reserved for a nameless category.
        QCOMPARE(fx.count(TableId::Category, Key::CategoryCategory), 1);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(n).ok());
        // Number 0 means that the entry has no category, and the name kept beside it is emptied
        // too, so that the two still agree.
        QCOMPARE(fx.context.tivet().category, 0);
        QCOMPARE(fixed(fx.context.tivet().catName, 100), QString());
    }

    void pressOnOkThatLeavesAPickerDoesNotStayDown() {
        // The press that moves the focus out of the picker opens the called
        // form, which takes the release: the button must not stay pressed.
        TivetFormFixture fx;
        fx.add(TableId::Category, QStringLiteral("Network"));
        fx.primeInsert();
        bool called = false;
        fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            auto* picker = ctl<Picker>(form, QStringLiteral("?CTGR:DESCRIPTION"));
            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(picker->lineEdit(), QStringLiteral("Foo"));
            TivetFormFixture::onForm(2, [&](FormWindow* other) {
                called = true;
                click(other, "?CANCEL");
            });
            QPushButton* ok = ctl<QPushButton>(form, QStringLiteral("?OK"));
            // A real press moves the focus to OK, and so leaves the picker with the unknown name
            // Foo. A click made by the program would not move the focus and would miss the case.
            QTest::mousePress(ok, Qt::LeftButton);
            // No release has been sent so far. The wait handles events for up to two seconds and
            // ends as soon as the button has come up by itself; if it never does, it counts as
            // stuck.
            const bool stuck = !QTest::qWaitFor([&] { return !ok->isDown(); }, 2000);
            // A late release is no click of OK.
            QTest::mouseRelease(ok, Qt::LeftButton);
            click(form, "?CANCEL");
            QVERIFY(called);
            QVERIFY(!stuck);
        });
    }

    // Esc on an open drop-down list closes the list; the form stays, and the
    // next Esc closes the form, asking nothing when nothing was typed.
    void escOnAnOpenPickerListClosesOnlyTheList_data() {
        QTest::addColumn<QString>("picker");
        QTest::newRow("category") << "?CTGR:DESCRIPTION";
        QTest::newRow("operating system") << "?OPS:NAME";
    }
    void escOnAnOpenPickerListClosesOnlyTheList() {
        QFETCH(QString, picker);
        TivetFormFixture fx;
        fx.add(TableId::Category, QStringLiteral("Network"));
        fx.add(TableId::OpSys, QStringLiteral("Linux"));
        fx.primeInsert();
        bool stayed = false;
        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            auto* p = ctl<Picker>(form, picker);
            p->setFocus(Qt::TabFocusReason);
            p->showPopup();
            QTRY_VERIFY(QApplication::activePopupWidget());
            QWidget* list = p->view();
            // Escape goes to the list itself when it is visible and otherwise to whatever popup is
            // active, so the key reaches the popup and not the form behind it.
            QTest::keyClick(list->isVisible() ? list : QApplication::activePopupWidget(),
                            Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            // Gives a close that was only queued by the key time to take effect; without the wait
            // the form could still look open here and close a moment later.
            QTest::qWait(20);
            stayed = form->isVisible() && !form->isClosed();
            QVERIFY(stayed);
            // The offscreen platform hands the activation back to no window.
            form->activateWindow();
            QTRY_VERIFY(focusIn(p));
            // With the list closed, the focus is back in the picker and the same key now reaches
            // the form, which closes with RESP_CANCELLED.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(stayed);
        QCOMPARE(answer, RESP_CANCELLED);
        QVERIFY(fx.presenter.asked().isEmpty());
    }

    // Tab goes through every control in creation order, buttons included,
    // and Shift+Tab back; a hidden spell-check button is left out.
    void tabReachesEveryControlInCreationOrder_data() {
        QTest::addColumn<bool>("checker");
        QTest::newRow("with a checker") << true;
        QTest::newRow("without one") << false;
    }
    void tabReachesEveryControlInCreationOrder() {
        QFETCH(bool, checker);
        TivetFormFixture fx;
        globals::setWordVersion(checker ? QStringLiteral("8.0") : QString());
        fx.primeInsert();
        QStringList forward;
        QStringList backward;
        fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            QTRY_COMPARE(focusedControl(), QStringLiteral("?TIVT:DATEOFRECORD"));
            // Ten stops make a full round when the spell-check button is shown and nine when it is
            // hidden. The last Tab therefore ends on the date, where the round began, and the way
            // back starts from there.
            for (int i = 0; i < 10 - (checker ? 0 : 1); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                forward << focusedControl();
            }
            for (int i = 0; i < 10 - (checker ? 0 : 1); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                backward << focusedControl();
            }
            click(form, "?CANCEL");
        });
        globals::setWordVersion({});
        // The names as Tab reaches them, beginning with the control after the date, since the date
        // has the focus when the form opens. It comes last because the round closes on it.
        QStringList order = {"?CTGR:DESCRIPTION", "?OPS:NAME",     "?TIVT:TITLE",
                             "?TIVT:DESCRIPTION", "?LUMENARSPELL", "?OK",
                             "?CANCEL",           "?HELP",         "?CURRENTTAB",
                             "?TIVT:DATEOFRECORD"};
        if (!checker)
            order.removeAll("?LUMENARSPELL");
        QCOMPARE(forward, order);
        // Back from the date: the same round the other way.
        QStringList back(order.crbegin() + 1, order.crend());
        // So far the list is the order reversed without the date, from ?CURRENTTAB to
        // ?CTGR:DESCRIPTION. The date is where the walk back begins, so it is reached only by the
        // last Shift+Tab.
        back << QStringLiteral("?TIVT:DATEOFRECORD");
        QCOMPARE(backward, back);
    }

    // Alt with a prompt's letter goes to its field; with a button's letter
    // presses the button.
    void mnemonicsReachFieldsAndButtons() {
        TivetFormFixture fx;
        globals::setWordVersion(QStringLiteral("8.0"));
        fx.primeInsert();
        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            // The date is tried last on purpose of the check: it has the focus at first, so its
            // letter shows an effect only after the focus has moved elsewhere.
            const QList<std::pair<Qt::Key, QString>> fields = {{Qt::Key_T, "?TIVT:TITLE"},
                                                               {Qt::Key_C, "?CTGR:DESCRIPTION"},
                                                               {Qt::Key_O, "?OPS:NAME"},
                                                               {Qt::Key_D, "?TIVT:DATEOFRECORD"}};
            for (const auto& [key, label] : fields) {
                QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
                QTRY_COMPARE(focusedControl(), label);
            }
            // QKeySequence::mnemonic gives an empty sequence when a button's text marks no letter,
            // so this finds a button that the keyboard cannot press directly.
            for (const char* button : {"?LUMENARSPELL", "?OK", "?CANCEL", "?HELP"}) {
                const QKeySequence key =
                    QKeySequence::mnemonic(ctl<QPushButton>(form, button)->text());
                QVERIFY2(!key.isEmpty(), button);
            }
            typeInto(entry(form, "?TIVT:TITLE"), QStringLiteral("Keyboard only"));
            // Alt+K presses OK. The completed answer and the stored title below show that the
            // entry was saved by this key alone.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
        });
        globals::setWordVersion({});
        QCOMPARE(answer, RESP_COMPLETED);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(1).ok());
        QCOMPARE(fixed(fx.context.tivet().title, 75), QStringLiteral("Keyboard only"));
    }

    void changeSelectsTheEntrysRowsAndAnUnchangedOkWritesNothing() {
        TivetFormFixture fx;
        fx.add(TableId::Category, QStringLiteral("Network"));
        // Two categories share the name, and the entry has the second one's number. The form must
        // find the row by number; a search by name could end at the first.
        const int second = fx.add(TableId::Category, QStringLiteral("Network")); // same name
        fx.add(TableId::Category, QStringLiteral("apple"));
        const int linux = fx.add(TableId::OpSys, QStringLiteral("Linux"));
        fx.add(TableId::OpSys, QStringLiteral("BSD"));
        const int n = fx.addEntry(QStringLiteral("Title"), second, QStringLiteral("Network"), linux,
                                  QStringLiteral("Linux"), QStringLiteral("Text"));
        // addEntry leaves the new record in the buffer, so the date can be added there and written
        // back. This happens before the version is read, so that it does not count as a change
        // made by the form.
        fx.context.tivet().dateOfRecord = int32_t(day(2006, 1, 5));
        QCOMPARE(fx.context.relation(TableId::Tivet).update(false), store::UpdateResult::Ok);

        store::Context other; // reads the record's version
        other.relation(TableId::Tivet).open();
        // Reads the record's version through a second context, which leaves the form's own buffer
        // and watch alone. watch comes before the fetch, since it is the watched fetch that
        // records the version; -1 means that none was recorded.
        auto version = [&] {
            other.table(TableId::Tivet).watch();
            if (const auto st = other.table(TableId::Tivet).fetchByPosition(n); !st.ok())
                QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
            return other.table(TableId::Tivet).watchedVersion().value_or(-1);
        };
        const qint64 before = version();
        fx.readForChange(n);

        const uint8_t answer = fx.run(REQ_CHANGE, [&](FormWindow* form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Changing a Tivet Record"));
            // The date's picture pads the month with a blank and the day with a zero, ten
            // characters in all.
            QCOMPARE(entry(form, "?TIVT:DATEOFRECORD")->text(), QStringLiteral(" 1/05/2006"));
            auto* category = ctl<Picker>(form, "?CTGR:DESCRIPTION");
            QCOMPARE(category->text(), QStringLiteral("Network"));
            QVERIFY(category->row(category->selectedRow()));
            QCOMPARE(category->row(category->selectedRow())->value, qint64(second));
            auto* os = ctl<Picker>(form, "?OPS:NAME");
            QCOMPARE(os->text(), QStringLiteral("Linux"));
            QVERIFY(os->row(os->selectedRow()));
            QCOMPARE(os->row(os->selectedRow())->value, qint64(linux));
            QCOMPARE(fx.context.tivet().category, second);
            click(form, "?OK");
        });
        QCOMPARE(answer, RESP_COMPLETED);
        QCOMPARE(version(), before); // nothing written
        QList<store::JournalStamp> stamps;
        const QList<store::UpDateRecord> journal = fx.journal(nullptr, &stamps);
        // The entry itself was not written again, yet OK still leaves one journal record of the
        // kind Changed, with the values the entry has.
        QCOMPARE(journal.size(), 1);
        QCOMPARE(stamps[0].kind, store::JournalKind::Changed);
        QCOMPARE(journal[0].category, second);
        QCOMPARE(fixed(journal[0].osName, 40), QStringLiteral("Linux"));
        other.relation(TableId::Tivet).close();
    }

    void failedInsertThenSuccessfulOne() {
        TivetFormFixture fx;
        fx.addEntry(QStringLiteral("Existing"));
        store::Context station; // another station that holds the write lock for a while
        station.relation(TableId::Tivet).open();
        QVERIFY(station.table(TableId::Tivet).ensureOpen());
        fx.primeInsert();
        // The lock is taken after the record was primed and before the form opens, so it is the
        // insert on OK that fails and not the preparation for it.
        QVERIFY(station.engine(store::FileId::Notivar).begin(true).ok());

        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            typeInto(entry(form, "?TIVT:TITLE"), QStringLiteral("First try"));
            click(form, "?OK");
            // The failure is reported once and the form stays open, so that the user can try again
            // with what was typed.
            QCOMPARE(fx.presenter.count(QStringLiteral("Record Insert Error")), 1);
            QVERIFY(form->isVisible());
            // The journal record of the first try is there although the entry could not be stored.
            QCOMPARE(fx.journal().size(), 1);
            // Ends the other station's transaction and with it the lock, which lets the second OK
            // go through.
            QVERIFY(station.engine(store::FileId::Notivar).rollback().ok());
            typeInto(entry(form, "?TIVT:TITLE"), QStringLiteral("Second try"));
            click(form, "?OK");
        });
        QCOMPARE(answer, RESP_COMPLETED);
        const QList<store::UpDateRecord> journal = fx.journal();
        QCOMPARE(journal.size(), 2);
        // The second try does not reuse the first one's journal record: it adds its own under the
        // next number, and both stay with the titles they were made with.
        QCOMPARE(journal[1].recordNumber, journal[0].recordNumber + 1);
        QCOMPARE(fixed(journal[0].title, 75), QStringLiteral("First try"));
        QCOMPARE(fixed(journal[1].title, 75), QStringLiteral("Second try"));
        // The existing entry and the second try. The failed insert left nothing in the table, and
        // the entry keeps number 2, which it had from the start.
        QCOMPARE(fx.count(TableId::Tivet, Key::TivetRecordNumber), 2);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(2).ok());
        QCOMPARE(fixed(fx.context.tivet().title, 75), QStringLiteral("Second try"));
        station.relation(TableId::Tivet).close();
    }

    void saveRecordOnClose_data() {
        QTest::addColumn<bool>("esc"); // the close command instead of Cancel
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("response");
        // Counts the entries on file at the end, with the one that exists beforehand: 2 when the
        // typed entry was saved, 1 when it was discarded. The journal column counts 1 or 0 in the
        // same way.
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("journal");
        QTest::newRow("Yes saves") << false << int(Yes) << int(RESP_COMPLETED) << 2 << 1;
        QTest::newRow("No discards") << false << int(No) << int(RESP_CANCELLED) << 1 << 0;
        QTest::newRow("Cancel stays, then No")
            << false << int(Cancel) << int(RESP_CANCELLED) << 1 << 0;
        QTest::newRow("Esc, Yes saves") << true << int(Yes) << int(RESP_COMPLETED) << 2 << 1;
    }

    void saveRecordOnClose() {
        QFETCH(bool, esc);
        QFETCH(int, answer);
        QFETCH(int, response);
        QFETCH(int, entries);
        QFETCH(int, journal);
        TivetFormFixture fx;
        fx.addEntry(QStringLiteral("Existing"));
        fx.primeInsert();
        // The answer is scripted before the form runs, because the question comes up inside the
        // key press or click that closes the form.
        fx.presenter.answer(QStringLiteral("Save Record"), MessageButton(answer));

        const uint8_t got = fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            QLineEdit* title = entry(form, "?TIVT:TITLE");
            title->setFocus();
            QTest::keyClicks(title, QStringLiteral("Typed"));
            if (esc)
                QTest::keyClick(title, Qt::Key_Escape);
            else
                click(form, "?CANCEL");
            QCOMPARE(fx.presenter.count(QStringLiteral("Save Record")), 1);
            // Cancel takes back the closing: the form stays with the typed text. The script is
            // then changed to No, so that a second press of Cancel on the form can end it;
            // otherwise it would stay open again.
            if (answer == Cancel) {
                QVERIFY(form->isVisible());
                QCOMPARE(title->text(), QStringLiteral("Typed"));
                fx.presenter.answer(QStringLiteral("Save Record"), No);
                click(form, "?CANCEL");
            }
        });
        QCOMPARE(int(got), response);
        QCOMPARE(fx.count(TableId::Tivet, Key::TivetRecordNumber), entries);
        QCOMPARE(fx.journal().size(), journal);
    }

    void recallKeyAfterAChangeConflict() {
        TivetFormFixture fx;
        const int n =
            fx.addEntry(QStringLiteral("Original"), 0, {}, 0, {}, QStringLiteral("Original text"));
        // The form's side reads the entry, and with it the version to watch, before the other
        // station writes. This order makes the conflict: by the time of OK, the stored version is
        // newer than the watched one.
        fx.readForChange(n);
        store::Context station;
        station.relation(TableId::Tivet).open();
        station.table(TableId::Tivet).watch();
        QVERIFY(station.table(TableId::Tivet).fetchByPosition(n).ok());
        store::setFieldText(station.tivet().title, QStringLiteral("Other station"));
        station.buffer(TableId::Tivet).setMemoText(QStringLiteral("Their text"));
        QCOMPARE(station.relation(TableId::Tivet).update(false), store::UpdateResult::Ok);

        const uint8_t answer = fx.run(REQ_CHANGE, [&](FormWindow* form) {
            QLineEdit* title = entry(form, "?TIVT:TITLE");
            QPlainTextEdit* text = description(form);
            typeInto(title, QStringLiteral("Mine"));
            text->setPlainText(QStringLiteral("My text"));
            click(form, "?OK");
            QCOMPARE(fx.presenter.count(QStringLiteral("Record Was Not Updated")), 1);
            // After the refused change the form shows the other station's values, so the user sees
            // what is now on file.
            QCOMPARE(title->text(), QStringLiteral("Other station"));
            QCOMPARE(text->toPlainText(), QStringLiteral("Their text"));
            // Ctrl with the apostrophe brings back what the user had typed, in the focused field
            // only; the description keeps their text until it gets the key as well.
            QTest::keyClick(title, Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(title->text(), QStringLiteral("Mine"));
            QTest::keyClick(text, Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(text->toPlainText(), QStringLiteral("My text"));
            // This OK goes through, because the conflict made the form read the newer version and
            // nobody has written since.
            click(form, "?OK");
        });
        QCOMPARE(answer, RESP_COMPLETED);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(n).ok());
        QCOMPARE(fixed(fx.context.tivet().title, 75), QStringLiteral("Mine"));
        QCOMPARE(fx.context.buffer(TableId::Tivet).memoText(), QStringLiteral("My text"));
        // One record for each OK, the refused one included, as with the failed insert.
        QCOMPARE(fx.journal().size(), 2);
        station.relation(TableId::Tivet).close();
    }

    // Another station deleted the entry being changed: OK says so and offers
    // to keep the values as a new entry, or to leave.
    void changeOfAnEntryDeletedMeanwhile_data() {
        QTest::addColumn<bool>("saveAsNew");
        QTest::newRow("saved as a new entry") << true;
        QTest::newRow("left") << false;
    }
    void changeOfAnEntryDeletedMeanwhile() {
        QFETCH(bool, saveAsNew);
        TivetFormFixture fx;
        const int n = fx.addEntry(QStringLiteral("Original"), 0, {}, 0, {}, QStringLiteral("Text"));
        // A second entry, numbered n + 1, stays on file after n is deleted, so the number of an
        // entry saved as new can be told beforehand.
        fx.addEntry(QStringLiteral("Last"));
        fx.readForChange(n);
        {
            store::Context station;
            station.relation(TableId::Tivet).open();
            QVERIFY(station.table(TableId::Tivet).fetchByPosition(n).ok());
            QCOMPARE(station.relation(TableId::Tivet).deleteRecord(), store::DeleteResult::Ok);
            station.relation(TableId::Tivet).close();
        }
        // Yes keeps the values as a new entry and No leaves the form without them.
        fx.presenter.answer(QStringLiteral("Record Was Not Updated"), saveAsNew ? Yes : No);
        const uint8_t answer = fx.run(REQ_CHANGE, [&](FormWindow* form) {
            typeInto(entry(form, "?TIVT:TITLE"), QStringLiteral("Mine"));
            description(form)->setPlainText(QStringLiteral("My text"));
            click(form, "?OK");
            // The closing may finish after the click has returned, so the check waits for it.
            QTRY_VERIFY(form->isClosed());
        });
        QCOMPARE(fx.presenter.count(QStringLiteral("Record Was Not Updated")), 1);
        QVERIFY(fx.presenter.asked().last().text.contains("deleted by another station"));
        QCOMPARE(answer, saveAsNew ? RESP_COMPLETED : RESP_CANCELLED);
        // The deleted entry is not brought back under its old number, whichever answer was given.
        QVERIFY(!fx.context.table(TableId::Tivet).fetchByPosition(n).ok());
        const int count = fx.count(TableId::Tivet, Key::TivetRecordNumber);
        QCOMPARE(count, saveAsNew ? 2 : 1);
        if (saveAsNew) {
            // n is gone and n + 1 is the entry titled Last, so the values were stored under n + 2.
            // With Last this makes the two entries counted above.
            QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(n + 2).ok());
            QCOMPARE(fixed(fx.context.tivet().title, 75), QStringLiteral("Mine"));
            QCOMPARE(fx.context.buffer(TableId::Tivet).memoText(), QStringLiteral("My text"));
        }
    }

    // The valid rows all mean 5 January 2006, apart from the blank one, whose stored value is 0.
    // In the invalid rows stored is 0 as well, since the test empties the field before the last
    // OK.
    void dateEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("m/d/yyyy") << "1/5/2006" << true << qint64(day(2006, 1, 5));
        QTest::newRow("mm/dd/yyyy") << "01/05/2006" << true << qint64(day(2006, 1, 5));
        QTest::newRow("m/d/yy") << "1/5/06" << true << qint64(day(2006, 1, 5));
        QTest::newRow("as shown") << " 1/05/2006" << true << qint64(day(2006, 1, 5));
        QTest::newRow("blank") << "" << true << qint64(0);
        // Has the shape of a date but names a day that does not exist, so looking at the shape
        // alone would let it through.
        QTest::newRow("31 February") << "2/31/2006" << false << qint64(0);
        QTest::newRow("month 13") << "13/1/2006" << false << qint64(0);
        QTest::newRow("not a date") << "soon" << false << qint64(0);
    }

    void dateEntry() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(qint64, stored);
        TivetFormFixture fx;
        fx.primeInsert();
        const QString invalid = QStringLiteral("Invalid Date");

        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            QLineEdit* date = entry(form, "?TIVT:DATEOFRECORD");
            QTRY_VERIFY(focusIn(date));
            QTest::keyClicks(date, typed);
            // The date is checked when its field is left, so Tab is what brings up the message or
            // turns the text into its picture.
            QTest::keyClick(date, Qt::Key_Tab);
            if (valid) {
                QCOMPARE(fx.presenter.count(invalid), 0);
                // Once accepted the date shows in its picture.
                QCOMPARE(date->text(), stored ? QStringLiteral(" 1/05/2006") : QString());
            } else {
                QCOMPARE(fx.presenter.count(invalid), 1);
                // A refused date keeps the user in the field with the text as typed, so it can be
                // corrected instead of typed again.
                QTRY_VERIFY(focusIn(date));
                QCOMPARE(date->text(), typed);
                // OK refuses it too, before anything is written.
                click(form, "?OK");
                // The second message comes from OK. The form stays open and the journal is still
                // empty, so the check comes before any writing.
                QCOMPARE(fx.presenter.count(invalid), 2);
                QVERIFY(form->isVisible());
                QCOMPARE(fx.journal().size(), 0);
                // A blank date is valid, so emptying the field lets the last OK succeed and one
                // set of checks after the form serves all rows.
                date->clear();
            }
            click(form, "?OK");
        });
        QCOMPARE(answer, RESP_COMPLETED);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(1).ok());
        QCOMPARE(qint64(fx.context.tivet().dateOfRecord), stored);
    }

    void deleteOpensNoWindowAndJournalsTheEntry() {
        TivetFormFixture fx;
        const int n = fx.addEntry(QStringLiteral("Doomed"));
        fx.readForChange(n);
        // Use counts are noted before the call and compared after it, so that a table opened for
        // the delete and left open shows up as a difference.
        QList<int> uses;
        for (TableId t : {TableId::Tivet, TableId::UpDate, TableId::Category, TableId::OpSys})
            uses << fx.context.table(t).useCount();
        fx.presenter.answer(QStringLiteral("Confirm Delete"), Yes);

        // Called directly and not through run: no form opens here, so the timer that run starts
        // would never find one and would keep waiting, ready to act on a form of a later test.
        fx.context.passedRequest() = REQ_DELETE;
        edit::UpdateTivet(fx.context);

        QCOMPARE(fx.context.passedResponse(), RESP_COMPLETED);
        QCOMPARE(fx.count(TableId::Tivet, Key::TivetRecordNumber), 0);
        // The entry as it was, for its history and to be brought back.
        QStringList memos;
        QList<store::JournalStamp> stamps;
        const QList<store::UpDateRecord> journal = fx.journal(&memos, &stamps);
        QCOMPARE(journal.size(), 1);
        QCOMPARE(fixed(journal[0].title, 75), QStringLiteral("Doomed"));
        // The journal record has a number of its own, and its stamp tells which entry it belongs
        // to, even though that entry is no longer in the table.
        QCOMPARE(stamps[0].entry, quint32(n));
        QCOMPARE(stamps[0].kind, store::JournalKind::Deleted);
        QList<int> after;
        for (TableId t : {TableId::Tivet, TableId::UpDate, TableId::Category, TableId::OpSys})
            after << fx.context.table(t).useCount();
        QCOMPARE(after, uses);
    }

    void spellCheckChangesAWord() {
        TivetFormFixture fx;
        // This test needs a real dictionary, so it is skipped when the lookup finds none and
        // returns an empty version.
        const QString version = lookUpWordVersion();
        if (version.isEmpty())
            QSKIP("no dictionary installed");
        globals::setWordVersion(version);
        // Registers the object that does the checking behind the button; the other spell-check
        // tests register a RecordingObject for it.
        spell::registerWordApplication();
        fx.primeInsert();

        const uint8_t answer = fx.run(REQ_INSERT, [&](FormWindow* form) {
            QPushButton* spell = ctl<QPushButton>(form, "?LUMENARSPELL");
            QVERIFY(spell->isVisible());
            QVERIFY(!spell->icon().isNull());
            description(form)->setPlainText(QStringLiteral("This is a tset."));

            bool dialogSeen = false;
            // The dialog is modal and runs inside the button's click, so the code that answers it
            // must be waiting beforehand. The timer looks every 5 milliseconds until the dialog is
            // ready, and then stops itself.
            auto* timer = new QTimer;
            timer->setInterval(5);
            QObject::connect(timer, &QTimer::timeout, [&, timer] {
                auto* dialog =
                    qobject_cast<spell::SpellCheckDialog*>(QApplication::activeModalWidget());
                // Once its suggestions are in: Change waits for them.
                if (!dialog || !dialog->isVisible() ||
                    !ctl<QPushButton>(dialog, "?CHANGE")->isEnabled())
                    return;
                timer->stop();
                timer->deleteLater();
                dialogSeen = true;
                auto* list = ctl<QListWidget>(dialog, "?SUGGESTIONS");
                const auto found = list->findItems(QStringLiteral("test"), Qt::MatchExactly);
                if (found.isEmpty()) {
                    // The dialog is closed before the failure is reported, because QFAIL returns
                    // only from this function: an open dialog would keep the click of the button,
                    // and so the whole test, waiting.
                    dialog->reject();
                    QFAIL("no suggestion \"test\"");
                }
                list->setCurrentItem(found.first());
                click(dialog, "?CHANGE");
            });
            timer->start();
            spell->click();
            // The click has returned, so the dialog is closed. The flag shows that it had really
            // opened and was answered.
            QVERIFY(dialogSeen);
            QCOMPARE(description(form)->toPlainText(), QStringLiteral("This is a test."));
            QCOMPARE(fx.presenter.count(QStringLiteral("MS Word Spell Check")), 1);
            const MessageRequest& said = fx.presenter.asked().last();
            QCOMPARE(said.text, QStringLiteral("Spell Check Complete"));
            QCOMPARE(said.icon, MessageIcon::Information);
            click(form, "?OK");
        });
        QCOMPARE(answer, RESP_COMPLETED);
        QVERIFY(fx.context.table(TableId::Tivet).fetchByPosition(1).ok());
        QCOMPARE(fx.context.buffer(TableId::Tivet).memoText(), QStringLiteral("This is a test."));
    }
};

// Supplies main with the QApplication that the widgets need. The moc file is included at the end
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestTivetForm)
#include "tst_tivetform.moc"
