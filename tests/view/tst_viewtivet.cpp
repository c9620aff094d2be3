/*
 * Tests the entry view window by storing records through one database context and reading them
 * back through the window's controls. Helper functions write entries and lookup names, and a
 * fixture supplies the document area in which windows open. The number of the entry to show
 * travels in a global, so it has to be set before a window is opened. Besides displayed text, the
 * tests check the procedure list, the stored snapshot and the lifetime of the window, because
 * closing must end the procedure and leave the record unchanged.
 */
#include "app/FormTestSupport.h"
#include "platform/widgets/LayoutFont.h"

#include "browse/view/ViewTivet.h"
#include "browse/view/ViewTivetWindow.h"
#include "platform/core/Pictures.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace notivar;
using namespace notivar::browse;
using store::TableId;

namespace {

// Values for one stored row. The tests fill it by position in braces, so reordering the fields
// would silently change what they store. catName and osName are the copies kept in the entry
// itself, apart from the lookup tables.
struct Entry {
    int category = 0;
    QString catName;
    int os = 0;
    QString osName;
    int date = 0;
    QString title;
    QString description;
};

// Returns the new record number, or 0 if priming or inserting fails. The context is local, so the
// window under test never shares this buffer.
int storeEntry(const Entry& e) {
    store::Context ctx;
    ctx.relation(TableId::Tivet).open();
    store::TableManager& table = ctx.table(TableId::Tivet);
    if (!table.primeRecord())
        return 0;
    store::TivetRecord& r = ctx.tivet();
    r.category = e.category;
    store::setFieldText(r.catName, e.catName);
    r.os = e.os;
    store::setFieldText(r.osName, e.osName);
    r.dateOfRecord = e.date;
    store::setFieldText(r.title, e.title);
    // The description is set through the table's buffer as a memo, not through the record struct
    // like the other fields.
    ctx.buffer(TableId::Tivet).setMemoText(e.description);
    if (!table.insert())
        return 0;
    return int(r.recordNumber);
}

// Works for both lookup tables because it addresses fields by position: field 2 takes the name,
// and field 1 gives the number that entries refer to. Returns 0 on failure.
int storeName(TableId table, const QString& name) {
    store::Context ctx;
    ctx.relation(table).open();
    if (!ctx.table(table).primeRecord())
        return 0;
    ctx.buffer(table).setFieldValue(2, name);
    if (!ctx.table(table).insert())
        return 0;
    return int(ctx.buffer(table).fieldValue(1).toLongLong());
}

// Reads through a new context, so the result comes from the store and not from a window's buffer.
// A failed fetch gives an empty snapshot, which callers must rule out before comparing.
store::RecordSnapshot storedEntry(int number) {
    store::Context reader;
    reader.relation(TableId::Tivet).open();
    if (!reader.table(TableId::Tivet).fetchByPosition(number).ok())
        return {};
    return reader.buffer(TableId::Tivet).snapshot();
}

// Tries the multi-line box first and falls back to a line edit, so the label must name a control
// of one of these two types.
QString text(ViewTivetWindow* w, const char* label) {
    const QString name = QString::fromLatin1(label);
    if (auto* box = w->controls()->get<QPlainTextEdit>(name))
        return box->toPlainText();
    return w->controls()->get<QLineEdit>(name)->text();
}

bool viewOpen() {
    return ErrorManager::instance().procedures().contains("ViewTivet");
}

// A document area for the windows, a fresh working directory and answers.
struct ViewFixture {
    // Declared before the area so that it is destroyed after it, since members are destroyed in
    // reverse order.
    test::FormFixture forms;
    QMdiArea area;

    ViewFixture() {
        area.resize(900, 640);
        area.show();
        area.activateWindow();
        if (!QTest::qWaitForWindowActive(&area))
            qWarning("the document area did not become active");
        Procedures::setDocumentArea(&area);
    }
    ~ViewFixture() {
        // Windows close while the area is still registered. The pointer is then cleared before the
        // area member is destroyed, so it never dangles.
        area.closeAllSubWindows();
        Procedures::setDocumentArea(nullptr);
    }
    ViewTivetWindow* open(int number) {
        globals::setPassedRecordNumber(number);
        return openViewTivet();
    }
};

} // namespace

