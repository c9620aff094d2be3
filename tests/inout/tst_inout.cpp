// Entries out of the store and into it: the export formats, the round trip
// byte for byte, numbering and names on import, every kind of bad input,
// and all or nothing per file (refused rows, cancel, a killed process).
#include "InoutFixture.h"

#include "platform/core/Pictures.h"
#include "store/inout/CsvReader.h"
#include "store/inout/JsonReader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::store::inout;
using notivar::store::test::EntryValues;
using notivar::store::test::StoreFixture;

namespace {

// The fixture gets this directly and the child stations get it through NOTIVAR_TEST_PASSWORD; the
// two must agree for a station to work on the test's store.
const QByteArray kPassword = "in and out";

// A description of exactly the memo's capacity, ending in a four-byte character.
QByteArray fullDescription() {
    QByteArray d;
    const QByteArray piece = "line \"one\", two;\ttab\r\n\xD0\x96\xD0\xB8\xE6\xBC\xA2\n";
    // Room is kept for the four-byte character at the end. With a capacity of 32767, 1092 pieces
    // of 30 bytes make 32760, three x's bring that to 32763, and the last character ends exactly
    // at the limit. A cut one byte early would therefore split it and show up in the round trip.
    while (d.size() + piece.size() <= kMemoCapacity - 4)
        d += piece;
    d += QByteArray(kMemoCapacity - 4 - d.size(), 'x');
    d += "\xF0\x9F\x98\x80"; // 😀
    return d;
}

// Entries that make an export hard to read back: gaps in the numbers,
// names out of number order, two categories of the same name, an entry
// whose category is not on file, a saved name that differs from the
// table's, no date, every awkward character.
void fillAwkwardStore(Context& ctx) {
    using test::addName;
    // Numbers 3 and 9 share a name on purpose: an import that matched by name alone would merge
    // them, and the entries using them would come back with the same category number.
    addName(ctx, TableId::Category, 3, QStringLiteral("Kernel, \"core\""));
    addName(ctx, TableId::Category, 7, QStringLiteral("Сеть 网络 🌐"));
    addName(ctx, TableId::Category, 9, QStringLiteral("Kernel, \"core\""));
    addName(ctx, TableId::OpSys, 2, QStringLiteral("Linux"));
    addName(ctx, TableId::OpSys, 5, QStringLiteral("Windows\t11"));
    // Day 82000 gives a real date. The description mixes the three line endings, LF, CRLF and a
    // lone CR at the very end, none of which may be normalised on the way through.
    test::addEntry(ctx, {1, 82000, 7, QStringLiteral("Сеть 网络 🌐"), 2, QStringLiteral("Linux"),
                         QStringLiteral("Tabs\tand, commas \"quoted\""), "one\ntwo\r\nthree\r"});
    test::addEntry(ctx,
                   {2, 0, 3, QStringLiteral("Kernel, \"core\""), 5, QStringLiteral("Windows\t11"),
                    QStringLiteral("  leading blanks"), fullDescription()});
    // The saved name "Old name" differs from what category 9 is called in its table, so the export
    // has to carry both the table's name and the entry's own copy.
    test::addEntry(ctx, {7, 4, 9, QStringLiteral("Old name"), 2, QStringLiteral("Linux"),
                         QStringLiteral("Ελληνικά 😀"), ""});
    // The number jumps from 7 to 12, category 44 has no record, and the title fills its field to
    // the last of its 75 bytes.
    test::addEntry(ctx, {12,
                         90000,
                         44,
                         QStringLiteral("Gone"),
                         0,
                         {},
                         QString(75, u'x'),
                         "ends with a line break\n"});
}

struct Imported {
    Outcome outcome;
    ImportSummary summary;
};

// The format comes from the file's suffix and is dereferenced unchecked, so the path has to end in
// one that importFormatOf knows, such as .csv or .json. A dry run goes through scan, which checks
// and counts the rows without storing them.
Imported importFile(Context& ctx, const QString& path, bool dryRun = false,
                    ImportOptions options = {}) {
    Imported r;
    Importer importer(ctx, path, *importFormatOf(path));
    r.outcome = dryRun ? importer.scan(r.summary, options) : importer.run(r.summary, options);
    return r;
}

// One line per problem, used as the message of a failing check so that the log shows what the
// import objected to.
QString problemsText(const ImportSummary& s) {
    QStringList out;
    for (const ImportProblem& p : s.problems)
        out << p.where + ": " + p.reason;
    return out.join('\n');
}

} // namespace

// Qt Test runs a slot once per row of the slot that has the same name plus _data. The tests build
// their own StoreFixture and Context as locals, the fixture first, so the context is destroyed
// before the store it works on.
class TestInout : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsByteIdentical_data();
    void roundTripIsByteIdentical();
    void csvAndJsonShape();
    void readableFormats();
    void importNumbersAfterHighestAndAddsNames();
    void namesFoundAsThePickerFindsThem();
    void headerNamesColumnsInAnyOrder();
    void badInputReportedWithPlace_data();
    void badInputReportedWithPlace();
    void hostileFieldStopsTheReader_data();
    void hostileFieldStopsTheReader();
    void longFieldsWithinTheLimitAreRead();
    void everyProblemReportedWithoutWriting();
    void refusedRowLeavesStoreAsItWas();
    void cancelLeavesStoreAsItWas();
    void killedImportLeavesBothFilesAsTheyWere();
    void stationWritesBesideALongImport();
};

// The format travels as an int because a column type must be known to Qt's meta-type system; the
// test casts it back.
void TestInout::roundTripIsByteIdentical_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("csv") << int(ExportFormat::Csv);
    QTest::newRow("json") << int(ExportFormat::Json);
}

