/*
 * Checks that IniFile reads, changes and writes back a configuration file while leaving foreign
 * text alone. Most tests go through the same cycle: start reads the file, registerSector adds
 * entries in memory, and close writes them, after which the file is compared byte for byte.
 * Spacing, line endings, comments and duplicate keys therefore count as part of the expected
 * result. One test works on bytes in memory instead, and others cover file permissions, a failed
 * write and the default path.
 */
#include "platform/core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using notivar::IniFile;

namespace {

// A file that cannot be opened and an empty one both give an empty array.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works on a copy so the shared test data stays unchanged. QFile::copy carries the source's
// permissions over, and a read-only source would make the later write fail, hence the explicit
// owner rights.
QString fixture(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("notivar.INI"));
    QFile::copy(QStringLiteral(APP_TEST_DATA "/other-program.INI"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void otherProgramsEntriesWrittenBackByteForByte() {
        QTemporaryDir dir;
        const QString path = fixture(dir);
        const QByteArray before = readAll(path);

        IniFile ini(path);
        QVERIFY(ini.start());
        QCOMPARE(ini.sectors().size(), 2);
        QCOMPARE(ini.sectors()[0], (QStringList{"Window Positions", "Main", "x"}));
        // A sector is split at its first two commas only and its parts are trimmed: "Other,Entry,
        // y,z" gives "Other", "Entry" and "y,z".
        QCOMPARE(ini.sectors()[1], (QStringList{"Other", "Entry", "y,z"}));
        QVERIFY(ini.close());
        QCOMPARE(readAll(path), before);
    }

    void newSectorChangesOnlyTheCountAndAddsItsLine() {
        QTemporaryDir dir;
        const QString path = fixture(dir);
        QByteArray expected = readAll(path);
        // The rewritten count line loses its blanks, while the untouched Sectors_2 line keeps its
        // own. Both replacements keep the CRLF endings.
        expected.replace("Sectors = 2\r\n", "Sectors=3\r\n");
        expected.replace("  Sectors_2 =Other,Entry,  y,z\r\n",
                         "  Sectors_2 =Other,Entry,  y,z\r\nSectors_3=A,B,C\r\n");

        IniFile ini(path);
        QVERIFY(ini.start());
        ini.registerSector("A", "B", "C");
        QVERIFY(ini.close());
        QCOMPARE(readAll(path), expected);

        // A fresh object reads the result, which shows that the new count and the new line agree:
        // three sectors, the last being A, B, C.
        IniFile again(path);
        QVERIFY(again.start());
        QCOMPARE(again.sectors().size(), 3);
        QCOMPARE(again.sectors()[2], (QStringList{"A", "B", "C"}));
    }

    // Qt Test calls this function first and then runs the test of the same name once for each row.
    void runWithoutSectorsLeavesCountZero_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no file") << QByteArray() << QByteArray("[__Dont_Touch_Me__]\nSectors=0\n");
        // The unfinished last line gets its line ending before the section is appended, and the
        // new lines take over the CRLF used in the file.
        QTest::newRow("other section, no final newline")
            << QByteArray("[a]\r\nk=v")
            << QByteArray("[a]\r\nk=v\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");
        // The section name matches despite its case, and the missing count goes straight below the
        // header, ahead of the comment.
        QTest::newRow("section without count")
            << QByteArray("[__DONT_TOUCH_ME__]\n; note\n\n[b]\n")
            << QByteArray("[__DONT_TOUCH_ME__]\nSectors=0\n; note\n\n[b]\n");
        QTest::newRow("count already zero, spaced")
            << QByteArray("[__Dont_Touch_Me__]\n  Sectors =  0 \n")
            << QByteArray("[__Dont_Touch_Me__]\n  Sectors =  0 \n");
        QTest::newRow("garbage count") << QByteArray("[__Dont_Touch_Me__]\nSectors=lots\n")
                                       << QByteArray("[__Dont_Touch_Me__]\nSectors=0\n");
        QTest::newRow("absurd count") << QByteArray("[__Dont_Touch_Me__]\nSectors=2000000000\n")
                                      << QByteArray("[__Dont_Touch_Me__]\nSectors=2\n");
    }

    void runWithoutSectorsLeavesCountZero() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        // The configuration folder may not exist yet.
        const QString path = dir.filePath(QStringLiteral("notivar/notivar.INI"));
        // An empty "before" means that neither the file nor its folder exists, so close has to
        // create both.
        if (!before.isEmpty()) {
            QDir().mkpath(dir.filePath(QStringLiteral("notivar")));
            // Local to this block, so the file is flushed and closed before IniFile reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        IniFile ini(path);
        QVERIFY(ini.start());
        QVERIFY(ini.close());
        QCOMPARE(readAll(path), after);
    }

    // New sectors go together after the section's last entry, over a stale
    // line of the same key, and never glue onto a last line without newline.
    void newSectorsAreWrittenInPlace_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("added");
        QTest::addColumn<QByteArray>("after");
        // The count goes from 1 to 3 and the new keys continue at Sectors_2. They are put ahead of
        // the blank line that separates the sections.
        QTest::newRow("before the next section")
            << QByteArray("[__Dont_Touch_Me__]\nSectors=1\nSectors_1=a,b,c\n\n[x]\nk=v\n") << 2
            << QByteArray("[__Dont_Touch_Me__]\nSectors=3\nSectors_1=a,b,c\nSectors_2=A1,B,C\n"
                          "Sectors_3=A2,B,C\n\n[x]\nk=v\n");
        // With a count of 0, the next key is Sectors_1, which is already there twice. The first
        // match, found despite case and blanks, is overwritten; the second stays as it was.
        QTest::newRow("over a stale line, first of two wins")
            << QByteArray("[__Dont_Touch_Me__]\nSectors=0\n sectors_1 = old\nSectors_1=x\n") << 1
            << QByteArray("[__Dont_Touch_Me__]\nSectors=1\nSectors_1=A1,B,C\nSectors_1=x\n");
        // The value to be written equals the one present, so the line keeps its odd spacing and
        // just the count changes.
        QTest::newRow("stale line already right")
            << QByteArray("[__Dont_Touch_Me__]\nSectors=0\n Sectors_1 = A1,B,C\n") << 1
            << QByteArray("[__Dont_Touch_Me__]\nSectors=1\n Sectors_1 = A1,B,C\n");
        QTest::newRow("no final newline")
            << QByteArray("[__Dont_Touch_Me__]\r\nSectors=1\r\nSectors_1=a,b,c") << 1
            << QByteArray("[__Dont_Touch_Me__]\r\nSectors=2\r\nSectors_1=a,b,c\r\n"
                          "Sectors_2=A1,B,C\r\n");
    }

