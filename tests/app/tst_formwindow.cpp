/*
 * Drives a small insert form through its blocking run call and checks what the user sees, what run
 * returns and what reaches the store. Each test primes a Category record, sets the insert request,
 * builds the form, queues a lambda on a zero timer and calls run; the lambda then types, clicks
 * and closes from inside the form's own event loop. Answers to the Save Record question are handed
 * to the fixture's presenter before the action that raises it. Results are read back through a
 * second context, so a value held just in the form's context does not pass as saved.
 */
#include "FormTestSupport.h"

#include "app/forms/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace notivar;
using namespace notivar::forms;
using store::TableId;

namespace {

// The Category form in miniature: prompt, greyed number, name, OK, Cancel.
class TinyCategoryForm : public FormWindow {
public:
    // The widgets have the form as parent, which deletes them. Nothing here connects OK or Cancel
    // to a slot, so what the buttons do has to come from FormWindow. The two edits are bound once
    // they exist, to fields 1 and 2 of the Category table.
    explicit TinyCategoryForm(store::Context& context)
        : FormWindow(context, test::categorySettings()) {
        auto* numberPrompt = new QLabel("Category:", this);
        numberPrompt->setObjectName("?CTGR:CATEGORY:PROMPT");
        number = new QLineEdit(this);
        number->setObjectName("?CTGR:CATEGORY");
        number->setEnabled(false);
        auto* namePrompt = new QLabel("Description:", this);
        namePrompt->setObjectName("?CTGR:DESCRIPTION:PROMPT");
        name = new QLineEdit(this);
        name->setObjectName("?CTGR:DESCRIPTION");
        ok = new QPushButton("OK", this);
        ok->setObjectName("?OK");
        cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("?CANCEL");
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{numberPrompt, number, namePrompt, name, ok, cancel})
            layout->addWidget(w);
        bindField(number, TableId::Category, 1);
        bindField(name, TableId::Category, 2);
    }

    // The base runs first, since the cursor can be judged only after FormWindow has reacted. The
    // null check covers a busy state without an override cursor, and a later busy call overwrites
    // the result.
    void setBusy(bool busy) override {
        FormWindow::setBusy(busy);
        if (busy)
            waitCursorShown = QApplication::overrideCursor() &&
                              QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }

    QLineEdit* number;
    QLineEdit* name;
    QPushButton* ok;
    QPushButton* cancel;
    bool waitCursorShown = false;
};

// Reads through a context of its own, so unsaved contents of the tested context cannot show up
// here. A failed fetch gives a marker text, which lets tests compare for a missing record just as
// they compare for a name.
QString stored(int number) {
    store::Context reader;
    reader.relation(TableId::Category).open();
    if (!reader.table(TableId::Category).fetchByPosition(number).ok())
        return QStringLiteral("<none>");
    return test::description(reader);
}

} // namespace

class TestFormWindow : public QObject {
    Q_OBJECT

private slots:
    // The two answers are tried on one form: Cancel returns to the form with the typed text
    // intact, No drops the record and ends run.
    void escAsksSaveRecordThenCancelReleases() {
        test::FormFixture fx;
        store::Context ctx;
        ctx.relation(TableId::Category).open();
        QVERIFY(ctx.table(TableId::Category).primeRecord());
        test::setDescription(ctx, "Networking");
        ctx.passedRequest() = REQ_INSERT;

        TinyCategoryForm form(ctx);
        // A failing check inside the lambda returns from the lambda alone, so this flag proves
        // that it reached its last line.
        bool checked = false;
        // Must be queued before run, which does not return until the form is closed; the timer
        // fires once run's event loop turns.
        QTimer::singleShot(0, [&] {
            QVERIFY(form.isVisible());
            QCOMPARE(form.windowTitle(), QString("Adding a Category Record"));
            QCOMPARE(form.number->text(), QString("1"));
            QCOMPARE(form.name->text(), QString("Networking"));
            // FIRSTFIELD is the number's prompt; the greyed number is skipped.
            QTRY_COMPARE(QApplication::focusWidget(), form.name);
            // The expected text "Networking tools" also shows that taking the focus left the
            // cursor at the end with nothing selected, or the typing would have replaced the name.
            QTest::keyClicks(form.name, " tools");

            fx.presenter.answer("Save Record", Cancel);
            QTest::keyClick(form.name, Qt::Key_Escape);
            QCOMPARE(fx.presenter.count("Save Record"), 1);
            QVERIFY(form.isVisible());
            QCOMPARE(form.name->text(), QString("Networking tools"));

            fx.presenter.answer("Save Record", No);
            QTest::mouseClick(form.cancel, Qt::LeftButton);
            checked = true;
        });
        QCOMPARE(form.run(), RESP_CANCELLED);
        QVERIFY(checked);
        QVERIFY(!form.isVisible());
        QCOMPARE(fx.presenter.count("Save Record"), 2);
        QCOMPARE(ctx.passedResponse(), RESP_CANCELLED);
        // Priming had already given the record number 1, yet nothing may be stored under it after
        // the cancel.
        QCOMPARE(stored(1), QString("<none>"));
    }

