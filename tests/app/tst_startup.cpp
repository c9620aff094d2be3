/*
 * Runs the program's start-up and shut-down inside the test process and checks their order and
 * what they leave behind. A ProgramEntry is built from options(), with a scripted presenter and a
 * settings file in a temporary folder; run() carries out the start-up steps, calls the frame,
 * shuts down and returns the frame's result. A function given to setFrame() takes the main
 * window's place and notes what is available while the program runs; without one, the placeholder
 * frame runs. The error manager and the environment are shared by all tests, so cleanup() resets
 * the fatal handler and the variables.
 */
#include "app/startup/DataFolder.h"
#include "app/startup/ProgramEntry.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/ScriptedPresenter.h"
#include "platform/core/UserSettings.h"
#include "store/core/TableManager.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace notivar;
using startup::ProgramEntry;

class TestStartup : public QObject {
    Q_OBJECT

    ScriptedPresenter m_presenter;
    // One folder serves the whole run, so files made by one test are still there for the next
    // unless they are removed.
    QTemporaryDir m_dir;

    // The config folder is not created here, so on a first run the program itself has to make it
    // before it can write the INI file.
    startup::StartupOptions options() {
        startup::StartupOptions o;
        o.settingsPath = m_dir.filePath("config/notivar.INI");
        o.presenter = &m_presenter;
        return o;
    }

private slots:
    void init() {
        m_presenter.clear();
        // A leftover INI file would carry values over from an earlier test and upset the exact
        // comparison of a first run's file.
        QFile::remove(m_dir.filePath("config/notivar.INI"));
    }

    void cleanup() {
        qunsetenv("NOTIVAR_DICTIONARY");
        qunsetenv("NOTIVAR_NO_SPELLCHECK");
        qunsetenv("NOTIVAR_OWNER_PASSWORD_FILE");
        ErrorManager::instance().resetFatalHandler();
    }