// Exports an awkward store, imports the file into a second, empty store and exports that again.
// Equal bytes show that neither direction lost or changed anything, without the test having to
// compare field by field.
void TestInout::roundTripIsByteIdentical() {
    QFETCH(int, format);
    const auto f = ExportFormat(format);
    const QString name = QStringLiteral("entries.") + exportSuffix(f);
    QByteArray first;
    // Its own folder: the server run of this suite may be at this case too.
    const QTemporaryDir outside;
    // The file must outlive the first fixture, which ends with the block below, so it cannot lie
    // in that fixture's folder.
    const QString file = outside.filePath(name);
    {
        // The block ends the first store before the second one is set up, so nothing but the
        // exported file connects the two.
        StoreFixture fx(kPassword);
        Context ctx;
        fillAwkwardStore(ctx);
        first = test::exportAll(ctx, f);
        test::writeFile(file, first);
    }
    StoreFixture fx(kPassword);
    Context ctx;
    const Imported r = importFile(ctx, file);
    QVERIFY2(r.outcome.ok(), qPrintable(r.outcome.error.text));
    QVERIFY2(r.summary.problems.isEmpty(), qPrintable(problemsText(r.summary)));
    QVERIFY(r.summary.written);
    QCOMPARE(r.summary.newEntries, 4);
    // The second store is empty, so 1, 2, 7 and 12 are all free and above its highest number. The
    // gaps survive, which the byte comparison below relies on.
    QVERIFY(r.summary.numbersKept);
    QCOMPARE(r.summary.newCategories, 3); // 44 has no name, so nothing to add
    QCOMPARE(r.summary.newSystems, 2);
    const QByteArray second = test::exportAll(ctx, f);
    // With descriptions of up to 32767 bytes, a failed comparison says little by itself, so both
    // exports are written out and diff prints where they part. The test still goes on to fail in
    // the checks below.
    if (second != first) {
        test::writeFile(fx.path("first"), first);
        test::writeFile(fx.path("second"), second);
        QProcess::execute("diff", {fx.path("first"), fx.path("second")});
    }
    // Sizes are compared first for a readable message; the contents are then checked with QVERIFY,
    // which does not print the two arrays.
    QCOMPARE(second.size(), first.size());
    QVERIFY(second == first);
    // The import writes a journal record for each of the four entries it stores.
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 4);
}

void TestInout::csvAndJsonShape() {
    StoreFixture fx;
    Context ctx;
    test::addName(ctx, TableId::Category, 1, QStringLiteral("Net"));
    test::addEntry(ctx,
                   {5, 82000, 1, QStringLiteral("Net"), 0, {}, QStringLiteral("a\"b"), "x\ny"});
    const QByteArray csv = test::exportAll(ctx, ExportFormat::Csv);
    const QDate date = pictures::dateFromDayNumber(82000);
    const QByteArray iso = date.toString(Qt::ISODate).toLatin1();
    // Text fields are quoted even when empty, while numbers and the date stand bare. A quote is
    // doubled, so a"b becomes "a""b", and the line break inside the description stays a lone LF
    // although rows end in CRLF. The last two columns are the entry's own copies of the names.
    QCOMPARE(csv, "number,date,day,category,category_name,os,os_name,title,description,catname,"
                  "osname\r\n5," +
                      iso + ",82000,1,\"Net\",0,\"\",\"a\"\"b\",\"x\ny\",\"Net\",\"\"\r\n");
    const QByteArray json = test::exportAll(ctx, ExportFormat::Json);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(doc.isArray());
    const QJsonObject o = doc.array().at(0).toObject();
    QCOMPARE(o.value("number").toInt(), 5);
    QCOMPARE(o.value("date").toString(), QString::fromLatin1(iso));
    QCOMPARE(o.value("day").toInt(), 82000);
    QCOMPARE(o.value("category_name").toString(), QStringLiteral("Net"));
    QCOMPARE(o.value("title").toString(), QStringLiteral("a\"b"));
    QCOMPARE(o.value("description").toString(), QStringLiteral("x\ny"));
    // An object names all the columns, including those without a value, such as the operating
    // system here.
    QCOMPARE(o.keys().size(), inout::kColumnCount);
    // An empty store gives a header alone and an empty array.
    StoreFixture empty;
    Context none;
    QCOMPARE(test::exportAll(none, ExportFormat::Json), QByteArray("[]\n"));
}

void TestInout::readableFormats() {
    StoreFixture fx;
    Context ctx;
    test::addName(ctx, TableId::OpSys, 2, QStringLiteral("Linux"));
    test::addEntry(ctx, {3,
                         0,
                         0,
                         {},
                         2,
                         QStringLiteral("Linux"),
                         QStringLiteral("<b>*bold*</b>"),
                         "code:\n```\nls & <x>\n```"});
    // Ordering by title also changes the heading, which names the order.
    const QByteArray md = test::exportAll(ctx, ExportFormat::Markdown, Key::TivetTitle);
    QVERIFY2(md.startsWith("# Notivar entries by title\n"), md.constData());
    // The title is text, not markup: the characters that Markdown would act on are escaped with a
    // backslash, so the tags and stars are shown as typed.
    QVERIFY(md.contains("## 3. \\<b\\>\\*bold\\*\\</b\\>\n"));
    QVERIFY(md.contains("- Operating system: 2 Linux\n"));
    // The description's own fence cannot close the block around it.
    QVERIFY(md.contains("\n````text\ncode:\n```\nls & <x>\n```\n````\n"));
    const QByteArray html = test::exportAll(ctx, ExportFormat::Html);
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    // In HTML the angle brackets and the ampersand become entities; stars and backticks mean
    // nothing there and stay as they are.
    QVERIFY(html.contains("<h2>3. &lt;b&gt;*bold*&lt;/b&gt;</h2>"));
    QVERIFY(html.contains("<pre>code:\n```\nls &amp; &lt;x&gt;\n```</pre>"));
    QVERIFY(html.trimmed().endsWith("</html>"));
}

