/*
 * Checks the way from a layout's JSON text to a window of working controls. Most tests build the
 * sample window and compare its widgets with the design: their kind, their place in dialog units
 * turned into pixels, their Tab order and how much text they accept. Others hand broken JSON to
 * the parser and look for the reason in its error. The last goes through the layout directory and
 * builds each file in it. Tests of focus and position show the window first, since Qt gives focus
 * and final geometry only to a shown one.
 */
#include "LayoutFixture.h"

#include "platform/widgets/DialogUnits.h"
#include "platform/widgets/LayoutFont.h"
#include "platform/widgets/Picker.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace notivar;

// Tests that need a window build a fresh one, so focus, text or a selected tab left by one does
// not reach the next.
class TestLayouts : public QObject {
    Q_OBJECT
private slots:
    void dialogUnitsFollowTheFont();
    void dialogUnitRectsTouch();
    void missingFontsResolve();
    void buildsEveryControl();
    void placesInWindowCoordinates();
    void tabOrderIsCreationOrder();
    void entryLimitIsInUtf8Bytes_data();
    void entryLimitIsInUtf8Bytes();
    void refusesBadLayouts_data();
    void refusesBadLayouts();
    void everyLayoutFileLoadsAndBuilds();
};

void TestLayouts::dialogUnitsFollowTheFont() {
    const QFont font = layoutFont("MS Sans Serif", 8);
    const DialogUnits du(font);
    const QFontMetricsF fm(font);
    // The mean width over the 52 letters. A horizontal unit is a quarter of it and a vertical unit
    // an eighth of the font's height: with a mean of 8 pixels and a height of 16, both units are 2
    // pixels and 400 by 80 units become 800 by 160.
    const double average =
        fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    QCOMPARE(du.horizontalUnit(), average / 4);
    QCOMPARE(du.verticalUnit(), fm.height() / 8.0);
    // A bigger font gives bigger units, so layouts keep their proportions.
    const DialogUnits big(layoutFont("MS Sans Serif", 16));
    // The font is twice as large; the factor 1.6 leaves room for fonts whose metrics do not scale
    // exactly.
    QVERIFY(big.horizontalUnit() > du.horizontalUnit() * 1.6);
    QVERIFY(big.verticalUnit() > du.verticalUnit() * 1.6);
    QCOMPARE(du.toPixels(QSize(400, 80)),
             QSize(qRound(400 * du.horizontalUnit()), qRound(80 * du.verticalUnit())));
    // Whole pixels must lead back to the same units. At 1.75 pixels a unit, 11 becomes 19 pixels,
    // and 19 / 1.75 = 10.86 rounds to 11 again.
    for (const QPoint p : {QPoint(0, 0), QPoint(11, 24), QPoint(422, 265)})
        QCOMPARE(du.toUnits(du.toPixels(p)), p);
}

void TestLayouts::dialogUnitRectsTouch() {
    // Unit sizes that round differently at each edge.
    QFont font = layoutFont("MS Sans Serif", 9);
    const DialogUnits du(font);
    // Edges have to be rounded, not widths. At 1.5 pixels a unit a control from 1 to 8 starts at
    // pixel 2; its width rounded alone is 11 and would end at 13, while its neighbour starts at
    // 12.
    for (int x = 0; x < 40; ++x) {
        const QRect a = du.toPixels(QRect(x, x, 7, 3));
        const QRect b = du.toPixels(QRect(x + 7, x + 3, 5, 5));
        // x() + width() is the first pixel past the rectangle; QRect::right() is one less and
        // would not meet the neighbour.
        QCOMPARE(a.x() + a.width(), b.x());
        QCOMPARE(a.y() + a.height(), b.y());
    }
}

void TestLayouts::missingFontsResolve() {
    // The font Qt then uses is the one fontconfig chose (Qt may add a
    // foundry in brackets).
    for (const char* name : {"MS Sans Serif", "Arial Black", "Times New Roman"}) {
        const QString family = resolveFontFamily(name);
        // A family equal to the requested name fails, so the test expects a machine on which these
        // fonts have to be replaced.
        QVERIFY2(!family.isEmpty() && family != name, name);
        // QFontInfo reports the font really in use, whereas QFont would only repeat the request.
        const QString used = QFontInfo(layoutFont(name, 8)).family();
        QVERIFY2(used.startsWith(family), qPrintable(used + " / " + family));
    }
}

