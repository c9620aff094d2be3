// The journal browse: every journal record in the journal's own orders on
// the entry list's page-loaded reading, and its read-only window in the
// frame, through the real widgets.
#include "integration/ProgramFixture.h"

#include "browse/history/EntryHistory.h"
#include "browse/history/HistoryWindow.h"
#include "browse/journal/JournalBrowse.h"
#include "browse/journal/JournalWindow.h"
#include "store/core/JournalBrowseView.h"
#include "store/engine/postgres/ServerSetting.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace notivar;
using namespace notivar::test;
using browse::JournalWindow;
using store::JournalKind;
using store::Key;

namespace {

struct Copy {
    quint32 entry;
    JournalKind kind;
    int category;
    const char* catName;
    int os;
    const char* osName;
    const char* title;
};

// Journal numbers 1..5. The orders differ on every key: category names and
// numbers, system names and numbers run differently, and "Tar" sorts among
// the lower-case titles. Number 4 is a record from before the journal named
// the entry.
const Copy kCopies[] = {
    {1, JournalKind::Added, 2, "Printing", 1, "Linux", "lp"},
    {2, JournalKind::Added, 3, "Archives", 2, "BSD", "Tar"},
    {1, JournalKind::Changed, 2, "Printing", 1, "Linux", "lpr"},
    {0, JournalKind::Unknown, 1, "Editors", 3, "AIX", "vi"},
    {2, JournalKind::Deleted, 3, "Archives", 2, "BSD", "Tar"},
};

bool append(store::Context& ctx, const Copy& c, const QString& text) {
    store::RecordBuffer& b = ctx.buffer(TableId::UpDate);
    b.clear();
    auto& u = b.as<store::UpDateRecord>();
    u.category = c.category;
    store::setFieldText(u.catName, QString::fromUtf8(c.catName));
    u.os = c.os;
    store::setFieldText(u.osName, QString::fromUtf8(c.osName));
    store::setFieldText(u.title, QString::fromUtf8(c.title));
    b.setMemoText(text);
    b.stamp().entry = c.entry;
    b.stamp().kind = c.kind;
    return ctx.table(TableId::UpDate).primeRecord(true);
}

bool seedJournal() {
    store::Context ctx;
    ctx.table(TableId::UpDate).open();
    bool ok = true;
    int n = 0;
    for (const Copy& c : kCopies)
        ok = ok && append(ctx, c, QStringLiteral("copy %1 of %2").arg(++n).arg(c.title));
    ctx.table(TableId::UpDate).close();
    return ok;
}

// The journal numbers of every record, paged through the view forwards
// (or backwards) `page` at a time.
QList<qint64> pageThrough(store::JournalBrowseView& view, int page, bool backwards) {
    QList<qint64> out;
    QList<store::BrowseRow> rows;
    if (!(backwards ? view.lastPage(page, rows) : view.firstPage(page, rows)).ok())
        return {-1};
    while (!rows.isEmpty()) {
        if (backwards)
            for (auto it = rows.crbegin(); it != rows.crend(); ++it)
                out.prepend(it->position);
        else
            for (const store::BrowseRow& r : rows)
                out.append(r.position);
        const store::BrowseRow edge = backwards ? rows.first() : rows.last();
        if (!(backwards ? view.pageBefore(edge, page, rows) : view.pageAfter(edge, page, rows))
                 .ok())
            return {-1};
    }
    return out;
}

QStringList shownColumn(JournalWindow* w, int column) {
    QStringList out;
    const auto* model = w->list()->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->data(model->index(r, column)).toString().trimmed();
    return out;
}

QTableView* listOf(JournalWindow* w) {
    return w->findChild<QTableView*>(QStringLiteral("?JOURNAL:LIST"));
}

} // namespace

class TestJournalBrowse : public QObject {
    Q_OBJECT
private slots:
    void init();
    void equalKeysPageThroughWholeBothWays();
    void ordersLocatorAndPaneThroughTheWindow();
    void nothingIsAddedChangedOrDeleted();
    void historyOfTheHighlightedRecordsEntry();

private:
    JournalWindow* openFromMenu(ProgramFixture& fx) {
        browse::registerJournalBrowse(); // as the program entry does
        if (!fx.start())
            return nullptr;
        QAction* item = fx.frame->findChild<QAction*>(QStringLiteral("?JOURNAL"));
        if (!item)
            return nullptr;
        item->trigger();
        JournalWindow* w = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            w = fx.frame->documentArea()->findChild<JournalWindow*>();
            return w && w->isVisible();
        });
        return shown ? w : nullptr;
    }
};