// Imports into a store that already has entries and names, first as a dry run and then for real.
// The dry run has to predict the numbers and the additions that the real run then makes.
void TestInout::importNumbersAfterHighestAndAddsNames() {
    StoreFixture fx(kPassword);
    Context ctx;
    test::addName(ctx, TableId::Category, 1, QStringLiteral("Net"));
    test::addName(ctx, TableId::OpSys, 4, QStringLiteral("Linux"));
    test::addEntry(ctx, {10, 0, 1, QStringLiteral("Net"), 4, QStringLiteral("Linux"),
                         QStringLiteral("there before"), ""});
    // Numbers 2 and 3 are taken below the highest, so every entry is numbered anew.
    test::writeFile(fx.path("in.csv"),
                    "number,title,category,category_name,os,os_name,description\r\n"
                    "2,first,1,Net,9,Linux,one\r\n"
                    "30,second,8,Disks,4,BSD,two\r\n"
                    "3,third,8,Disks,0,,three\r\n");
    const Imported dry = importFile(ctx, fx.path("in.csv"), true);
    QVERIFY(dry.outcome.ok());
    QCOMPARE(dry.summary.newEntries, 3);
    QCOMPARE(dry.summary.newCategories, 1);
    QCOMPARE(dry.summary.newSystems, 1);
    QVERIFY(!dry.summary.numbersKept);
    // The highest number on file is 10. As the file's 2 and 3 lie below it, the whole file is
    // renumbered from 11, and 30 is given up too although it was free.
    QCOMPARE(dry.summary.firstNumber, 11);
    // Still the one entry from the setup: the dry run stored nothing, so the real run below starts
    // from the same state.
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 1);

    const Imported r = importFile(ctx, fx.path("in.csv"));
    QVERIFY2(r.outcome.ok(), qPrintable(r.outcome.error.text));
    QVERIFY(r.summary.written);
    TableManager& t = ctx.table(TableId::Tivet);
    t.open();
    struct Seen {
        quint32 number;
        QString title;
        qint32 category;
        qint32 os;
    };
    QList<Seen> seen;
    // Reading by record number puts the entry that was there before at index 0 and the imported
    // ones at 1 to 3, in the order of the file's rows.
    QVERIFY(t.readAll(Key::TivetRecordNumber, [&](const RecordBuffer& b) {
                 const auto& e = b.as<TivetRecord>();
                 seen.append({e.recordNumber, fieldText(e.title), e.category, e.os});
                 return true;
             }).ok());
    t.close();
    QCOMPARE(seen.size(), 4);
    // Names decide: "Linux" is 4 whatever number the file gave. The new
    // category "Disks" keeps its 8, above the highest on file; the new
    // system "BSD" gave 4, which is taken, so it is numbered after it.
    QCOMPARE(seen[1].number, 11u);
    QCOMPARE(seen[1].category, 1);
    QCOMPARE(seen[1].os, 4);
    // The second row gave 30 and is stored as 12, following its place in the file.
    QCOMPARE(seen[2].number, 12u);
    QCOMPARE(seen[2].category, 8);
    // System 4 is taken by "Linux", the highest on file, so "BSD" becomes 5.
    QCOMPARE(seen[2].os, 5);
    QCOMPARE(seen[3].title, QStringLiteral("third"));
    QCOMPARE(seen[3].category, 8);
    // The third row gave 0 and no system name: it stays without a system, and no record is added
    // for an empty name.
    QCOMPARE(seen[3].os, 0);
    QCOMPARE(test::rowCount(ctx, TableId::Category), 2);
    QCOMPARE(test::rowCount(ctx, TableId::OpSys), 2);

    // One journal record per entry, as the form's OK writes it.
    TableManager& j = ctx.table(TableId::UpDate);
    j.open();
    QList<QPair<QString, QByteArray>> journal;
    QVERIFY(j.readAll(Key::UpDateRecordNumber, [&](const RecordBuffer& b) {
                 const auto& e = b.as<UpDateRecord>();
                 // A record with the flag set adds an extra item to the list, so the count of 3
                 // below fails too if the import leaves a flag on.
                 if (e.addedToTivet != 0)
                     journal.append({QStringLiteral("flag set"), {}});
                 journal.append({fieldText(e.title) + '/' + fieldText(e.catName), b.memo()});
                 return true;
             }).ok());
    j.close();
    // Three records, not four: the entry placed by addEntry bypassed the journal.
    QCOMPARE(journal.size(), 3);
    QCOMPARE(journal[1].first, QStringLiteral("second/Disks"));
    QCOMPARE(journal[1].second, QByteArray("two"));
}

// Letter case does not tell names apart, as in the entry form's picker: a
// name finds the record on file (or the one the import adds), the entry
// copies that record's name unless the file gives its own copy, and the
// summary says which spellings were taken for which records.
void TestInout::namesFoundAsThePickerFindsThem() {
    StoreFixture fx(kPassword);
    Context ctx;
    test::addName(ctx, TableId::Category, 1, QStringLiteral("Printing"));
    test::addName(ctx, TableId::Category, 9, QStringLiteral("Net"));
    test::addName(ctx, TableId::OpSys, 2, QStringLiteral("Linux"));
    test::writeFile(fx.path("in.csv"), "title,category_name,os_name\r\n"
                                       "a,PRINTING,linux\r\n"
                                       "b,disks,\r\n"
                                       "c,DISKS,LINUX\r\n"
                                       "d,Net,Linux\r\n");
    const Imported dry = importFile(ctx, fx.path("in.csv"), true);
    QVERIFY(dry.outcome.ok());
    QCOMPARE(dry.summary.newCategories, 1);
    QCOMPARE(dry.summary.newSystems, 0);
    // Only spellings that differ from the record's are listed, so row d, which matches exactly, is
    // absent. "disks" comes first in the file and creates the record; "DISKS" is then matched to
    // it. Its number 10 follows the highest on file, 9, and is already known in the dry run.
    // Categories are listed before systems.
    QCOMPARE(matchedNameTexts(dry.summary),
             (QStringList{"category \"PRINTING\" as \"Printing\" (1)",
                          "category \"DISKS\" as the new \"disks\" (10)",
                          "operating system \"linux\" as \"Linux\" (2)",
                          "operating system \"LINUX\" as \"Linux\" (2)"}));

    const Imported r = importFile(ctx, fx.path("in.csv"));
    QVERIFY2(r.outcome.ok() && r.summary.written, qPrintable(problemsText(r.summary)));
    // This file gives its own catname, which must win over the name of the record that "printing"
    // finds.
    test::writeFile(fx.path("own.json"),
                    "[{\"title\": \"e\", \"category_name\": \"printing\", \"catname\": \"own\"}]");
    QVERIFY(importFile(ctx, fx.path("own.json")).summary.written);
    // Printing, Net and the added disks: the second file found its category and added none.
    QCOMPARE(test::rowCount(ctx, TableId::Category), 3);
    QCOMPARE(test::rowCount(ctx, TableId::OpSys), 1);
    QStringList seen;
    TableManager& t = ctx.table(TableId::Tivet);
    t.open();
    QVERIFY(t.readAll(Key::TivetRecordNumber, [&](const RecordBuffer& b) {
                 const auto& e = b.as<TivetRecord>();
                 seen << QStringLiteral("%1 %2:%3 %4:%5")
                             .arg(fieldText(e.title))
                             .arg(e.category)
                             .arg(fieldText(e.catName))
                             .arg(e.os)
                             .arg(fieldText(e.osName));
                 return true;
             }).ok());
    t.close();
    // Row c was spelled "DISKS" but carries "disks", as the entry copies the record's name. Entry
    // e points at category 1 and still keeps its own copy, and a missing system gives number 0
    // with an empty name.
    QCOMPARE(seen, (QStringList{"a 1:Printing 2:Linux", "b 10:disks 0:", "c 10:disks 2:Linux",
                                "d 9:Net 2:Linux", "e 1:own 0:"}));
}

