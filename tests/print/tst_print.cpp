// Printed pages of entries, checked in the PDF's own text (pdftotext) and
// outline (read with qpdf): every field, the description whole across
// pages, header and "Page n of m", bookmarks on the right pages, the
// catalogue kept, a file for its owner only, cancel and a failed write;
// a page painted alone, as the preview paints it, against the printed one.
#include "inout/InoutFixture.h"
#include "inout/WriteConditions.h"

#include "app/print/PdfExport.h"
#include "app/print/PdfOutline.h"
#include "platform/core/Pictures.h"
#include "store/inout/SingleEntry.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& path, bool layout = false) {
    return run("pdftotext", QStringList{"-enc", "UTF-8"} +
                                (layout ? QStringList{"-layout"} : QStringList{}) +
                                QStringList{path, "-"});
}

bool hasLine(const QString& text, const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

int pdfPages(const QString& path) {
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
    return m.captured(1).toInt();
}

QString squeezed(QString text) {
    return text.remove(QRegularExpression("\\s"));
}

QPageLayout a5() {
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

// The outline's items as "page:title", read with qpdf.
QStringList outlineOf(const QString& path) {
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();
    QStringList marks;
    QPDFOutlineDocumentHelper outline(pdf);
    for (QPDFOutlineObjectHelper item : outline.getTopLevelOutlines()) {
        const QPDFObjectHandle page = item.getDestPage();
        const auto at = std::find_if(pages.begin(), pages.end(), [&](const QPDFObjectHandle& p) {
            return p.getObjGen() == page.getObjGen();
        });
        marks << QStringLiteral("%1:%2")
                     .arg(at - pages.begin() + 1)
                     .arg(QString::fromStdString(item.getTitle()));
    }
    return marks;
}

void fillStore(Context& ctx, quint32 entries) {
    // One transaction for them all (the file stays open under this use).
    ctx.table(TableId::Tivet).open();
    ctx.table(TableId::Tivet).ensureOpen();
    if (const auto st = ctx.engine(FileId::Notivar).begin(true); !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    for (quint32 i = 1; i <= entries; ++i)
        test::addEntry(ctx, {i, 0, 0, {}, 0, {}, QStringLiteral("entry %1").arg(i), "a\nb\nc"});
    if (const auto st = ctx.engine(FileId::Notivar).commit(); !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    ctx.table(TableId::Tivet).close();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Every page of a PDF as a greyscale raster, in page order.
QList<QByteArray> rasters(const QString& pdf, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QFileInfo(pdf).baseName());
    QProcess p;
    p.start("pdftoppm", {"-r", "40", "-gray", pdf, prefix});
    p.waitForFinished(120000);
    QList<QByteArray> pages;
    QDir dir(folder);
    const QStringList names =
        dir.entryList({QFileInfo(pdf).baseName() + "-*.pgm"}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        pages << readFile(dir.filePath(name));
    return pages;
}

// Reads every entry of another source in turn and cannot go to a mark:
// the page painted alone skips its way there from the start.
class InTurn : public inout::EntrySource {
public:
    explicit InTurn(inout::EntrySource& inner) : m_inner(inner) {}
    Outcome nextPage(int count, QList<BrowseRow>& rows) override {
        return m_inner.nextPage(count, rows);
    }
    void rewind() override { m_inner.rewind(); }
    qint64 estimatedCount() override { return m_inner.estimatedCount(); }
    QString description() const override { return m_inner.description(); }

private:
    inout::EntrySource& m_inner;
};

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfHoldsEveryFieldOverPages();
    void highlightedEntryAlone();
    void outlineKeepsTheCatalogue();
    void cancelLeavesNoFile();
    void failedWriteKeepsTheEarlierFile();
    void pageAlonePaintsAsPrinted_data();
    void pageAlonePaintsAsPrinted();
};

void TestPrint::initTestCase() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdftohtml").isEmpty())
        QSKIP("poppler-utils is not installed");
}

void TestPrint::pdfHoldsEveryFieldOverPages() {
    StoreFixture fx;
    Context ctx;
    test::addName(ctx, TableId::Category, 1, QStringLiteral("Networking"));
    test::addName(ctx, TableId::OpSys, 1, QStringLiteral("Linux"));
    QByteArray longText;
    for (int i = 0; i < 150; ++i)
        longText += "Paragraph " + QByteArray::number(i) + " of a long description.\n";
    // One line far wider than the page, without a blank to break at.
    const QByteArray wide = "w" + QByteArray(400, '0') + "e";
    longText += wide + "\nlast line";
    test::addEntry(ctx, {3, pictures::dayNumberFromDate({2006, 1, 5}), 1,
                         QStringLiteral("Networking"), 1, QStringLiteral("Linux"),
                         QStringLiteral("Bridges and Сеть"), "first line\n\nthird line"});
    test::addEntry(ctx,
                   {8, 0, 0, {}, 1, QStringLiteral("Linux"), QStringLiteral("Long one"), longText});
    test::addEntry(ctx, {9, 0, 0, {}, 0, {}, QStringLiteral("After the long one"), "short"});

    inout::OrderedEntries source(ctx, Key::TivetRecordNumber);
    print::EntryPrintJob job(source, QStringLiteral("Entries by record number"));
    const QString path = fx.path("out.pdf");
    // Over an earlier file anyone could read, under the usual umask.
    test::writeFile(path, "earlier");
    QVERIFY(QFile::setPermissions(path, kOwnerOnly | QFile::ReadGroup | QFile::ReadOther));
    const test::Umask mask(022);
    qint64 lastDone = 0;
    QVERIFY(print::exportPdf(job, a5(), path, [&](qint64 done, qint64) {
        lastDone = done;
        return true;
    }));
    QCOMPARE(lastDone, 6); // three entries, two passes
    const int pages = pdfPages(path);
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    QCOMPARE(job.pageCount(), pages);

    const QString text = pdfText(path);
    const QStringList sheets = text.split(QChar('\f'), Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), pages);
    for (int i = 0; i < pages; ++i) {
        QVERIFY2(sheets[i].contains("Notivar") && sheets[i].contains("Entries by record number"),
                 qPrintable(sheets[i].left(200)));
        QVERIFY(sheets[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages)));
    }
    const QString lines = pdfText(path, true);
    QVERIFY2(hasLine(lines, "^\\s*3\\s+Bridges and Сеть$"), qPrintable(lines.left(400)));
    QVERIFY(
        hasLine(lines, "^\\s*Date: 1/05/2006\\s+Category: Networking\\s+Operating system: Linux$"));
    QVERIFY(hasLine(lines, "^\\s*first line\\n\\s*\\n\\s*third line$"));
    QVERIFY(hasLine(lines, "^\\s*8\\s+Long one$"));
    QVERIFY(hasLine(lines, "^\\s*Date: none\\s+Category: none\\s+Operating system: Linux$"));
    // The whole description, in order, across the pages; the wide line
    // wrapped, not cut (the page breaks put foot and header inside it).
    const QString flat =
        squeezed(text).remove(QRegularExpression("Page\\d+of\\d+NotivarEntriesbyrecordnumber"));
    qsizetype from = 0;
    for (int i = 0; i < 150; ++i) {
        from = flat.indexOf(QStringLiteral("Paragraph%1ofalongdescription.").arg(i), from);
        QVERIFY2(from >= 0, qPrintable(QString::number(i)));
    }
    QVERIFY(flat.indexOf(QString::fromLatin1(wide), from) > from);
    QVERIFY(flat.indexOf("lastline") > flat.indexOf(QString::fromLatin1(wide)));
    QVERIFY(flat.indexOf("Afterthelongone") > flat.indexOf("lastline"));

    // Bookmarks: one per entry, each on the page where its entry begins.
    const QStringList marks = outlineOf(path);
    QCOMPARE(marks.size(), 3);
    QCOMPARE(marks[0], QStringLiteral("1:3  Bridges and Сеть"));
    QVERIFY(marks[1].endsWith(":8  Long one"));
    const int lastPage = marks[2].section(':', 0, 0).toInt();
    QVERIFY(sheets[lastPage - 1].contains("After the long one"));
    QVERIFY(lastPage > 1);
    QCOMPARE(QFileInfo(path).permissions(), kOwnerOnly);
}

// What the catalogue holds besides the pages stays: a PDF/A file's
// /Metadata and /OutputIntents (the fixture gets them from qpdf), and the
// document's /Info.
void TestPrint::outlineKeepsTheCatalogue() {
    StoreFixture fx;
    Context ctx;
    fillStore(ctx, 40);
    inout::OrderedEntries source(ctx, Key::TivetRecordNumber);
    print::EntryPrintJob job(source, source.description());
    const QString pages = fx.path("pages.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pages);
        printer.setPageLayout(a5());
        printer.setCreator(QStringLiteral("the creator"));
        QVERIFY(job.print(printer));
    }
    const std::string xmp = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/><?xpacket end=\"w\"?>";
    const QString fixture = fx.path("pdfa.pdf");
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(pages).constData());
        QPDFObjectHandle metadata = QPDFObjectHandle::newStream(&pdf, xmp);
        metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        pdf.getRoot().replaceKey("/Metadata", metadata);
        pdf.getRoot().replaceKey(
            "/OutputIntents",
            QPDFObjectHandle::newArray({pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) >>"))}));
        // The writer keeps the name's pointer until write().
        const QByteArray fixtureName = QFile::encodeName(fixture);
        QPDFWriter writer(pdf, fixtureName.constData());
        writer.write();
    }
    const QString path = fx.path("out.pdf");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QString error;
    QVERIFY2(print::addPdfOutline(fixture, out, job.bookmarks(), &error), qPrintable(error));
    out.close();

    const QStringList marks = outlineOf(path);
    QCOMPARE(marks.size(), 40);
    QCOMPARE(marks.first(), QStringLiteral("1:1  entry 1"));
    QCOMPARE(marks.last().section(':', 0, 0).toInt(), job.pageCount());
    QCOMPARE(marks.last().section(':', 1), QStringLiteral("40  entry 40"));
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QCOMPARE(int(pdf.getAllPages().size()), job.pageCount());
    QPDFObjectHandle root = pdf.getRoot();
    QCOMPARE(root.getKey("/PageMode").getName(), std::string("/UseOutlines"));
    QCOMPARE(root.getKey("/Metadata").getDict().getKey("/Subtype").getName(), std::string("/XML"));
    const std::shared_ptr<Buffer> kept = root.getKey("/Metadata").getStreamData();
    QCOMPARE(std::string(reinterpret_cast<const char*>(kept->getBuffer()), kept->getSize()), xmp);
    QPDFObjectHandle intents = root.getKey("/OutputIntents");
    QCOMPARE(intents.getArrayNItems(), 1);
    QCOMPARE(intents.getArrayItem(0).getKey("/S").getName(), std::string("/GTS_PDFA1"));
    QCOMPARE(intents.getArrayItem(0).getKey("/OutputConditionIdentifier").getUTF8Value(),
             std::string("sRGB"));
    QCOMPARE(pdf.getTrailer().getKey("/Info").getKey("/Creator").getUTF8Value(),
             std::string("the creator"));
}

void TestPrint::highlightedEntryAlone() {
    StoreFixture fx;
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("Not this"), ""});
    test::addEntry(ctx, {2, 0, 0, {}, 0, {}, QStringLiteral("This one"), "text"});
    inout::SingleEntry source(ctx, 2);
    print::EntryPrintJob job(source, source.description());
    const QString path = fx.path("one.pdf");
    QVERIFY(print::exportPdf(job, a5(), path));
    const QString text = pdfText(path, true);
    QVERIFY(hasLine(text, "^\\s*2\\s+This one$"));
    QVERIFY(!text.contains("Not this"));
    QVERIFY(text.contains("entry 2"));
    QVERIFY(text.contains("Page 1 of 1"));
}

