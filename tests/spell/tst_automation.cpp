/*
 * Checks an AutomationContainer in three states: without an object, with one that logs its
 * operations and with one that refuses them. A test registers a factory under an id, createObject
 * builds the object through it, and the container then passes operations on to that object. The
 * registry and the ErrorManager are shared by the whole run, so tests unregister their ids and the
 * presenter is cleared before each test. The registry's preparations and the container's numbering
 * and placement are checked as well.
 */
#include "platform/automation/AutomationContainer.h"
#include "platform/automation/AutomationRegistry.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/ScriptedPresenter.h"
#include "spell/RecordingObject.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <cmath>

using namespace notivar;
using notivar::automation::AutomationContainer;
using notivar::automation::AutomationRegistry;
using notivar::test::RecordingObject;

namespace {
// Failures are counted by this title, so it must match the one the container reports under.
const QString kTitle = QStringLiteral("Automation Error");
}

class TestAutomation : public QObject {
    Q_OBJECT
    ScriptedPresenter m_presenter;

private slots:
    // The presenter is a member because the ErrorManager is given its address and uses it across
    // all tests.
    void initTestCase() { ErrorManager::instance().setPresenter(&m_presenter); }
    void init() { m_presenter.clear(); }

    void emptyContainer() {
        QWidget window;
        AutomationContainer ole(&window);
        // Reporting is on by default, so without this the failures below would reach the
        // presenter.
        ole.setReportErrors(false);
        QVERIFY(ole.isEmpty());
        // Without an object a read returns this fixed text; nullopt is kept for a read that the
        // object refused.
        QCOMPARE(ole.readProperty(QStringLiteral("Application.Selection.Text")),
                 QStringLiteral("No ole automation interface"));
        QVERIFY(!ole.setObjectProperty(QStringLiteral("Application.Visible"), 0));
        QVERIFY(!ole.callMethod(QStringLiteral("Application.Quit(0)")));
        QVERIFY(!ole.activate(AutomationContainer::kOpenVerb));
        QVERIFY(!ole.deactivate());
        // An unknown id fails and leaves the container empty.
        QVERIFY(!ole.createObject(QStringLiteral("No.Such.Object")));
        QVERIFY(ole.isEmpty());
        QVERIFY(m_presenter.asked().isEmpty());
    }

    void reportingShowsEachFailure() {
        QWidget window;
        AutomationContainer ole(&window);
        QVERIFY(ole.reportErrors());
        QVERIFY(!ole.createObject(QStringLiteral("No.Such.Object")));
        QVERIFY(!ole.callMethod(QStringLiteral("Application.Quit(0)")));
        // One report for the unknown id and one for the call without an object.
        QCOMPARE(m_presenter.count(kTitle), 2);
        QVERIFY(m_presenter.asked().last().text.contains(QStringLiteral("Application.Quit(0)")));
        // A read on an empty container is an answer, not a failure.
        ole.readProperty(QStringLiteral("Application.Visible"));
        QCOMPARE(m_presenter.count(kTitle), 2);
    }

    // The number 0 asks for the next one after the highest in the window: 1, 2 and 5 give 6, and
    // the gap at 3 is not filled. The new container then counts too, so the next gets 7. A number
    // given explicitly is taken as it stands.
    void controlNumbers() {
        QWidget window;
        for (int n : {1, 2, 5}) {
            auto* control = new QLabel(&window);
            control->setProperty(AutomationContainer::kNumberProperty, n);
        }
        AutomationContainer next(&window, 0);
        QCOMPARE(next.controlNumber(), 6);
        QCOMPARE(next.parentWidget(), &window);
        AutomationContainer after(&window, 0);
        QCOMPARE(after.controlNumber(), 7);
        AutomationContainer given(&window, 3);
        QCOMPARE(given.controlNumber(), 3);
    }