void TestInout::headerNamesColumnsInAnyOrder() {
    StoreFixture fx;
    Context ctx;
    // Several liberties at once: a byte order mark before the header, column names in mixed case
    // and another order, bare LF line ends, and columns left out. A blank line is skipped, while a
    // line of commas alone is a row whose fields are all empty.
    test::writeFile(fx.path("in.csv"), "\xEF\xBB\xBF"
                                       "Description,TITLE,date\n"
                                       "\"two\nlines\",Only title,2024-02-29\n"
                                       "\n"
                                       ",,\n");
    const Imported r = importFile(ctx, fx.path("in.csv"));
    QVERIFY2(r.outcome.ok() && r.summary.problems.isEmpty(), qPrintable(problemsText(r.summary)));
    QCOMPARE(r.summary.newEntries, 2);
    QCOMPARE(r.summary.firstNumber, 1);
    const QByteArray csv = test::exportAll(ctx, ExportFormat::Csv);
    // Export rows end in CRLF and the description holds a lone LF, so splitting at CR keeps each
    // row in one piece. Every piece after the first then starts with the LF of the line end before
    // it.
    const QList<QByteArray> lines = csv.split('\r');
    QCOMPARE(lines.value(1), "\n1,2024-02-29," +
                                 QByteArray::number(pictures::dayNumberFromDate({2024, 2, 29})) +
                                 ",0,\"\",0,\"\",\"Only title\",\"two\nlines\",\"\",\"\"");
    // The row of empty fields becomes a real entry with number 2, no date and day 0.
    QCOMPARE(lines.value(2), "\n2,,0,0,\"\",0,\"\",\"\",\"\",\"\",\"\"");
}