void TestLayouts::buildsEveryControl() {
    SampleWindow s;
    const WindowLayout& layout = s.controls->layout();
    QCOMPARE(s.controls->inOrder().size(), layout.controls.size());
    for (const ControlDef& def : layout.controls) {
        // Found by object name, by label and by number, a control must be the same widget each
        // time; focusedLabel() depends on the name and the number property set here.
        QWidget* w = s.window->findChild<QWidget*>(def.label);
        QVERIFY2(w, qPrintable(def.label));
        QCOMPARE(w, s.controls->control(def.label));
        QCOMPARE(w, s.controls->control(def.number));
        QCOMPARE(w->property("notivarNumber").toInt(), def.number);
    }
    // get with a type checks the widget's class, so these lines fix which widget each kind of
    // control becomes.
    QVERIFY(s.get<QTableView>("?BROWSE:1"));
    QVERIFY(s.get<QPlainTextEdit>("?PANE:1"));
    QVERIFY(s.get<QLabel>("?NAME:PROMPT"));
    QVERIFY(s.get<Picker>("?PICK"));
    QCOMPARE(s.get<Picker>("?PICK")->byteLimit(), 10);
    auto* sheet = s.get<QTabWidget>("?CURRENTTAB");
    QVERIFY(sheet);
    QCOMPARE(sheet->count(), 2);
    QCOMPARE(sheet->widget(1), s.get("?TAB:2"));
    QCOMPARE(sheet->tabText(1), QString("Second"));
    // The field must sit inside the second page, or it would stay visible when the first tab is
    // chosen.
    QVERIFY(sheet->widget(1)->isAncestorOf(s.get("?NAME")));
    QVERIFY(s.get<QPushButton>("?CHANGE:2")->isDefault());
    QCOMPARE(s.get("?INSERT:2")->toolTip(), QString("Add a new record to the database."));
    QVERIFY(!s.get("?NUMBER")->isEnabled());
    // Focus by click alone keeps the field out of the Tab chain, which the Tab order test counts
    // on.
    QCOMPARE(s.get("?NUMBER")->focusPolicy(), Qt::ClickFocus);
    QVERIFY(s.get<QLineEdit>("?NUMBER")->alignment() & Qt::AlignRight);
    QCOMPARE(s.window->size(), s.controls->units().toPixels(QSize(422, 265)));
}

void TestLayouts::placesInWindowCoordinates() {
    SampleWindow s;
    QVERIFY(s.show());
    const DialogUnits& du = s.controls->units();
    // A control on a tab page has a position relative to that page, so it is mapped to the window
    // before being compared with the design.
    auto windowRect = [&](const char* label) {
        QWidget* w = s.get(label);
        return QRect(w->mapTo(s.window.get(), QPoint(0, 0)), w->size());
    };
    QCOMPARE(windowRect("?INSERT:2"), du.toPixels(QRect(215, 225, 45, 14)));
    // On a tab, still relative to the window's client area.
    QCOMPARE(windowRect("?VIEW:1"), du.toPixels(QRect(363, 225, 45, 14)));
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(1);
    // A one-line field keeps its place and width, and is at least as tall as
    // its text needs, about the middle of its design rectangle.
    const QRect name = du.toPixels(QRect(40, 111, 100, 10));
    // The page has just been switched to, so its layout may settle only after some events. This
    // check waits; the ones after it then read settled positions.
    QTRY_COMPARE(windowRect("?NAME").x(), name.x());
    QCOMPARE(windowRect("?NAME").width(), name.width());
    QCOMPARE(windowRect("?NAME").height(),
             qMax(name.height(), s.get("?NAME")->minimumSizeHint().height()));
    // The field grows equally above and below its design rectangle; an odd difference in height
    // shifts the middle by up to a pixel.
    QVERIFY(qAbs(windowRect("?NAME").center().y() - name.center().y()) <= 1);
    // A prompt without a size takes its text's.
    QCOMPARE(s.get("?NAME:PROMPT")->size(), s.get("?NAME:PROMPT")->sizeHint());
    QCOMPARE(windowRect("?NAME:PROMPT").topLeft(), du.toPixels(QPoint(11, 111)));
    // Controls inside the sheet's rectangle but not on a tab show above it.
    QWidget* atAdd = s.window->childAt(windowRect("?INSERT:2").center());
    // childAt returns the deepest widget at the point, which may be a part inside the button, so a
    // descendant counts as well.
    QVERIFY(atAdd == s.get("?INSERT:2") || s.get("?INSERT:2")->isAncestorOf(atAdd));
}

