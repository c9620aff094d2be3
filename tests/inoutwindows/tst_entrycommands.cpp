// The File menu's entry commands as the user drives them: Export as PDF and
// Export from the list, Import through its preview (refused rows, skipping
// them, cancelling), Print Preview's pages and printing from it, printing
// to a file, and nothing to print. Every file of entries is its owner's only.
#include "inout/InoutFixture.h"
#include "inout/WriteConditions.h"

#include "app/inout/EntryCommands.h"
#include "app/inout/FileChooser.h"
#include "app/inout/ImportPreview.h"
#include "app/inout/PreviewPages.h"
#include "app/inout/PrintPreview.h"
#include "app/print/PdfExport.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "store/inout/SingleEntry.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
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
    // Each call makes a new source that the caller owns, so two commands in a row never share one
    // that is half read.
    std::unique_ptr<inout::EntrySource> listedEntries() override {
        return std::make_unique<inout::OrderedEntries>(m_ctx, Key::TivetRecordNumber);
    }
    // A highlight of 0 stands for no highlighted entry and gives a null source. A test that wants
    // one sets the number first, as the PDF test does with 2.
    std::unique_ptr<inout::EntrySource> highlightedEntry() override {
        return highlight ? std::make_unique<inout::SingleEntry>(m_ctx, highlight) : nullptr;
    }
    // Only counts the calls, so a test can tell one notice per import from one per entry, and from
    // none after a cancel.
    void entriesAdded() override { ++added; }
    Position highlight = 0;
    int added = 0;

private:
    // Held by reference: the tests declare the Context before the list, so it is destroyed after
    // it.
    Context& m_ctx;
};

// Runs `check` on the first top-level widget of type W once it shows.
template <class W> void whenShown(std::function<void(W*)> check) {
    // The commands return only once their dialog is closed, so the check has to be installed
    // before the command is called. The timer then fires inside the dialog's own event loop, every
    // 20 ms, until a visible window of type W turns up.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) {
                // Stopped before the check runs, because the check may open another dialog whose
                // event loop would fire this timer again. deleteLater is needed since the lambda
                // now running belongs to a connection of the timer, and deleting it here would
                // destroy the captured check in use.
                timer->stop();
                timer->deleteLater();
                check(found);
                // The check has usually closed the window, so the rest of the widget list may hold
                // stale pointers and must not be looked at.
                return;
            }
    });
    timer->start();
}

// On Unix, Qt reports the rights of a file's owner twice when the owner is also the running user,
// once as Owner and once as User. An exact comparison with mode 0600 therefore needs both pairs,
// and any group or other bit makes it fail.
constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// The final "-" sends the text to standard output, where it is read back. If the tool fails or the
// file is missing the result is an empty string, so a search for text in it fails rather than
// passes.
QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// QtTest runs the private slots as tests; the one ending in _data only fills the table for the
// test of the same name.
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
    void printFromPreview();
    void printToFile();
    void nothingToPrint();
};