void TestPrint::cancelLeavesNoFile() {
    StoreFixture fx;
    Context ctx;
    fillStore(ctx, 300);
    inout::OrderedEntries source(ctx, Key::TivetTitle);
    print::EntryPrintJob job(source, source.description());
    const QString path = fx.path("cancelled.pdf");
    // Cancelled while painting, after the pages were counted.
    auto cancelHalfway = [](qint64 done, qint64 total) { return done < total / 2 + 100; };
    QVERIFY(!print::exportPdf(job, a5(), path, cancelHalfway));
    QVERIFY(job.cancelled());
    QVERIFY(!QFile::exists(path));
    // Over an earlier file of that name: the earlier file stays as it was.
    const QByteArray earlier = "an earlier PDF the user kept";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    print::EntryPrintJob again(source, source.description());
    QVERIFY(!print::exportPdf(again, a5(), path, cancelHalfway));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), earlier);
    QCOMPARE(QDir(fx.path(QString())).entryList({"cancelled.pdf*"}, QDir::Files),
             QStringList{"cancelled.pdf"});
}

// The pages cannot all be written (here a file size limit stands in for a
// full disk): the export fails, says why, and leaves the earlier file byte
// for byte and nothing beside it.
void TestPrint::failedWriteKeepsTheEarlierFile() {
    StoreFixture fx;
    Context ctx;
    fillStore(ctx, 300);
    inout::OrderedEntries source(ctx, Key::TivetTitle);
    const QString path = fx.path("entries.pdf");
    {
        // The first print makes the tables it reads; later ones only read.
        print::EntryPrintJob job(source, source.description());
        QVERIFY(print::exportPdf(job, a5(), path));
    }
    const QByteArray earlier = readFile(path);
    print::EntryPrintJob job(source, source.description());
    ErrorInfo error;
    bool written;
    {
        const test::FileSizeLimit limit(earlier.size() / 2);
        written = print::exportPdf(job, a5(), path, {}, &error);
    }
    QVERIFY(!written);
    QVERIFY(job.outcome().ok());
    QVERIFY2(!error.text.isEmpty(), qPrintable(error.errorText()));
    QCOMPARE(readFile(path), earlier);
    QCOMPARE(QDir(fx.path(QString())).entryList({"entries.pdf*"}, QDir::Files),
             QStringList{"entries.pdf"});
}

