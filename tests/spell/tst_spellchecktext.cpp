/*
 * Runs SpellCheckText and RestoreLineBreaks without a word processor. A factory in the automation
 * registry hands out a recording object that writes each step it is asked for into a shared log,
 * and the tests compare that log and the resulting text with what they expect. A test describes
 * the object's behaviour in m_setUp before it calls SpellCheckText, and init() resets log,
 * counter, behaviour and factory before each test and each data row.
 */
#include "edit/spell/SpellCheckText.h"
#include "platform/automation/AutomationContainer.h"
#include "platform/automation/AutomationRegistry.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/ScriptedPresenter.h"
#include "spell/RecordingObject.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

using namespace notivar;
using notivar::automation::AutomationContainer;
using notivar::automation::AutomationRegistry;
using notivar::test::RecordingObject;

namespace {
// The recorder is registered under the same name that SpellCheckText asks for; with a different
// one it would never be created.
const QString kId = QStringLiteral("Word.Application.8");
}

class TestSpellCheckText : public QObject {
    Q_OBJECT

    QStringList m_log;
    // Tells "no object was wanted" (0) from "an object was made but its answer was not used" (1),
    // which the text alone cannot show.
    int m_created = 0;
    // How the next object behaves.
    std::function<void(RecordingObject&)> m_setUp;
    // Receives what the error manager would otherwise show, so an empty asked() proves that a
    // failure stayed silent.
    ScriptedPresenter m_presenter;

    void registerRecorder() {
        // The factory looks at m_setUp when an object is created, not when it is registered, so a
        // test can set or replace the behaviour after init() has run.
        AutomationRegistry::instance().registerFactory(kId, [this](QWidget*) {
            ++m_created;
            auto object = std::make_unique<RecordingObject>();
            // The log belongs to the test, so it can still be read after the object has gone.
            object->log = &m_log;
            if (m_setUp)
                m_setUp(*object);
            return object;
        });
    }

private slots:
    void initTestCase() { ErrorManager::instance().setPresenter(&m_presenter); }

    void init() {
        m_log.clear();
        m_created = 0;
        m_setUp = nullptr;
        m_presenter.clear();
        // Registers anew each time because nothingRegisteredLeavesTextAlone takes the factory
        // away, and later tests need it back.
        registerRecorder();
    }