// A row gives a file and what its last problem must say: "where" and "reason" are parts of the
// text, not all of it. "wholeFile" tells the two kinds apart: true where the reader cannot go on
// and the whole file is refused, false where a single row is refused.
void TestInout::badInputReportedWithPlace_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("wholeFile");
    // The rows that use this header must have seven fields; a row with another number of them
    // would be refused for its shape instead of the fault it is meant to show.
    const QByteArray h = "number,date,day,title,description,category_name,os_name\r\n";
    const QByteArray ok = "1,2024-01-02,,fine,,,\r\n";
    QTest::newRow("csv unknown column")
        << "a.csv" << QByteArray("title,colour\r\nx,red\r\n") << "line 1"
        << "unknown column \"colour\"" << true;
    QTest::newRow("csv column twice") << "a.csv" << QByteArray("title,Title\r\n") << "line 1"
                                      << "named twice" << true;
    QTest::newRow("csv too few fields") << "a.csv" << h + ok + "2,2024-01-02,,short\r\n"
                                        << "line 3"
                                        << "4 fields" << false;
    QTest::newRow("csv stray quote") << "a.csv" << h + "1,,,say \"hi\",,,\r\n"
                                     << "line 2"
                                     << "quote inside" << false;
    QTest::newRow("csv text after quote") << "a.csv" << h + "1,,,\"hi\"there,,,\r\n"
                                          << "line 2"
                                          << "after the closing" << false;
    // An open quote swallows everything up to the end of the file, so there is no next row to go
    // on with. The place is the line where the quote opened.
    QTest::newRow("csv quote never closed") << "a.csv" << h + ok + "2,,,\"open,,,\r\n"
                                            << "line 3"
                                            << "not closed" << true;
    QTest::newRow("csv impossible date") << "a.csv" << h + "1,2023-02-29,,x,,,\r\n"
                                         << "line 2, date"
                                         << "not a date" << false;
    QTest::newRow("csv date in another form") << "a.csv" << h + "1,01/02/2024,,x,,,\r\n"
                                              << "line 2, date"
                                              << "not a date" << false;
    // The date and the day number state the same thing twice; when both are given they have to
    // agree, and 5 is not the day number of that date.
    QTest::newRow("csv day disagrees") << "a.csv" << h + "1,2024-01-02,5,x,,,\r\n"
                                       << "line 2, day"
                                       << "not the date's" << false;
    QTest::newRow("csv number not a number") << "a.csv" << h + "x1,,,x,,,\r\n"
                                             << "line 2, number"
                                             << "not a whole number" << false;
    // This is 2 to the power of 32, one more than the unsigned 32-bit record number can hold.
    // Without a range check it would wrap to 0.
    QTest::newRow("csv number past the field") << "a.csv" << h + "4294967296,,,x,,,\r\n"
                                               << "line 2, number"
                                               << "out of range" << false;
    QTest::newRow("csv title too long") << "a.csv" << h + "1,,," + QByteArray(76, 't') + ",,,\r\n"
                                        << "line 2, title"
                                        << "76 bytes, longer than the field's 75" << false;
    // The limit counts bytes, not characters: 38 letters and 19 two-byte characters are 57
    // characters but 76 bytes, one too many.
    QTest::newRow("csv title too long in bytes")
        << "a.csv"
        << h + "1,,," + QByteArray(38, 't') + QByteArray("\xD0\x96").repeated(19) + ",,,\r\n"
        << "line 2, title"
        << "76 bytes" << false;
    // Longer than any column: the reader stops there.
    QTest::newRow("csv description too long")
        << "a.csv" << h + "1,,,x," + QByteArray(kMemoCapacity + 1, 'd') + ",,\r\n"
        << "line 2, description"
        << "longer than 32767 bytes" << true;
    QTest::newRow("csv category name too long")
        << "a.csv" << h + "1,,,x,," + QByteArray(101, 'c') + ",\r\n"
        << "line 2, category_name"
        << "longer" << false;
    QTest::newRow("csv system name too long")
        << "a.csv" << h + "1,,,x,,," + QByteArray(41, 'o') + "\r\n"
        << "line 2, os_name"
        << "longer" << false;
    // The byte E9 opens a three-byte sequence in UTF-8, but a comma follows it, so the text cannot
    // be decoded.
    QTest::newRow("csv not utf-8") << "a.csv" << h + "1,,,caf\xE9,,,\r\n"
                                   << "line 2, title"
                                   << "not UTF-8" << false;
    QTest::newRow("json not an array")
        << "a.json" << QByteArray("{\"title\": \"x\"}") << "line 1, column 1 ($)"
        << "not a JSON array" << true;
    // The syntax is still sound, so the element alone is refused and the others can be read.
    QTest::newRow("json element not an object")
        << "a.json" << QByteArray("[{\"title\": \"x\"}, 5]") << "$[1]"
        << "not an object" << false;
    QTest::newRow("json unknown field")
        << "a.json" << QByteArray("[{\"title\": \"x\", \"colour\": \"red\"}]") << "$[0].colour"
        << "unknown field" << false;
    QTest::newRow("json field twice")
        << "a.json" << QByteArray("[{\"title\": \"x\", \"title\": \"y\"}]") << "$[0].title"
        << "given twice" << false;
    // JSON has types of its own and they are held to: a number in quotes is refused, and so is a
    // bare number where text belongs, in the next case.
    QTest::newRow("json text where a number goes")
        << "a.json" << QByteArray("[{\"number\": \"7\"}]") << "$[0].number"
        << "not a number" << false;
    QTest::newRow("json number where a text goes")
        << "a.json" << QByteArray("[{\"title\": 7}]") << "$[0].title"
        << "not a text" << false;
    QTest::newRow("json fraction") << "a.json" << QByteArray("[{\"day\": 1.5}]") << "$[0].day"
                                   << "not a whole number" << false;
    QTest::newRow("json impossible date")
        << "a.json" << QByteArray("[{\"date\": \"2024-13-01\"}]") << "$[0].date"
        << "not a date" << false;
    QTest::newRow("json title too long") << "a.json"
                                         << "[{\"title\": \"" + QByteArray(80, 'a') + "\"}]"
                                         << "$[0].title"
                                         << "longer" << false;
    QTest::newRow("json broken syntax")
        << "a.json" << QByteArray("[{\"title\": \"x\"},\n {\"title\" \"y\"}]")
        << "line 2, column 11 ($[1].title)"
        << "colon is missing" << true;
    // After the comma a second element is due, so the place is already $[1] when the bracket turns
    // up instead.
    QTest::newRow("json trailing comma")
        << "a.json" << QByteArray("[{\"title\": \"x\"},]") << "($[1])"
        << "unexpected" << true;
    QTest::newRow("json bad escape")
        << "a.json" << QByteArray("[{\"title\": \"\\q\"}]") << "($[0].title)"
        << "unknown escape" << true;
    QTest::newRow("json lone surrogate")
        << "a.json" << QByteArray("[{\"title\": \"\\ud83d\"}]") << "($[0].title)"
        << "surrogate" << true;
    QTest::newRow("json text after the array")
        << "a.json" << QByteArray("[]\n[]") << "line 2, column 1 ($)"
        << "after the array" << true;
    // Another encoding is named, not read as columns of garbage.
    QTest::newRow("csv utf-16") << "a.csv" << QByteArray("\xFF\xFEt\0i\0t\0l\0e\0\r\0\n\0", 16)
                                << "line 1"
                                << "the file is UTF-16 and must be UTF-8" << true;
    QTest::newRow("csv utf-16 big-endian")
        << "a.csv" << QByteArray("\xFE\xFF\0t\0i\0t\0l\0e\0\r\0\n", 16) << "line 1"
        << "the file is UTF-16 and must be UTF-8" << true;
    QTest::newRow("json utf-16") << "a.json" << QByteArray("\xFF\xFE[\0]\0", 6) << "($)"
                                 << "the file is UTF-16 and must be UTF-8" << true;
    // A server cannot store a NUL, and an export would write it raw.
    QTest::newRow("csv NUL in a title")
        << "a.csv" << h + QByteArray("1,,,a\0b,,,\r\n", 12) << "line 2, title"
        << "NUL character" << false;
    QTest::newRow("csv NUL in a description")
        << "a.csv" << h + QByteArray("1,,,x,\"a\0\",,\r\n", 14) << "line 2, description"
        << "NUL character" << false;
    // Here the NUL arrives as an escape, which is valid JSON, so it can be found only after
    // decoding. The row is refused and the file goes on.
    QTest::newRow("json NUL in a description")
        << "a.json" << QByteArray("[{\"description\": \"a\\u0000b\"}]") << "$[0].description"
        << "NUL character" << false;
    QTest::newRow("json NUL in a category name")
        << "a.json" << QByteArray("[{\"category_name\": \"\\u0000\"}]") << "$[0].category_name"
        << "NUL character" << false;
}

