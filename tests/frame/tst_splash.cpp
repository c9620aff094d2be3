#include "app/forms/FormRequest.h"
#include "app/splash/Copyright.h"
#include "app/splash/SplashWindow.h"
#include "platform/core/ErrorManager.h"
#include "platform/widgets/DialogUnits.h"
#include "platform/widgets/LayoutFont.h"
#include "platform/widgets/MessageBoxPresenter.h"
#include "store/core/Context.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace notivar;
using notivar::splash::SplashWindow;

namespace {

SplashWindow* openSplash() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* s = qobject_cast<SplashWindow*>(w); s && s->isVisible())
            return s;
    }
    return nullptr;
}

} // namespace

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void looksAsLaidOut_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("font");
        // Points are those of the layout, where the desktop font counts as 8. With a 10-point
        // desktop font the 32 of the first row must come out as 32 * 10 / 8 = 40.
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("weight");
        // Boxes are in dialog units and are turned into pixels only in the test, so the rows hold
        // for whatever size the layout font has on the machine.
        QTest::addColumn<QRect>("box");
        QTest::newRow("name") << "?STRING1"
                              << "The Notivar"
                              << "Arial Black" << 32 << 900 << QRect(1, 14, 359, 39);
        QTest::newRow("description") << "?STRING2"
                                     << "Quick reference database v1.000"
                                     << "Times New Roman" << 16 << 700 << QRect(1, 63, 359, 25);
        QTest::newRow("copyright") << "?STRING4"
                                   << "Copyright © 2026 The Notivar developers"
                                   << "Times New Roman" << 14 << 700 << QRect(1, 93, 359, 17);
    }
    void looksAsLaidOut() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, font);
        QFETCH(int, points);
        QFETCH(int, weight);
        QFETCH(QRect, box);

        SplashWindow window;
        const DialogUnits units(layoutFont(QStringLiteral("MS Sans Serif"), 8));
        QCOMPARE(window.size(), units.toPixels(QSize(361, 126)));
        QVERIFY(window.windowTitle().isEmpty());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.windowModality(), Qt::ApplicationModal);
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 0, 255));

        auto* prompt = window.findChild<QLabel*>(label);
        QVERIFY(prompt);
        QCOMPARE(prompt->text(), text);
        QCOMPARE(prompt->geometry(), units.toPixels(box));
        QCOMPARE(prompt->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(prompt->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        // The row names the layout's font; the label carries whatever family that name resolves to
        // here.
        QCOMPARE(prompt->font().family(), resolveFontFamily(font));
        // The layout's points, at the desktop's scale (8 points stand for its size).
        QCOMPARE(prompt->font().pointSizeF(), points * desktopPointSize() / 8.0);
        QCOMPARE(int(prompt->font().weight()), weight);
    }

    // How the banner goes away, and that a click is not one of the ways.
    void closes_data() {
        QTest::addColumn<QString>("how");
        // Milliseconds. The rows that close the banner by another way get a full minute, so that
        // the timer cannot be what closed it.
        QTest::addColumn<int>("lifetime");
        QTest::newRow("Esc") << "esc" << 60000;
        QTest::newRow("another window activated") << "deactivate" << 60000;
        QTest::newRow("its timer") << "timer" << 150;
        QTest::newRow("a click leaves it to the timer") << "click" << 400;
    }
    void closes() {
        QFETCH(QString, how);
        QFETCH(int, lifetime);
        store::Context context;
        context.passedRequest() = 0;
        QWidget other;
        other.setWindowTitle("another window");
        bool sawItOpen = false;
        bool openAfterClick = false;
        QString procedure;
        QElapsedTimer clock;
        QTimer::singleShot(0, [&] {
            // A failure here leaves only the lambda, not the test; sawItOpen then stays false and
            // fails the test below.
            QTRY_VERIFY(openSplash());
            SplashWindow* s = openSplash();
            sawItOpen = s->timerRunning();
            // Read while the banner is open, because the procedure list is expected to be empty
            // again after the return.
            procedure = ErrorManager::instance().currentProcedure();
            if (how == "esc") {
                QTest::keyClick(s, Qt::Key_Escape);
            } else if (how == "deactivate") {
                // A window that never was active cannot be deactivated, so the other window has to
                // wait for this.
                QTRY_VERIFY(s->isActiveWindow());
                other.show();
                other.activateWindow();
            } else if (how == "click") {
                // Labels are widgets that get mouse events of their own, so each is clicked as
                // well as the window itself.
                for (QLabel* label : s->findChildren<QLabel*>())
                    QTest::mouseClick(label, Qt::LeftButton);
                QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(5, 5));
                openAfterClick = s->isVisible();
            }
        });
        clock.start();
        splash::Copyright(context, {lifetime});
        const qint64 took = clock.elapsed();

        QVERIFY(sawItOpen);
        QCOMPARE(procedure, QString("Copyright"));
        QVERIFY(ErrorManager::instance().procedures().isEmpty());
        // Every way of closing gives the same response, the timer included.
        QCOMPARE(context.passedResponse(), forms::RESP_CANCELLED);
        QVERIFY(!openSplash());
        if (how == "click") {
            QVERIFY(openAfterClick);
            // The 20 ms allow for a timer that fires a little early: a coarse Qt timer may be 5%
            // off, which is 20 of 400 ms.
            QVERIFY2(took >= lifetime - 20, qPrintable(QString::number(took)));
        }
        if (how == "timer")
            QVERIFY2(took >= lifetime - 20, qPrintable(QString::number(took)));
        if (how == "esc" || how == "deactivate")
            QVERIFY2(took < 5000, qPrintable(QString::number(took)));
    }

    // A notice asked while the banner is up (a read-only store found as the
    // first window opens) stays until it is answered, whatever takes the
    // focus: the banner never takes it down with it.
    void noticeDuringTheBannerStaysUntilAnswered() {
        store::Context context;
        MessageBoxPresenter presenter;
        bool answeredByClick = false;
        MessageButton answer = NoButton;
        QTimer::singleShot(0, [&] {
            // The banner must hold the focus first, or the notice would have nothing to take from
            // it.
            QTRY_VERIFY(openSplash() && openSplash()->isActiveWindow());
            // Starts the question from a turn of the event loop of its own. The answering timer is
            // set before ask, which blocks, and its 300 ms give the banner time to react to the
            // lost focus before the button is clicked.
            QTimer::singleShot(0, [&] {
                // The notice comes up, and takes the focus from the banner.
                QTimer::singleShot(300, [&] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                            answeredByClick = true;
                            box->button(QMessageBox::Ok)->click();
                        }
                });
                answer = presenter.ask({QStringLiteral("Access Denied"),
                                        QStringLiteral("Could not get write access"),
                                        MessageIcon::Exclamation, Ok, Ok});
            });
        });
        splash::Copyright(context, {60000});
        // NoButton means that ask has not returned yet.
        QTRY_VERIFY(answer != NoButton);
        QVERIFY(answeredByClick);
        QCOMPARE(answer, Ok);
    }

    void centredOnTheScreen() {
        SplashWindow window;
        window.openWindow();
        // The frame's geometry is dependable only once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        // QRect::center() rounds to whole pixels, so an odd difference in size can put the centres
        // one pixel apart.
        QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(window.frameGeometry().center().y() - screen.center().y()) <= 1);
        window.close();
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