    // The capacity counts UTF-8 bytes, not characters, and is applied to the text after its line
    // breaks have been restored.
    void restoreLineBreaks_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR becomes CR LF") << "ab\rcd" << 100 << "ab\r\ncd";
        // An LF is added after a CR without a look at what follows, so an existing CR LF ends up
        // with two LFs.
        QTest::newRow("CR LF gets a second LF") << "ab\r\ncd" << 100 << "ab\r\n\ncd";
        QTest::newRow("LF alone is copied") << "ab\ncd" << 100 << "ab\ncd";
        QTest::newRow("trailing blanks dropped") << "ab\rcd   " << 100 << "ab\r\ncd";
        // The text ends in CR, not in a blank, so these blanks are not trailing ones.
        QTest::newRow("blanks before a final CR kept") << "ab  \r" << 100 << "ab  \r\n";
        // Restored, the text is "ab", CR, LF, "cd": 6 bytes, of which the first 4 remain. With a
        // capacity of 3, in the next row, the cut falls between CR and LF and is left there.
        QTest::newRow("cut after restoring") << "ab\rcd" << 4 << "ab\r\n";
        QTest::newRow("cut splits CR LF") << "ab\rcd" << 3 << "ab\r";
        QTest::newRow("cut never splits a character") << QString::fromUtf8("aé") << 2 << "a";
        // 1 byte for "a" and 4 for the emoji fill the 5 exactly, and "b" is cut. With 4 bytes, in
        // the next row, the emoji no longer fits and goes as a whole.
        QTest::newRow("four-byte character kept whole")
            << QString::fromUtf8("a\U0001F600b") << 5 << QString::fromUtf8("a\U0001F600");
        QTest::newRow("four-byte character not halved")
            << QString::fromUtf8("a\U0001F600b") << 4 << "a";
    }

    void restoreLineBreaks() {
        QFETCH(QString, input);
        QFETCH(int, capacity);
        QFETCH(QString, expected);
        RestoreLineBreaks(input, capacity);
        QCOMPARE(input, expected);
    }

    void blankTextStartsNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("     ");
    }

    void blankTextStartsNothing() {
        QFETCH(QString, text);
        QWidget window;
        const QString before = text;
        SpellCheckText(text, &window);
        // The blanks must survive as they are, although trailing blanks are dropped from a text
        // that has been through the check.
        QCOMPARE(text, before);
        QCOMPARE(m_created, 0);
        QVERIFY(window.findChildren<AutomationContainer*>().isEmpty());
        QVERIFY(m_log.isEmpty());
    }

    // The whole sequence, in order, with the values the word processor gets.
    void runsTheSequenceInOrder() {
        // The corrected text comes back with a lone CR between its lines; the CR LF expected at
        // the end shows that the line break was restored.
        m_setUp = [](RecordingObject& o) { o.afterCheck = QStringLiteral("Fixed text\rline two"); };
        QWidget window;
        QString text = QStringLiteral("Fxed text\r\nline two");
        SpellCheckText(text, &window);

        const QStringList expected{
            "activate -2",
            "call Application.Documents.Add",
            "set Application.Selection.Text=Fxed text\r\nline two",
            "set Application.Assistant.Visible=0",
            "set Application.Visible=0",
            "set Application.ActiveWindow.WindowState=2",
            "set Application.WindowState=2",
            "call Application.ActiveDocument.CheckGrammar",
            "get Application.Selection.Text",
            "get Application.Selection.Text",
            "set Application.Visible=0",
            "get Application.Selection.Text",
            "set Application.Selection.Text=",
            "call Application.ActiveDocument.Close(0)",
            "call Application.Quit(0)",
            "deactivate",
        };
        QCOMPARE(m_log, expected);
        QCOMPARE(text, QStringLiteral("Fixed text\r\nline two"));
        QCOMPARE(m_created, 1);
        // The container was a child of the window for the length of the call; none may be left
        // behind on the caller's form.
        QVERIFY(window.findChildren<AutomationContainer*>().isEmpty());
    }

    // Every step runs even when the object refuses all of them, and
    // nothing is shown: reporting is off.
    void failingObjectRunsEveryStepSilently() {
        m_setUp = [](RecordingObject& o) { o.failEverything = true; };
        QWidget window;
        QString text = QStringLiteral("Some text");
        SpellCheckText(text, &window);
        // The full sequence above has 16 entries; less the two skipped reads that makes 14.
        // Closing, quitting and deactivating still happen after the failures.
        QCOMPARE(m_log.size(), 14); // all but the second and third reads, which Failed skips
        QCOMPARE(m_log.last(), QStringLiteral("deactivate"));
        QCOMPARE(text, QStringLiteral("Some text"));
        QVERIFY(m_presenter.asked().isEmpty());
        QVERIFY(window.findChildren<AutomationContainer*>().isEmpty());
    }

    void nothingRegisteredLeavesTextAlone() {
        AutomationRegistry::instance().unregisterFactory(kId);
        QWidget window;
        QString text = QStringLiteral("Teh text");
        SpellCheckText(text, &window);
        QCOMPARE(text, QStringLiteral("Teh text"));
        QVERIFY(m_presenter.asked().isEmpty());
        QVERIFY(window.findChildren<AutomationContainer*>().isEmpty());
    }

    // The caller's text is "original" in each row, so that word in the last column means the
    // answer was refused. An answer needs at least two characters and a successful read to be
    // taken.
    void readBack_data() {
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<bool>("failReads");
        QTest::addColumn<QString>("expected");
        const QString original = QStringLiteral("original");
        QTest::newRow("usable") << "ab\rcd" << false << "ab\r\ncd";
        QTest::newRow("already CR LF") << "ab\r\ncd" << false << "ab\r\n\ncd";
        QTest::newRow("trailing blanks") << "fixed   " << false << "fixed";
        QTest::newRow("one character") << "x" << false << original;
        QTest::newRow("empty") << "" << false << original;
        QTest::newRow("two characters are enough") << "ok" << false << "ok";
        // This sentence is an answer from the container, not a corrected text, and must not
        // replace the user's words. The two rows show that neither trailing blanks nor case matter
        // in recognising it.
        QTest::newRow("the empty container's answer")
            << "No ole automation interface  " << false << original;
        QTest::newRow("same answer in other case")
            << "NO OLE automation INTERFACE" << false << original;
        QTest::newRow("failed read") << "anything" << true << original;
    }

    void readBack() {
        QFETCH(QString, readBack);
        QFETCH(bool, failReads);
        QFETCH(QString, expected);
        // Captures this function's locals by reference, which is fine as long as the object is
        // created during the call below; init() clears m_setUp before the next row.
        m_setUp = [&](RecordingObject& o) {
            o.afterCheck = readBack;
            o.failReads = failReads;
        };
        QWidget window;
        QString text = QStringLiteral("original");
        SpellCheckText(text, &window);
        QCOMPARE(text, expected);
    }

    // The check does run, as the count of 1 shows, but a one-character answer is below the minimum
    // of two, so even a correct "I" is not taken over.
    void oneCharacterTextIsNotChanged() {
        m_setUp = [](RecordingObject& o) { o.afterCheck = QStringLiteral("I"); };
        QWidget window;
        QString text = QStringLiteral("i");
        SpellCheckText(text, &window);
        QCOMPARE(text, QStringLiteral("i"));
        QCOMPARE(m_created, 1);
    }

    // A read-back that grows past the memo's capacity when its line breaks
    // come back is stored cut at 32767 bytes.
    void longResultIsCutToTheMemo() {
        const QString readBack =
            QString(32765, QLatin1Char('x')) + QStringLiteral("\r\u00e9\u00e9");
        m_setUp = [&](RecordingObject& o) { o.afterCheck = readBack; };
        QWidget window;
        QString text = QStringLiteral("short");
        SpellCheckText(text, &window);
        // 32765 + CR LF = 32767 bytes: no room for the first two-byte character.
        QCOMPARE(text.toUtf8().size(), 32767);
        QVERIFY(text.endsWith(QStringLiteral("x\r\n")));

        const QString oddCut = QString(32764, QLatin1Char('x')) + QStringLiteral("\r\u00e9\u00e9");
        m_setUp = [&](RecordingObject& o) { o.afterCheck = oddCut; };
        // The text going in is now the 32767-byte result of the first call; the new answer
        // replaces it completely.
        SpellCheckText(text, &window);
        QCOMPARE(text.toUtf8().size(), 32766); // 32764 + CR LF; an é would make 32768
        QVERIFY(text.endsWith(QStringLiteral("x\r\n")));
    }

    // The caller's window closes while the check runs: the routine unwinds
    // without touching the destroyed container, the object is released
    // after its call has returned, and the text stays as it was.
    void windowClosedDuringTheCheck() {
        // On the heap because the check itself deletes it; a window on the stack would be
        // destroyed a second time at the end of the test.
        auto* window = new QWidget;
        bool destroyed = false;
        m_setUp = [&](RecordingObject& o) {
            o.destroyed = &destroyed;
            o.afterCheck = QStringLiteral("changed text");
            o.duringCheck = [&] { delete window; };
        };
        QString text = QStringLiteral("original");
        SpellCheckText(text, window);
        QCOMPARE(text, QStringLiteral("original"));
        // Nothing may follow the check in the log: no read, no Close or Quit, not even the
        // deactivation, since the container went with the window.
        QCOMPARE(m_log.last(), QStringLiteral("call Application.ActiveDocument.CheckGrammar"));
        // The release may come later through the event loop, so this waits for it. It also keeps
        // the local flag alive until the object has written to it.
        QTRY_VERIFY(destroyed);
    }
};

QTEST_MAIN(TestSpellCheckText)
#include "tst_spellchecktext.moc"
