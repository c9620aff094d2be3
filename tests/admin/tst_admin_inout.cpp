// notivar-admin export and import as the administrator runs them: the
// round trip through the tool, the dry run, and wrong use.
#include "AdminFixture.h"
#include "inout/WriteConditions.h"

#include "store/core/RelationManager.h"

#include <QDir>
#include <QtTest>

#include <unistd.h>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::AdminFixture;
using notivar::store::test::AdminRun;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Three entries; their descriptions `size` bytes long when given.
void addEntries(int size = 0) {
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    TableManager& t = ctx.table(TableId::Tivet);
    // The titles stress the writers in turn: nothing special, a comma with quotes that CSV must
    // escape, and characters of two and four bytes in UTF-8.
    const QStringList titles{"plain", "comma, \"quote\"", "Ελληνικά 😀"};
    for (const QString& title : titles) {
        QVERIFY(t.primeRecord());
        setFieldText(ctx.tivet().title, title);
        setFieldText(ctx.tivet().catName, QStringLiteral("Cat"));
        // The short default text mixes CRLF, a tab and a bare LF, so a round trip that normalises
        // line ends would show up as a difference.
        ctx.buffer(TableId::Tivet)
            .setMemo(size ? QByteArray(size, 'x') : QByteArray("line one\r\nline\ttwo\n"));
        QVERIFY(t.insert());
    }
    ctx.relation(TableId::Tivet).close();
}

// Goes straight to the engine's insertRecord with the number given by the caller, where addEntries
// lets primeRecord prepare the record. The tests can then expect exact numbers in the tool's
// messages.
void addName(TableId table, qint32 number, const QString& name) {
    Context ctx;
    TableManager& t = ctx.table(table);
    t.open();
    QVERIFY(t.ensureOpen());
    RecordBuffer& b = ctx.buffer(table);
    b.clear();
    // Field 1 is the number and field 2 the name in both tables this is used for, Category and
    // OpSys.
    b.setFieldValue(1, number);
    b.setFieldValue(2, name);
    qint64 version = 0;
    QVERIFY(t.engine()->insertRecord(b, version).ok());
    t.close();
}

} // namespace

class TestAdminInout : public QObject {
    Q_OBJECT
private slots:
    void roundTripThroughTheTool_data();
    void roundTripThroughTheTool();
    void exportFileIsTheOwnersOnly_data();
    void exportFileIsTheOwnersOnly();
    void failedOutputSaysWhy_data();
    void failedOutputSaysWhy();
    void dryRunReportsAndWritesNothing();
    void namesTakenAsOnFileAreSaid();
    void wrongUse_data();
    void wrongUse();
};

// Only the two formats that are also imported here; md and html appear in the export test below.
void TestAdminInout::roundTripThroughTheTool_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << "csv";
    QTest::newRow("json") << "json";
}