void TestLayouts::tabOrderIsCreationOrder() {
    SampleWindow s;
    QVERIFY(s.show());
    s.get("?BROWSE:1")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?BROWSE:1"));
    // The list ends where it began, so the loop walks one full round and shows that Tab wraps.
    // Controls of the hidden second page do not appear in it.
    const QStringList first = {"?INSERT:2", "?CHANGE:2", "?CURRENTTAB", "?PANE:1",
                               "?VIEW:1",   "?HELP",     "?CLOSE",      "?BROWSE:1"};
    for (const QString& next : first) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedLabel(), next);
    }
    // The second tab: its controls replace the first tab's; the disabled,
    // skipped number entry is passed over.
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(1);
    s.get("?CURRENTTAB")->setFocus();
    QTRY_COMPARE(focusedLabel(), QString("?CURRENTTAB"));
    // ?HELP comes after the page's own controls, so reaching it shows that nothing on the page was
    // visited beyond these two.
    for (const char* next : {"?NAME", "?PICK", "?HELP"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedLabel(), QString(next));
    }
    // FIRSTFIELD-style start: from the prompt on, the first that takes it.
    QVERIFY(s.controls->focusFrom("?NAME:PROMPT"));
    QCOMPARE(focusedLabel(), QString("?NAME"));
}

void TestLayouts::entryLimitIsInUtf8Bytes_data() {
    // ?NAME has "@s5": five bytes of UTF-8.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    const QString e = QString::fromUtf8("\xC3\xA9");        // é, 2 bytes
    const QString euro = QString::fromUtf8("\xE2\x82\xAC"); // €, 3 bytes
    const QString smile = QString::fromUcs4(U"\U0001F600"); // 4 bytes, 2 UTF-16 units
    QTest::newRow("fits") << "" << 0 << "ab" + e + "c"
                          << "ab" + e + "c";
    // "abéc" has four characters but 2 + 2 + 1 = 5 bytes, so it is already full; a limit counted
    // in characters would let the "d" in.
    QTest::newRow("sixth byte refused") << "ab" + e + "c" << 5 << "d"
                                        << "ab" + e + "c";
    QTest::newRow("two-byte char at 4 bytes refused") << "abcd" << 4 << e << "abcd";
    // Four bytes are taken, leaving room for one: "X" goes in, "Y" is dropped, and "bcd" is not
    // pushed out at the end.
    QTest::newRow("typing in the middle keeps the tail") << "abcd" << 1 << "XY"
                                                         << "aXbcd";
    // 1 + 3 = 4 bytes fit, and the second sign would make 7. It is dropped whole, not cut after
    // its first byte.
    QTest::newRow("paste cut at a character") << "a" << 1 << euro + euro << "a" + euro;
    // 2 + 4 = 6 bytes is one too many. Both UTF-16 units must go, as half a pair is not a
    // character.
    QTest::newRow("surrogate pair not split") << "ab" << 2 << smile << "ab";
    QTest::newRow("surrogate pair fits") << "a" << 1 << smile << "a" + smile;
}

void TestLayouts::entryLimitIsInUtf8Bytes() {
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    SampleWindow s;
    auto* edit = s.get<QLineEdit>("?NAME");
    edit->setText(start);
    edit->setCursorPosition(cursor);
    edit->insert(typed); // the path of typing and pasting: through the validator
    QCOMPARE(edit->text(), result);
    QVERIFY(edit->text().toUtf8().size() <= 5);
}

