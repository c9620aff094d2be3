// What every window built from a layout owes the desktop it runs on: text
// that reads under a light and a dark palette, names for a screen reader,
// the desktop's font size, and fields tall enough for their text.
#include "platform/widgets/Colours.h"
#include "platform/widgets/LayoutFont.h"
#include "platform/widgets/Resizer.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace notivar;

namespace {

// Names without the .json ending, in name order, as WindowLayout::load takes them. Tests that loop
// over them cover a new layout file without being changed.
QStringList layoutNames() {
    QStringList names;
    for (const QString& f : QDir(NOTIVAR_LAYOUT_DIR).entryList({"*.json"}, QDir::Files, QDir::Name))
        names.append(QFileInfo(f).completeBaseName());
    return names;
}

// Each colour is set without naming a group, so it holds for active, inactive and disabled alike.
// The contrast test relies on this when it reads a disabled field's colours.
QPalette darkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// These kinds paint Text on Base; tables and multi-line text panes count through
// QAbstractScrollArea. The contrast test uses this to pick the colours and the name test to tell
// fields from prompts and buttons.
bool paintsOnBase(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// The colour a transparent control's text is painted on: the nearest
// ancestor that fills its own background, else the window's.
QColor shownOn(const QWidget* w) {
    // The search starts at the control itself, so a label that fills its own background is
    // measured against that fill.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(QPalette::Window);
    }
    return w->palette().color(QPalette::Window);
}

// A layout built on its own top-level widget. If the layout does not load, controls stays null and
// the reason is printed, so a test checks controls before using it.
struct Built {
    QWidget window;
    WindowControls* controls = nullptr;
    explicit Built(const QString& name) {
        QString error;
        const auto layout = WindowLayout::load(name, &error);
        if (layout)
            controls = WindowControls::build(*layout, &window);
        else
            qWarning("%s: %s", qPrintable(name), qPrintable(error));
    }
};

} // namespace

// Palette and font belong to the whole application. A test that changes them saves the old value
// first and puts it back as its last step, for the tests that follow.
class TestLayoutCitizen : public QObject {
    Q_OBJECT
private slots:
    void textReadsUnderEveryPalette_data();
    void textReadsUnderEveryPalette();
    void everyFieldHasAName();
    void tabCaptionsTakeTheThemesColours();
    void promptsNameTheirFields();
    void layoutFontFollowsTheDesktop();
    void fieldsFitTheirFont();
    void enlargedFormGivesTheRoomToTheDescription();
};

// Each layout gives two rows, such as "BrowseTivet light" and "BrowseTivet dark", so a failure
// names both the window and the palette.
void TestLayoutCitizen::textReadsUnderEveryPalette_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("dark");
    for (const QString& name : layoutNames()) {
        QTest::newRow(qPrintable(name + " light")) << name << false;
        QTest::newRow(qPrintable(name + " dark")) << name << true;
    }
}

void TestLayoutCitizen::textReadsUnderEveryPalette() {
    QFETCH(QString, layout);
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    // Set before the window is built, so that the layout's colours are worked out under the
    // palette being tested.
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    {
        // The inner block destroys the window before the old palette is put back.
        Built b(layout);
        QVERIFY(b.controls);
        for (QWidget* w : b.controls->inOrder()) {
            // Disabled controls are exempt (WCAG 1.4.3), unless the layout
            // gave them colours: the form's record number still shows.
            const bool ownBase = w->palette().isBrushSet(QPalette::Active, QPalette::Base);
            if (!w->isEnabled() && !ownBase)
                continue;
            // Qt paints a disabled control from the Disabled group, so those are the colours to
            // measure for it.
            const QPalette::ColorGroup group =
                w->isEnabled() ? QPalette::Active : QPalette::Disabled;
            QColor text, on;
            if (paintsOnBase(w)) {
                text = w->palette().color(group, QPalette::Text);
                on = w->palette().color(group, QPalette::Base);
            } else if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) {
                text = w->palette().color(group, QPalette::WindowText);
                // Labels and check boxes have no base of their own, so what matters is the
                // background that shows through from behind.
                on = shownOn(w);
            } else {
                continue;
            }
            const double ratio = contrastRatio(text, on);
            // 4.5:1 is the WCAG minimum for text of normal size. By its formula the dark palette's
            // #eeeeee on #353535 comes to about 10.6:1, so a failure there points to a colour the
            // layout chose.
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                                  .arg(w->objectName(), text.name(), on.name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }
    QApplication::setPalette(before);
}

void TestLayoutCitizen::everyFieldHasAName() {
    for (const QString& name : layoutNames()) {
        Built b(name);
        QVERIFY(b.controls);
        for (QWidget* w : b.controls->inOrder()) {
            if (!paintsOnBase(w)) // prompts and buttons say their own text
                continue;
            // Asks the accessibility interface, as a screen reader does, so a name counts wherever
            // it comes from: a prompt, a tooltip or one set directly.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(name + " " + w->objectName()));
        }
    }
}

// A sheet's tabs are painted by the style in the theme's colours; their
// captions must not take the text colour chosen for the window's own
// background (white on the browse's green: white on the selected tab).
void TestLayoutCitizen::tabCaptionsTakeTheThemesColours() {
    Built b(QStringLiteral("BrowseTivet"));
    QVERIFY(b.controls);
    // The tab bar is an inner child of the sheet with a palette of its own, so it has to be looked
    // up beneath the labelled control.
    auto* bar = b.controls->control(QStringLiteral("?CURRENTTAB"))->findChild<QTabBar*>();
    QVERIFY(bar);
    // The application's palette for this kind of widget, before anything inherited from the window
    // is mixed in.
    const QPalette theme = QApplication::palette(bar);
    for (const QPalette::ColorRole r :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Window, QPalette::Button})
        QCOMPARE(bar->palette().color(QPalette::Active, r), theme.color(QPalette::Active, r));
}