// Export to a file, import into an empty store, export again, and compare the two files byte for
// byte. Any field, number or line end that is lost on either way makes the files differ.
void TestAdminInout::roundTripThroughTheTool() {
    QFETCH(QString, format);
    AdminFixture fx;
    addEntries();
    const QString file = fx.secretsDir() + "/entries." + format;
    AdminRun r = fx.admin({"export", "--format", format, "--output", file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains("3 entries written"));
    const QByteArray first = readFile(file);
    // Standard output carries the same bytes.
    r = fx.admin({"export", "--format", format});
    QCOMPARE(r.out.toUtf8(), first);

    // An empty store: a fresh folder, or on a server a fresh schema.
    QTemporaryDir empty;
    QProcessEnvironment env = fx.environment();
    // On a server a new folder does not give a new store, so the schema name gets a suffix as
    // well; otherwise the import would land among the entries just exported.
    if (usesServer())
        env.insert("NOTIVAR_SCHEMA", QString::fromUtf8(serverSchema()) + "_empty");
    const QStringList into{"--data-dir", empty.path()};
    r = fx.admin(into + QStringList{"import", file}, {}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // A notice about the lock goes to standard error even when the import succeeds, so an empty
    // standard error can't be taken as the sign of success.
    QVERIFY(r.err.contains("holds the write lock"));
    // The target has no entries, so the numbers in the file are free and can stay. The second
    // export needs that to match the first.
    QVERIFY2(r.out.contains("added 3 entries, numbers kept from the file"), qPrintable(r.out));
    const QString again = fx.secretsDir() + "/again." + format;
    r = fx.admin(into + QStringList{"export", "--format", format, "--output", again}, {}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(readFile(again) == first);
}

void TestAdminInout::exportFileIsTheOwnersOnly_data() {
    QTest::addColumn<QString>("format");
    for (const char* format : {"csv", "json", "md", "html"})
        QTest::newRow(format) << format;
}

// Under the usual umask, and over an earlier file anyone could read.
void TestAdminInout::exportFileIsTheOwnersOnly() {
    QFETCH(QString, format);
    AdminFixture fx;
    addEntries();
    const QString file = fx.path("entries." + format);
    // The file is there beforehand and is opened to group and others, so an export that wrote into
    // it and left its mode alone would fail the check at the end.
    QFile earlier(file);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    QVERIFY(earlier.setPermissions(earlier.permissions() | QFile::ReadGroup | QFile::ReadOther));
    // The tool's process inherits this mask. With 022 a file created in the ordinary way would
    // come out readable by everyone, so the narrow mode has to come from the tool itself.
    const test::Umask mask(022);
    const AdminRun r = fx.admin({"export", "--format", format, "--output", file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(readFile(file).contains("Ελληνικά"));
    // Qt reports the owner's rights twice, as Owner and, for the user running the test, as User.
    // Mode 0600 therefore shows as these four flags.
    QCOMPARE(QFileInfo(file).permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// The texts include the Linux error numbers, 27 for EFBIG and 28 for ENOSPC. The flag chooses
// which half of the test runs.
void TestAdminInout::failedOutputSaysWhy_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("says");
    QTest::newRow("file size limit")
        << false << "export failed after 3 entries: File too large (27)";
    QTest::newRow("full disk") << true
                               << "export failed after 3 entries: No space left on device (28)";
}

// The system's reason, and an earlier file of that name as it was with
// nothing beside it.
void TestAdminInout::failedOutputSaysWhy() {
    QFETCH(bool, fullDisk);
    QFETCH(QString, says);
    AdminFixture fx;
    // Three descriptions of 4000 bytes make at least 12000 bytes of output, more than the 8192
    // bytes of the small disk used further down.
    addEntries(4000);
    // The first export makes the tables it joins; after it the store is only read.
    AdminRun r = fx.admin({"export"});
    QCOMPARE(r.exitCode, 0);
    const QString earlier = QStringLiteral("an earlier export");
    // This half needs no special rights: the limit is put on the process and the export fails
    // while writing in an ordinary folder.
    if (!fullDisk) {
        const QString output = fx.path("entries.csv");
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier.toUtf8());
        f.close();
        {
            const test::FileSizeLimit limit(64);
            r = fx.admin({"export", "--output", output});
        }
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QCOMPARE(QString::fromUtf8(readFile(output)), earlier);
        // The pattern also catches names that begin with entries.csv and go on, so a partly
        // written file left beside the target would be listed too.
        QCOMPARE(QDir(fx.path(QString())).entryList({"entries.csv*"}), QStringList{"entries.csv"});
        return;
    }
    // A full disk: an 8 KB file system of the run's own, mounted in a mount
    // namespace (a user namespace lets anyone make one), holding the earlier
    // file; what is left on it is listed before it goes.
    const QString disk = fx.path("disk");
    QVERIFY(QDir().mkpath(disk));
    // $1 is the mount folder, $2 the tool and $3 the earlier text; the second "sh" in the argument
    // list below only fills $0. Code 99 is kept for a failed mount. The tool's code is saved in rc
    // at once, because ls and cat would overwrite $?.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=8k none \"$1\" || exit 99\n"
                       "printf '%s' \"$3\" > \"$1/entries.csv\"\n"
                       "\"$2\" export --output \"$1/entries.csv\"; rc=$?\n"
                       "ls -A \"$1\"; echo ---; cat \"$1/entries.csv\"; exit $rc\n");
    QProcess p;
    // The tool is started inside the script and not through the fixture's admin(), so environment
    // and working folder are set by hand.
    p.setProcessEnvironment(fx.environment());
    p.setWorkingDirectory(fx.path(QString()));
    // Root needs no user namespace, and keeps its own identity on a server's socket.
    p.start(QStringLiteral("unshare"), {::geteuid() == 0 ? "-m" : "-Urm", "sh", "-c", script, "sh",
                                        disk, QStringLiteral(NOTIVAR_ADMIN), earlier});
    QVERIFY(p.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // Failing to get the namespace or the mount says nothing about the tool, so these cases skip
    // the test. The tool's own failure ends with code 1 and goes on to the checks.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() == 99 || err.startsWith("unshare:"))
        QSKIP(qPrintable("no mount namespace to be had here: " + err));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(says), qPrintable(err));
    // The listing holds one name, so nothing else was left on the disk. The earlier text ends
    // without a line end because printf '%s' adds none.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), "entries.csv\n---\n" + earlier);
}

void TestAdminInout::dryRunReportsAndWritesNothing() {
    AdminFixture fx;
    const QString file = fx.secretsDir() + "/in.csv";
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("title,date\r\nok,2024-01-01\r\nbad,31/12/2024\r\n" + QByteArray(80, 'x') + ",\r\n");
    f.close();
    AdminRun r = fx.admin({"import", file, "--dry-run"});
    // A dry run returns the code of a run with refused rows, so a script can use it to test a
    // file.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("in.csv: line 3, date: \"31/12/2024\" is not a date"),
             qPrintable(r.err));
    QVERIFY(r.err.contains("in.csv: line 4, title: 80 bytes, longer than the field's 75"));
    // Three rows less the two refused leave one.
    QVERIFY(r.out.contains("would add 1 entry"));
    QVERIFY(r.out.contains("2 of 3 rows refused"));
    QVERIFY(!QFile::exists(fx.path("Notivar.TPS")));
    // Without --skip-refused the two bad rows hold back the good one as well.
    r = fx.admin({"import", file});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.contains("nothing was added"));
    r = fx.admin({"import", file, "--skip-refused"});
    QCOMPARE(r.exitCode, 0);
    // Numbering from 1 also shows that the two runs before used up no number.
    QVERIFY(r.out.contains("added 1 entry, numbered from 1"));
}

// A name in another letter case is the record on file, as the entry form's
// picker takes it, and the tool says so.
void TestAdminInout::namesTakenAsOnFileAreSaid() {
    AdminFixture fx;
    // The two records have different numbers, so the (1) and (2) in the messages show that each
    // name was matched in its own table.
    addName(TableId::Category, 1, QStringLiteral("Printing"));
    addName(TableId::OpSys, 2, QStringLiteral("Linux"));
    const QString file = fx.secretsDir() + "/in.csv";
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Row a differs from the file only in letter case and is reported twice. Row b names Linux
    // exactly, which needs no message, and Disks is unknown and becomes the one new category.
    f.write("title,category_name,os_name\r\na,PRINTING,linux\r\nb,Disks,Linux\r\n");
    f.close();
    // The dry run has to come first and change nothing. Had it added Disks or the entries, the
    // real run would count no new category and would not number from 1.
    for (const bool dryRun : {true, false}) {
        const AdminRun r = fx.admin(dryRun ? QStringList{"import", file, "--dry-run"}
                                           : QStringList{"import", file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // The whole list is compared, so one extra message line fails the test too.
        QCOMPARE(lines,
                 (QStringList{"takes category \"PRINTING\" as \"Printing\" (1)",
                              "takes operating system \"linux\" as \"Linux\" (2)",
                              QStringLiteral("%1 2 entries, numbered from 1, 1 new category, 0 new "
                                             "operating systems, 0 of 2 rows refused")
                                  .arg(dryRun ? "would add" : "added")}));
    }
}

// As with the other commands, code 2 stands for arguments that make no sense and code 1 for a
// request that fails on what is or is not there.
void TestAdminInout::wrongUse_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("unknown format")
        << QStringList{"export", "--format", "xml"} << 2 << "unknown format xml";
    QTest::newRow("unknown order")
        << QStringList{"export", "--order", "colour"} << 2 << "unknown order colour";
    if (!usesServer()) // a server has no files to miss
        QTest::newRow("no record files") << QStringList{"export"} << 1 << "no record files";
    QTest::newRow("import needs a file") << QStringList{"import"} << 2 << "import needs FILE";
    QTest::newRow("import missing file")
        << QStringList{"import", "nowhere.csv"} << 1 << "no such file";
}

void TestAdminInout::wrongUse() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    // No entries are added, so the plain export row meets a store without files.
    AdminFixture fx;
    const AdminRun r = fx.admin(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(stderrHas), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestAdminInout)
#include "tst_admin_inout.moc"
