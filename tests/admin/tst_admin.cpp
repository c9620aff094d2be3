// notivar-admin as a separate process: its command line, and check.
#include "AdminFixture.h"
#include "platform/core/Collator.h"

#include "store/core/RelationManager.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::AdminFixture;
using notivar::store::test::AdminRun;

namespace {

// Entries with descriptions long enough to fill a few hundred pages.
void addEntries(int count, int from = 0) {
    // Works on the record files in the current folder, so an AdminFixture has to be alive. A
    // QVERIFY that fails in here leaves only this helper; the calling test runs on, with the
    // failure recorded.
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    for (int i = from; i < from + count; ++i) {
        TableManager& t = ctx.table(TableId::Tivet);
        // Priming comes first: it prepares the new record whose fields are then filled in and
        // inserted.
        QVERIFY(t.primeRecord());
        setFieldText(ctx.tivet().title, QStringLiteral("entry %1").arg(i));
        // 400 times one letter, going from a to z and starting again at entry 26.
        ctx.buffer(TableId::Tivet).setMemoText(QString(400, QLatin1Char('a' + i % 26)));
        QVERIFY(t.insert());
    }
    ctx.relation(TableId::Tivet).close();
}

// A station that primed an entry and ended without saving it.
void leaveHeldNumber() {
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    // There is no insert after this, so the number stays taken by a blank entry. checkSoundFiles()
    // looks for it in the report.
    QVERIFY(ctx.table(TableId::Tivet).primeRecord());
    ctx.relation(TableId::Tivet).close();
}

// Runs SQL directly on the store's own connection, past the record layer, to put the file into a
// state the store itself would not write.
void exec(const QByteArray& sql) {
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    // The table has to be open before the raw connection is used. The cast below is unchecked and
    // relies on the Notivar file being served by the SQLCipher engine.
    QVERIFY(ctx.table(TableId::Tivet).ensureOpen());
    auto& engine = static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar));
    QCOMPARE(sqlite3_exec(rawConnection(engine), sql.constData(), nullptr, nullptr, nullptr),
             SQLITE_OK);
    ctx.relation(TableId::Tivet).close();
}

// Replaces what the file held. Empty bytes leave an empty file, which the "backup record" case
// relies on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Each test makes its own AdminFixture, so none depends on files or passwords left by another. The
// slots ending in _data supply the rows for the test of the same name.
class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void dataDirFromElsewhere();
    void refusedPasswordFile();
    void checkSoundFiles();
    void checkFindsDamage_data();
    void checkFindsDamage();
    void checkStaleFolding();
    void speaksTheUsersLanguage_data();
    void speaksTheUsersLanguage();
    void storeTextsInTheUsersLanguage_data();
    void storeTextsInTheUsersLanguage();
    void jsonIsTheSameInEveryLanguage();
};

