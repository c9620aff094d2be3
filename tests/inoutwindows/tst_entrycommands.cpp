// The File menu's entry commands as the user drives them: Export as PDF and
// Export from the list, Import through its preview (refused rows, skipping
// them, cancelling), Print Preview's pages, printing to a file, and nothing
// to print. Every file of entries is its owner's only.
#include "inout/InoutFixture.h"
#include "inout/WriteConditions.h"

#include "app/inout/EntryCommands.h"
#include "app/inout/FileChooser.h"
#include "app/inout/ImportPreview.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "store/inout/SingleEntry.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::inoutwindows::EntryCommands;
using notivar::inoutwindows::FileChooser;
using notivar::store::test::StoreFixture;

namespace {

// The browse's part: every entry in number order, entry 2 highlighted.
class FakeList : public inout::EntryListProvider {
public:
    explicit FakeList(Context& ctx) : m_ctx(ctx) {}
    std::unique_ptr<inout::EntrySource> listedEntries() override {
        return std::make_unique<inout::OrderedEntries>(m_ctx, Key::TivetRecordNumber);
    }
    std::unique_ptr<inout::EntrySource> highlightedEntry() override {
        return highlight ? std::make_unique<inout::SingleEntry>(m_ctx, highlight) : nullptr;
    }
    void entriesAdded() override { ++added; }
    Position highlight = 0;
    int added = 0;

private:
    Context& m_ctx;
};

// Runs `check` on the first top-level widget of type W once it shows.
template <class W> void whenShown(std::function<void(W*)> check) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                check(found);
                return;
            }
    });
    timer->start();
}

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestEntryCommands : public QObject {
    Q_OBJECT
private slots:
    void exportPdfOfListOrHighlighted_data();
    void exportPdfOfListOrHighlighted();
    void exportInTheChosenFormat();
    void importThroughPreview();
    void importSaysWhichNamesItMatched();
    void importCancelledAtPreview();
    void previewAsksForItsTopic();
    void previewShowsThePages();
    void printToFile();
    void nothingToPrint();
};

void TestEntryCommands::exportPdfOfListOrHighlighted_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("heading");
    QTest::newRow("every entry") << int(Yes) << true << true << "Entries by record number";
    QTest::newRow("highlighted") << int(No) << false << true << "Entry 2";
    QTest::newRow("cancelled") << int(Cancel) << false << false << QString();
}

void TestEntryCommands::exportPdfOfListOrHighlighted() {
    QFETCH(int, answer);
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(QString, heading);
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("First entry"), "one"});
    test::addEntry(ctx, {2, 0, 0, {}, 0, {}, QStringLiteral("Second entry"), "two"});
    FakeList list(ctx);
    list.highlight = 2;
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    fx.presenter.answer("Print", MessageButton(answer));
    const QString path = fx.path("entries"); // the suffix is added
    FileChooser::setNextFileName(path);
    const test::Umask mask(022);
    commands.exportPdf();
    QCOMPARE(fx.presenter.count("Print"), 1);
    QCOMPARE(QFile::exists(path + ".pdf"), first || second);
    if (!QFile::exists(path + ".pdf"))
        return;
    QCOMPARE(QFileInfo(path + ".pdf").permissions(), kOwnerOnly);
    const QString text = pdfText(path + ".pdf");
    QCOMPARE(text.contains("First entry"), first);
    QCOMPARE(text.contains("Second entry"), second);
    QVERIFY2(text.contains(heading), qPrintable(text));
}

void TestEntryCommands::exportInTheChosenFormat() {
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {4, 0, 0, {}, 0, {}, QStringLiteral("Exported"), "text"});
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    FileChooser::setNextFileName(fx.path("out.json"));
    const test::Umask mask(022);
    commands.exportEntries();
    QFile f(fx.path("out.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), test::exportAll(ctx, inout::ExportFormat::Json));
    QVERIFY(fx.presenter.asked().isEmpty());
    QCOMPARE(f.permissions(), kOwnerOnly);
}

void TestEntryCommands::importThroughPreview() {
    StoreFixture fx("pw");
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("there"), ""});
    test::writeFile(fx.path("in.csv"), "title,category_name,date\r\n"
                                       "alpha,Net,2024-01-02\r\n"
                                       "beta,,2024-02-30\r\n"
                                       "gamma,Disks,\r\n");
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    bool seen = false;
    whenShown<inoutwindows::ImportPreview>([&](inoutwindows::ImportPreview* preview) {
        seen = true;
        WindowControls* c = preview->controls();
        QAbstractItemModelTester tester(preview->rows());
        const QString counts = c->get<QLabel>("?COUNTS")->text();
        QVERIFY2(counts.contains("2 entries to add (numbered from 2), 2 new categories"),
                 qPrintable(counts));
        QVERIFY(counts.contains("1 row of 3 refused"));
        QCOMPARE(preview->rows()->rowCount(), 2);
        QCOMPARE(preview->rows()->item(1, 4)->text(), QStringLiteral("gamma"));
        QVERIFY(c->get<QPlainTextEdit>("?PROBLEMS")
                    ->toPlainText()
                    .contains("line 3, date: \"2024-02-30\" is not a date"));
        auto* ok = c->get<QPushButton>("?OK");
        QVERIFY(!ok->isEnabled()); // a refused row stops the whole file...
        c->get<QCheckBox>("?SKIPREFUSED")->setChecked(true);
        QVERIFY(ok->isEnabled()); // ...unless refused rows are skipped
        QVERIFY(c->get<QLabel>("?LOCKNOTE")->text().contains("other stations wait"));
        // Nothing is written while the preview shows.
        QCOMPARE(test::rowCount(ctx, TableId::Tivet), 1);
        ok->click();
    });
    FileChooser::setNextFileName(fx.path("in.csv"));
    commands.importEntries();
    QVERIFY(seen);
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 3);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 2);
    QCOMPARE(list.added, 1);
    QCOMPARE(fx.presenter.titles(), QStringList{"Import Complete"});
    QVERIFY(fx.presenter.asked()[0].text.contains("2 entries, 2 new categories"));
}