// Each row pairs an answer to the "Print" question with the entries and heading expected in the
// PDF. Yes takes the whole list, No the highlighted entry alone, and Cancel expects neither entry,
// which the test reads as no file at all.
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
    // With entry 2 highlighted, the answer No must leave entry 1 out, which shows that the choice
    // reached the export.
    list.highlight = 2;
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    // The answer is laid down beforehand because the command asks its question while it runs.
    fx.presenter.answer("Print", MessageButton(answer));
    const QString path = fx.path("entries"); // the suffix is added
    FileChooser::setNextFileName(path);
    // Under umask 022 a file created with the common mode 0666 ends up as 0644, readable by
    // everybody. The owner-only check below can then pass only if the export itself narrows the
    // rights.
    const test::Umask mask(022);
    commands.exportPdf();
    QCOMPARE(fx.presenter.count("Print"), 1);
    QCOMPARE(QFile::exists(path + ".pdf"), first || second);
    // The cancelled row ends here, its missing file already confirmed; what follows needs a PDF to
    // read.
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
    // The suffix of the chosen name is the only sign of the wanted format that the test gives, and
    // JSON is expected from it.
    FileChooser::setNextFileName(fx.path("out.json"));
    const test::Umask mask(022);
    commands.exportEntries();
    QFile f(fx.path("out.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte for byte with a direct export of the same store, so the command may neither
    // add nor change anything.
    QCOMPARE(f.readAll(), test::exportAll(ctx, inout::ExportFormat::Json));
    QVERIFY(fx.presenter.asked().isEmpty());
    QCOMPARE(f.permissions(), kOwnerOnly);
}

void TestEntryCommands::importThroughPreview() {
    StoreFixture fx("pw");
    Context ctx;
    // The existing entry 1 is what makes the preview number the new ones from 2.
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
    // Set inside the check, to prove afterwards that the preview did show. A failing QVERIFY in
    // the lambda leaves only the lambda, not the test function.
    bool seen = false;
    whenShown<inoutwindows::ImportPreview>([&](inoutwindows::ImportPreview* preview) {
        seen = true;
        WindowControls* c = preview->controls();
        // The tester watches the model's signals and structure until the lambda ends, so it also
        // covers the change made by ticking the box.
        QAbstractItemModelTester tester(preview->rows());
        const QString counts = c->get<QLabel>("?COUNTS")->text();
        QVERIFY2(counts.contains("2 entries to add (numbered from 2), 2 new categories"),
                 qPrintable(counts));
        QVERIFY(counts.contains("1 row of 3 refused"));
        QCOMPARE(preview->rows()->rowCount(), 2);
        // The refused row is not in the model: of the three file rows alpha is row 0 and gamma row
        // 1. Column 4 holds the title.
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
    // One notice for the whole import, although two entries were added.
    QCOMPARE(list.added, 1);
    QCOMPARE(fx.presenter.titles(), QStringList{"Import Complete"});
    QVERIFY(fx.presenter.asked()[0].text.contains("2 entries, 2 new categories"));
}

// The preview names the records that names of another letter case are
// taken for, and the closing message is one sentence on one line.
void TestEntryCommands::importSaysWhichNamesItMatched() {
    StoreFixture fx("pw");
    Context ctx;
    // The two records have different numbers, 1 and 2, so the figures in brackets in the matched
    // text show which record each name was taken for.
    test::addName(ctx, TableId::Category, 1, QStringLiteral("Printing"));
    test::addName(ctx, TableId::OpSys, 2, QStringLiteral("Linux"));
    test::writeFile(fx.path("in.csv"), "title,category_name,os_name\r\na,PRINTING,linux\r\n");
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    // The texts are copied out and compared after the import, so a wrong text cannot keep OK from
    // being clicked and the preview from closing.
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
    // Still one category: PRINTING was attached to the existing record and did not add a second
    // one.
    QCOMPARE(test::rowCount(ctx, TableId::Category), 1);
    QCOMPARE(fx.presenter.titles(), QStringList{"Import Complete"});
    QCOMPARE(fx.presenter.asked()[0].text,
             QStringLiteral("1 entry, 0 new categories and 0 new operating systems were added "
                            "from %1.")
                 .arg(fx.path("in.csv")));
}

// Cancelling must leave no trace: no entry written, no notice to the list and no closing message.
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
        // OK is enabled at once for this file, so it is the click on Cancel, not a refused row,
        // that stops the import.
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
    // The requester is a shared default, not a property of this preview, and the lambda holds a
    // reference to the local list of topics.
    WindowBehaviour::setDefaultHelpRequester([&](const QString& k) { asked << k; });
    inout::ImportSummary summary;
    // The summary is filled in by hand with one entry, so the preview can be shown without a file
    // or a store.
    summary.rows = summary.newEntries = 1;
    summary.preview.append(inout::ImportEntry{});
    inoutwindows::ImportPreview preview(QStringLiteral("in.csv"), summary);
    preview.show();
    // A control gets the keyboard focus only in an active window, so the keys must wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    WindowControls* c = preview.controls();
    for (const char* focus : {"?PREVIEW", "?HELP"}) {
        QWidget* control = c->get<QWidget>(QLatin1String(focus));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
    }
    c->get<QPushButton>("?HELP")->click();
    // Reset before the comparison, since a failing QCOMPARE returns at once and would leave a
    // default that refers to a destroyed list.
    WindowBehaviour::setDefaultHelpRequester({});
    // Three requests: F1 on each of the two controls, then the click on the button.
    QCOMPARE(asked, QStringList(3, QStringLiteral("~PrintExportImport")));
}

// Entries of lines of varying length, so that every page has an ink
// pattern of its own.
void addLongEntries(Context& ctx, int entries) {
    for (int e = 1; e <= entries; ++e) {
        QByteArray text;
        for (int l = 0; l < 40; ++l)
            text +=
                "e" + QByteArray::number(e) + " " + QByteArray((l * 7 + e * 3) % 50, 'x') + "\n";
        test::addEntry(ctx, {quint32(e), 0, 0, {}, 0, {}, QStringLiteral("Entry %1").arg(e), text});
    }
}

// A page as pdftoppm draws it, `width` pixels wide, in grey.
QImage printedPage(const QString& pdf, int page, int width, const QString& folder) {
    // With -singlefile the tool writes exactly this prefix plus .pgm, without a page number, so
    // each call overwrites the page drawn before. The image is therefore loaded before returning.
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    QProcess p;
    // The same number as first and last page picks a single page. A height of -1 keeps the page's
    // proportions at the given width.
    p.start("pdftoppm",
            {"-gray", "-singlefile", "-f", QString::number(page), "-l", QString::number(page),
             "-scale-to-x", QString::number(width), "-scale-to-y", "-1", pdf, prefix});
    p.waitForFinished(60000);
    // If the tool fails and there is no file to load, this is a null image, which difference()
    // reports as very far apart.
    return QImage(prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

// How far apart two renderings are: the mean grey difference over blocks
// of 4 by 4 pixels, where the two renderers' smoothing evens out.
double difference(const QImage& a, const QImage& b) {
    // In this format a pixel is one byte, so the column can index the scan line directly.
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.convertToFormat(QImage::Format_Grayscale8);
    // Only whole blocks that both images have are compared: a width of 403 gives 100 blocks and
    // drops the last 3 pixels.
    const int w = std::min(x.width(), y.width()) / 4;
    const int h = std::min(x.height(), y.height()) / 4;
    double sum = 0;
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            // Signed differences are added up within a block before the absolute value is taken. A
            // pixel 40 darker beside one 40 lighter counts as 0, while 16 pixels all 8 apart give
            // 128 / 16 = 8.
            int dx = 0;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    dx += x.constScanLine(by * 4 + i)[bx * 4 + j] -
                          y.constScanLine(by * 4 + i)[bx * 4 + j];
            sum += std::abs(dx) / 16.0;
        }
    // Without a single block to compare there is no mean, and the huge value keeps such a pair
    // from passing as a match.
    return w && h ? sum / (w * h) : 1e9;
}

// The preview counts the pages, goes from page to page and paints only
// those in view; a page far into the document shows what prints on it.
void TestEntryCommands::previewShowsThePages() {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    StoreFixture fx;
    Context ctx;
    addLongEntries(ctx, 60);
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer(QPrinter::HighResolution);
    // The small paper yields many pages, and the PDF printed below takes its layout from this
    // printer, so its pages break where the preview's do.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    // The same entries printed, for the pages to compare with.
    const QString printed = fx.path("printed.pdf");
    {
        inout::OrderedEntries all(ctx, Key::TivetRecordNumber);
        // The same heading as the list gets when exported, since other words at this place would
        // make the compared pages differ.
        print::EntryPrintJob job(all, "Entries by record number");
        QVERIFY(print::exportPdf(job, printer.pageLayout(), printed));
    }
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    // The starting values cannot pass the checks at the end, so a preview that never showed makes
    // the test fail.
    int pages = 0;
    int painted = -1;
    QList<double> apart;
    whenShown<inoutwindows::PrintPreview>([&](inoutwindows::PrintPreview* dialog) {
        inoutwindows::PreviewPages* view = dialog->pages();
        auto* page = dialog->findChild<QSpinBox*>("?PAGE");
        // Triggers an action by its object name, as a click on its button would.
        const auto tool = [&](const char* name) { dialog->findChild<QAction*>(name)->trigger(); };
        pages = view->pageCount();
        QVERIFY(pages > 20);
        QCOMPARE(dialog->findChild<QLabel*>("?PAGECOUNT")->text(),
                 QStringLiteral("of %1").arg(pages));
        // From here the spin box and the view are checked against each other: the actions must
        // move both, a number set in the box must move the view, and a key pressed in the view
        // must move the box.
        QCOMPARE(page->value(), 1);
        tool("?NEXTPAGE");
        QCOMPARE(view->currentPage(), 2);
        QCOMPARE(page->value(), 2);
        tool("?LASTPAGE");
        QCOMPARE(view->currentPage(), pages);
        QCOMPARE(page->value(), pages);
        tool("?PREVIOUSPAGE");
        QCOMPARE(view->currentPage(), pages - 1);
        page->setValue(pages - 3);
        QCOMPARE(view->currentPage(), pages - 3);
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(view->currentPage(), pages - 2);
        QCOMPARE(page->value(), pages - 2);
        tool("?FIRSTPAGE");
        QCOMPARE(view->currentPage(), 1);
        tool("?LASTPAGE");
        view->viewport()->grab(); // painted as the screen would be
        painted = view->pagesPainted();
        // Page `far` as the view draws it, against the printed pages
        // around it: it is nearest to the printed page of its number.
        const int far = pages - 5;
        // Drawn 400 pixels wide, like the printed pages, so that the blocks of both images cover
        // the same spots.
        const QImage shown = view->renderPage(far, 400);
        for (int p = far - 1; p <= far + 1; ++p)
            apart << difference(shown, printedPage(printed, p, 400, fx.path(QString())));
        // Closing the dialog is what lets printPreview() return to the test.
        tool("?CLOSE");
    });
    commands.printPreview();
    QVERIFY(pages > 20);
    // Pages in view only: the first ones and those the jumps showed.
    QVERIFY2(painted > 0 && painted < 16, qPrintable(QString::number(painted)));
    // Checked before the indexing below, because a check that failed inside the lambda would have
    // left the list short.
    QCOMPARE(apart.size(), 3);
    // The page of the same number must be less than half as far off as either neighbour: 3 against
    // 8 and 9 would pass, 5 against 8 would not. A preview that is one page out fails.
    QVERIFY2(apart[1] * 2 < apart[0] && apart[1] * 2 < apart[2],
             qPrintable(QStringLiteral("%1 %2 %3").arg(apart[0]).arg(apart[1]).arg(apart[2])));
}

// Print in the preview closes it and prints the same entries, through the
// print dialog.
void TestEntryCommands::printFromPreview() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("Previewed entry"), "one"});
    FakeList list(ctx);
    QWidget frame;
    QPrinter printer;
    const QString path = fx.path("printed.pdf");
    // A file name set beforehand sends the output to a PDF instead of a real printer, and the
    // dialog only has to be accepted.
    printer.setOutputFileName(path);
    EntryCommands commands(
        &frame, [&] { return &list; }, printer);
    whenShown<inoutwindows::PrintPreview>([](inoutwindows::PrintPreview* dialog) {
        QCOMPARE(dialog->pages()->pageCount(), 1);
        // Installed before Print is triggered, so that the second timer is already running when
        // the print dialog opens and waits for an answer.
        whenShown<QPrintDialog>([](QPrintDialog* print) { print->accept(); });
        dialog->findChild<QAction*>("?PRINT")->trigger();
    });
    commands.printPreview();
    QVERIFY2(pdfText(path).contains("Previewed entry"), qPrintable(pdfText(path)));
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
    // Yes chooses the whole list, as in the PDF export.
    fx.presenter.answer("Print", Yes);
    whenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->accept(); });
    // The usual umask again, so that the owner-only rights checked below cannot come from the
    // environment.
    const test::Umask mask(022);
    commands.print();
    QVERIFY2(pdfText(path).contains("Printed entry"), qPrintable(pdfText(path)));
    QCOMPARE(QFileInfo(path).permissions(), kOwnerOnly);
    // The printer is the caller's and is used again, so it must still carry the name it was given
    // once printing is over.
    QCOMPARE(printer.outputFileName(), path);
    // The trailing * would also find a file left beside the PDF under a longer name, such as
    // printed.pdf.tmp.
    QCOMPARE(QDir(fx.path(QString())).entryList({"printed.pdf*"}, QDir::Files),
             QStringList{"printed.pdf"});
}

// With no list to ask, both commands must end in a message and neither may open a window or write
// a file.
void TestEntryCommands::nothingToPrint() {
    StoreFixture fx;
    QWidget frame;
    QPrinter printer;
    EntryCommands commands(
        &frame, [] { return nullptr; }, printer);
    commands.printPreview();
    commands.exportEntries();
    // The brackets around the list keep the macro from taking the comma between the two titles as
    // one between its own arguments.
    QCOMPARE(fx.presenter.titles(), (QStringList{"Print", "Print"}));
    QCOMPARE(fx.presenter.asked()[0].text,
             QStringLiteral("There is no list of entries to print or export."));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEntryCommands)
#include "tst_entrycommands.moc"