// Runs each bad file as a dry run and then as a real import; both have to report the same problem
// and neither may store anything.
void TestInout::badInputReportedWithPlace() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QFETCH(bool, wholeFile);
    StoreFixture fx;
    Context ctx;
    test::writeFile(fx.path(name), content);
    for (bool dryRun : {true, false}) {
        const Imported r = importFile(ctx, fx.path(name), dryRun);
        // Bad input is not a failed outcome: the run itself succeeds and the refusal is told
        // through the summary, so callers must look at both.
        QVERIFY(r.outcome.ok());
        const QString all = problemsText(r.summary);
        QVERIFY2(!r.summary.problems.isEmpty(), "no problem reported");
        // The last problem is the one compared, since a file problem ends the reading and nothing
        // is reported after it.
        const ImportProblem& p = r.summary.problems.last();
        QVERIFY2(p.where.contains(where) && p.reason.contains(reason), qPrintable(all));
        QCOMPARE(r.summary.fileProblem.has_value(), wholeFile);
        QVERIFY(!r.summary.written);
    }
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 0);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 0);
}

// Any format other than "json" gets the CSV reader. The reader goes on pulling from the device, so
// the device has to outlive it.
std::unique_ptr<RowReader> readerOf(const QString& format, QIODevice& device) {
    if (format == "json")
        return std::make_unique<JsonReader>(device);
    return std::make_unique<CsvReader>(device);
}

// The test repeats "piece" after "before" until the field is about 4 MiB long. "reason" must match
// the start of the message and "where" a part of the place.
void TestInout::hostileFieldStopsTheReader_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("before"); // the file up to the hostile field
    QTest::addColumn<QByteArray>("piece");  // repeated to a few megabytes
    QTest::addColumn<int>("rowsBefore");    // good rows read before it
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    const QString tooLong = "longer than 32767 bytes";
    // An overlong column name is reported as an unknown column with the name cut short; the test
    // also limits the length of the whole message.
    QTest::newRow("csv header") << "csv" << QByteArray("title,") << QByteArray("x") << 0 << "line 1"
                                << "unknown column \"xxxxx";
    QTest::newRow("csv quoted field") << "csv" << QByteArray("title,description\r\nok,fine\r\nx,\"")
                                      << QByteArray("d\n") << 1 << "line 3, description" << tooLong;
    QTest::newRow("csv plain field")
        << "csv" << QByteArray("title\r\n") << QByteArray("t") << 0 << "line 2, title" << tooLong;
    // The row has a field more than the header names, so there is no column to mention and the
    // place is the line alone. The length limit holds for such a field as well.
    QTest::newRow("csv field past the header's")
        << "csv" << QByteArray("title\r\nx,") << QByteArray("e") << 0 << "line 2" << tooLong;
    QTest::newRow("json title") << "json" << QByteArray("[{\"title\": \"") << QByteArray("a") << 0
                                << "($[0].title)" << tooLong;
    QTest::newRow("json escapes") << "json" << QByteArray("[{\"title\": \"")
                                  << QByteArray("\\u00e9") << 0 << "($[0].title)" << tooLong;
    QTest::newRow("json member name")
        << "json" << QByteArray("[{\"title\": \"x\"},\n{\"") << QByteArray("n") << 1
        << "line 2, column 32771 ($[1])" << tooLong;
    QTest::newRow("json number") << "json" << QByteArray("[{\"number\": 1") << QByteArray("0") << 0
                                 << "($[0].number)" << tooLong;
    // An array where an object is due is refused, but the reader still has to pass over it, and
    // the limit applies to the text it skips.
    QTest::newRow("json value of no field")
        << "json" << QByteArray("[[{\"a\": [\"") << QByteArray("i") << 0 << "($[0])" << tooLong;
}

// A field longer than any column stops the reader as soon as it passes that
// length: it reads no further into the file, holds no more than that, and
// says where with a short message.
void TestInout::hostileFieldStopsTheReader() {
    QFETCH(QString, format);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, piece);
    QFETCH(int, rowsBefore);
    QFETCH(QString, where);
    QFETCH(QString, reason);
    constexpr qint64 kHostile = 4 << 20;
    // The closing quote and brackets make the end of the file well formed for the JSON cases; a
    // reader that stops in time does not get that far.
    QByteArray content = before + piece.repeated(kHostile / piece.size()) + "\"}]\r\n";
    QBuffer device(&content);
    QVERIFY(device.open(QIODevice::ReadOnly));
    const std::unique_ptr<RowReader> reader = readerOf(format, device);
    RawRow row;
    int rows = 0;
    while (reader->next(row)) {
        ++rows;
        // Holds for the good rows handed out before the hostile field is met.
        for (const RawField& f : row.fields)
            QVERIFY(f.text.size() <= kLongestField);
    }
    QCOMPARE(rows, rowsBefore);
    QVERIFY(reader->fileProblem());
    const ImportProblem& p = *reader->fileProblem();
    QVERIFY2(p.where.contains(where) && p.reason.startsWith(reason),
             qPrintable(p.where + ": " + p.reason));
    QVERIFY2(p.where.size() + p.reason.size() < 200, qPrintable(p.reason));
    // Stopped where the field passed the limit: at most one more byte's
    // worth of input (a \u escape stands for two bytes in six).
    const qint64 inputPerByte = piece.startsWith('\\') ? 3 : 1;
    // With a limit of 32767 this allows 32769 bytes past "before" for plain input and three times
    // that, 98307, for escapes, out of some 4 million in the file.
    QVERIFY2(reader->offset() <= before.size() + inputPerByte * (kLongestField + 2),
             qPrintable(QString::number(reader->offset())));
    // And no more was taken from the file than the reader's one chunk beyond that.
    QVERIFY(device.pos() <= reader->offset() + (1 << 16));
    // Once a file problem is set, asking again must not resume the reading in the middle of the
    // field.
    QVERIFY(!reader->next(row));
}