    // Four horizontal units are one average character, eight vertical units
    // one character height.
    void positionInDialogUnits() {
        QWidget window;
        QFont font = window.font();
        // A fixed pixel size keeps the expected values independent of the desktop font.
        font.setPixelSize(20);
        window.setFont(font);
        AutomationContainer ole(&window);
        const QFontMetricsF metrics(font);
        const double average = metrics.horizontalAdvance(QStringLiteral(
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                               52.0;
        // In these units x is one average character, y one character height, and the size is two
        // of each.
        ole.setPosition(4, 8, 8, 16);
        QCOMPARE(ole.x(), int(std::lround(average)));
        QCOMPARE(ole.y(), int(std::lround(metrics.height())));
        QVERIFY(std::abs(ole.width() - 2 * average) <= 1.0);
        QVERIFY(std::abs(ole.height() - 2 * metrics.height()) <= 1.0);
        // One unit is a quarter of a character across and an eighth of its height; even so, the
        // size must not shrink to zero pixels.
        ole.setPosition(1, 1, 1, 1);
        QVERIFY(ole.width() >= 1 && ole.width() <= int(average));
        QVERIFY(ole.height() >= 1 && ole.height() <= int(metrics.height()));
    }

    void objectGetsEveryOperation() {
        QStringList log;
        bool destroyed = false;
        AutomationRegistry::instance().registerFactory(
            QStringLiteral("Test.Recorder"), [&](QWidget* host) {
                // The logged name "form" belongs to the window, so this shows that the factory
                // receives the container's parent and not the container.
                log << QStringLiteral("host %1").arg(host ? host->objectName() : QString());
                auto object = std::make_unique<RecordingObject>();
                object->log = &log;
                object->destroyed = &destroyed;
                return object;
            });
        QWidget window;
        window.setObjectName(QStringLiteral("form"));
        // Created on the heap so that the test can delete it and see its object destroyed with it.
        // Deleting it also removes it from the window's children, so the window does not delete it
        // again.
        auto* ole = new AutomationContainer(&window);
        QVERIFY(ole->createObject(QStringLiteral("Test.Recorder")));
        QVERIFY(!ole->isEmpty());
        QVERIFY(ole->activate(-2));
        QVERIFY(ole->setObjectProperty(QStringLiteral("Application.Selection.Text"), "abc"));
        QCOMPARE(ole->readProperty(QStringLiteral("Application.Selection.Text")),
                 QStringLiteral("abc"));
        QVERIFY(ole->callMethod(QStringLiteral("Application.Quit(0)")));
        QVERIFY(ole->deactivate());
        // Comparing the whole list checks the order and also that the container sent no operation
        // of its own in between.
        QCOMPARE(log, (QStringList{"host form", "activate -2", "set Application.Selection.Text=abc",
                                   "get Application.Selection.Text", "call Application.Quit(0)",
                                   "deactivate"}));
        delete ole;
        QVERIFY(destroyed);
        // The factory refers to locals of this test, so it must not stay registered after they are
        // gone.
        AutomationRegistry::instance().unregisterFactory(QStringLiteral("Test.Recorder"));
    }

    // A preparation runs only through its own factory's registration: one
    // registered again without it, or unregistered, prepares nothing.
    void preparationGoesWithItsFactory() {
        const QString id = QStringLiteral("Test.Prepared");
        auto& registry = AutomationRegistry::instance();
        int prepared = 0;
        // No container is created in this test, so the factory itself is never called; only the
        // counter in the preparation matters.
        const auto factory = [](QWidget*) { return std::make_unique<RecordingObject>(); };
        registry.prepare(id); // nothing registered: nothing happens
        registry.registerFactory(id, factory, [&] { ++prepared; });
        registry.prepare(id);
        // Preparing another id must not touch this one's counter.
        registry.prepare(QStringLiteral("Test.Other"));
        QCOMPARE(prepared, 1);
        registry.registerFactory(id, factory);
        registry.prepare(id);
        QCOMPARE(prepared, 1);
        registry.registerFactory(id, factory, [&] { ++prepared; });
        registry.unregisterFactory(id);
        registry.prepare(id);
        QCOMPARE(prepared, 1);
    }

    void failedReadIsNotAnAnswer() {
        AutomationRegistry::instance().registerFactory(
            QStringLiteral("Test.Refuser"), [](QWidget*) {
                auto object = std::make_unique<RecordingObject>();
                object->failEverything = true;
                return object;
            });
        QWidget window;
        AutomationContainer ole(&window);
        ole.setReportErrors(false);
        // Creation succeeds even for an object that refuses everything, so the read below really
        // reaches the object.
        QVERIFY(ole.createObject(QStringLiteral("Test.Refuser")));
        // The refused reply still carries the object's empty text as its value, so the container
        // has to go by the failure flag, not by the value. The reason is kept in lastError even
        // though reporting is off.
        QCOMPARE(ole.readProperty(QStringLiteral("Application.Visible")), std::nullopt);
        QCOMPARE(ole.lastError(), QStringLiteral("refused"));
        QVERIFY(m_presenter.asked().isEmpty());
        AutomationRegistry::instance().unregisterFactory(QStringLiteral("Test.Refuser"));
    }
};

QTEST_MAIN(TestAutomation)
#include "tst_automation.moc"
