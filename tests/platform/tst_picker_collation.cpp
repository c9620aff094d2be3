// The picker compares names as the name keys of the files do (Collator).
#include "platform/widgets/Picker.h"

#include <QLineEdit>
#include <QtTest>

using namespace notivar;

class TestPickerCollation : public QObject {
    Q_OBJECT
private slots:
    void sortsFindsAndCompletesByTheCollation();
};

void TestPickerCollation::sortsFindsAndCompletesByTheCollation() {
    qputenv("NOTIVAR_COLLATION_LOCALE", "en_US"); // before the first use
    QList<PickerRow> rows = {{"Zebra", 1, {}},  {"éclair", 2, {}}, {"Über alles", 3, {}},
                             {"Яблоко", 4, {}}, {"apple", 5, {}},  {"Eagle", 6, {}}};
    Picker::sortByName(rows);
    QStringList names;
    for (const PickerRow& r : rows)
        names.append(r.name);
    QCOMPARE(names, (QStringList{"apple", "Eagle", "éclair", "Über alles", "Zebra", "Яблоко"}));

    Picker picker;
    picker.setPicture("@s75");
    picker.setRows(rows);
    QCOMPARE(picker.findName("ÜBER ALLES", Qt::CaseInsensitive), 3);
    QCOMPARE(picker.findName("uber alles", Qt::CaseInsensitive), -1); // another name
    QCOMPARE(picker.findName("ЯБЛОКО", Qt::CaseInsensitive), 5);

    // Completion keeps the typed part, so it completes only where that part
    // equals the name's beginning: "ü" completes, "u" would make "uber alles".
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.setFocus();
    QTest::sendKeyEvent(QTest::Click, &picker, Qt::Key_unknown, QStringLiteral("ü"),
                        Qt::NoModifier);
    QCOMPARE(picker.text(), QStringLiteral("über alles"));
    QCOMPARE(picker.findName(picker.text(), Qt::CaseInsensitive), 3);
    picker.setText({});
    QTest::keyClicks(&picker, "u");
    QCOMPARE(picker.text(), QStringLiteral("u"));
    picker.setText({});
    QTest::sendKeyEvent(QTest::Click, &picker, Qt::Key_unknown, QStringLiteral("я"),
                        Qt::NoModifier);
    QCOMPARE(picker.text(), QStringLiteral("яблоко"));
}

QTEST_MAIN(TestPickerCollation)
#include "tst_picker_collation.moc"
