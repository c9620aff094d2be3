// Printed pages of entries, checked in the PDF's own text (pdftotext) and
// outline (pdftohtml): every field, the description whole across pages,
// header and "Page n of m", bookmarks on the right pages, cancel.
#include "inout/InoutFixture.h"

#include "app/print/PdfExport.h"
#include "platform/core/Pictures.h"
#include "store/inout/SingleEntry.h"

#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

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

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfHoldsEveryFieldOverPages();
    void highlightedEntryAlone();
    void cancelLeavesNoFile();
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
    const QString html = run("pdftohtml", {"-s", "-i", "-stdout", "-q", path});
    const qsizetype outline = html.indexOf("Document Outline");
    QVERIFY(outline > 0);
    const QRegularExpression item("<li><a href=\"[^\"]*#(\\d+)\">([^<]*)</a>");
    QStringList marks;
    for (const QRegularExpressionMatch& m : item.globalMatch(html.mid(outline)))
        marks << m.captured(1) + ":" + m.captured(2).replace("&#160;", " ");
    QCOMPARE(marks.size(), 3);
    QCOMPARE(marks[0], QStringLiteral("1:3  Bridges and Сеть"));
    QVERIFY(marks[1].endsWith(":8  Long one"));
    const int lastPage = marks[2].section(':', 0, 0).toInt();
    QVERIFY(sheets[lastPage - 1].contains("After the long one"));
    QVERIFY(lastPage > 1);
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
    // One transaction for them all (the file stays open under this use).
    ctx.table(TableId::Tivet).open();
    ctx.table(TableId::Tivet).ensureOpen();
    ctx.engine(FileId::Notivar).begin(true);
    for (quint32 i = 1; i <= 300; ++i)
        test::addEntry(ctx, {i, 0, 0, {}, 0, {}, QStringLiteral("entry %1").arg(i), "a\nb\nc"});
    ctx.engine(FileId::Notivar).commit();
    ctx.table(TableId::Tivet).close();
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

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