    void newSectorsAreWrittenInPlace() {
        QFETCH(QByteArray, before);
        QFETCH(int, added);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notivar.INI"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        // The bytes must be on disk before start reads them, and f itself lives until the end of
        // the test.
        f.close();
        IniFile ini(path);
        QVERIFY(ini.start());
        for (int i = 1; i <= added; ++i)
            ini.registerSector(QStringLiteral("A%1").arg(i), "B", "C");
        QVERIFY(ini.close());
        QCOMPARE(readAll(path), after);
    }

    // It is the user's own: written for the owner alone, whatever the umask,
    // also over a file that others could read.
    void writtenForTheOwnerOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notivar/notivar.INI"));
        // With this mask a plainly created file would be readable by everyone, so the restricted
        // rights must come from IniFile itself. The mask belongs to the whole process and has to
        // be put back.
        const mode_t old = ::umask(022);
        IniFile ini(path);
        QVERIFY(ini.start());
        // Kept in a variable and checked once the mask is restored, since a failing QVERIFY
        // returns at once.
        const bool created = ini.close();
        const QFileDevice::Permissions first = QFile::permissions(path);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ReadGroup);
        IniFile again(path);
        QVERIFY(again.start());
        // The added sector changes the content, so the second close has something to write over
        // the file that was just opened up to others.
        again.registerSector("A", "B", "C");
        const bool rewritten = again.close();
        ::umask(old);
        QVERIFY(created && rewritten);
        // On Unix, Qt reports the current user's rights next to the owner's; the two coincide
        // here, so both pairs are expected.
        const auto ownerOnly =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QCOMPARE(first, ownerOnly);
        QCOMPARE(QFile::permissions(path), ownerOnly);
    }

    void lookupIgnoresCaseAndBlanksFirstKeyWins() {
        IniFile ini;
        ini.setBytes("k=outside\n[One]\n; k=comment\n  Key  =  first value  \nkey=second\n"
                     "novalue\n[two]\nkey=other\n");
        QCOMPARE(ini.value("ONE", "KEY"), QString("first value"));
        QCOMPARE(ini.value("Two", "key"), QString("other"));
        // A line without an equals sign is no entry, but it is still kept in the output.
        QVERIFY(!ini.contains("one", "novalue"));
        QCOMPARE(ini.value("one", "missing", "fallback"), QString("fallback"));
        QCOMPARE(ini.sections(), (QStringList{"One", "two"}));

        ini.setValue("one", "key", "first value"); // same value: line untouched
        // New keys go behind the last real entry of the section, so "added=1" lands after
        // "key=second" and before "novalue".
        ini.setValue("one", "added", "1");
        // A changed line is rewritten with the caller's spelling of the key, giving "KEY=changed".
        ini.setValue("two", "KEY", "changed");
        QCOMPARE(ini.toBytes(),
                 QByteArray("k=outside\n[One]\n; k=comment\n  Key  =  first value  \nkey=second\n"
                            "added=1\nnovalue\n[two]\nKEY=changed\n"));
    }

    void failedWriteReportsAndKeepsTheOldFile() {
        QTemporaryDir dir;
        // The "folder" is a file: neither it nor the INI inside can be made.
        const QString blocker = dir.filePath(QStringLiteral("notivar"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        IniFile ini(blocker + QStringLiteral("/notivar.INI"));
        // A file that cannot be read is no error at the start; the failure shows when close tries
        // to write.
        QVERIFY(ini.start());
        QVERIFY(!ini.close());
        QVERIFY(!ini.errorString().isEmpty());
        QCOMPARE(readAll(blocker), QByteArray("x"));
    }

    void defaultPathIsInTheUsersConfigFolder() {
        QTemporaryDir dir;
        // Set before the call, so the path must follow the environment at run time; it is removed
        // afterwards so that it does not stay set in the process.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QCOMPARE(IniFile::defaultPath(), dir.filePath(QStringLiteral("notivar/notivar.INI")));
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