// Fields up to the limit are read whole, and blanks past it are dropped
// rather than kept: they would be cut as trailing blanks anyway.
void TestInout::longFieldsWithinTheLimitAreRead() {
    const QByteArray blanks(3 << 20, ' ');
    // Two fields followed by 3 MiB of blanks: one filled to the limit inside quotes, the other a
    // single letter without quotes. The row after them shows that the reader found the right end
    // of both.
    QByteArray csv = "description,title\r\n\"" + QByteArray(kLongestField, 'd') + blanks + "\",x" +
                     blanks + "\r\nnext,row\r\n";
    QBuffer device(&csv);
    QVERIFY(device.open(QIODevice::ReadOnly));
    CsvReader reader(device);
    RawRow row;
    QVERIFY(reader.next(row));
    ImportEntry entry;
    QList<ImportProblem> problems;
    QVERIFY2(checkRow(reader, row, entry, problems), qPrintable(problems.value(0).reason));
    QCOMPARE(entry.description, QByteArray(kLongestField, 'd'));
    QCOMPARE(entry.title, QByteArray("x"));
    // The raw field still holds the x and the blanks up to the limit; the rest were dropped while
    // reading. Cutting the trailing blanks is left to checkRow, which gave the entry a plain "x"
    // above.
    QCOMPARE(row.fields[int(Column::Title)].text.size(), kLongestField);
    QVERIFY(reader.next(row));
    QCOMPARE(row.fields[int(Column::Title)].text, QByteArray("row"));
    QVERIFY(!reader.next(row));
    QVERIFY(!reader.fileProblem());

    // A line of a few million fields is counted, not kept.
    QByteArray commas = "title,description\r\n" + QByteArray(3 << 20, ',') + "\r\n";
    QBuffer many(&commas);
    QVERIFY(many.open(QIODevice::ReadOnly));
    CsvReader wide(many);
    QVERIFY(wide.next(row));
    // 3145728 commas make 3145729 fields, as the message below says, yet they lead to one problem
    // and not to one per surplus field.
    QCOMPARE(row.problems.size(), 1);
    QCOMPARE(row.problems[0].reason, QStringLiteral("malformed row: %1 fields where the header "
                                                    "names 2")
                                         .arg((3 << 20) + 1));

    // So is an element of a hundred thousand unknown members.
    QByteArray json = "[{\"title\": \"x\"" + QByteArray(", \"a\": 1").repeated(100000) + "}]";
    QBuffer members(&json);
    QVERIFY(members.open(QIODevice::ReadOnly));
    JsonReader object(members);
    QVERIFY(object.next(row));
    // The first ten are reported one by one, and the eleventh problem sums up the other 99990, so
    // a hostile element cannot fill the memory with messages.
    QCOMPARE(row.problems.size(), 11);
    QCOMPARE(row.problems[0].where, QStringLiteral("$[0].a"));
    QCOMPARE(row.problems[9].reason, QStringLiteral("unknown field"));
    QCOMPARE(row.problems[10].reason, QStringLiteral("99990 more unknown or repeated fields"));
}

void TestInout::everyProblemReportedWithoutWriting() {
    StoreFixture fx;
    Context ctx;
    test::writeFile(fx.path("in.csv"), "title,date\r\n"
                                       "good,2024-01-01\r\n"
                                       "\"bad\r\ndate\",2024-02-30\r\n"
                                       "fine,\r\n"
                                       "x,y,z\r\n" +
                                           QByteArray(76, 'l') + ",\r\n");
    const Imported r = importFile(ctx, fx.path("in.csv"), true, {false, 5});
    QVERIFY(r.outcome.ok());
    QCOMPARE(r.summary.rows, 5);
    QCOMPARE(r.summary.refused, 3);
    QCOMPARE(r.summary.newEntries, 2);
    QStringList where;
    for (const ImportProblem& p : r.summary.problems)
        where << p.where;
    // Line numbers count physical lines: the quoted line break moves the rest down.
    QCOMPARE(where, (QStringList{"line 3, date", "line 6", "line 6, date", "line 7, title"}));
    QCOMPARE(r.summary.preview.size(), 2);
    QCOMPARE(r.summary.preview[1].title, QByteArray("fine"));
    // The argument tells whether refused rows may be skipped: with three refused the file can go
    // in only if they may.
    QVERIFY(!r.summary.importable(false));
    QVERIFY(r.summary.importable(true));
    QVERIFY(!QFile::exists(fx.path("Notivar.TPS"))); // a dry run writes nothing at all
}

void TestInout::refusedRowLeavesStoreAsItWas() {
    StoreFixture fx(kPassword);
    Context ctx;
    test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("kept"), ""});
    test::writeFile(fx.path("in.json"), "[{\"title\": \"a\", \"category_name\": \"New\"},\n"
                                        " {\"title\": \"b\", \"date\": \"yesterday\"},\n"
                                        " {\"title\": \"c\", \"os_name\": \"NewOS\"}]\n");
    // The second element has a bad date. Without leave to skip it, the good ones on either side
    // are held back as well, along with the category and system they would add.
    Imported r = importFile(ctx, fx.path("in.json"));
    QVERIFY(r.outcome.ok());
    QVERIFY(!r.summary.written);
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 1);
    QCOMPARE(test::rowCount(ctx, TableId::Category), 0);
    QCOMPARE(test::rowCount(ctx, TableId::OpSys), 0);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 0);

    // Skipping refused rows stores the others, with their journal records.
    r = importFile(ctx, fx.path("in.json"), false, {true, 0});
    QVERIFY(r.outcome.ok());
    QVERIFY(r.summary.written);
    QCOMPARE(r.summary.refused, 1);
    // The entry that was there plus the two good rows. The journal below gets two, for the
    // imported ones alone.
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 3);
    QCOMPARE(test::rowCount(ctx, TableId::Category), 1);
    QCOMPARE(test::rowCount(ctx, TableId::OpSys), 1);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 2);
}

