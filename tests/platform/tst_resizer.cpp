#include "LayoutFixture.h"

#include "platform/widgets/Resizer.h"

#include <QTabWidget>

using namespace notivar;

class TestResizer : public QObject {
    Q_OBJECT
private slots:
    void spreadsTwiceAndBack();
};

namespace {
QRect inWindow(const SampleWindow& s, const char* label) {
    QWidget* w = s.get(label);
    return QRect(w->mapTo(s.window.get(), QPoint(0, 0)), w->size());
}
int rightGap(const QRect& r, const QRect& c) {
    return (c.x() + c.width()) - (r.x() + r.width());
}
int bottomGap(const QRect& r, const QRect& c) {
    return (c.y() + c.height()) - (r.y() + r.height());
}
} // namespace

void TestResizer::spreadsTwiceAndBack() {
    SampleWindow s;
    Resizer resizer(s.controls);
    QVERIFY(s.show());
    const QSize design = s.window->size();
    QCOMPARE(resizer.designSize(), design);
    QCOMPARE(s.window->minimumSize(), design); // no smaller than designed
    QCOMPARE(s.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    const QRect window0(QPoint(0, 0), design);
    const QRect list0 = inWindow(s, "?BROWSE:1");
    const QRect sheet0 = inWindow(s, "?CURRENTTAB");
    const QRect add0 = inWindow(s, "?INSERT:2");
    const QRect help0 = inWindow(s, "?HELP");
    const QRect view0 = inWindow(s, "?VIEW:1");
    const QRect pane0 = s.controls->windowRect("?PANE:1");

    for (const QSize grow : {QSize(150, 90), QSize(260, 40)}) {
        const QSize size = design + grow;
        s.window->resize(size);
        const QRect win(QPoint(0, 0), size);
        // List and sheet: left/top fixed, right/bottom gaps to the window kept.
        QTRY_COMPARE(inWindow(s, "?BROWSE:1").topLeft(), list0.topLeft());
        QCOMPARE(rightGap(inWindow(s, "?BROWSE:1"), win), rightGap(list0, window0));
        QCOMPARE(bottomGap(inWindow(s, "?BROWSE:1"), win), bottomGap(list0, window0));
        const QRect sheet = inWindow(s, "?CURRENTTAB");
        QCOMPARE(sheet.topLeft(), sheet0.topLeft());
        QCOMPARE(sheet.size(), sheet0.size() + grow);
        // Add lies in the sheet: same size, same gaps to the sheet's right and bottom.
        const QRect add = inWindow(s, "?INSERT:2");
        QCOMPARE(add.size(), add0.size());
        QCOMPARE(rightGap(add, sheet), rightGap(add0, sheet0));
        QCOMPARE(bottomGap(add, sheet), bottomGap(add0, sheet0));
        // Help lies outside it: gaps to the window's edges.
        const QRect help = inWindow(s, "?HELP");
        QCOMPARE(help.size(), help0.size());
        QCOMPARE(rightGap(help, win), rightGap(help0, window0));
        QCOMPARE(bottomGap(help, win), bottomGap(help0, window0));
        // A tab's View button moves with the sheet too.
        QTRY_COMPARE(rightGap(inWindow(s, "?VIEW:1"), sheet), rightGap(view0, sheet0));
        QCOMPARE(bottomGap(inWindow(s, "?VIEW:1"), sheet), bottomGap(view0, sheet0));
        // The pane scales with the sheet.
        const QRect pane = inWindow(s, "?PANE:1");
        const double fx = double(sheet.width()) / sheet0.width();
        const double fy = double(sheet.height()) / sheet0.height();
        QVERIFY(qAbs(pane.width() - pane0.width() * fx) <= 1.0);
        QVERIFY(qAbs(pane.height() - pane0.height() * fy) <= 1.0);
        QVERIFY(qAbs((pane.x() - sheet.x()) - (pane0.x() - sheet0.x()) * fx) <= 1.0);
        QVERIFY(qAbs((pane.y() - sheet.y()) - (pane0.y() - sheet0.y()) * fy) <= 1.0);
        // The second tab's controls follow when it is shown.
    }
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(1);
    const QRect sheet = inWindow(s, "?CURRENTTAB");
    const QRect name = inWindow(s, "?NAME");
    QCOMPARE(name.topLeft() - sheet.topLeft(),
             s.controls->designRect("?NAME").topLeft() - sheet0.topLeft());

    // Back to the design size: everything where it was designed.
    s.window->resize(design);
    QTRY_COMPARE(inWindow(s, "?BROWSE:1"), list0);
    QCOMPARE(inWindow(s, "?INSERT:2"), add0);
    QCOMPARE(inWindow(s, "?HELP"), help0);
    s.get<QTabWidget>("?CURRENTTAB")->setCurrentIndex(0);
    QTRY_COMPARE(inWindow(s, "?PANE:1"), pane0);
}

QTEST_MAIN(TestResizer)
#include "tst_resizer.moc"