void TestLayoutCitizen::promptsNameTheirFields() {
    Built b(QStringLiteral("UpdateTivet"));
    QVERIFY(b.controls);
    // The expected name is the caption the user sees, not the label: ?OPS:NAME is announced as
    // "Operating System".
    const struct {
        const char* field;
        const char* name;
    } cases[] = {
        {"?TIVT:RECORDNUMBER", "Record Number"},
        {"?TIVT:DATEOFRECORD", "Date Of Record"},
        {"?CTGR:DESCRIPTION", "Category"},
        {"?OPS:NAME", "Operating System"},
        {"?TIVT:TITLE", "Title"},
        {"?TIVT:DESCRIPTION", "Type in the specifics of the article."}, // no prompt: its tooltip
    };
    for (const auto& c : cases) {
        QWidget* w = b.controls->control(QString::fromLatin1(c.field));
        QVERIFY2(w, c.field);
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name),
                 QString::fromLatin1(c.name));
    }
    // The entry part of a picker, where the focus lands, says it too.
    for (const char* combo : {"?CTGR:DESCRIPTION", "?OPS:NAME"}) {
        // An editable combo box holds a separate line edit with its own accessibility interface.
        // Naming the combo box alone would leave the focused part without a name.
        auto* c = qobject_cast<QComboBox*>(b.controls->control(QString::fromLatin1(combo)));
        QVERIFY2(c && c->lineEdit(), combo);
        QCOMPARE(QAccessible::queryAccessibleInterface(c->lineEdit())->text(QAccessible::Name),
                 c->accessibleName());
    }
    auto* prompt = qobject_cast<QLabel*>(b.controls->control(QStringLiteral("?TIVT:TITLE:PROMPT")));
    QVERIFY(prompt);
    // The buddy link is also what lets a prompt's shortcut key move the focus to its field.
    QCOMPARE(prompt->buddy(), b.controls->control(QStringLiteral("?TIVT:TITLE")));
}

void TestLayoutCitizen::layoutFontFollowsTheDesktop() {
    const QFont before = QApplication::font();
    // One size near the usual and one much larger, so that a fixed size in the code could not pass
    // both.
    for (double desktop : {9.0, 16.0}) {
        QFont f = before;
        f.setPointSizeF(desktop);
        QApplication::setFont(f);
        // A layout's 8 points stand for the desktop's own size and other sizes scale with it: on a
        // 9 point desktop 8 becomes 9 and 16 becomes 18.
        QCOMPARE(layoutFont(QStringLiteral("MS Sans Serif"), 8).pointSizeF(), desktop);
        QCOMPARE(layoutFont(QStringLiteral("MS Sans Serif"), 16).pointSizeF(), desktop * 2);
        Built b(QStringLiteral("UpdateTivet"));
        QCOMPARE(b.window.font().pointSizeF(), desktop);
    }
    QApplication::setFont(before);
}

void TestLayoutCitizen::fieldsFitTheirFont() {
    const QFont before = QApplication::font();
    for (double desktop : {9.0, 16.0}) {
        QFont f = before;
        f.setPointSizeF(desktop);
        // The font has to be in place before Built runs, because the build takes its sizes from
        // it.
        QApplication::setFont(f);
        for (const QString& name : layoutNames()) {
            Built b(name);
            QVERIFY(b.controls);
            for (QWidget* w : b.controls->inOrder()) {
                if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
                    continue;
                // A field lower than its minimum size hint would cut off its text. The message
                // gives layout, control, font size and both heights.
                QVERIFY2(w->height() >= w->minimumSizeHint().height(),
                         qPrintable(QStringLiteral("%1 %2 at %3 pt: %4 < %5")
                                        .arg(name, w->objectName())
                                        .arg(desktop)
                                        .arg(w->height())
                                        .arg(w->minimumSizeHint().height())));
            }
        }
    }
    QApplication::setFont(before);
}

void TestLayoutCitizen::enlargedFormGivesTheRoomToTheDescription() {
    Built b(QStringLiteral("UpdateTivet"));
    QVERIFY(b.controls);
    new Resizer(b.controls);
    b.window.show();
    QWidget* title = b.controls->control(QStringLiteral("?TIVT:TITLE"));
    QWidget* description = b.controls->control(QStringLiteral("?TIVT:DESCRIPTION"));
    // Gap and height are taken at the design size, before the window grows; the checks below
    // compare against them.
    const int gap = description->y() - (title->y() + title->height());
    const int height = description->height();
    b.window.resize(b.window.width() + 150, b.window.height() + 200);
    // Waits, because the controls may be moved only once the event loop has run.
    QTRY_COMPARE(description->y() - (title->y() + title->height()), gap);
    // Of the 200 pixels added, at least 190 must go to the description; the other 10 are
    // tolerance. With the gap unchanged, the growth cannot have gone into empty space above it.
    QVERIFY2(description->height() >= height + 190,
             qPrintable(QStringLiteral("%1 -> %2").arg(height).arg(description->height())));
}

// Widgets, palettes and fonts need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestLayoutCitizen)
#include "tst_layout_citizen.moc"