void TestLayouts::refusesBadLayouts_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    const QByteArray head = R"({"name":"W","size":[100,50],"controls":[)";
    // Wraps the controls in a window that is otherwise valid, so the fault in the row is the only
    // reason to refuse it.
    auto w = [&](const char* controls) { return head + controls + "]}"; };
    QTest::newRow("not json") << QByteArray("{") << "JSON";
    QTest::newRow("no size") << QByteArray(R"({"name":"W"})") << "size";
    QTest::newRow("unknown window key")
        << QByteArray(R"({"name":"W","size":[1,1],"colour":"#fff"})") << "colour";
    QTest::newRow("unknown control key")
        << w(R"({"no":1,"kind":"button","label":"?OK","at":[1,1],"tooltip":"x"})") << "tooltip";
    // The first control has number 2: numbering must start at 1 and follow the order in the file.
    QTest::newRow("numbers out of order")
        << w(R"({"no":2,"kind":"button","label":"?OK","at":[1,1]})") << "\"no\"";
    QTest::newRow("label without ?")
        << w(R"({"no":1,"kind":"button","label":"OK","at":[1,1]})") << "label";
    // Both numbers are in order here, so the repeated label alone causes the refusal.
    QTest::newRow("label twice") << w(R"({"no":1,"kind":"button","label":"?OK","at":[1,1]},
                                         {"no":2,"kind":"button","label":"?OK","at":[1,1]})")
                                 << "twice";
    QTest::newRow("unknown kind") << w(R"({"no":1,"kind":"slider","label":"?S","at":[1,1]})")
                                  << "kind";
    QTest::newRow("tab outside a sheet")
        << w(R"({"no":1,"kind":"tab","label":"?T","text":"x"})") << "sheet";
    QTest::newRow("control on a missing tab")
        << w(R"({"no":1,"kind":"entry","label":"?E","at":[1,1,5,5],"parent":"?T"})") << "parent";
    QTest::newRow("bad picture")
        << w(R"({"no":1,"kind":"entry","label":"?E","at":[1,1,5,5],"picture":"@q9"})") << "picture";
    // Refused when the layout loads, naming the control, before any value
    // is padded to it.
    QTest::newRow("absurd picture width")
        << w(R"({"no":1,"kind":"entry","label":"?E","at":[1,1,5,5],"picture":"n777738886"})")
        << "control 1 (?E): picture \"@n777738886\" is wider";
    QTest::newRow("absurd column picture width")
        << w(R"({"no":1,"kind":"list","label":"?L","at":[1,1,5,5],"format":"40R@n777738886@"})")
        << "control 1 (?L): list format: picture \"@n777738886\" is wider";
    QTest::newRow("bad list format")
        << w(R"({"no":1,"kind":"list","label":"?L","at":[1,1,5,5],"format":"40L(2)@s10"})")
        << "format";
    QTest::newRow("bad colour")
        << w(R"({"no":1,"kind":"entry","label":"?E","at":[1,1,5,5],"background":"green"})")
        << "colour";
    QTest::newRow("default on a prompt")
        << w(R"({"no":1,"kind":"prompt","label":"?P","at":[1,1],"default":true})") << "default";
}

void TestLayouts::refusesBadLayouts() {
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!WindowLayout::fromJson(json, &error));
    // Only a part of the message is looked for, in either case, so its wording may change as long
    // as it names the cause.
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
}

void TestLayouts::everyLayoutFileLoadsAndBuilds() {
    // Every file in resources/layouts is embedded, parses and builds.
    const QStringList files =
        QDir(NOTIVAR_LAYOUT_DIR).entryList({"*.json"}, QDir::Files, QDir::Name);
    QStringList names;
    for (const QString& f : files)
        names.append(QFileInfo(f).completeBaseName());
    // Names and order must both match. A file added to the directory but not embedded fails here,
    // and so does one embedded but no longer in the directory.
    QCOMPARE(WindowLayout::embedded(), names);
    for (const QString& name : names) {
        QString error;
        const auto layout = WindowLayout::load(name, &error);
        QVERIFY2(layout, qPrintable(error));
        // A new window for each layout, so labels used in several layouts cannot be mistaken for
        // one another.
        QWidget window;
        WindowControls* controls = WindowControls::build(*layout, &window);
        for (const ControlDef& def : layout->controls)
            QVERIFY2(controls->control(def.label), qPrintable(name + " " + def.label));
    }
    // With no files the loop checks nothing, so this leaves a note in the test's output.
    if (names.isEmpty())
        qInfo("no layout files yet in %s", NOTIVAR_LAYOUT_DIR);
}

QTEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
