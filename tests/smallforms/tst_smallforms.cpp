/*
 * Drives two small record forms through their real widgets and checks what each one leaves behind.
 * A test puts a record into the buffer of a store::Context, sets passedRequest, queues the user's
 * actions with whenOpen and then calls the form's procedure, which does not return until the
 * window is closed. The actions therefore have to be queued before the call. Afterwards the test
 * reads passedResponse, the questions the presenter was asked and, through a second Context, what
 * is stored. The same test bodies serve both forms, and Kind supplies what differs between them.
 */
#include "app/FormTestSupport.h"

#include "edit/category/CategoryForm.h"
#include "edit/opsys/OpSysForm.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace notivar;
using namespace notivar::edit;
using forms::REQ_CHANGE;
using forms::REQ_DELETE;
using forms::REQ_INSERT;
using forms::REQ_VIEW;
using forms::RESP_CANCELLED;
using forms::RESP_COMPLETED;
using store::TableId;

namespace {

// One of the two forms as the tests see it.
struct Kind {
    NameFormDef def;
    FormProcedure procedure;
    int limit;     // bytes the name takes
    QString title; // "Adding a ... Record"

    TableId table() const { return def.settings.table; }
    QString name() const { return def.layout; }
};

// Every name but "UpdateCategory" selects the operating system form, so a further form needs a
// branch of its own before data rows can name it.
Kind kind(const QString& name) {
    if (name == "UpdateCategory")
        return {categoryFormDef(), UpdateCategory, 100, "Category"};
    return {opSysFormDef(), UpdateOpSys, 40, "OpSys"};
}

// Finds a form by its objectName among the top-level windows. The visibility and isClosed checks
// keep a form that has already finished from being taken for the one now opening. Null means no
// such form is open: whenOpen polls until that changes, and insertFromPicker uses it to show that
// the window is gone.
NameForm* openForm(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<NameForm*>(w);
            form && form->objectName() == name && form->isVisible() && !form->isClosed())
            return form;
    return nullptr;
}

// Runs `steps` on the form once it is open. A failed check leaves the form
// open; it is then abandoned so the procedure returns and the test reports.
template <class F> void whenOpen(const QString& name, F steps) {
    // The timer can fire only when an event loop runs, so this returns at once and the steps run
    // while the caller is inside the form procedure. The steps are copied into the timer, but the
    // caller's locals they refer to are still alive because its frame is waiting there.
    QTimer::singleShot(0, [name, steps]() mutable {
        NameForm* form = nullptr;
        // qWaitFor keeps processing events while it polls, so the form can still come up during
        // the wait of at most 5000 ms.
        if (!QTest::qWaitFor([&] { return (form = openForm(name)) != nullptr; }, 5000)) {
            QTest::qFail("the form did not open", __FILE__, __LINE__);
            return;
        }
        // The steps normally close the form, which may also delete it. The guard turns null in
        // that case, so the check below does not touch a dead object.
        QPointer<NameForm> guard(form);
        steps(form);
        // A failed QCOMPARE or QVERIFY returns from the steps only, before they reach the click
        // that would have closed the form.
        if (guard && !guard->isClosed() && QTest::currentTestFailed()) {
            guard->behaviour().abandon();
            guard->close();
        }
    });
}

QLineEdit* entry(NameForm* form, const QString& label) {
    return form->controls()->get<QLineEdit>(label);
}

