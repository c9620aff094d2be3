/*
 * Exercises the functions that work out where the help collection and the user's data folder are,
 * and the one that makes a data folder current. The help tests build small file trees under a
 * temporary root and compare the path returned for a given program folder. The data folder tests
 * change the working directory and XDG_DATA_HOME, which belong to the whole process, so cleanup()
 * goes back to the starting directory and unsets the variable after each test.
 */
#include "platform/core/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using namespace notivar;

namespace {

// Creates an empty file along with its parent folders. A failed QVERIFY returns from touch() only:
// the failure is recorded, but the calling test goes on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestProgramFolders : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read when the test object is made, before a test can change directory.
    QString m_start = QDir::currentPath();

private slots:
    void cleanup() {
        QDir::setCurrent(m_start);
        qunsetenv("XDG_DATA_HOME");
    }

    void helpBesideTheProgram_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed") << QStringList{"usr/share/notivar/Notivar.qhc"} << "usr/bin"
                                   << "usr/share/notivar/Notivar.qhc";
        // The help is found at the top of the tree that holds CMakeCache.txt, one level above
        // build/app; the next row starts two levels down.
        QTest::newRow("build folder, program")
            << QStringList{"build/CMakeCache.txt", "build/help/Notivar.qhc"} << "build/app"
            << "build/help/Notivar.qhc";
        QTest::newRow("build folder, test program")
            << QStringList{"build/CMakeCache.txt", "build/help/Notivar.qhc"} << "build/tests/help"
            << "build/help/Notivar.qhc";
        // A collection of another build further up is not this program's.
        QTest::newRow("build folder without help")
            << QStringList{"CMakeCache.txt", "help/Notivar.qhc", "inner/CMakeCache.txt"}
            << "inner/app"
            << "inner/share/notivar/Notivar.qhc";
        // With nothing found the answer is still a path, ../share/notivar seen from the program
        // folder, although no file is there.
        QTest::newRow("nowhere: the installed place") << QStringList{} << "opt/notivar/bin"
                                                      << "opt/notivar/share/notivar/Notivar.qhc";
    }

    void helpBesideTheProgram() {
        QFETCH(QStringList, files);
        QFETCH(QString, program);
        QFETCH(QString, expected);
        QTemporaryDir root;
        for (const QString& f : files)
            touch(root.filePath(f));
        // No listed file lies in the program folder, so it has to be made separately.
        QDir().mkpath(root.filePath(program));
        QCOMPARE(helpCollectionFor(root.filePath(program)), root.filePath(expected));
    }

    void movedInstallationStillFindsItsHelp() {
        QTemporaryDir root;
        touch(root.filePath("first/share/notivar/Notivar.qhc"));
        QDir().mkpath(root.filePath("first/bin"));
        QCOMPARE(helpCollectionFor(root.filePath("first/bin")),
                 root.filePath("first/share/notivar/Notivar.qhc"));
        // Only the top folder's name changes; a path remembered from the first call would still
        // say "first".
        QVERIFY(QDir(root.path()).rename("first", "second"));
        QCOMPARE(helpCollectionFor(root.filePath("second/bin")),
                 root.filePath("second/share/notivar/Notivar.qhc"));
    }

    void userDataFolder() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("xdg")));
        // The qualifier is needed: inside this class the plain name means the test slot.
        QCOMPARE(notivar::userDataFolder(), m_dir.filePath("xdg/notivar"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(notivar::userDataFolder(), QDir::homePath() + "/.local/share/notivar");
    }

    void enterCreatesAMissingFolderForTheUserOnly() {
        const QString folder = m_dir.filePath("new/deeper/notivar");
        QVERIFY(enterDataFolder(folder));
        QCOMPARE(QDir::currentPath(), folder);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        // The mode is compared exactly, so a new folder with the common 0755 would fail.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));

        // An existing folder is entered as it is.
        QDir::setCurrent(m_start);
        // These five flags make 0750, which differs from the 0700 of a new folder, so a change of
        // mode on entry would show.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadGroup |
                                                  QFile::ExeGroup));
        QVERIFY(enterDataFolder(folder));
        QCOMPARE(QDir::currentPath(), folder);
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0750));
    }

    void enterRefusesWhatIsNoFolder_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("error");
        QTest::newRow("a file") << "plain"
                                << "plain" << ENOTDIR;
        // Here the parent is the obstacle, and the code is still ENOTDIR, not the ENOENT of a
        // missing path.
        QTest::newRow("a file as a parent") << "parent"
                                            << "parent/notivar" << ENOTDIR;
        QTest::newRow("no name") << ""
                                 << "" << ENOENT;
    }

    void enterRefusesWhatIsNoFolder() {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(int, error);
        QTemporaryDir root;
        if (!file.isEmpty())
            touch(root.filePath(file));
        QString text;
        int code = 0;
        // An empty name is passed on as it is, because root.filePath() would turn it into the root
        // folder, which exists.
        QVERIFY(!enterDataFolder(folder.isEmpty() ? folder : root.filePath(folder), &text, &code));
        QCOMPARE(code, error);
        QVERIFY(!text.isEmpty());
        QCOMPARE(QDir::currentPath(), m_start);
    }
};

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "tst_programfolders.moc"
