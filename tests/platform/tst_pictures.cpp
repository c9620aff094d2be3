/*
 * Checks the conversions between stored values and the text shown for them, in both directions.
 * Picture::parse turns a picture string into a Picture, which formats numbers, day numbers and
 * text and reads typed numbers back; free functions convert between dates and day numbers and read
 * typed dates. Most cases sit in tables, where a refused input is a row of its own. No window is
 * needed, so the tests run without an application object.
 */
#include "platform/core/Pictures.h"

#include <QtTest>

using namespace notivar;

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void dayNumbers();
    void parsesDates_data();
    void parsesDates();
    void parsesNumbers_data();
    void parsesNumbers();
    void textPictureKeepsWholeCharacters();
    void widthsAreBounded_data();
    void widthsAreBounded();
};

void TestPictures::formats_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("shown");
    // Picture::format takes an integer for date pictures too, so the dates enter the table as day
    // numbers.
    const qint64 jan5 = pictures::dayNumberFromDate(QDate(2006, 1, 5));
    const qint64 dec25 = pictures::dayNumberFromDate(QDate(2006, 12, 25));
    // The number is right aligned in 10 positions: 8 blanks, then "42".
    QTest::newRow("n_10") << "@n_10" << qint64(42) << "        42";
    QTest::newRow("n_10 no separator") << "@n_10" << qint64(1234567) << "   1234567";
    QTest::newRow("n_6 zero") << "@n_6" << qint64(0) << "     0";
    // The leading @ of a picture may be left out.
    QTest::newRow("n_6 1234") << "n_6" << qint64(1234) << "  1234";
    QTest::newRow("n_3 7") << "@n_3" << qint64(7) << "  7";
    // The width is a minimum for numbers: digits are never cut off, since a shortened number would
    // read as another value.
    QTest::newRow("n_3 too wide shown whole") << "@n_3" << qint64(12345) << "12345";
    QTest::newRow("n_3 negative") << "@n_3" << qint64(-5) << " -5";
    // Without the underscore the digits are grouped by commas, which count towards the width: 9
    // characters and one blank make 10.
    QTest::newRow("n10 grouped") << "@n10" << qint64(1234567) << " 1,234,567";
    // The month is padded with a blank and the day with a zero, so a date before October is as
    // wide as one in December.
    QTest::newRow("d2b january") << "@d2b" << jan5 << " 1/05/2006";
    QTest::newRow("d2b december") << "@d2b" << dec25 << "12/25/2006";
    // Day 0 means no date and gives an empty text, not 10 blanks.
    QTest::newRow("d2b zero blank") << "@d2b" << qint64(0) << "";
    QTest::newRow("d2b day 4") << "@d2b" << qint64(4) << " 1/01/1801";
}

void TestPictures::formats() {
    QFETCH(QString, picture);
    QFETCH(qint64, value);
    QFETCH(QString, shown);
    const Picture p = Picture::parse(picture);
    QVERIFY(p.isValid());
    QCOMPARE(p.format(value), shown);
}

void TestPictures::dayNumbers() {
    QCOMPARE(pictures::dayNumberFromDate(QDate(1801, 1, 1)), 4);
    QCOMPARE(pictures::dateFromDayNumber(4), QDate(1801, 1, 1));
    // Day 4 is January 1, 1801, so three days earlier is December 29, 1800.
    QCOMPARE(pictures::dateFromDayNumber(1), QDate(1800, 12, 29));
    // Day 0 and the invalid QDate map to each other, so an empty date survives the round trip.
    QVERIFY(!pictures::dateFromDayNumber(0).isValid());
    QCOMPARE(pictures::dayNumberFromDate(QDate()), 0);
    // Round trip across leap days and centuries.
    for (const QDate d : {QDate(1900, 2, 28), QDate(1900, 3, 1), QDate(2000, 2, 29),
                          QDate(2006, 1, 5), QDate(9999, 12, 31)})
        QCOMPARE(pictures::dateFromDayNumber(pictures::dayNumberFromDate(d)), d);
    // 2000 is divisible by 400 and so a leap year: February 29 lies between the two dates and
    // makes the difference 2.
    QCOMPARE(pictures::dayNumberFromDate(QDate(2000, 3, 1)) -
                 pictures::dayNumberFromDate(QDate(2000, 2, 28)),
             2);
}