// keyClicks takes Latin-1 keys only; a typed character of any script.
void typeText(QWidget* widget, const QString& text) {
    // The text travels in the event itself, so no key code is needed for the character.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

QPushButton* button(NameForm* form, const char* label) {
    return form->controls()->get<QPushButton>(QString::fromLatin1(label));
}

// Primes a record the way the picker does: number reserved, typed name in.
int primeWithName(store::Context& ctx, TableId table, const QString& name) {
    ctx.relation(table).open();
    // On failure the result is 0, which is no usable number; insertFromPicker checks for that
    // before it goes on.
    if (!ctx.table(table).primeRecord())
        return 0;
    // In both tables field 1 is the record number and field 2 the name. The tests rely on these
    // positions throughout.
    ctx.buffer(table).setFieldValue(2, name);
    return int(ctx.buffer(table).fieldValue(1).toLongLong());
}

// Works in a Context of its own, so a test sees this record only by reading it from the store and
// not as a leftover in its own buffer.
int storeName(TableId table, const QString& name) {
    store::Context ctx;
    const int number = primeWithName(ctx, table, name);
    ctx.table(table).insert();
    ctx.relation(table).close();
    return number;
}

QString storedName(TableId table, int number) {
    store::Context reader;
    reader.relation(table).open();
    if (!reader.table(table).fetchByPosition(number).ok())
        return QStringLiteral("<none>");
    return reader.buffer(table).fieldValue(2).toString();
}

} // namespace

