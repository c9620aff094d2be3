#include "app/startup/CommandLine.h"

#include <QProcess>
#include <QtTest>

using notivar::startup::CommandLine;
using notivar::startup::parseCommandLine;

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("folder"); // "" the current directory, "XDG" the user's
        QTest::addColumn<bool>("noSpellCheck");
        using A = CommandLine::Action;
        QTest::newRow("none") << QStringList{} << A::Run << "" << false;
        QTest::newRow("--help") << QStringList{"--help"} << A::Help << "" << false;
        QTest::newRow("-h") << QStringList{"-h"} << A::Help << "" << false;
        QTest::newRow("help wins over a folder")
            << QStringList{"--data-dir", "d", "--help"} << A::Help << "" << false;
        QTest::newRow("--version") << QStringList{"--version"} << A::Version << "" << false;
        QTest::newRow("-v") << QStringList{"-v"} << A::Version << "" << false;
        QTest::newRow("unknown") << QStringList{"--bogus"} << A::Mistake << "" << false;
        QTest::newRow("unknown after help")
            << QStringList{"--help", "--bogus"} << A::Mistake << "" << false;
        QTest::newRow("argument") << QStringList{"Notivar.TPS"} << A::Mistake << "" << false;
        QTest::newRow("folder") << QStringList{"--data-dir", "/srv/notes"} << A::Run << "/srv/notes"
                                << false;
        QTest::newRow("folder with =")
            << QStringList{"--data-dir=rel/dir"} << A::Run << "rel/dir" << false;
        QTest::newRow("folder missing") << QStringList{"--data-dir"} << A::Mistake << "" << false;
        QTest::newRow("folder blank") << QStringList{"--data-dir="} << A::Mistake << "" << false;
        QTest::newRow("two folders")
            << QStringList{"--data-dir", "a", "--data-dir", "b"} << A::Mistake << "" << false;
        QTest::newRow("desktop") << QStringList{"--desktop"} << A::Run << "XDG" << false;
        QTest::newRow("desktop and folder")
            << QStringList{"--desktop", "--data-dir", "a"} << A::Mistake << "" << false;
        QTest::newRow("no spell check") << QStringList{"--no-spellcheck"} << A::Run << "" << true;
        QTest::newRow("server") << QStringList{"--server", "postgresql://notes.example/notivar"}
                                << A::Run << "" << false;
        // A command line is readable by every user of the machine.
        QTest::newRow("server with a password")
            << QStringList{"--server", "host=notes.example password=secret"} << A::Mistake << ""
            << false;
        QTest::newRow("server URI with a password")
            << QStringList{"--server=postgresql://me:secret@notes.example/notivar"} << A::Mistake
            << "" << false;
        QTest::newRow("server unreadable")
            << QStringList{"--server", "host='unbalanced"} << A::Mistake << "" << false;
        // Qt's own options still reach the application.
        QTest::newRow("Qt options")
            << QStringList{"-platform", "offscreen", "-style=Fusion", "--reverse", "--desktop"}
            << A::Run << "XDG" << false;
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, folder);
        QFETCH(bool, noSpellCheck);
        qputenv("XDG_DATA_HOME", "/home/someone/data");
        const CommandLine line = parseCommandLine(QStringList{"notivar"} + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.mistake.isEmpty(), action != CommandLine::Action::Mistake);
        if (action != CommandLine::Action::Run)
            return;
        QCOMPARE(line.dataFolder(),
                 folder == "XDG" ? QString("/home/someone/data/notivar") : folder);
        QCOMPARE(line.noSpellCheck, noSpellCheck);
    }

    // The program itself, with no display at all: it must answer before any
    // window system is needed.
    void programAnswersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("lang");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: notivar [--data-dir DIR"
                              << ""
                              << "C.UTF-8";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "Notivar 1.000\n"
                                 << ""
                                 << "C.UTF-8";
        QTest::newRow("unknown") << QStringList{"--colour"} << 2 << ""
                                 << "notivar: Unknown option 'colour'.\nUsage: notivar"
                                 << "C.UTF-8";
        // In the user's language, Qt's own parser message included.
        QTest::newRow("help, German")
            << QStringList{"--help"} << 0
            << "Aufruf: notivar [--data-dir ORDNER | --desktop | --server VERBINDUNG]"
            << ""
            << "de_DE.UTF-8";
        QTest::newRow("unknown, German") << QStringList{"--colour", "x"} << 2 << ""
                                         << "notivar: Unbekannte Option 'colour'.\nAufruf: notivar"
                                         << "de_DE.UTF-8";
        QTest::newRow("stray argument, German")
            << QStringList{"x"} << 2 << ""
            << "notivar: Unerwartetes Argument 'x'.\nAufruf: notivar [--data-dir ORDNER"
            << "de_DE.UTF-8";
    }

    void programAnswersWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, lang);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(name);
        env.insert(QStringLiteral("LANG"), lang);
        program.setProcessEnvironment(env);
        program.start(NOTIVAR_PROGRAM, arguments);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
        if (out.isEmpty())
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
        else
            QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        if (err.isEmpty())
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        else
            QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