void TestPrint::pageAlonePaintsAsPrinted_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("byMark");
    QTest::newRow("by title, going to the mark") << int(Key::TivetTitle) << true;
    QTest::newRow("by number, read from the start") << int(Key::TivetRecordNumber) << false;
}

// Every page painted alone, last first, as the preview paints a page that
// scrolls into view, comes out as the printed page of that number: the
// same entries, from the same line of an entry running over pages, the
// same header and "Page n of m".
void TestPrint::pageAlonePaintsAsPrinted() {
    QFETCH(int, order);
    QFETCH(bool, byMark);
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    StoreFixture fx;
    Context ctx;
    ctx.table(TableId::Tivet).open();
    QVERIFY(ctx.table(TableId::Tivet).ensureOpen());
    QVERIFY(ctx.engine(FileId::Notivar).begin(true).ok());
    for (quint32 i = 1; i <= 90; ++i) {
        QByteArray text;
        // Every seventh entry runs over pages; the others take a few lines.
        const int lines = i % 7 == 0 ? 70 + int(i) : int(i % 5);
        for (int l = 0; l < lines; ++l)
            text += "entry " + QByteArray::number(i) + " line " + QByteArray::number(l) + "\n";
        test::addEntry(ctx, {i,
                             0,
                             0,
                             {},
                             0,
                             {},
                             QStringLiteral("title %1").arg((i * 37) % 90, 2, 10, QChar('0')),
                             text});
    }
    QVERIFY(ctx.engine(FileId::Notivar).commit().ok());
    ctx.table(TableId::Tivet).close();

    inout::OrderedEntries ordered(ctx, Key(order));
    InTurn inTurn(ordered);
    inout::EntrySource& source = byMark ? static_cast<inout::EntrySource&>(ordered) : inTurn;
    print::EntryPrintJob job(source, source.description());
    const auto pdfPrinter = [](QPrinter& printer, const QString& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(a5());
    };
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, fx.path("printed.pdf"));
    QVERIFY(job.print(printer));
    const int pages = job.pageCount();
    QVERIFY2(pages > 20, qPrintable(QString::number(pages)));

    // Laid out as the preview lays them out, the pages are the printed ones.
    QVERIFY(job.layOut(printer));
    QCOMPARE(job.pageCount(), pages);
    QPrinter alone(QPrinter::HighResolution);
    pdfPrinter(alone, fx.path("alone.pdf"));
    {
        QPainter painter(&alone);
        for (int page = pages; page >= 1; --page) {
            QVERIFY(job.paintPage(printer, page, painter));
            if (page > 1)
                alone.newPage();
        }
    }
    const QList<QByteArray> printed = rasters(fx.path("printed.pdf"), fx.path(QString()));
    const QList<QByteArray> painted = rasters(fx.path("alone.pdf"), fx.path(QString()));
    QCOMPARE(printed.size(), pages);
    QCOMPARE(painted.size(), pages);
    for (int page = 1; page <= pages; ++page)
        QVERIFY2(painted[pages - page] == printed[page - 1], qPrintable(QString::number(page)));
    // Pages differ from one another, so the comparison can tell them apart.
    QVERIFY(printed[pages / 2] != printed[pages / 2 + 1]);
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
