/*
 * Runs ListFormat::parse on column format strings and compares the columns it returns, or checks
 * that it refuses a bad string with a reason. Each test reads its rows from the function of the
 * same name ending in _data, which Qt Test calls first. Only parsing is involved, so the tests run
 * without an application object.
 */
#include "platform/core/ListFormat.h"

#include <QtTest>

using namespace notivar;
using A = ListColumn::Align;

// Test data is stored in QVariants, so the "expected" column can hold a ListColumn only once the
// type is declared to the meta-type system.
Q_DECLARE_METATYPE(ListColumn)

class TestListFormat : public QObject {
    Q_OBJECT
private slots:
    void columns_data();
    void columns();
    void refusesMalformed_data();
    void refusesMalformed();
};

namespace {
// Divider and resizable are fixed to true because each format checked through this helper has "|M"
// after the indent. A format without them needs its expected column built by hand.
ListColumn col(int width, A align, int indent, QString header, A headerAlign, int headerIndent,
               QString picture) {
    ListColumn c;
    c.width = width;
    c.align = align;
    c.indent = indent;
    c.divider = true;
    c.resizable = true;
    c.header = header;
    c.headerAlign = headerAlign;
    c.headerIndent = headerIndent;
    c.picture = picture;
    return c;
}
} // namespace

// The browse rows parse the same string and look at one index each. "48R(2)|M~Number~C(0)@n_10@"
// must give width 48, right aligned, indent 2, a centred header "Number" with indent 0, and the
// picture "@n_10": its leading @ is kept, the closing one dropped.
void TestListFormat::columns_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<ListColumn>("expected");
    const QString browse =
        "48R(2)|M~Number~C(0)@n_10@80L(2)|M~Category~C(0)@s100@55R(2)|M~Date~C(0)"
        "@d2b@50L(2)|M~OS~C(0)@s40@80L(2)|M~Title~C@s75@";
    QTest::newRow("browse 1") << browse << 0 << 5
                              << col(48, A::Right, 2, "Number", A::Center, 0, "@n_10");
    QTest::newRow("browse 2") << browse << 1 << 5
                              << col(80, A::Left, 2, "Category", A::Center, 0, "@s100");
    QTest::newRow("browse 3") << browse << 2 << 5
                              << col(55, A::Right, 2, "Date", A::Center, 0, "@d2b");
    QTest::newRow("browse 4") << browse << 3 << 5
                              << col(50, A::Left, 2, "OS", A::Center, 0, "@s40");
    QTest::newRow("browse 5 header without indent")
        << browse << 4 << 5 << col(80, A::Left, 2, "Title", A::Center, 0, "@s75");
    QTest::newRow("picker") << "400L(2)|M@s100@" << 0 << 1
                            << col(400, A::Left, 2, "", A::Left, 0, "@s100");
    // A default ListColumn supplies what the string leaves out, so changing a default in
    // ListColumn also changes what "30" must give.
    ListColumn plain;
    plain.width = 30;
    QTest::newRow("width only") << "30" << 0 << 1 << plain;
    ListColumn two = plain;
    two.width = 20;
    two.align = A::Center;
    // Nothing separates these columns: the digits after "L" begin the next one, so index 1 has
    // width 20.
    QTest::newRow("two columns, no picture") << "30L20C" << 1 << 2 << two;
}

void TestListFormat::columns() {
    QFETCH(QString, format);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(ListColumn, expected);
    QString error;
    const auto f = ListFormat::parse(format, &error);
    // A failed check returns from the test, so the dereferences below are reached only with a
    // parsed format.
    QVERIFY2(f, qPrintable(error));
    QCOMPARE(f->count(), count);
    const ListColumn& c = f->column(index);
    QCOMPARE(c.width, expected.width);
    QCOMPARE(int(c.align), int(expected.align));
    QCOMPARE(c.indent, expected.indent);
    QCOMPARE(c.divider, expected.divider);
    QCOMPARE(c.resizable, expected.resizable);
    QCOMPARE(c.header, expected.header);
    QCOMPARE(int(c.headerAlign), int(expected.headerAlign));
    QCOMPARE(c.headerIndent, expected.headerIndent);
    QCOMPARE(c.picture, expected.picture);
}

void TestListFormat::refusesMalformed_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("empty") << "";
    QTest::newRow("no width") << "L(2)|M@s10@";
    QTest::newRow("open header") << "40L~Name@s10@";
    QTest::newRow("open picture") << "40L(2)@s10";
    QTest::newRow("bad indent") << "40L(x)@s10@";
    QTest::newRow("unknown modifier") << "40L(2)Q@s10@";
    QTest::newRow("unknown picture") << "40L(2)@q9@";
    // The column syntax is well formed here; the refusal comes from the width inside the picture.
    QTest::newRow("absurd picture width") << "40R(2)@n777738886@";
}

void TestListFormat::refusesMalformed() {
    QFETCH(QString, format);
    QString error;
    QVERIFY(!ListFormat::parse(format, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_APPLESS_MAIN(TestListFormat)
#include "tst_listformat.moc"