void TestJournalBrowse::init() {
    // On a server a schema of its own stands for each test's fresh folder.
    static int serial = 0;
    if (store::usesServer())
        qputenv("NOTIVAR_SCHEMA", "j" + QByteArray::number(QCoreApplication::applicationPid()) +
                                      "_" + QByteArray::number(++serial));
}

void TestJournalBrowse::equalKeysPageThroughWholeBothWays() {
    // Many copies of one entry share every key value: only the journal
    // number tells them apart, and no page may skip or repeat one.
    QTemporaryDir dir;
    const QString was = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        store::Context ctx;
        ctx.table(TableId::UpDate).open();
        const Copy same{7, JournalKind::Changed, 2, "Printing", 1, "Linux", "lp"};
        const Copy other{8, JournalKind::Added, 3, "Archives", 2, "BSD", "Tar"};
        for (int i = 0; i < 40; ++i)
            QVERIFY(append(ctx, i % 5 == 4 ? other : same, QString::number(i)));
        ctx.table(TableId::UpDate).close();
    }
    store::Context ctx;
    store::JournalBrowseView view(ctx);
    for (Key order : store::JournalBrowseView::orders()) {
        view.setOrder(order);
        const QList<qint64> forwards = pageThrough(view, 7, false);
        QCOMPARE(forwards.size(), 40);
        QCOMPARE(QSet<qint64>(forwards.begin(), forwards.end()).size(), 40);
        QCOMPARE(pageThrough(view, 7, true), forwards);
        QCOMPARE(pageThrough(view, 40, false), forwards);
    }
    // Title order: "lp" before "Tar"; equal keys by journal number.
    view.setOrder(Key::UpDateTitle);
    QList<store::BrowseRow> rows;
    QVERIFY(view.firstPage(3, rows).ok());
    QCOMPARE(rows[0].position, 1);
    QCOMPARE(rows[1].position, 2);
    QCOMPARE(rows[2].position, 3);
    QDir::setCurrent(was);
}

void TestJournalBrowse::ordersLocatorAndPaneThroughTheWindow() {
    ProgramFixture fx;
    QVERIFY(seedJournal());
    JournalWindow* w = openFromMenu(fx);
    QVERIFY(w);
    QTabBar* tabs = w->orders();
    QCOMPARE(tabs->count(), 5);

    struct Expected {
        Key key;
        QStringList titles;
    };
    const Expected orders[] = {
        {Key::UpDateCatOsTitle, {"Tar", "Tar", "vi", "lp", "lpr"}}, // Archives, Editors, Printing
        {Key::UpDateOsCatTitle, {"vi", "Tar", "Tar", "lp", "lpr"}}, // AIX, BSD, Linux
        {Key::UpDateCategory, {"vi", "lp", "lpr", "Tar", "Tar"}},   // 1, 2, 3
        {Key::UpDateOS, {"lp", "lpr", "Tar", "Tar", "vi"}},         // 1, 2, 3
        {Key::UpDateTitle, {"lp", "lpr", "Tar", "Tar", "vi"}},      // without case
    };
    for (int tab = 0; tab < 5; ++tab) {
        tabs->setCurrentIndex(tab);
        QCOMPARE(w->order(), orders[tab].key);
        QCOMPARE(shownColumn(w, 4), orders[tab].titles);
    }

    // The record from before the journal named its entry shows by its
    // title, with no entry number.
    tabs->setCurrentIndex(4);
    QCOMPARE(shownColumn(w, 0), (QStringList{"1", "1", "2", "2", ""}));

    // The locator: typing goes to the first record at or after it, in the
    // order's first component (a number where that is one).
    QTableView* list = listOf(w);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_V);
    QCOMPARE(w->list()->highlighted()->title, QString("vi"));
    QVERIFY2(w->provenance()->text().contains("\"vi\"") &&
                 w->provenance()->text().contains("before the journal recorded"),
             qPrintable(w->provenance()->text()));
    QCOMPARE(w->pane()->toPlainText(), QString("copy 4 of vi"));

    tabs->setCurrentIndex(1); // OS name: the highlight stays on its record
    QCOMPARE(w->list()->highlighted()->position, 4);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_L);
    QCOMPARE(w->list()->highlighted()->title, QString("lp"));

    tabs->setCurrentIndex(2); // category number
    list->setFocus();
    QTest::keyClick(list, Qt::Key_3);
    const store::BrowseRow* row = w->list()->highlighted();
    QCOMPARE(row->title, QString("Tar"));
    QCOMPARE(row->position, 2);
    QTest::keyClick(list, Qt::Key_Down);
    row = w->list()->highlighted();
    QCOMPARE(row->position, 5);

    // The pane and the provenance follow the highlight.
    QCOMPARE(w->pane()->toPlainText(), QString("copy 5 of Tar"));
    const QString said = w->provenance()->text();
    store::Context other;
    store::JournalBrowseView reader(other);
    store::RecordBuffer stored(TableId::UpDate);
    QVERIFY(reader.record(5, stored).ok());
    QVERIFY(!stored.stamp().author.isEmpty());
    QVERIFY2(said.contains("Journal record 5") && said.contains("entry 2") &&
                 said.contains("deleted") && said.contains(stored.stamp().author),
             qPrintable(said));
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(w->list()->highlighted()->title, QString("vi"));
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(w->list()->highlighted()->position, 5);

    // A second start brings the open window forward.
    QCOMPARE(browse::openJournal(), w);
}