// The preview names the records that names of another letter case are
// taken for, and the closing message is one sentence on one line.
void TestEntryCommands::importSaysWhichNamesItMatched() {
    StoreFixture fx("pw");
    Context ctx;
    test::addName(ctx, TableId::Category, 1, QStringLiteral("Printing"));
    test::addName(ctx, TableId::OpSys, 2, QStringLiteral("Linux"));
    test::writeFile(fx.path("in.csv"), "title,category_name,os_name\r\na,PRINTING,linux\r\n");
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    QString matched;
    QString counts;
    whenShown<inoutwindows::ImportPreview>([&](inoutwindows::ImportPreview* preview) {
        matched = preview->controls()->get<QLabel>("?MATCHED")->text();
        counts = preview->controls()->get<QLabel>("?COUNTS")->text();
        preview->controls()->get<QPushButton>("?OK")->click();
    });
    FileChooser::setNextFileName(fx.path("in.csv"));
    commands.importEntries();
    QCOMPARE(matched, QStringLiteral("Names matched: category \"PRINTING\" as \"Printing\" (1); "
                                     "operating system \"linux\" as \"Linux\" (2)."));
    QVERIFY2(counts.startsWith("1 entry to add (numbered from 1), 0 new categories, 0 new "
                               "operating systems;"),
             qPrintable(counts));
    QCOMPARE(test::rowCount(ctx, TableId::Category), 1);
    QCOMPARE(fx.presenter.titles(), QStringList{"Import Complete"});
    QCOMPARE(fx.presenter.asked()[0].text,
             QStringLiteral("1 entry, 0 new categories and 0 new operating systems were added "
                            "from %1.")
                 .arg(fx.path("in.csv")));
}

void TestEntryCommands::importCancelledAtPreview() {
    StoreFixture fx;
    Context ctx;
    test::writeFile(fx.path("in.json"), "[{\"title\": \"x\"}]");
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    whenShown<inoutwindows::ImportPreview>([](inoutwindows::ImportPreview* preview) {
        QVERIFY(preview->controls()->get<QPushButton>("?OK")->isEnabled());
        preview->controls()->get<QPushButton>("?CANCEL")->click();
    });
    FileChooser::setNextFileName(fx.path("in.json"));
    commands.importEntries();
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 0);
    QCOMPARE(list.added, 0);
    QVERIFY(fx.presenter.asked().isEmpty());
}

// F1 anywhere in the preview, and its Help button, open the topic on
// importing, not the contents.
void TestEntryCommands::previewAsksForItsTopic() {
    QStringList asked;
    WindowBehaviour::setDefaultHelpRequester([&](const QString& k) { asked << k; });
    inout::ImportSummary summary;
    summary.rows = summary.newEntries = 1;
    summary.preview.append(inout::ImportEntry{});
    inoutwindows::ImportPreview preview(QStringLiteral("in.csv"), summary);
    preview.show();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    WindowControls* c = preview.controls();
    for (const char* focus : {"?PREVIEW", "?HELP"}) {
        QWidget* control = c->get<QWidget>(QLatin1String(focus));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
    }
    c->get<QPushButton>("?HELP")->click();
    WindowBehaviour::setDefaultHelpRequester({});
    QCOMPARE(asked, QStringList(3, QStringLiteral("~PrintExportImport")));
}

void TestEntryCommands::previewShowsThePages() {
    StoreFixture fx;
    Context ctx;
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("Long"), lines});
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    int pages = 0;
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        QTRY_VERIFY(widget && widget->pageCount() > 1);
        pages = widget->pageCount();
        dialog->reject();
    });
    commands.printPreview();
    QVERIFY(pages > 1);
}

// The print dialog's "print to file" makes a PDF file like Export as PDF.
void TestEntryCommands::printToFile() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("Printed entry"), "one"});
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    const QString path = fx.path("printed.pdf");
    printer.setOutputFileName(path);
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    fx.presenter.answer("Print", Yes);
    whenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    const test::Umask mask(022);
    commands.print();
    QVERIFY2(pdfText(path).contains("Printed entry"), qPrintable(pdfText(path)));
    QCOMPARE(QFileInfo(path).permissions(), kOwnerOnly);
    QCOMPARE(printer.outputFileName(), path);
    QCOMPARE(QDir(fx.path(QString())).entryList({"printed.pdf*"}, QDir::Files),
             QStringList{"printed.pdf"});
}

void TestEntryCommands::nothingToPrint() {
    StoreFixture fx;
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [] { return nullptr; }, printer);
    commands.printPreview();
    commands.exportEntries();
    QCOMPARE(fx.presenter.titles(), (QStringList{"Print", "Print"}));
    QCOMPARE(fx.presenter.asked()[0].text,
             QStringLiteral("There is no list of entries to print or export."));
}

QTEST_MAIN(TestEntryCommands)
#include "tst_entrycommands.moc"