void TestInout::cancelLeavesStoreAsItWas() {
    StoreFixture fx(kPassword);
    Context ctx;
    QByteArray csv = "title,category_name\r\n";
    for (int i = 0; i < 2000; ++i)
        csv += "entry " + QByteArray::number(i) + ",cat " + QByteArray::number(i % 3) + "\r\n";
    test::writeFile(fx.path("in.csv"), csv);
    Importer importer(ctx, fx.path("in.csv"), ImportFormat::Csv);
    ImportSummary summary;
    int calls = 0;
    // Progress up to half of the total passes freely; the second half is the storing. There the
    // first two calls return true and the third returns false, so the cancel comes when entries
    // and names may already be written inside the transaction.
    const Outcome out = importer.run(summary, {}, [&](qint64 done, qint64 total) {
        return done <= total / 2 || ++calls < 3; // cancel while storing
    });
    // A cancel the caller asked for is a success with "cancelled" set, not an error.
    QVERIFY(out.ok());
    QVERIFY(summary.cancelled);
    QVERIFY(!summary.written);
    // Exactly three: after the false no further progress is reported.
    QCOMPARE(calls, 3);
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 0);
    QCOMPARE(test::rowCount(ctx, TableId::Category), 0);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 0);
    // The store is usable afterwards: the same import runs to its end.
    ImportSummary again;
    // The same importer object is used again on purpose, so nothing left over from the cancelled
    // run may disturb it.
    QVERIFY(importer.run(again, {}).ok());
    QVERIFY(again.written);
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 2000);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 2000);
}

// Kills a station in the middle of storing and checks that neither the entries nor the journal
// kept any part of its import.
void TestInout::killedImportLeavesBothFilesAsTheyWere() {
    StoreFixture fx(kPassword);
    {
        Context ctx;
        test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("kept"), ""});
        // The journal file exists with one record, so both files have something to lose.
        TableManager& j = ctx.table(TableId::UpDate);
        j.open();
        // primeRecord by itself leaves a record in the table, the one counted after the kill.
        QVERIFY(j.primeRecord());
        j.close();
    }
    QByteArray csv = "title,description\r\n";
    for (int i = 0; i < 5000; ++i)
        csv += "entry " + QByteArray::number(i) + ",\"" + QByteArray(200, 'd') + "\"\r\n";
    test::writeFile(fx.path("in.csv"), csv);

    QProcess station;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    station.setProcessEnvironment(env);
    // The station has to work on this fixture's store, so it is started in the folder that holds
    // it.
    station.setWorkingDirectory(fx.path(""));
    station.start(INOUT_STATION, {fx.path("in.csv")});
    QVERIFY(station.waitForStarted());
    // The station prints "storing" once it is past half of its progress and then sleeps 50 ms at
    // each report, which leaves time to kill it before it commits.
    QVERIFY(station.waitForReadyRead(30000));
    QCOMPARE(station.readLine().trimmed(), QByteArray("storing"));
    // On Unix this is SIGKILL, so the station gets no chance to roll back or tidy up by itself.
    station.kill();
    QVERIFY(station.waitForFinished());

    // A hot journal is rolled back by the next connection to each file.
    Context ctx;
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 1);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 1);
    // And the files take the import whole afterwards.
    const Imported r = importFile(ctx, fx.path("in.csv"));
    QVERIFY(r.outcome.ok() && r.summary.written);
    // One entry from before plus 5000 imported; the journal adds up the same way.
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 5001);
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), 5001);
}

void TestInout::stationWritesBesideALongImport() {
    // The import holds the write lock far longer than the stations' wait
    // limit; a station that starts writing meanwhile waits while the import
    // advances, says what it waits for, and stores its entries once the
    // import is done.
    StoreFixture fx(kPassword);
    {
        Context ctx;
        test::addEntry(ctx, {1, 0, 0, {}, 0, {}, QStringLiteral("kept"), ""});
    }
    // Enough rows to keep the import storing well past the 3000 ms that these stations wait for a
    // lock without progress.
    const int rows = 60000;
    QByteArray csv = "title,description\r\n";
    for (int i = 0; i < rows; ++i)
        csv += "entry " + QByteArray::number(i) + ",\"" + QByteArray(100, 'd') + "\"\r\n";
    test::writeFile(fx.path("in.csv"), csv);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    // A value inherited from the environment must not replace that short limit, or the writer
    // could get through by plain waiting.
    env.remove("NOTIVAR_LOCK_RECOVER_MS"); // the stations' own, short limit
    QProcess import;
    import.setProcessEnvironment(env);
    import.setWorkingDirectory(fx.path(""));
    import.start(INOUT_STATION, {fx.path("in.csv")});
    // The writer may start only after "storing" has been read: before that the import might not
    // hold the lock yet, and there would be nothing to wait for.
    QVERIFY(import.waitForStarted());
    QVERIFY(import.waitForReadyRead(60000));
    QCOMPARE(import.readLine().trimmed(), QByteArray("storing"));

    QProcess writer;
    writer.setProcessEnvironment(env);
    writer.setWorkingDirectory(fx.path(""));
    writer.start(INOUT_STATION, {"--add", "3"});
    QVERIFY(writer.waitForFinished(120000));
    const QByteArray shown = writer.readAllStandardOutput();
    // The writer exits with 4 on any message, a lock timeout included, and prints it first, so the
    // end of its output explains a failure.
    QVERIFY2(writer.exitCode() == 0, shown.right(600).constData());
    QVERIFY(import.waitForFinished(120000));
    QCOMPARE(import.exitCode(), 0);
    // The notice must name what is being waited for and, in the next check, show a percentage
    // followed by an ellipsis, given here as its UTF-8 bytes.
    QVERIFY2(shown.contains("Waiting for the import at station "), shown.constData());
    QVERIFY2(shown.contains(" %)\xE2\x80\xA6"), shown.constData());

    Context ctx;
    // The entry from the setup, the 60000 imported and the writer's three, which were neither lost
    // nor given a number twice.
    QCOMPARE(test::rowCount(ctx, TableId::Tivet), 1 + rows + 3);
    // The import's records alone: the writer inserts straight into the entry table and adds
    // nothing to the journal.
    QCOMPARE(test::rowCount(ctx, TableId::UpDate), rows);
}

// No window system is needed: the tests use a core application, which is enough for QProcess and
// its waiting.
QTEST_GUILESS_MAIN(TestInout)
#include "tst_inout.moc"