void TestJournalBrowse::nothingIsAddedChangedOrDeleted() {
    ProgramFixture fx;
    QVERIFY(seedJournal());
    JournalWindow* w = openFromMenu(fx);
    QVERIFY(w);
    QTableView* list = listOf(w);
    QVERIFY(ProgramFixture::activate(w->window()));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    const store::Position on = w->list()->highlighted()->position;

    // The entry browse's keys and the double click open no form here.
    QTest::keyClick(list, Qt::Key_Insert);
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
    const QRect cell = list->visualRect(list->model()->index(1, 4));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::qWait(50);
    QVERIFY(FormWindow::runningForms().isEmpty());
    QVERIFY(fx.presenter.asked().isEmpty());
    QCOMPARE(w->list()->highlighted()->position, on);

    // The pane takes no typing, and the window offers only Close.
    QVERIFY(w->pane()->isReadOnly());
    w->pane()->setFocus();
    QTest::keyClicks(w->pane(), "typed");
    QVERIFY(!w->pane()->toPlainText().contains("typed"));
    QStringList buttons;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        buttons << b->objectName();
    QCOMPARE(buttons, QStringList{"?JOURNAL:CLOSE"});

    Reader on_file;
    QCOMPARE(on_file.journal().size(), 5);
    QCOMPARE(on_file.count(TableId::Tivet, Key::TivetRecordNumber), 0);
}

void TestJournalBrowse::historyOfTheHighlightedRecordsEntry() {
    ProgramFixture fx;
    browse::registerEntryHistory(); // as the program entry does
    {
        // The entry browse behind the journal has entry 1 highlighted.
        Seed seed;
        QCOMPARE(seed.addEntry({"lpr", 2, "Printing", 1, "Linux", "lpr file"}), 1);
    }
    QVERIFY(seedJournal());
    JournalWindow* w = openFromMenu(fx);
    QVERIFY(w);
    QVERIFY(fx.browse && fx.browse->list()->highlighted());
    QCOMPARE(fx.browse->list()->highlighted()->recordNumber, 1u);
    QVERIFY(ProgramFixture::activate(w->window()));
    w->orders()->setCurrentIndex(4); // title
    QTableView* list = listOf(w);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_T);
    QCOMPARE(w->list()->highlighted()->title, QString("Tar")); // entry 2

    const auto historyWindows = [] {
        QList<browse::HistoryWindow*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<browse::HistoryWindow*>(top); h && h->isVisible())
                out << h;
        return out;
    };
    QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);
    QTRY_COMPARE(historyWindows().size(), 1);
    browse::HistoryWindow* h = historyWindows().first();
    QCOMPARE(h->entry(), 2u);
    QCOMPARE(h->versions().size(), 2); // added, deleted
    QCOMPARE(h->versions().last().stamp.kind, JournalKind::Deleted);
    h->close();
    QTRY_VERIFY(historyWindows().isEmpty());

    // A record from before the journal named its entry has no history: the
    // menu item says so, and opens neither that nor the browse's entry's.
    QVERIFY(ProgramFixture::activate(w->window()));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_V);
    QCOMPARE(w->list()->highlighted()->position, 4);
    fx.frame->findChild<QAction*>(QStringLiteral("?HISTORY"))->trigger();
    QTest::qWait(50);
    QVERIFY(historyWindows().isEmpty());
    QCOMPARE(fx.presenter.asked().size(), 1);
    const MessageRequest& said = fx.presenter.asked().first();
    QCOMPARE(said.title, QString("History"));
    QCOMPARE(said.icon, MessageIcon::Information);
    QVERIFY2(said.text.contains("Journal record 4, \"vi\"") &&
                 said.text.contains("before the journal"),
             qPrintable(said.text));
}

QTEST_MAIN(TestJournalBrowse)
#include "tst_journal_browse.moc"