void TestPictures::parsesDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDate>("date"); // invalid = day 0
    QTest::newRow("m/d/yyyy") << "1/5/2006" << true << QDate(2006, 1, 5);
    QTest::newRow("mm/dd/yyyy") << "01/05/2006" << true << QDate(2006, 1, 5);
    // Text produced by the date picture, with its leading blank, must be readable again.
    QTest::newRow("as shown") << " 1/05/2006" << true << QDate(2006, 1, 5);
    QTest::newRow("yy in window") << "1/5/06" << true << QDate(2006, 1, 5);
    // With the reference year 2026 the window ends 20 years ahead, at 2046. "46" therefore gives
    // 2046, while "47" would be 2047 and falls back to 1947.
    QTest::newRow("yy at window end") << "1/5/46" << true << QDate(2046, 1, 5);
    QTest::newRow("yy past window") << "1/5/47" << true << QDate(1947, 1, 5);
    QTest::newRow("yy 99") << "12/31/99" << true << QDate(1999, 12, 31);
    QTest::newRow("dashes") << "2-29-2000" << true << QDate(2000, 2, 29);
    // Blank input is accepted as no date and gives day 0; it is not an error.
    QTest::newRow("blank") << "   " << true << QDate();
    QTest::newRow("feb 31") << "2/31/2006" << false << QDate();
    QTest::newRow("feb 29 non-leap") << "2/29/1900" << false << QDate();
    QTest::newRow("month 13") << "13/1/2006" << false << QDate();
    QTest::newRow("day 0") << "1/0/2006" << false << QDate();
    // This date would be day 3. Typed dates start at 1801, although dateFromDayNumber still
    // converts the days before it.
    QTest::newRow("before 1801") << "12/31/1800" << false << QDate();
    QTest::newRow("three-digit year") << "1/5/206" << false << QDate();
    QTest::newRow("letters") << "jan 5 2006" << false << QDate();
    QTest::newRow("missing year") << "1/5" << false << QDate();
}

void TestPictures::parsesDates() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QDate, date);
    int32_t day = -1;
    // The fixed reference year keeps the two-digit rows independent of today's date. The start
    // value -1 differs from every expected day, so a success that leaves day unset is noticed.
    QCOMPARE(pictures::parseDate(text, &day, 2026), ok);
    if (ok)
        QCOMPARE(day, pictures::dayNumberFromDate(date));
}

void TestPictures::parsesNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("padded") << "        42" << true << qint64(42);
    QTest::newRow("blank") << "" << true << qint64(0);
    QTest::newRow("negative") << "-17" << true << qint64(-17);
    QTest::newRow("grouped") << "1,234,567" << true << qint64(1234567);
    // Commas are optional, but where they occur they must set off groups of three digits.
    QTest::newRow("bad grouping") << "12,34" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
}

void TestPictures::parsesNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    int64_t v = -1;
    QCOMPARE(Picture::parse("@n_10").parse(text, &v), ok);
    // After a refusal the output is not compared, so the value column has no meaning in those
    // rows.
    if (ok)
        QCOMPARE(qint64(v), value);
}

void TestPictures::textPictureKeepsWholeCharacters() {
    const Picture p = Picture::parse("@s3");
    QCOMPARE(p.kind(), Picture::Kind::Text);
    QCOMPARE(p.formatText("abcdef"), QString("abc"));
    // Trailing blanks are dropped, so text padded to a fixed length is shown without its padding.
    QCOMPARE(p.formatText("ab   "), QString("ab"));
    // A character outside the BMP is two UTF-16 units: not split in half.
    QCOMPARE(p.formatText(QString("ab") + QString::fromUcs4(U"\U0001F600")), QString("ab"));
    QVERIFY(!Picture::parse("@x9").isValid());
    QVERIFY(!Picture::parse("@s0").isValid());
}

// A width no layout can use would make every value padded to it (gigabytes
// for "@n777738886"): refused with a reason, up to the widest useful one.
void TestPictures::widthsAreBounded_data() {
    QTest::addColumn<QString>("picture");
    // An invalid picture must also report width 0, so this one column gives both the expected
    // validity and the expected width.
    QTest::addColumn<int>("width"); // 0: refused
    QTest::addColumn<QString>("why");
    QTest::newRow("widest number") << "@n_32" << 32 << "";
    QTest::newRow("number one wider") << "@n33" << 0 << "wider than the 32 positions";
    // The message quotes the picture with its @ even when the input had none.
    QTest::newRow("absurd number") << "n777738886" << 0 << "\"@n777738886\" is wider";
    // The number does not fit in 64 bits; it must be refused as too wide, not wrap round to some
    // smaller width.
    QTest::newRow("past 64 bits") << "@n_99999999999999999999" << 0 << "wider";
    QTest::newRow("widest text") << "@s32767" << 32767 << "";
    QTest::newRow("text one wider") << "@s32768" << 0 << "wider than the 32767 positions";
    QTest::newRow("no width") << "@s0" << 0 << "no width";
    QTest::newRow("unknown") << "@x9" << 0 << "unknown picture \"@x9\"";
}

void TestPictures::widthsAreBounded() {
    QFETCH(QString, picture);
    QFETCH(int, width);
    QFETCH(QString, why);
    QString error;
    const Picture p = Picture::parse(picture, &error);
    QCOMPARE(p.isValid(), width > 0);
    QCOMPARE(p.width(), width);
    // An empty "why" requires the error to stay empty; otherwise it is only a part that the
    // message must contain.
    QVERIFY2(why.isEmpty() ? error.isEmpty() : error.contains(why), qPrintable(error));
    // The sign counts as a position: "-1234" under "@n_32" gets 27 blanks in front.
    if (p.kind() == Picture::Kind::Number)
        QCOMPARE(p.format(-1234).size(), width);
}

QTEST_APPLESS_MAIN(TestPictures)
#include "tst_pictures.moc"