    // Two forms run one after the other on the same context; the value saved by the first must
    // outlive it and be recalled in the second.
    void okSavesAndRecallKeyRestoresInTheNextForm() {
        test::FormFixture fx;
        store::Context ctx;
        ctx.relation(TableId::Category).open();

        QVERIFY(ctx.table(TableId::Category).primeRecord());
        ctx.passedRequest() = REQ_INSERT;
        {
            // The inner scope destroys this form before the next one is built, so the recalled
            // name cannot come from a living widget.
            TinyCategoryForm form(ctx);
            QTimer::singleShot(0, [&] {
                QTRY_COMPARE(QApplication::focusWidget(), form.name);
                // Before any OK of this form the recall key gives a blank name.
                QTest::keyClicks(form.name, "Typed");
                QTest::keyClick(form.name, Qt::Key_Apostrophe, Qt::ControlModifier);
                QCOMPARE(form.name->text(), QString());
                QTest::keyClicks(form.name, "Databases");
                QTest::mouseClick(form.ok, Qt::LeftButton);
            });
            QCOMPARE(form.run(), RESP_COMPLETED);
            QVERIFY(form.waitCursorShown);
            // The override cursor set while busy must be taken off again by the time run returns.
            QCOMPARE(QApplication::overrideCursor(), nullptr);
        }
        QCOMPARE(stored(1), QString("Databases"));

        // Record 1 is now stored, so this priming yields number 2, which the second form shows
        // below.
        QVERIFY(ctx.table(TableId::Category).primeRecord());
        ctx.passedRequest() = REQ_INSERT;
        TinyCategoryForm form(ctx);
        QTimer::singleShot(0, [&] {
            QTRY_COMPARE(QApplication::focusWidget(), form.name);
            QTest::keyClicks(form.name, "Something else");
            QTest::keyClick(form.name, Qt::Key_Apostrophe, Qt::ControlModifier);
            QCOMPARE(form.name->text(), QString("Databases"));
            // The greyed number is a history field too, but never has the focus.
            QCOMPARE(form.number->text(), QString("2"));
            fx.presenter.answer("Save Record", No);
            form.close(); // the close box
        });
        QCOMPARE(form.run(), RESP_CANCELLED);
        // One question in the whole test: saving with OK asked nothing, and only closing the
        // second form did.
        QCOMPARE(fx.presenter.count("Save Record"), 1);
        QCOMPARE(stored(2), QString("<none>"));
    }

    void closingTheFrameUnwindsAnOpenForm() {
        test::FormFixture fx;
        store::Context ctx;
        ctx.relation(TableId::Category).open();

        // A frame that closes its forms first and closes itself once their
        // loops have unwound.
        class Frame : public QMainWindow {
        public:
            int closeEvents = 0;

        protected:
            void closeEvent(QCloseEvent* event) override {
                ++closeEvents;
                // The first close is refused while a form is running, because that form's run call
                // is still on the stack. If closeAllForms succeeds, a second close is queued and
                // finds the list empty; if it fails, the frame stays open.
                if (!FormWindow::runningForms().isEmpty()) {
                    event->ignore();
                    if (FormWindow::closeAllForms())
                        QTimer::singleShot(0, this, &QWidget::close);
                    return;
                }
                event->accept();
            }
        } frame;
        frame.show();

        QVERIFY(ctx.table(TableId::Category).primeRecord());
        ctx.passedRequest() = REQ_INSERT;
        TinyCategoryForm form(ctx);
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(form.isVisible());
            fx.presenter.answer("Save Record", No);
            QTest::keyClicks(form.name, "half typed");
            // Called from within the form's loop, so the frame's close event is handled before run
            // has returned.
            frame.close();
            QVERIFY(frame.isVisible()); // not until the form has unwound
        });
        QCOMPARE(form.run(), RESP_CANCELLED);
        QCOMPARE(fx.presenter.count("Save Record"), 1);
        QVERIFY(FormWindow::runningForms().isEmpty());
        // The queued close may still be pending when run returns, so this check keeps processing
        // events until the frame has gone.
        QTRY_VERIFY(!frame.isVisible());
        // One refused and one accepted close; a third would mean that the queued one arrived while
        // the form was still running.
        QCOMPARE(frame.closeEvents, 2);
        QCOMPARE(stored(1), QString("<none>"));
    }

    void formTornDownWhileOpenGivesItsNumberBack() {
        test::FormFixture fx;
        store::Context ctx;
        ctx.relation(TableId::Category).open();
        QVERIFY(ctx.table(TableId::Category).primeRecord());
        ctx.passedRequest() = REQ_INSERT;

        // On the heap because the lambda deletes it in the middle of run; a local object would be
        // destroyed a second time at the end of the scope.
        auto* form = new TinyCategoryForm(ctx);
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(form->isVisible());
            delete form;
        });
        QCOMPARE(form->run(), RESP_CANCELLED);
        QVERIFY(FormWindow::runningForms().isEmpty());
        // The one use left is the open made by this test, so the deleted form has released its
        // own.
        QCOMPARE(ctx.table(TableId::Category).useCount(), 1);
        QCOMPARE(stored(1), QString("<none>"));
        QVERIFY(!ErrorManager::instance().procedures().contains("UpdateCategory"));
    }
};

QTEST_MAIN(TestFormWindow)
#include "tst_formwindow.moc"