// An empty stdoutHas or stderrHas matches whatever was printed, so a row names only the text that
// matters to it. Exit code 2 stands for a mistake in the command line and 1 for a command that
// could not do its work; commandLine() holds the rows with 2 to a stricter form of message.
void TestAdmin::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::addColumn<QString>("server"); // NOTIVAR_SERVER, when set
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: notivar-admin"
                          << ""
                          << "";
    QTest::newRow("command help") << QStringList{"check", "--help"} << 0
                                  << "Usage: notivar-admin [--data-dir DIR] check"
                                  << ""
                                  << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "notivar-admin 1.000\n"
                             << ""
                             << "";
    QTest::newRow("no command") << QStringList{} << 2 << ""
                                << "no command given"
                                << "";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << ""
                                     << "unknown command frobnicate"
                                     << "";
    QTest::newRow("unknown option") << QStringList{"--frob", "check"} << 2 << ""
                                    << "unknown option --frob"
                                    << "";
    QTest::newRow("unknown command option") << QStringList{"check", "--frob"} << 2 << ""
                                            << "Unknown option 'frob'"
                                            << "";
    QTest::newRow("extra argument") << QStringList{"check", "x"} << 2 << ""
                                    << "too many arguments for check"
                                    << "";
    QTest::newRow("data dir without folder") << QStringList{"--data-dir"} << 2 << ""
                                             << "--data-dir needs a folder"
                                             << "";
    // The command line is well formed here and only the folder is missing, hence 1 and not 2.
    QTest::newRow("missing data dir") << QStringList{"--data-dir", "no-such", "check"} << 1 << ""
                                      << "the data folder"
                                      << "";
    // Both streams count: the report still says the file is not present, while the reason for the
    // failure goes to stderr.
    QTest::newRow("no record files") << QStringList{"check"} << 1 << "not present"
                                     << "no record files"
                                     << "";
    // The password is refused as a usage error, whatever the command after it would have done.
    QTest::newRow("server with a password")
        << QStringList{"--server", "host=notes.example password=secret", "search", "x"} << 2 << ""
        << "--server must not hold a password"
        << "";
    // The value holds an equals sign of its own, so only the first one may split option from
    // value. Naming a server is allowed in itself; it is check that cannot use one.
    QTest::newRow("server on the command line")
        << QStringList{"--server=dbname=notivar", "check"} << 1 << ""
        << "check works on record files"
        << "";
    // Here both options stand before the command; in the next row the folder comes after it. The
    // conflict has to be noticed in both places.
    QTest::newRow("server with a data folder")
        << QStringList{"--server=dbname=notivar", "--data-dir", ".", "check"} << 2 << ""
        << "--server and --data-dir exclude each other"
        << "";
    QTest::newRow("server with a data folder after the command")
        << QStringList{"--server=dbname=notivar", "export", "--data-dir=."} << 2 << ""
        << "--server and --data-dir exclude each other"
        << "";
    // The same refusal as for --server, this time with the server named by the environment alone.
    QTest::newRow("store on a server") << QStringList{"check"} << 1 << ""
                                       << "check works on record files"
                                       << "dbname=notivar";
}

void TestAdmin::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    QFETCH(QString, server);
    AdminFixture f;
    QProcessEnvironment env = f.environment();
    // The fixture starts from the environment of the test run, so a server set on the machine
    // would otherwise turn the check rows into server runs.
    env.remove("NOTIVAR_SERVER");
    if (!server.isEmpty())
        env.insert("NOTIVAR_SERVER", server);
    const AdminRun run = f.admin(args, {}, env);
    // Checked first, because a run that timed out may have printed only part of its text.
    QVERIFY(run.finished);
    QVERIFY2(run.out.contains(stdoutHas), qPrintable(run.out));
    QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
    // A usage error is one line and where to read more, never the whole usage;
    // help goes to stdout, not as an error.
    if (exitCode == 2) {
        const QStringList lines = run.err.trimmed().split('\n');
        // Trimming drops the final line break, which would otherwise count as a third, empty line.
        QCOMPARE(lines.size(), 2);
        // Only the start and the end are fixed, since the hint names the command when there is
        // one: "Try 'notivar-admin check --help'".
        QVERIFY2(lines[1].startsWith("Try 'notivar-admin ") && lines[1].contains("--help'"),
                 qPrintable(run.err));
    }
    if (exitCode == 0)
        QVERIFY(run.err.isEmpty());
}

// A relative folder has to be taken from where the tool was started. The tool runs in a second
// temporary folder that holds no record files, so it can report a sound file only by following the
// path it was given.
void TestAdmin::dataDirFromElsewhere() {
    AdminFixture f;
    addEntries(3);
    QTemporaryDir elsewhere;
    // Before and after the command, relative to where the tool starts.
    const QString relative = QDir(elsewhere.path()).relativeFilePath(f.path(QString()));
    // Covers both places and both spellings: a separate argument before the command, and one
    // joined by an equals sign after it.
    for (const QStringList& args : {QStringList{"--data-dir", relative, "check"},
                                    QStringList{"check", "--data-dir=" + relative}}) {
        const AdminRun run = f.admin(args, elsewhere.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("Notivar.TPS: sound"), qPrintable(run.out + run.err));
    }
}