// Each test builds its own ViewFixture. Only the procedure registration is shared, and it must run
// first because the starter is looked up by name.
class TestViewTivet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerViewTivet(); }

    void emptyStoreWindowAndClose() {
        ViewFixture fx;
        globals::setPassedRecordNumber(0);
        Procedures::starter("ViewTivet")();
        QCOMPARE(fx.area.subWindowList().size(), 1);
        QMdiSubWindow* sub = fx.area.subWindowList().first();
        // QPointer turns null when the window is deleted, which is how the tests observe that a
        // close has finished.
        QPointer<ViewTivetWindow> w = qobject_cast<ViewTivetWindow*>(sub->widget());
        QVERIFY(w);

        QCOMPARE(text(w, "?TIVT:RECORDNUMBER"), QString("0"));
        for (const char* label : {"?TIVT:DATEOFRECORD", "?CTGR:DESCRIPTION", "?OPS:NAME",
                                  "?TIVT:TITLE", "?TIVT:DESCRIPTION"})
            QCOMPARE(text(w, label), QString());

        // A borderless document window of the frame, centred, named for
        // the Window menu only.
        QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(sub->windowTitle(), QString("Entry"));
        QCOMPARE(w->size(), w->controls()->units().toPixels(QSize(424, 266)));
        const QPoint centre = QRect(QPoint(), fx.area.viewport()->size()).center();
        // The two pixels cover the horizontal and vertical offsets added together, for example one
        // pixel of rounding in each direction.
        QVERIFY((sub->geometry().center() - centre).manhattanLength() <= 2);
        QCOMPARE(w->font().pointSizeF(), desktopPointSize()); // the layout's 8 points
        QCOMPARE(w->controls()->get<QPushButton>("?BUTTON1")->toolTip(),
                 QString("Return to main browse window."));
        QTRY_COMPARE(QApplication::focusWidget(),
                     w->controls()->control(QStringLiteral("?TIVT:RECORDNUMBER")));

        QStringList help;
        WindowBehaviour::setDefaultHelpRequester([&](const QString& kw) { help << kw; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // The requester holds a reference to the local list. It is reset before the comparison
        // because a failing QCOMPARE returns from the test at once.
        WindowBehaviour::setDefaultHelpRequester({});
        QCOMPARE(help, QStringList{"~ViewTivet"});

        // The common start ran: procedure named, relations open.
        QVERIFY(viewOpen());
        for (TableId t : {TableId::Category, TableId::Tivet, TableId::OpSys})
            QVERIFY(w->context().table(t).useCount() > 0);

        QTest::mouseClick(w->controls()->get<QPushButton>("?BUTTON1"), Qt::LeftButton);
        // Deletion may need the event loop, so this polls before the checks that depend on it.
        QTRY_VERIFY(!w);
        QVERIFY(fx.area.subWindowList().isEmpty());
        QVERIFY(!viewOpen());
        QVERIFY(fx.forms.presenter.asked().isEmpty());
    }

    void showsTheEntry_data() {
        QTest::addColumn<bool>("categoryOnFile");
        QTest::addColumn<bool>("osOnFile");
        QTest::addColumn<int>("date");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("dateShown");
        // The expected text pads the month with a space and the day with a zero, so 5 January 2006
        // becomes " 1/05/2006".
        const int day = pictures::dayNumberFromDate(QDate(2006, 1, 5));
        QTest::newRow("from the tables, not the copies") << true << true << day << "Networking"
                                                         << "Windows XP"
                                                         << " 1/05/2006";
        QTest::newRow("a zero date") << true << true << 0 << "Networking"
                                     << "Windows XP"
                                     << "";
        QTest::newRow("a missing category") << false << true << day << ""
                                            << "Windows XP"
                                            << " 1/05/2006";
        QTest::newRow("a missing operating system") << true << false << day << "Networking"
                                                    << ""
                                                    << " 1/05/2006";
    }

    void showsTheEntry() {
        QFETCH(bool, categoryOnFile);
        QFETCH(bool, osOnFile);
        QFETCH(int, date);
        QFETCH(QString, category);
        QFETCH(QString, os);
        QFETCH(QString, dateShown);
        ViewFixture fx;
        // No lookup row is stored in the missing cases, so 99 and 77 match nothing. The field must
        // then be blank instead of falling back to the stale copy.
        const int cat = categoryOnFile ? storeName(TableId::Category, "Networking") : 99;
        const int sys = osOnFile ? storeName(TableId::OpSys, "Windows XP") : 77;
        // An earlier entry pushes the tested number above 1, so a window that merely showed the
        // first record would fail.
        storeEntry({cat, "Stale", sys, "Stale", 0, "First", "other"});
        const int number =
            storeEntry({cat, "Stale copy", sys, "Old OS", date, "Ping fails", "Line 1\nLine 2"});
        QVERIFY(number > 1);

        ViewTivetWindow* w = fx.open(number);
        QCOMPARE(w->parentWidget()->windowTitle(), QString("Entry %1").arg(number));
        QCOMPARE(text(w, "?TIVT:RECORDNUMBER"), QString::number(number));
        // "@n_10": right-aligned.
        QVERIFY(w->controls()->get<QLineEdit>("?TIVT:RECORDNUMBER")->alignment() & Qt::AlignRight);
        QCOMPARE(text(w, "?TIVT:DATEOFRECORD"), dateShown);
        QCOMPARE(text(w, "?CTGR:DESCRIPTION"), category);
        QCOMPARE(text(w, "?OPS:NAME"), os);
        QCOMPARE(text(w, "?TIVT:TITLE"), QString("Ping fails"));
        QCOMPARE(text(w, "?TIVT:DESCRIPTION"), QString("Line 1\nLine 2"));
    }

    void typingIsNeverWritten() {
        ViewFixture fx;
        const int number = storeEntry({0, "", 0, "", 0, "Original", "Body"});
        const store::RecordSnapshot before = storedEntry(number);
        // Without this check, two failed reads could compare equal and the test would prove
        // nothing.
        QVERIFY(!before.image.isEmpty());

        QPointer<ViewTivetWindow> w = fx.open(number);
        auto* title = w->controls()->get<QLineEdit>("?TIVT:TITLE");
        title->setFocus();
        // End puts the cursor after the existing text, so "Original" becomes "Original changed".
        // The field accepts typing, and only the stored record must stay the same.
        QTest::keyClick(title, Qt::Key_End);
        QTest::keyClicks(title, " changed");
        QCOMPARE(title->text(), QString("Original changed"));
        QTest::keyClicks(w->controls()->get<QPlainTextEdit>("?TIVT:DESCRIPTION"), "more");
        QTest::keyClick(title, Qt::Key_Escape);
        QTRY_VERIFY(!w);
        QVERIFY(!viewOpen());
        QVERIFY(storedEntry(number) == before);
        QVERIFY(fx.forms.presenter.asked().isEmpty());
    }

    void severalAtOnceEachItsOwn() {
        ViewFixture fx;
        const int first = storeEntry({0, "", 0, "", 0, "First entry", "one"});
        const int second = storeEntry({0, "", 0, "", 0, "Second entry", "two"});
        QPointer<ViewTivetWindow> a = fx.open(first);
        QPointer<ViewTivetWindow> b = fx.open(second);
        globals::setPassedRecordNumber(0); // read once, at opening
        QApplication::processEvents();
        QCOMPARE(fx.area.subWindowList().size(), 2);
        // Separate contexts mean separate record buffers, so opening the second entry cannot
        // replace what the first window shows.
        QVERIFY(&a->context() != &b->context());
        QCOMPARE(text(a, "?TIVT:TITLE"), QString("First entry"));
        QCOMPARE(text(b, "?TIVT:TITLE"), QString("Second entry"));
        QCOMPARE(text(b, "?TIVT:DESCRIPTION"), QString("two"));

        // The frame closing closes them all, each with its common end.
        fx.area.closeAllSubWindows();
        QTRY_VERIFY(!a && !b);
        QVERIFY(!viewOpen());
    }

    void longDescriptionShownWhole() {
        ViewFixture fx;
        QString body;
        // Each pass adds 34 characters, so the loop can overshoot the capacity and the text is
        // then cut to the exact size. It is all ASCII, so characters and UTF-8 bytes count the
        // same.
        for (int i = 0; body.size() < store::kMemoCapacity; ++i)
            body += QStringLiteral("Line %1 of a long description.\n").arg(i, 5, 10, QChar('0'));
        body.truncate(store::kMemoCapacity);
        QCOMPARE(body.toUtf8().size(), store::kMemoCapacity);
        const int number = storeEntry({0, "", 0, "", 0, "Long", body});

        ViewTivetWindow* w = fx.open(number);
        auto* box = w->controls()->get<QPlainTextEdit>("?TIVT:DESCRIPTION");
        QCOMPARE(box->toPlainText(), body);
        // The scroll range depends on the layout of the text, so it is polled. A maximum above
        // zero shows that the text is taller than the box.
        QTRY_VERIFY(box->verticalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(TestViewTivet)
#include "tst_viewtivet.moc"
