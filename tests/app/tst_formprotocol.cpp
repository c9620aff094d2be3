#include "FormTestSupport.h"

#include "app/forms/FormDispatch.h"
#include "app/forms/FormRequest.h"
#include "store/core/Engine.h"

#include <QtTest>

using namespace notivar;
using namespace notivar::forms;
using store::TableId;

namespace {

// A window without widgets: records what the protocol asks of it.
class RecordingHost : public WindowHost {
public:
    void openWindow() override { ++opened; }
    void setTitle(const QString& t) override { title = t; }
    void focusControl(const QString& label) override { focused << label; }
    void closeWindow() override { closed = true; }
    void redisplay(const QString& label) override { redisplayed << label; }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    int opened = 0;
    QString title;
    QStringList focused;
    QStringList redisplayed;
    bool closed = false;
    int busyDepth = 0;
};

using UserScript = std::function<void(FormBehaviour&, RecordingHost&)>;

// The Category form as a procedure: common start, the user's events, end.
struct CategoryForm {
    UserScript user;
    int calls = 0;
    bool windowOpened = false;
    RecordingHost last;

    FormProcedure procedure() {
        return [this](store::Context& context) {
            ++calls;
            RecordingHost host;
            FormBehaviour form(context, test::categorySettings(), host);
            if (form.start()) {
                windowOpened = true;
                if (user)
                    user(form, host);
                QVERIFY2(host.closed, "the user script left the window open");
            }
            form.end();
            QCOMPARE(host.busyDepth, 0);
            last = host;
        };
    }
};

} // namespace