// Functions ending in _data supply the rows for the test of the same name. Each test creates its
// FormFixture before its first Context, so the contexts are destroyed before the fixture; new
// tests should keep that order.
class TestSmallForms : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, which reach the forms by name through Procedures::form and so
    // need them registered.
    void initTestCase() {
        registerUpdateCategory();
        registerUpdateOpSys();
    }

    void insertFromPicker_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("passed");
        QTest::addColumn<bool>("alreadyOnFile");
        QTest::addColumn<QString>("typed");  // replaces the name when not empty
        QTest::addColumn<QString>("press");  // "?OK", "?CANCEL" or "Esc"
        QTest::addColumn<int>("saveAnswer"); // answer to "Save Record", if asked
        QTest::addColumn<int>("response");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("questions");

        for (const QString form : {"UpdateCategory", "UpdateOpSys"}) {
            const QString passed = form == "UpdateCategory" ? "Networking" : "Windows XP";
            const QByteArray f = form.toLatin1();
            // The No only fills its column here, since no question is expected.
            QTest::newRow(f + ": OK stores the passed name")
                << form << passed << false << ""
                << "?OK" << int(No) << int(RESP_COMPLETED) << passed << 0;
            // The name passed in by the caller does not count as a change, so Cancel leaves
            // without asking.
            QTest::newRow(f + ": Cancel at once asks nothing")
                << form << passed << false << ""
                << "?CANCEL" << int(No) << int(RESP_CANCELLED) << "<none>" << 0;
            QTest::newRow(f + ": changed, Cancel, No")
                << form << passed << false << "Network tools"
                << "?CANCEL" << int(No) << int(RESP_CANCELLED) << "<none>" << 1;
            QTest::newRow(f + ": changed, Esc, Yes saves")
                << form << passed << false << "Network tools"
                << "Esc" << int(Yes) << int(RESP_COMPLETED) << "Network tools" << 1;
            // The same name is stored under another number beforehand. OK still completes without
            // a question, so duplicate names are accepted.
            QTest::newRow(f + ": a name already on file")
                << form << passed << true << ""
                << "?OK" << int(No) << int(RESP_COMPLETED) << passed << 0;
            QTest::newRow(f + ": an empty name")
                << form << "" << false << ""
                << "?OK" << int(No) << int(RESP_COMPLETED) << "" << 0;
        }
    }

    void insertFromPicker() {
        QFETCH(QString, form);
        QFETCH(QString, passed);
        QFETCH(bool, alreadyOnFile);
        QFETCH(QString, typed);
        QFETCH(QString, press);
        QFETCH(int, saveAnswer);
        QFETCH(int, response);
        QFETCH(QString, stored);
        QFETCH(int, questions);
        test::FormFixture fx;
        const Kind k = kind(form);
        if (alreadyOnFile)
            storeName(k.table(), passed);

        store::Context ctx;
        // The number is reserved before the form opens, so the test can look it up afterwards even
        // when the form was cancelled.
        const int number = primeWithName(ctx, k.table(), passed);
        QVERIFY(number > 0);
        ctx.passedRequest() = REQ_INSERT;
        // Set up before the call, because the question comes while the procedure is still running.
        fx.presenter.answer("Save Record", MessageButton(saveAnswer));
        whenOpen(form, [&](NameForm* f) {
            QCOMPARE(f->windowTitle(), "Adding a " + k.title + " Record");
            QLineEdit* name = entry(f, k.def.nameControl);
            QLineEdit* shown = entry(f, k.def.numberControl);
            QCOMPARE(name->text(), passed);
            // The number is padded with spaces on the left; numberPictureAndViewMode checks the
            // padding itself.
            QCOMPARE(shown->text().trimmed(), QString::number(number));
            QVERIFY(!shown->isEnabled());
            // Focus arrives through events after the window is shown, so this waits for it before
            // any key is sent.
            QTRY_COMPARE(QApplication::focusWidget(), name);
            if (!typed.isEmpty()) {
                // With the whole text selected, typing replaces the passed name instead of adding
                // to it.
                name->selectAll();
                QTest::keyClicks(name, typed);
            }
            if (press == "Esc")
                QTest::keyClick(name, Qt::Key_Escape);
            else
                QTest::mouseClick(button(f, press.toLatin1()), Qt::LeftButton);
        });
        Procedures::form(form)(ctx);

        QCOMPARE(int(ctx.passedResponse()), response);
        QCOMPARE(fx.presenter.count("Save Record"), questions);
        // Counts questions under any title, so together with the line above it rules out any
        // question other than "Save Record".
        QCOMPARE(fx.presenter.asked().size(), questions);
        QCOMPARE(storedName(k.table(), number), stored);
        if (response == RESP_COMPLETED) {
            // The buffer holds the record as stored: the picker reads it there.
            QCOMPARE(ctx.buffer(k.table()).fieldValue(1).toInt(), number);
            QCOMPARE(ctx.buffer(k.table()).fieldValue(2).toString(), stored);
        } else {
            // The number was released: the next insert is given it again.
            QCOMPARE(primeWithName(ctx, k.table(), "next"), number);
        }
        QVERIFY(openForm(form) == nullptr);
    }

    void nameTakesItsBytesWhole_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("category, 100 bytes") << "UpdateCategory";
        QTest::newRow("operating system, 40 bytes") << "UpdateOpSys";
    }

    // The limit counts bytes, not characters. A character that needs more bytes than are left must
    // be refused whole, never cut in two, and an entry filled to the last byte must be stored
    // complete.
    void nameTakesItsBytesWhole() {
        QFETCH(QString, form);
        test::FormFixture fx;
        const Kind k = kind(form);
        store::Context ctx;
        const int number = primeWithName(ctx, k.table(), "");
        ctx.passedRequest() = REQ_INSERT;
        // "é" takes two bytes in UTF-8, so this name fills the entry exactly: 98 + 2 = 100 for a
        // category, 38 + 2 = 40 for an operating system.
        const QString full = QString(k.limit - 2, 'a') + QString::fromUtf8("é");
        whenOpen(form, [&](NameForm* f) {
            QLineEdit* name = entry(f, k.def.nameControl);
            QTRY_COMPARE(QApplication::focusWidget(), name);
            // One byte stays free, 99 of 100 or 39 of 40 being used.
            QTest::keyClicks(name, QString(k.limit - 1, 'a'));
            // Two bytes do not fit in the last one.
            typeText(name, QString::fromUtf8("é"));
            QCOMPARE(name->text(), QString(k.limit - 1, 'a'));
            // Removing one letter leaves two free bytes, so "é" now fits. The "x" after it finds
            // the entry full and must change nothing.
            QTest::keyClick(name, Qt::Key_Backspace);
            typeText(name, QString::fromUtf8("é"));
            QCOMPARE(name->text(), full);
            QTest::keyClicks(name, "x");
            QCOMPARE(name->text(), full);
            QTest::mouseClick(button(f, "?OK"), Qt::LeftButton);
        });
        Procedures::form(form)(ctx);
        QCOMPARE(ctx.passedResponse(), RESP_COMPLETED);
        QCOMPARE(storedName(k.table(), number), full);
    }

    // Numbers are padded on the left to a fixed width, six positions for categories and three for
    // operating systems, so 42 appears as four spaces and "42". A number wider than its positions,
    // such as 12345 in three, is neither cut nor masked.
    void numberPictureAndViewMode_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("42 in six positions") << "UpdateCategory" << 42 << "    42";
        QTest::newRow("1234 without a separator") << "UpdateCategory" << 1234 << "  1234";
        QTest::newRow("7 in three positions") << "UpdateOpSys" << 7 << "  7";
        QTest::newRow("12345 shown whole") << "UpdateOpSys" << 12345 << "12345";
    }

    // View mode also shows that OK and Cancel only close: nothing is asked,
    // stored or taken into the caller's buffer.
    void numberPictureAndViewMode() {
        QFETCH(QString, form);
        QFETCH(int, number);
        QFETCH(QString, shown);
        test::FormFixture fx;
        const Kind k = kind(form);
        store::Context ctx;
        ctx.relation(k.table()).open();
        // Set directly instead of primed, so the row can choose the number. Nothing is inserted,
        // and a record found under this number at the end could only come from the form.
        ctx.buffer(k.table()).setFieldValue(1, number);
        ctx.buffer(k.table()).setFieldValue(2, "Shown");
        // Taken once before both passes and compared after them, so a change made by either button
        // would show.
        const store::RecordSnapshot before = ctx.buffer(k.table()).snapshot();

        for (const char* press : {"?OK", "?CANCEL"}) {
            // Set again for each pass, as both run on the same Context.
            ctx.passedRequest() = REQ_VIEW;
            whenOpen(form, [&](NameForm* f) {
                QCOMPARE(f->windowTitle(), QString("View Record"));
                QLineEdit* numberEntry = entry(f, k.def.numberControl);
                QCOMPARE(numberEntry->text(), shown);
                QVERIFY(numberEntry->alignment() & Qt::AlignRight);
                QVERIFY(!numberEntry->isEnabled());
                QVERIFY(!(numberEntry->focusPolicy() & Qt::TabFocus));
                QLineEdit* name = entry(f, k.def.nameControl);
                QTRY_COMPARE(QApplication::focusWidget(), name);
                // Typing is tried on purpose: whatever the entry does with these keys, the buffer
                // and the store must stay as they were.
                QTest::keyClicks(name, " typed");
                QTest::mouseClick(button(f, press), Qt::LeftButton);
            });
            Procedures::form(form)(ctx);
            // In view mode even OK answers RESP_CANCELLED, so a caller cannot mistake viewing for
            // saving.
            QCOMPARE(ctx.passedResponse(), RESP_CANCELLED);
        }
        QVERIFY(fx.presenter.asked().isEmpty());
        QVERIFY(ctx.buffer(k.table()).snapshot() == before);
        QCOMPARE(storedName(k.table(), number), QString("<none>"));
    }

    void recallKeyBringsBackTheLastOk_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("category") << "UpdateCategory";
        QTest::newRow("operating system") << "UpdateOpSys";
    }

    // Runs two inserts on one Context. The first shows that Ctrl+apostrophe has nothing to bring
    // back and then saves "Databases"; the second starts with "Other" and must get "Databases"
    // from the same key.
    void recallKeyBringsBackTheLastOk() {
        QFETCH(QString, form);
        test::FormFixture fx;
        const Kind k = kind(form);
        store::Context ctx;
        // A name is passed in so that the blanking can be seen; an empty one would look the same
        // before and after the key.
        primeWithName(ctx, k.table(), "Typed");
        ctx.passedRequest() = REQ_INSERT;
        whenOpen(form, [&](NameForm* f) {
            QLineEdit* name = entry(f, k.def.nameControl);
            QTRY_COMPARE(QApplication::focusWidget(), name);
            // Nothing saved yet in this run: blank.
            QTest::keyClick(name, Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(name->text(), QString());
            QTest::keyClicks(name, "Databases");
            QTest::mouseClick(button(f, "?OK"), Qt::LeftButton);
        });
        Procedures::form(form)(ctx);
        QCOMPARE(ctx.passedResponse(), RESP_COMPLETED);

        const int second = primeWithName(ctx, k.table(), "Other");
        ctx.passedRequest() = REQ_INSERT;
        // A recalled value counts as a change, so Cancel asks once, and No leaves the second
        // record unstored.
        fx.presenter.answer("Save Record", No);
        whenOpen(form, [&](NameForm* f) {
            QLineEdit* name = entry(f, k.def.nameControl);
            QTRY_COMPARE(QApplication::focusWidget(), name);
            QTest::keyClick(name, Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(name->text(), QString("Databases"));
            QTest::mouseClick(button(f, "?CANCEL"), Qt::LeftButton);
        });
        Procedures::form(form)(ctx);
        QCOMPARE(ctx.passedResponse(), RESP_CANCELLED);
        QCOMPARE(fx.presenter.count("Save Record"), 1);
        QCOMPARE(storedName(k.table(), second), QString("<none>"));
    }

    // The rows carry nothing but the form name, so they are shared; a column added there appears
    // in this test too.
    void changeAndDelete_data() { recallKeyBringsBackTheLastOk_data(); }

    void changeAndDelete() {
        QFETCH(QString, form);
        test::FormFixture fx;
        const Kind k = kind(form);
        // Stored through another Context, so the test has to fetch the record into its own buffer
        // first, as a caller of the form would.
        const int number = storeName(k.table(), "Old");

        store::Context ctx;
        ctx.relation(k.table()).open();
        ctx.table(k.table()).watch();
        QVERIFY(ctx.table(k.table()).fetchByPosition(number).ok());
        ctx.passedRequest() = REQ_CHANGE;
        whenOpen(form, [&](NameForm* f) {
            QCOMPARE(f->windowTitle(), "Changing a " + k.title + " Record");
            QLineEdit* name = entry(f, k.def.nameControl);
            QCOMPARE(name->text(), QString("Old"));
            name->selectAll();
            QTest::keyClicks(name, "New");
            QTest::keyClick(name, Qt::Key_Return); // the default button
        });
        Procedures::form(form)(ctx);
        QCOMPARE(ctx.passedResponse(), RESP_COMPLETED);
        QCOMPARE(storedName(k.table(), number), QString("New"));

        // A delete is served before any window opens.
        bool opened = false;
        // whenOpen would report a failure when no form appears, which is the right outcome here,
        // so a plain timer watches instead. It can fire only if the procedure runs an event loop.
        // A form open at that moment is noted and closed, which lets the procedure return and the
        // test fail instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&] {
            if (NameForm* f = openForm(form)) {
                opened = true;
                f->behaviour().abandon();
                f->close();
            }
        });
        guard.start(0);
        ctx.table(k.table()).watch();
        QVERIFY(ctx.table(k.table()).fetchByPosition(number).ok());
        ctx.passedRequest() = REQ_DELETE;
        fx.presenter.answer("Confirm Delete", Yes);
        Procedures::form(form)(ctx);
        // When no event loop ran, the timer is still pending and must not fire during the later
        // steps.
        guard.stop();
        QCOMPARE(ctx.passedResponse(), RESP_COMPLETED);
        QVERIFY(!opened);
        QCOMPARE(fx.presenter.count("Confirm Delete"), 1);
        QCOMPARE(storedName(k.table(), number), QString("<none>"));
    }

    void windowOverTheCaller_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("designTitle");
        QTest::addColumn<QString>("okTip");
        QTest::newRow("category") << "UpdateCategory"
                                  << "Update the Category File"
                                  << "Save the record and return to the article editing form.";
        QTest::newRow("operating system")
            << "UpdateOpSys"
            << "Update the Operating System File"
            << "Save the record and exit returning to the edit article form.";
    }

    void windowOverTheCaller() {
        QFETCH(QString, form);
        QFETCH(QString, designTitle);
        QFETCH(QString, okTip);
        test::FormFixture fx;
        const Kind k = kind(form);
        QStringList help;
        // Collects the requested keywords in `help`, so the click on "?HELP" can be checked by its
        // keyword alone.
        WindowBehaviour::setDefaultHelpRequester([&](const QString& kw) { help << kw; });

        QWidget caller;          // the entry form: a top-level window
        caller.resize(760, 420); // wider than the form at the desktop font
        // Centring over the caller and centring on the screen would otherwise give the same place
        // and prove nothing.
        caller.move(0, 0);       // away from the middle of the screen
        caller.show();
        caller.activateWindow();
        // The procedure is given no parent, yet the form must end up owned by this window, so the
        // caller has to be the active one before the call.
        QVERIFY(QTest::qWaitForWindowActive(&caller));

        store::Context ctx;
        primeWithName(ctx, k.table(), "Name");
        ctx.passedRequest() = REQ_INSERT;
        whenOpen(form, [&](NameForm* f) {
            // A widget with a parent is normally embedded in it; the form must have the caller as
            // its parent and still be a window of its own.
            QVERIFY(f->isWindow());
            QCOMPARE(f->parentWidget(), &caller);
            QCOMPARE(f->windowModality(), Qt::WindowModal);
            QVERIFY(f->windowFlags() & Qt::WindowTitleHint);
            QVERIFY(f->windowFlags() & Qt::WindowSystemMenuHint);
            // The layout keeps its design title, although the window itself shows "Adding a ...
            // Record" during an insert.
            QCOMPARE(f->controls()->layout().title, designTitle);
            QCOMPARE(button(f, "?OK")->toolTip(), okTip);
            QVERIFY(button(f, "?OK")->isDefault());
            const QPoint centre = caller.frameGeometry().center();
            // manhattanLength adds the horizontal and vertical offsets, so two pixels in total,
            // such as one each way, are allowed for rounding.
            QVERIFY((f->frameGeometry().center() - centre).manhattanLength() <= 2);

            // No smaller than at opening; the controls follow a larger size.
            const QSize opened = f->size();
            QCOMPARE(f->minimumSize(), opened);
            QPushButton* cancel = button(f, "?CANCEL");
            // The distance from the button's left edge to the form's right edge. When the form
            // grows by 120 pixels, the button must move 120 to the right to keep it.
            const int fromRight = f->width() - cancel->mapTo(f, QPoint()).x();
            f->resize(opened + QSize(120, 60));
            QTRY_COMPARE(f->width() - cancel->mapTo(f, QPoint()).x(), fromRight);

            QTest::mouseClick(button(f, "?HELP"), Qt::LeftButton);
            QCOMPARE(help, QStringList{"~Contents"});
            // No answer is scripted, because the untouched name lets Cancel close without a
            // question.
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        Procedures::form(form)(ctx);
        // The requester refers to the local `help`, so an empty one takes its place before later
        // windows could call it.
        WindowBehaviour::setDefaultHelpRequester({});
        QCOMPARE(ctx.passedResponse(), RESP_CANCELLED);
    }
};

// The class is declared in a .cpp file, so its moc output is included below.
QTEST_MAIN(TestSmallForms)
#include "tst_smallforms.moc"