void TestAdmin::refusedPasswordFile() {
    AdminFixture f;
    addEntries(1);
    // The password in this file is the right one, so only the read permission for others can cause
    // the refusal. environment() reads passwordFile at each run, so setting it here is enough.
    f.passwordFile = f.writePasswordFile("shared", "admin pw",
                                         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const AdminRun run = f.admin({"check"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("Owner Password Error: "), qPrintable(run.err));
    // The closing line of a fatal message speaks of a button the tool has not.
    QVERIFY(!run.err.contains("Press OK"));
    // Nothing on stdout shows that the run stopped before any report was begun.
    QVERIFY(run.out.isEmpty());
}

// A blank entry left under a held number has to be reported without counting as damage: the file
// is still sound, the exit code 0 and stderr empty.
void TestAdmin::checkSoundFiles() {
    AdminFixture f;
    addEntries(5);
    leaveHeldNumber();
    // The second argument carries on the titles with "entry 5". The first five entries have
    // numbers 1 to 5 and the held one has 6, so this one gets 7 and the blank entry lies between
    // saved ones.
    addEntries(1, 5);
    const AdminRun run = f.admin({"check"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("Notivar.TPS: sound"), qPrintable(run.out));
    QVERIFY(run.out.contains("tables: Tivet"));
    // The tool has to report the same collation identity that this process computes, which is what
    // makes the version current.
    QVERIFY2(run.out.contains("fold version: " + Collator().identity() + " (current)"),
             qPrintable(run.out));
    QVERIFY(run.out.contains("keys: as this version defines them"));
    // The held number 6 is reported; the saved entries around it are not.
    QVERIFY2(run.out.contains("Tivet: blank entries under held numbers 6 ("), qPrintable(run.out));
    // A missing UpDate.TPS is only stated; it does not change the exit code.
    QVERIFY(run.out.contains("UpDate.TPS: not present"));
    QVERIFY(run.err.isEmpty());
}

// The first column is a word that checkFindsDamage() acts on. DAMAGED is expected for a file that
// opens but does not hold together, CANNOT BE READ for one that does not open as a record file
// with the given password.
void TestAdmin::checkFindsDamage_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("found");
    QTest::newRow("byte flipped in a data page") << "flip"
                                                 << "Notivar.TPS: DAMAGED";
    QTest::newRow("cut to half its size") << "truncate"
                                          << "Notivar.TPS: DAMAGED";
    QTest::newRow("other password") << "password"
                                    << "Notivar.TPS: CANNOT BE READ";
    QTest::newRow("not a record file") << "garbage"
                                       << "Notivar.TPS: CANNOT BE READ";
}

void TestAdmin::checkFindsDamage() {
    QFETCH(QString, damage);
    QFETCH(QString, found);
    AdminFixture f;
    // 200 descriptions of 400 letters make 80,000 characters, so the middle of the file lies well
    // past its first pages and in the entries.
    addEntries(200);
    QFile file(f.path("Notivar.TPS"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    if (damage == "flip") {
        file.seek(size / 2 + 100);
        char c = 0;
        file.getChar(&c);
        // getChar() has moved on by one byte, so the position is set back to overwrite the byte
        // just read and not its neighbour.
        file.seek(size / 2 + 100);
        // Flipping one bit always changes the byte; writing a fixed value might happen to match
        // what was there.
        file.putChar(char(c ^ 0x10));
    } else if (damage == "truncate") {
        file.resize(size / 2);
    } else if (damage == "password") {
        // The file is left as it is. Only the password the tool is given differs from the one it
        // was made with.
        f.passwordFile = f.writePasswordFile("other", "another pw");
    } else {
        // Emptied first, so nothing of the real file remains behind the 4096 bytes of filler.
        file.resize(0);
        file.write(QByteArray(4096, 'x'));
    }
    // Closing writes out what is still buffered, which the tool, as another process, would not see
    // otherwise.
    file.close();
    const AdminRun run = f.admin({"check"});
    QVERIFY2(run.out.contains(found), qPrintable(run.out + run.err));
    // Damaged and unreadable files end alike, with 1.
    QCOMPARE(run.exitCode, 1);
}

void TestAdmin::checkStaleFolding() {
    AdminFixture f;
    addEntries(2);
    // Only the recorded fold version changes; the keys stay as they were. That is enough for check
    // to treat them as folded by another version.
    exec("UPDATE notivar_meta SET value = 'older' WHERE name = 'fold'");
    const AdminRun run = f.admin({"check"});
    // Not damage: the program refolds the keys when it next opens the table.
    QCOMPARE(run.exitCode, 0);
    // The report names both versions, the one found in the file and the one this program would
    // write.
    QVERIFY2(
        run.out.contains("fold version: older (this version writes " + Collator().identity() + ")"),
        qPrintable(run.out));
    QVERIFY(run.out.contains("keys of Tivet: Keys were folded by another version"));
}

// Empty columns are strict here, unlike in commandLine_data(): with no stdoutHas the tool must
// print nothing on stdout, and with no stderrIs nothing on stderr.
void TestAdmin::speaksTheUsersLanguage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("entries"); // in the folder before the run
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("stdoutHas");
    QTest::addColumn<QString>("stderrIs"); // from its start
    // A line break at the start of a part ties it to the beginning of a line, so text in the
    // middle of another line does not match.
    QTest::newRow("help") << QStringList{"--help"} << 0 << 0
                          << QStringList{"Aufruf: notivar-admin [--data-dir ORDNER] BEFEHL "
                                         "[OPTIONEN] [ARGUMENTE]\n",
                                         "\n  backup ZIELORDNER\n      Beide Dateien verschlüsselt",
                                         "\n  export [--format FORMAT] [--output DATEI]",
                                         "\nExit-Status: 0 erledigt,"}
                          << "";
    QTest::newRow("command help")
        << QStringList{"export", "--help"} << 0 << 0
        << QStringList{"Aufruf: notivar-admin [--data-dir ORDNER] export [--format FORMAT]",
                       "\nOptionen:\n  --format FORMAT\n      csv (die Vorgabe)",
                       "\n  --output DATEI\n      die zu schreibende Datei"}
        << "";
    QTest::newRow("unknown command")
        << QStringList{"frobnicate"} << 0 << 2 << QStringList{}
        << "notivar-admin: unbekannter Befehl frobnicate\nMehr mit 'notivar-admin --help'.\n";
    // Qt's own parser message comes in the same language.
    QTest::newRow("unknown command option")
        << QStringList{"check", "--frob"} << 0 << 2 << QStringList{}
        << "notivar-admin: Unbekannte Option 'frob'.\n"
           "Mehr mit 'notivar-admin check --help'.\n";
    // The three entries are there so that a Notivar.TPS exists to report on.
    QTest::newRow("report") << QStringList{"check"} << 3 << 0
                            << QStringList{"Notivar.TPS: intakt\n", "\n  Tabellen: Tivet\n",
                                           "\n  Schlüssel: wie diese Version sie festlegt\n",
                                           "\nUpDate.TPS: nicht vorhanden\n"}
                            << "";
    // With no entries no record file is made. The expected message stops before the folder, whose
    // name differs from run to run.
    QTest::newRow("error") << QStringList{"check"} << 0 << 1
                           << QStringList{"Notivar.TPS: nicht vorhanden\n"}
                           << "notivar-admin: keine Datensatzdateien in ";
}

// A German desktop: LANG alone says the language.
void TestAdmin::speaksTheUsersLanguage() {
    QFETCH(QStringList, args);
    QFETCH(int, entries);
    QFETCH(int, exitCode);
    QFETCH(QStringList, stdoutHas);
    QFETCH(QString, stderrIs);
    AdminFixture f;
    // addEntries(0) would still open the Tivet relation, so it is left out where a row wants the
    // folder untouched.
    if (entries > 0)
        addEntries(entries);
    // The fixture removes LC_ALL, LC_MESSAGES and LANGUAGE, which would take precedence over LANG.
    const AdminRun run = f.admin(args, {}, f.environment(QStringLiteral("de_DE.UTF-8")));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    for (const QString& part : stdoutHas)
        QVERIFY2(run.out.contains(part), qPrintable(run.out));
    if (stdoutHas.isEmpty())
        QVERIFY2(run.out.isEmpty(), qPrintable(run.out));
    // Every text starts with the empty string, so an empty stderrIs has to be tested on its own to
    // mean that nothing was printed.
    QVERIFY2(stderrIs.isEmpty() ? run.err.isEmpty() : run.err.startsWith(stderrIs),
             qPrintable(run.err));
}

// The setup word picks the state storeTextsInTheUsersLanguage() prepares on top of its two
// entries; an empty one adds nothing.
void TestAdmin::storeTextsInTheUsersLanguage_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("stale keys") << "fold" << QStringList{"check"} << 0
                                << "  Schlüssel von Tivet: Die Schlüssel wurden von einer anderen "
                                   "Version gefaltet; das Programm baut sie neu auf"
                                << "";
    // The 5 bytes are the length of "12345", which the test writes as the left-over file. Such a
    // copy is mentioned but does not make check fail.
    QTest::newRow("left over") << "leftover" << QStringList{"check"} << 0
                               << "Notivar.TPS.before-rebuild (5 Byte): eine Kopie von Notivar.TPS "
                                  "aus der Zeit vor einem abgebrochenen Neuaufbau"
                               << "";
    // A record cut short as it was written still says the set is not whole.
    QTest::newRow("empty backup record")
        << "backup record" << QStringList{"check"} << 1
        << "Eine Sicherung in diesen Ordner wurde nicht beendet: die Dateien hier sind kein "
           "vollständiger Satz.\nRufen Sie dieselbe Sicherung erneut auf"
        << "";
    QTest::newRow("import problem") << "bad.csv" << QStringList{"import", "bad.csv"} << 1 << ""
                                    << "bad.csv: Zeile 3, day: \"abc\" ist keine ganze Zahl\n";
    // A query that cannot be searched counts as a usage error, so it ends with 2.
    QTest::newRow("search note") << "" << QStringList{"search", "printer OR"} << 2 << ""
                                 << "OR braucht auf jeder Seite ein Wort.";
}

// What the store says reaches a German user in German, and the records it
// keeps in the folder are read in the reader's language.
void TestAdmin::storeTextsInTheUsersLanguage() {
    QFETCH(QString, setup);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    AdminFixture f;
    addEntries(2);
    if (setup == "fold")
        exec("UPDATE notivar_meta SET value = 'older' WHERE name = 'fold'");
    else if (setup == "leftover")
        writeFile(f.path("Notivar.TPS.before-rebuild"), "12345");
    else if (setup == "backup record")
        writeFile(f.path("notivar-backup.pending"), "");
    else if (setup == "bad.csv") {
        // Both files there first, as the store has them once anything was imported.
        writeFile(f.path("good.csv"), "title\r\nfirst\r\n");
        // This first import has to succeed, or the failure expected below could come from
        // something other than the bad value.
        QCOMPARE(f.admin({"import", "good.csv"}).exitCode, 0);
        // Only the last row is wrong: its day is not a whole number.
        writeFile(f.path("bad.csv"), "title,day\r\ngood,1\r\nbad,abc\r\n");
    }
    const AdminRun run = f.admin(args, {}, f.environment(QStringLiteral("de_DE.UTF-8")));
    QVERIFY(run.finished);
    // Written as a condition and not as QCOMPARE so that a failure shows what the tool printed.
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(stdoutHas), qPrintable(run.out));
    QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
}

// What programs read is the same whatever the user's language.
void TestAdmin::jsonIsTheSameInEveryLanguage() {
    AdminFixture f;
    addEntries(4);
    // Covers the two commands with JSON output; the word "entry" is in every title, so the search
    // finds the same entries the export writes.
    for (const QStringList& args :
         {QStringList{"export", "--format", "json"}, QStringList{"search", "entry", "--json"}}) {
        const AdminRun english = f.admin(args);
        // Nothing is written to the folder between the two runs, so a difference can come only
        // from the language.
        const AdminRun german = f.admin(args, {}, f.environment(QStringLiteral("de_DE.UTF-8")));
        QCOMPARE(english.exitCode, 0);
        QCOMPARE(german.exitCode, 0);
        // Makes sure there are entries in the output: two empty outputs would also be equal. Four
        // entries have the titles "entry 0" to "entry 3".
        QVERIFY2(english.out.contains("\"title\": \"entry 2\""), qPrintable(english.out));
        // The whole text is compared, so keys, number formats and order are held to be the same as
        // well.
        QCOMPARE(german.out, english.out);
    }
}

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