    void stepsRunInOrderAroundTheFrame() {
        // Must differ from 0, which is what the check after the run expects.
        globals::setPassedRecordNumber(77);
        ProgramEntry entry(options());
        // The managers as they really come and go, with the step they came in.
        QStringList managers;
        // Notes the last step recorded at the moment a manager appears or goes. The managers' own
        // step is entered only after they are set up, which gives "set up Tivet after error
        // manager".
        store::TableManager::setLifeObserver([&](store::TableId t, bool setUp) {
            managers << QStringLiteral("%1 %2 after %3")
                            .arg(setUp ? "set up" : "released",
                                 QString::fromLatin1(store::tableInfo(t).label),
                                 entry.steps().value(entry.steps().size() - 1));
        });
        QStringList seenByFrame;
        MessagePresenter* presenterDuringFrame = nullptr;
        // Called between start-up and shut-down; the 5 it returns must come back from run().
        entry.setFrame([&](ProgramEntry& e) {
            seenByFrame = e.steps();
            presenterDuringFrame = ErrorManager::instance().presenter();
            // Set here so that the blank password after the run proves a wipe and not an untouched
            // value.
            globals::setOwnerPassword("set by the frame");
            return 5;
        });
        QCOMPARE(entry.run(), 5);

        // The frame's step is entered before the frame is called, so the list seen inside it
        // already ends with "frame".
        const QStringList startUp{
            "initial values", "help file",
            "error manager",  "table managers: Tivet, UpDate, OpSys, Category",
            "settings file",  "word version",
            "frame"};
        const QStringList shutDown{"settings closed",
                                   "table managers released: Tivet, UpDate, OpSys, Category",
                                   "error manager stopped"};
        // The observer captures locals of this test by reference, so it is removed before they go
        // out of scope.
        store::TableManager::setLifeObserver({});
        QStringList expected;
        for (const char* t : {"Tivet", "UpDate", "OpSys", "Category"})
            expected << QStringLiteral("set up %1 after error manager").arg(t);
        // The managers are released in the order of their set-up, not in reverse.
        for (const char* t : {"Tivet", "UpDate", "OpSys", "Category"})
            expected << QStringLiteral("released %1 after settings closed").arg(t);
        QCOMPARE(managers, expected);
        QCOMPARE(seenByFrame, startUp);
        QCOMPARE(entry.steps(), startUp + shutDown);
        QCOMPARE(presenterDuringFrame, &m_presenter);
        QCOMPARE(ErrorManager::instance().presenter(), nullptr);
        QCOMPARE(globals::passedRecordNumber(), 0);
        QVERIFY(globals::ownerPasswordBlank()); // wiped at shut-down

        QFile ini(m_dir.filePath("config/notivar.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The whole file is compared: a run that remembers nothing leaves just this section.
        QCOMPARE(ini.readAll(), QByteArray("[__Dont_Touch_Me__]\nSectors=0\n"));

        entry.shutDown(); // a second shut-down does nothing
        // The count stays at 7 + 3 = 10 steps.
        QCOMPARE(entry.steps().size(), startUp.size() + shutDown.size());
    }

    // A first run's file begins with the settings component's section; what
    // the windows remember follows it, and the next run reads it back.
    void rememberedValuesFollowTheBookkeeping() {
        {
            // The block destroys the first entry before the file is read and the second entry is
            // made.
            ProgramEntry entry(options());
            entry.setFrame([](ProgramEntry&) {
                usersettings::setValue("Windows", "Main", "10,20,300,200");
                return 0;
            });
            QCOMPARE(entry.run(), 0);
        }
        QFile file(m_dir.filePath("config/notivar.INI"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.startsWith("[__Dont_Touch_Me__]") && bytes.contains("Sectors=0") &&
                     bytes.contains("[Windows]") &&
                     bytes.indexOf("[Windows]") > bytes.indexOf("Sectors=0"),
                 bytes.constData());
        // This run sets nothing; it only reads what the first one stored.
        ProgramEntry next(options());
        QString seen;
        next.setFrame([&seen](ProgramEntry&) {
            seen = usersettings::value("Windows", "Main");
            return 0;
        });
        next.run();
        QCOMPARE(seen, QStringLiteral("10,20,300,200"));
        QVERIFY(!usersettings::file()); // gone with the program's services
    }

    void helpFileIsInTheBuildFolder() {
        QCOMPARE(startup::helpFilePath(), QStringLiteral(NOTIVAR_BINARY_DIR "/help/Notivar.qhc"));
    }

    void wordVersion_data() {
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("expected");
        // The expected text ends with the base name of the dictionary files.
        QTest::newRow("dictionary found") << true << false << "Hunspell 1.7 xx_TEST";
        QTest::newRow("no dictionary") << false << false << "";
        // The dictionary exists in this row, so the blank result is due to the option.
        QTest::newRow("switched off") << true << true << "";
    }

    void wordVersion() {
        QFETCH(bool, dictionary);
        QFETCH(bool, option);
        QFETCH(QString, expected);
        // The row without a dictionary needs a name of its own, because the xx_TEST files stay in
        // m_dir after the first row.
        const QString base = m_dir.filePath(dictionary ? "xx_TEST" : "missing");
        if (dictionary)
            for (const char* ext : {".aff", ".dic"}) {
                // Empty files are enough here; opening them for writing creates them.
                QFile f(base + ext);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        qputenv("NOTIVAR_DICTIONARY", QFile::encodeName(base));

        auto o = options();
        o.noSpellCheck = option;
        ProgramEntry entry(o);
        // Tells a frame that was not called from one that saw an empty version.
        QString seen = "not run";
        entry.setFrame([&](ProgramEntry&) {
            seen = globals::wordVersion();
            return 0;
        });
        entry.run();
        QCOMPARE(seen, expected);
    }

    void placeholderFrameLoadsPasswordAndRunsUntilClosed() {
        const QString pw = m_dir.filePath("pw");
        QFile f(pw);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("frame pw\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        qputenv("NOTIVAR_OWNER_PASSWORD_FILE", QFile::encodeName(pw));

        // No setFrame() call follows, so the placeholder frame runs.
        ProgramEntry entry(options());
        QByteArray passwordWhileOpen;
        QString title;
        // Fires once run() has reached the event loop. Closing the window from there is what lets
        // run() return; without it the test would wait for ever.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* frame = qobject_cast<QMainWindow*>(w); frame && frame->isVisible()) {
                    title = frame->windowTitle();
                    // Copied while the window is open, because shut-down wipes the global.
                    passwordWhileOpen = globals::ownerPassword();
                    frame->close();
                }
        });
        QCOMPARE(entry.run(), 0);
        QCOMPARE(title, QString("Notivar v1.000"));
        QCOMPARE(passwordWhileOpen, QByteArray("frame pw"));
    }

    void placeholderFrameStopsOnAnUnsafePassword() {
        const QString pw = m_dir.filePath("pw-open");
        QFile f(pw);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x\n");
        f.close();
        // This is mode 0604: the read bit for others makes the loader refuse the file.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        qputenv("NOTIVAR_OWNER_PASSWORD_FILE", QFile::encodeName(pw));
        QList<Msg> fatal;
        ErrorManager::instance().setFatalHandler([&](Msg id) { fatal << id; });

        ProgramEntry entry(options());
        QCOMPARE(entry.run(), 1);
        QCOMPARE(fatal, QList<Msg>{Msg::OwnerPasswordUnsafe});
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        // A refused password does not skip the shut-down: its last step is still reached.
        QVERIFY(entry.steps().endsWith("error manager stopped"));
    }

    void dataFolderThatCannotBeUsedIsFatal() {
        const QString start = QDir::currentPath();
        QFile blocker(m_dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QList<Msg> fatal;
        ErrorManager::instance().setFatalHandler([&](Msg id) { fatal << id; });
        // No ProgramEntry runs in this test, so the presenter has to be installed and removed by
        // hand.
        ErrorManager::instance().setPresenter(&m_presenter);

        // A folder below a plain file can neither exist nor be created.
        QVERIFY(!startup::enterDataFolder(blocker.fileName() + "/notivar"));
        QCOMPARE(fatal, QList<Msg>{Msg::DataFolderUnusable});
        QCOMPARE(m_presenter.titles(), QStringList{"Data Folder Error"});
        QVERIFY(m_presenter.asked().first().text.contains(blocker.fileName() + "/notivar"));
        QCOMPARE(QDir::currentPath(), start);

        // No folder named: the current directory, nothing shown.
        QVERIFY(startup::enterDataFolder(QString()));
        // This is still the one message from the failed call above.
        QCOMPARE(m_presenter.asked().size(), 1);
        ErrorManager::instance().setPresenter(nullptr);
    }
};

// The placeholder frame is a widget window and needs a QApplication, which QTEST_GUILESS_MAIN
// would not create.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