class TestFormProtocol : public QObject {
    Q_OBJECT

private slots:
    void titles_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("title");
        QTest::newRow("view") << int(TableId::Tivet) << int(REQ_VIEW) << "View Record";
        QTest::newRow("insert tivet")
            << int(TableId::Tivet) << int(REQ_INSERT) << "Adding a Tivet Record";
        QTest::newRow("insert category")
            << int(TableId::Category) << int(REQ_INSERT) << "Adding a Category Record";
        QTest::newRow("change opsys")
            << int(TableId::OpSys) << int(REQ_CHANGE) << "Changing a OpSys Record";
        QTest::newRow("delete") << int(TableId::OpSys) << int(REQ_DELETE) << "";
    }

    void titles() {
        QFETCH(int, table);
        QFETCH(int, request);
        QFETCH(QString, title);
        QCOMPARE(formTitle(TableId(table), uint8_t(request)), title);
    }

    void cancelAtOnceOnInsertReleasesTheNumber() {
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open(); // the caller's own use
        test::addCategory(ctx, "First");

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        QStringList proceduresDuringForm;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            QCOMPARE(ctx.passedRequest(), uint8_t(0));
            QCOMPARE(f.state().request, REQ_INSERT);
            QCOMPARE(host.title, QString("Adding a Category Record"));
            QCOMPARE(host.focused, QStringList{"?CTGR:CATEGORY:PROMPT"});
            QCOMPARE(ctx.table(TableId::Category).useCount(), 2);
            proceduresDuringForm = ErrorManager::instance().procedures();
            QVERIFY(f.buttonPressed("?CANCEL"));
        };
        dispatch.add(1, form.procedure());

        for (int round = 0; round < 2; ++round) {
            QVERIFY(ctx.table(TableId::Category).primeRecord());
            // A picker's typed name is part of what the form opens with.
            test::setDescription(ctx, "Networking");
            QCOMPARE(ctx.category().category, 2); // the same number both times
            QCOMPARE(dispatch.RunForm(1, REQ_INSERT), RESP_CANCELLED);
        }
        QVERIFY(fx.presenter.asked().isEmpty());
        QCOMPARE(proceduresDuringForm.last(), QString("UpdateCategory"));
        QVERIFY(!ErrorManager::instance().procedures().contains("UpdateCategory"));
        QCOMPARE(ctx.table(TableId::Category).useCount(), 1);
        QVERIFY(ctx.table(TableId::Category).fetchByPosition(2).notFound());
        QVERIFY(fx.fatal.isEmpty());
    }

    void saveRecordOnClose_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("response");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Yes saves") << int(Yes) << int(RESP_COMPLETED) << "Network tools";
        QTest::newRow("No discards") << int(No) << int(RESP_CANCELLED) << "";
        QTest::newRow("Cancel stays, then No") << int(Cancel) << int(RESP_CANCELLED) << "";
    }

    void saveRecordOnClose() {
        QFETCH(int, answer);
        QFETCH(int, response);
        QFETCH(QString, stored);
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        QVERIFY(ctx.table(TableId::Category).primeRecord());
        test::setDescription(ctx, "Networking");

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            test::setDescription(ctx, "Network tools"); // the user edits the name
            fx.presenter.answer("Save Record", MessageButton(answer));
            f.requestClose(); // Esc or the close box
            if (answer == Cancel) {
                QVERIFY(!host.closed);
                QCOMPARE(host.focused.last(), QString("?CTGR:CATEGORY:PROMPT"));
                QCOMPARE(test::description(ctx), QString("Network tools"));
                fx.presenter.answer("Save Record", No);
                QVERIFY(f.buttonPressed("?CANCEL"));
            }
        };
        dispatch.add(1, form.procedure());
        QCOMPARE(dispatch.RunForm(1, REQ_INSERT), uint8_t(response));
        QCOMPARE(fx.presenter.count("Save Record"), answer == Cancel ? 2 : 1);

        store::Context reader;
        reader.relation(TableId::Category).open();
        const auto found = reader.table(TableId::Category).fetchByPosition(1);
        QCOMPARE(found.ok(), !stored.isEmpty());
        if (found.ok())
            QCOMPARE(test::description(reader), stored);
    }

    void okStoresAndRecallBringsBackTheLastOk() {
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        dispatch.add(1, form.procedure());

        // Before any OK the recall key gives blanks.
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            QVERIFY(f.recall("?CTGR:DESCRIPTION"));
            QCOMPARE(host.redisplayed, QStringList{"?CTGR:DESCRIPTION"});
            QVERIFY(!f.recall("?OK"));
            test::setDescription(ctx, "Databases");
            f.ok();
            QVERIFY(host.closed);
        };
        QVERIFY(ctx.table(TableId::Category).primeRecord());
        QCOMPARE(dispatch.RunForm(1, REQ_INSERT), RESP_COMPLETED);
        QCOMPARE(test::description(ctx), QString("Databases")); // the buffer holds it as stored

        // The next run of the form, in another context, recalls it.
        store::Context other;
        WindowState otherCaller;
        other.relation(TableId::Category).open();
        FormDispatch otherDispatch(other, otherCaller);
        otherDispatch.add(1, form.procedure());
        form.user = [&](FormBehaviour& f, RecordingHost&) {
            QVERIFY(f.recall("?CTGR:DESCRIPTION"));
            QCOMPARE(test::description(other), QString("Databases"));
            QVERIFY(f.recall("?CTGR:CATEGORY"));
            QCOMPARE(other.category().category, 1);
            f.requestClose();
        };
        QVERIFY(other.table(TableId::Category).primeRecord());
        fx.presenter.answer("Save Record", No);
        QCOMPARE(otherDispatch.RunForm(1, REQ_INSERT), RESP_CANCELLED);
        QVERIFY(fx.presenter.asked().size() <= 1);
    }

    void changeWithoutEditWritesNothing() {
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        const int number = test::addCategory(ctx, "Old");
        QVERIFY(test::readWatched(ctx, number));

        // Another station changes the record after the caller read it: had
        // the form written anything, the change check would refuse it.
        store::Context station;
        station.relation(TableId::Category).open();
        QVERIFY(test::readWatched(station, number));
        test::setDescription(station, "Theirs");
        QCOMPARE(station.relation(TableId::Category).update(), store::UpdateResult::Ok);

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            QCOMPARE(host.title, QString("Changing a Category Record"));
            f.ok();
        };
        dispatch.add(1, form.procedure());
        QCOMPARE(dispatch.RunForm(1, REQ_CHANGE), RESP_COMPLETED);
        QVERIFY(fx.presenter.asked().isEmpty());
        QVERIFY(test::readWatched(station, number));
        QCOMPARE(test::description(station), QString("Theirs"));
    }

    void conflictShowsStoredVersionAndRecallRestores() {
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        const int number = test::addCategory(ctx, "Original");
        QVERIFY(test::readWatched(ctx, number));

        store::Context station;
        station.relation(TableId::Category).open();

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            test::setDescription(ctx, "Mine");
            QVERIFY(test::readWatched(station, number));
            test::setDescription(station, "Theirs");
            QCOMPARE(station.relation(TableId::Category).update(), store::UpdateResult::Ok);

            f.ok();
            QVERIFY(!host.closed);
            QCOMPARE(fx.presenter.count("Record Was Not Updated"), 1);
            QVERIFY(fx.presenter.asked().first().text.contains("Ctrl+'"));
            QCOMPARE(test::description(ctx), QString("Theirs"));
            QVERIFY(host.redisplayed.contains(QString()));
            QCOMPARE(host.focused.last(), QString("?CTGR:CATEGORY:PROMPT"));

            QVERIFY(f.recall("?CTGR:DESCRIPTION"));
            QCOMPARE(test::description(ctx), QString("Mine"));
            f.ok();
            QVERIFY(host.closed);
        };
        dispatch.add(1, form.procedure());
        QCOMPARE(dispatch.RunForm(1, REQ_CHANGE), RESP_COMPLETED);
        QVERIFY(test::readWatched(station, number));
        QCOMPARE(test::description(station), QString("Mine"));
    }

    void updateErrorLoop_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("response");
        QTest::newRow("Yes repeats, No closes") << QList<int>{Yes, No} << int(RESP_CANCELLED);
        QTest::newRow("Cancel stays open") << QList<int>{Cancel} << 0;
    }

    void updateErrorLoop() {
        QFETCH(QList<int>, answers);
        QFETCH(int, response);
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        test::addCategory(ctx, "One");
        const int number = test::addCategory(ctx, "Two");
        QVERIFY(test::readWatched(ctx, number));

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            // A number already on file: the write fails on the unique key.
            ctx.category().category = 1;
            for (int a : answers)
                fx.presenter.answer("Record Update Error", MessageButton(a));
            f.ok();
            QCOMPARE(fx.presenter.count("Record Update Error"), answers.size());
            QCOMPARE(fx.presenter.count("Record was not updated"), answers.size());
            if (response == 0) {
                QVERIFY(!host.closed);
                QCOMPARE(host.focused.last(), QString("?CTGR:CATEGORY:PROMPT"));
                ctx.category().category = number; // the user puts it right
                f.ok();
            }
            QVERIFY(host.closed);
        };
        dispatch.add(1, form.procedure());
        QCOMPARE(dispatch.RunForm(1, REQ_CHANGE), uint8_t(response ? response : RESP_COMPLETED));
        QCOMPARE(fx.presenter.count("Save Record"), 0);
    }

    void deleteRequest_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("response");
        QTest::newRow("Yes deletes") << int(Yes) << int(RESP_COMPLETED);
        QTest::newRow("No keeps") << int(No) << int(RESP_CANCELLED);
    }

    void deleteRequest() {
        QFETCH(int, answer);
        QFETCH(int, response);
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        const int number = test::addCategory(ctx, "Doomed");
        QVERIFY(test::readWatched(ctx, number));

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        dispatch.add(1, form.procedure());
        fx.presenter.answer("Confirm Delete", MessageButton(answer));
        QCOMPARE(dispatch.RunForm(1, REQ_DELETE), uint8_t(response));
        QCOMPARE(form.calls, 1);
        QVERIFY(!form.windowOpened);
        QCOMPARE(fx.presenter.titles(), QStringList{"Confirm Delete"});
        QCOMPARE(ctx.table(TableId::Category).fetchByPosition(number).ok(), answer == No);
    }

    void releaseOfANumberAnotherStationRemovedCloses() {
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        QVERIFY(ctx.table(TableId::Category).primeRecord());

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            // Someone removed the held record: the number is free already.
            store::Context station;
            station.relation(TableId::Category).open();
            QVERIFY(station.table(TableId::Category).fetchByPosition(1).ok());
            QCOMPARE(station.relation(TableId::Category).deleteRecord(), store::DeleteResult::Ok);

            f.buttonPressed("?CANCEL");
            QVERIFY(host.closed);
            QVERIFY(fx.presenter.asked().isEmpty());
        };
        dispatch.add(1, form.procedure());
        QCOMPARE(dispatch.RunForm(1, REQ_INSERT), RESP_CANCELLED);
    }

    void cancelledInsertRemovesOnlyAHeldRecord() {
        // A caller that reserved nothing leaves a stored record in the
        // buffer: cancelling must not take it for the reserved one.
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        const int number = test::addCategory(ctx, "Kept");
        QVERIFY(ctx.table(TableId::Category).fetchByPosition(number).ok());

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            f.buttonPressed("?CANCEL");
            QVERIFY(host.closed);
        };
        dispatch.add(1, form.procedure());
        QCOMPARE(dispatch.RunForm(1, REQ_INSERT), RESP_CANCELLED);
        QVERIFY(fx.presenter.asked().isEmpty());
        QVERIFY(ctx.table(TableId::Category).fetchByPosition(number).ok());
    }

    void failedReleaseKeepsTheWindowOpen() {
        // Another station holds the write lock longer than we wait for it.
        qputenv("NOTIVAR_LOCK_RECOVER_MS", "100");
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        QVERIFY(ctx.table(TableId::Category).primeRecord());

        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            store::Context station;
            station.relation(TableId::Category).open();
            QVERIFY(station.table(TableId::Category).ensureOpen());
            QVERIFY(station.engine(store::FileId::Notivar).begin(true).ok());

            f.buttonPressed("?CANCEL");
            QVERIFY(!host.closed);
            QCOMPARE(fx.presenter.count("Transaction cancelled"), 1);
            QCOMPARE(host.focused.last(), QString("?CTGR:CATEGORY:PROMPT"));

            // Once the lock is gone the user saves over the held number.
            QVERIFY(station.engine(store::FileId::Notivar).rollback().ok());
            f.ok();
            QVERIFY(host.closed);
        };
        dispatch.add(1, form.procedure());
        QCOMPARE(dispatch.RunForm(1, REQ_INSERT), RESP_COMPLETED);
        QCOMPARE(ctx.category().category, 1);
        qunsetenv("NOTIVAR_LOCK_RECOVER_MS");
    }

    void viewMode() {
        test::FormFixture fx;
        store::Context ctx;
        ctx.relation(TableId::Category).open();
        const int number = test::addCategory(ctx, "Seen");
        QVERIFY(test::readWatched(ctx, number));

        // A caller that itself runs in view mode calls nothing.
        WindowState viewing;
        viewing.request = REQ_VIEW;
        FormDispatch fromView(ctx, viewing);
        CategoryForm form;
        fromView.add(1, form.procedure());
        QCOMPARE(fromView.RunForm(1, REQ_INSERT), RESP_CANCELLED);
        QCOMPARE(form.calls, 0);

        // A form asked to view neither asks nor saves, whatever was typed.
        WindowState caller;
        FormDispatch dispatch(ctx, caller);
        dispatch.add(1, form.procedure());
        form.user = [&](FormBehaviour& f, RecordingHost& host) {
            QCOMPARE(host.title, QString("View Record"));
            QVERIFY(f.state().okControl.isEmpty());
            QCOMPARE(f.state().cancelAction, uint8_t(0));
            test::setDescription(ctx, "Typed");
            f.ok();
        };
        QCOMPARE(dispatch.RunForm(1, REQ_VIEW), RESP_CANCELLED);
        QVERIFY(fx.presenter.asked().isEmpty());
        store::Context reader;
        reader.relation(TableId::Category).open();
        QVERIFY(reader.table(TableId::Category).fetchByPosition(number).ok());
        QCOMPARE(test::description(reader), QString("Seen"));
    }

    void runFormGuardsAgainstReentry() {
        test::FormFixture fx;
        store::Context ctx;
        WindowState caller;
        ctx.relation(TableId::Category).open();
        FormDispatch dispatch(ctx, caller);
        CategoryForm form;
        uint8_t nested = 0;
        form.user = [&](FormBehaviour& f, RecordingHost&) {
            QVERIFY(dispatch.busy());
            nested = dispatch.RunForm(1, REQ_INSERT);
            f.buttonPressed("?CANCEL");
        };
        dispatch.add(1, form.procedure());
        QVERIFY(ctx.table(TableId::Category).primeRecord());
        QCOMPARE(dispatch.RunForm(1, REQ_INSERT), RESP_CANCELLED);
        QCOMPARE(nested, RESP_CANCELLED);
        QCOMPARE(form.calls, 1);
        QVERIFY(!dispatch.busy());
        QCOMPARE(dispatch.RunForm(7, REQ_INSERT), RESP_CANCELLED); // no such form
    }
};

QTEST_GUILESS_MAIN(TestFormProtocol)
#include "tst_formprotocol.moc"
