/*
 * Drives a Word-like automation object by its dotted names and checks what scripts would see:
 * replies that succeed or fail, and text read back with a carriage return ending each paragraph.
 * Most tests build an application directly and pass names to its call, property and setProperty
 * methods; two go through the automation container, which makes the object from its registered
 * identifier. The setup case must run first, because it redirects the configuration directory and
 * skips the run when no dictionary is found. One test looks past the names at the spelling engine
 * that is shared across the process.
 */
#include "platform/automation/AutomationContainer.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/SpellEngine.h"
#include "platform/spell/SuggestionWorker.h"
#include "platform/spell/WordApplication.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace notivar;
using notivar::spell::HunspellChecker;
using notivar::spell::PersonalWordList;
using notivar::spell::WordApplication;

namespace {
const QString kSelection = QStringLiteral("Application.Selection.Text");
}

// Qt Test runs the private slots in the order declared and feeds a slot from its `_data` namesake,
// once per row. The temporary directory lives as long as this object, so the configuration path
// stays valid through the last test.
class TestWordApplication : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

    // Gives each caller a fresh application with no document open, so no test depends on text or a
    // quit left by another. Null when no checker can be made.
    std::unique_ptr<WordApplication> makeApp() {
        auto checker = HunspellChecker::create();
        if (!checker)
            return nullptr;
        return std::make_unique<WordApplication>(std::move(checker), nullptr);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Has to precede the first checker or word list, so that paths derived from this variable
        // fall inside the temporary directory.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // A skip here, in initTestCase, skips the remaining tests too, which is why later code may
        // dereference the dictionary without testing it.
        if (!findDictionary())
            QSKIP("no Hunspell dictionary installed");
    }

    void documentNamesNeedADocument() {
        auto app = makeApp();
        QVERIFY(!app->property(kSelection).ok);
        QVERIFY(!app->setProperty(kSelection, "x").ok);
        // The window state belongs to the document's window, so it fails here although
        // Application.Visible below succeeds.
        QVERIFY(!app->setProperty(QStringLiteral("Application.ActiveWindow.WindowState"), 2).ok);
        QVERIFY(!app->call(QStringLiteral("Application.ActiveDocument.CheckGrammar")).ok);
        QVERIFY(!app->call(QStringLiteral("Application.ActiveDocument.Close(0)")).ok);
        // Application-wide names work without one.
        QVERIFY(app->setProperty(QStringLiteral("Application.Visible"), 0).ok);
        // Values come back as text: the integer 0 set above reads as "0".
        QCOMPARE(app->property(QStringLiteral("Application.Visible")).value, QStringLiteral("0"));
    }

    void selectionIsParagraphs_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("read");
        QTest::newRow("CR LF") << "one\r\ntwo"
                               << "one\rtwo";
        // The closing line feed is kept as an empty last paragraph, not trimmed.
        QTest::newRow("LF") << "one\ntwo\n"
                            << "one\rtwo\r";
        QTest::newRow("CR kept") << "one\rtwo"
                                 << "one\rtwo";
        // Each CR LF pair becomes one CR before the lone LF does, so the two pairs after "a" give
        // two CRs and the blank line survives. Converting CR and LF separately would give four.
        QTest::newRow("mixed, blank line") << "a\r\n\r\nb\nc"
                                           << "a\r\rb\rc";
    }

    void selectionIsParagraphs() {
        QFETCH(QString, set);
        QFETCH(QString, read);
        auto app = makeApp();
        QVERIFY(app->call(QStringLiteral("Application.Documents.Add")).ok);
        QCOMPARE(app->property(kSelection).value, QString()); // the insertion point
        QVERIFY(app->setProperty(kSelection, set).ok);
        QCOMPARE(app->property(kSelection).value, read);
        // The inserted text stays selected, so setting again replaces it.
        QVERIFY(app->setProperty(kSelection, QStringLiteral("new")).ok);
        QCOMPARE(app->property(kSelection).value, QStringLiteral("new"));
        // The selection alone could read "new" with old text still around it; the document text
        // proves the replacement.
        QCOMPARE(app->documentText(), QStringLiteral("new"));
    }

    // A clean text: no dialog, and the whole document is selected after.
    void checkOfCleanTextSelectsAll() {
        auto app = makeApp();
        app->call(QStringLiteral("Application.Documents.Add"));
        app->setProperty(kSelection, QStringLiteral("This text is fine.\nSo is this line."));
        QVERIFY(app->call(QStringLiteral("Application.ActiveDocument.CheckGrammar")).ok);
        QCOMPARE(app->property(kSelection).value,
                 QStringLiteral("This text is fine.\rSo is this line."));
    }

    void closeAndQuit() {
        auto app = makeApp();
        app->call(QStringLiteral("Application.Documents.Add"));
        app->setProperty(kSelection, QStringLiteral("text"));
        QVERIFY(app->call(QStringLiteral("Application.ActiveDocument.Close(0)")).ok);
        QVERIFY(!app->hasDocument());
        QVERIFY(!app->property(kSelection).ok);
        // Quit succeeds with no document open; after it even the application-wide names fail.
        QVERIFY(app->call(QStringLiteral("Application.Quit(0)")).ok);
        QVERIFY(!app->call(QStringLiteral("Application.Documents.Add")).ok);
        QVERIFY(!app->property(QStringLiteral("Application.Visible")).ok);
    }

    void unknownAndMalformedNamesFail_data() {
        QTest::addColumn<QString>("callText");
        QTest::newRow("unknown") << "Application.Documents.Open";
        QTest::newRow("unclosed") << "Application.Quit(0";
        QTest::newRow("empty") << "";
    }

    void unknownAndMalformedNamesFail() {
        QFETCH(QString, callText);
        auto app = makeApp();
        const auto reply = app->call(callText);
        QVERIFY(!reply.ok);
        QVERIFY(!reply.error.isEmpty());
        // Property lookup is checked apart from calls, since a name can be refused by one and
        // known to the other.
        QVERIFY(!app->property(QStringLiteral("Application.Nothing")).ok);
    }

    void registeredUnderTheWordIdentifier() {
        spell::registerWordApplication();
        QWidget window;
        automation::AutomationContainer ole(&window);
        ole.setReportErrors(false);
        QVERIFY(ole.createObject(QStringLiteral("Word.Application.8")));
        QVERIFY(ole.callMethod(QStringLiteral("Application.Documents.Add")));
        // The same CR LF to CR change as in the direct tests, now seen through the container.
        QVERIFY(ole.setObjectProperty(kSelection, QStringLiteral("a\r\nb")));
        QCOMPARE(ole.readProperty(kSelection), QStringLiteral("a\rb"));
    }

    // One engine a dictionary and word list for the process, its checker
    // ready once loaded on the suggester's thread and the suggester
    // answering from it; another word list gets an engine of its own.
    void engineIsKeptForTheProcess() {
        const auto dictionary = findDictionary();
        const PersonalWordList personal = PersonalWordList::forLanguage(dictionary->language);
        const auto engine = spell::SpellEngine::kept(*dictionary, personal);
        QCOMPARE(spell::SpellEngine::kept(*dictionary, personal), engine);
        // Same dictionary, different word list file: the list is part of what identifies an
        // engine.
        QVERIFY(spell::SpellEngine::kept(*dictionary, PersonalWordList(m_config.filePath("x"))) !=
                engine);
        QVERIFY(engine->checker()->isCorrect(QStringLiteral("This")));
        QVERIFY(!engine->checker()->isCorrect(QStringLiteral("Ths")));
        engine->suggester()->request(QStringLiteral("Ths"));
        // The request is answered later, and suggestions() holds no value until then, so this
        // polls while events are processed. The dereference below relies on it having passed.
        QTRY_VERIFY(engine->suggester()->suggestions(QStringLiteral("Ths")).has_value());
        QVERIFY(engine->suggester()->suggestions(QStringLiteral("Ths"))->contains("This"));
    }

    // Without a dictionary the factory makes nothing and the container stays empty.
    void noDictionaryNoObject() {
        spell::registerWordApplication();
        qputenv("NOTIVAR_DICTIONARY", QByteArray("/nonexistent/xx_XX"));
        QWidget window;
        automation::AutomationContainer ole(&window);
        ole.setReportErrors(false);
        const bool created = ole.createObject(QStringLiteral("Word.Application.8"));
        // Restored before the checks, because a failing QVERIFY returns from the function at once
        // and would leave the variable set for the rest of the process.
        qunsetenv("NOTIVAR_DICTIONARY");
        QVERIFY(!created);
        QVERIFY(ole.isEmpty());
    }
};

// The tests create widgets, so the generated main must set up a QApplication. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWordApplication)
#include "tst_wordapplication.moc"
