// notivar-admin init, run as a separate process without a terminal: the
// password comes as two lines of standard input.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestAdminInit : public QObject {
    Q_OBJECT

private slots:
    // An empty err column means that standard error is not compared for that row, not that it must
    // be empty.
    void askedOnStandardInput_data() {
        QTest::addColumn<QString>("present"); // made before, relative to the test folder
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("setting"); // afterwards; "<none>" for no file
        QTest::addColumn<QString>("err");
        // The marker keeps a missing file apart from a file that holds only a line end, which the
        // row for --without expects.
        const QByteArray none("<none>");
        QTest::newRow("password twice")
            << "" << QStringList{} << QByteArray("open sesame\nopen sesame\n") << 0
            << QByteArray("open sesame\n") << "";
        // The message's two sentences run on as sentences.
        QTest::newRow("not the same")
            << "" << QStringList{} << QByteArray("open sesame\nopen\n") << 1 << none
            << "Owner Password: The two passwords are not the same. "
               "Type the same owner password twice.\n";
        QTest::newRow("no input") << "" << QStringList{} << QByteArray() << 1 << none
                                  << "Type the owner password";
        // 33 bytes is one over the limit, and both lines are equal, so only the length can be the
        // cause.
        QTest::newRow("too long") << "" << QStringList{}
                                  << QByteArray(33, 'x') + '\n' + QByteArray(33, 'x') + '\n'
                                  << 1 << none << "longer than 32 bytes. Choose a shorter one.";
        // Going without a password is written down too, as an empty line, and nothing is read from
        // standard input for it.
        QTest::newRow("without") << "" << QStringList{"--without"} << QByteArray() << 0
                                 << QByteArray("\n") << "";
        // The existing file wins: the run succeeds and the typed "x" does not replace "kept".
        QTest::newRow("setting exists") << "config/notivar/owner-password" << QStringList{}
                                        << QByteArray("x\nx\n") << 0 << QByteArray("kept\n") << "";
        // A password now would lock the existing files out.
        QTest::newRow("data files exist")
            << "data/Notivar.TPS" << QStringList{} << QByteArray("open sesame\nopen sesame\n") << 1
            << none << "already holds data files";
    }

    void askedOnStandardInput() {
        QFETCH(QString, present);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, setting);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // Only the data folder is made here. In rows with nothing present, the config folder is
        // missing and the tool has to create it on its way to the setting.
        QVERIFY(QDir(dir.path()).mkpath("data"));
        const QString settingPath = dir.filePath("config/notivar/owner-password");
        if (!present.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(present)).absolutePath()));
            QFile f(dir.filePath(present));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept\n");
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Values from the developer's own environment would point the tool at another password
        // file or at a server.
        env.remove("NOTIVAR_OWNER_PASSWORD_FILE");
        env.remove("NOTIVAR_SERVER");
        // Keeps the run inside the temporary folder, away from the real configuration of whoever
        // runs the test.
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        // The texts compared are the English ones.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(name);
        env.insert("LANG", "C.UTF-8");
        p.setProcessEnvironment(env);
        // No data folder is named in the arguments, so the tool works on its current directory.
        p.setWorkingDirectory(dir.filePath("data"));
        p.start(NOTIVAR_ADMIN, QStringList{"init"} + arguments);
        QVERIFY(p.waitForStarted());
        p.write(input);
        // Ends the input, so a read past the last line sees the end of file; the row without input
        // relies on this.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitCode(), exitCode);
        if (!err.isEmpty())
            QVERIFY2(stdErr.contains(err), qPrintable(stdErr));

        QFile written(settingPath);
        // A file that can't be opened reads as the marker, so one comparison covers both the
        // content and the absence.
        QCOMPARE(written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("<none>"),
                 setting);
        // Nothing typed is echoed into the report or the messages.
        const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
        // Only "sesame" is searched for, because "open" is a common word that a message may
        // contain.
        QVERIFY(!stdOut.contains("sesame") && !stdErr.contains("sesame"));
        // The mode is checked just for a file the tool made itself; in the other rows the test
        // made the file or there is none.
        if (present.isEmpty() && setting != "<none>") {
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(settingPath).constData(), &st), 0);
            // The mask drops the file type bits that st_mode also carries.
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is there because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAdminInit)
#include "tst_admin_init.moc"
