// notivar-admin's commands that write: backup, rebuild and rekey, each while
// another station works on the same files where that matters.
#include "AdminFixture.h"
#include "store/DamageFixture.h"

#include "store/core/RelationManager.h"
#include "store/engine/sqlcipher/Administration.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::AdminFixture;
using notivar::store::test::AdminRun;

namespace {

// A station of its own, inserting `count` entries and printing each number.
// A station on the fixture's files (store_station `args`).
std::unique_ptr<QProcess> station(const AdminFixture& f, const QByteArray& password,
                                  const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = f.environment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(password));
    env.insert("NOTIVAR_LOCK_RECOVER_MS", "20000");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(f.path(QString()));
    p->start(QStringLiteral(STORE_STATION), args);
    return p;
}

// A station that inserts until it is told to stop, so a test can make sure
// it wrote both before and after a command: then it wrote all through it.
class UnendingStation {
public:
    UnendingStation(const AdminFixture& f, const QByteArray& password)
        : m_stop(f.path("stop-writing")),
          m_process(station(f, password, {"insert", "100000000", "station", m_stop})) {
        m_process->waitForStarted();
    }
    ~UnendingStation() { stop(); }
    // Ends it; true when it stopped of itself, having failed nowhere.
    bool stop() {
        if (m_process->state() == QProcess::NotRunning)
            return m_process->exitCode() == 0;
        QFile(m_stop).open(QIODevice::WriteOnly);
        const bool ended = m_process->waitForFinished(120000);
        return ended && m_process->exitStatus() == QProcess::NormalExit &&
               m_process->exitCode() == 0;
    }
    bool running() const { return m_process->state() == QProcess::Running; }
    // Why it ended, for a failing test.
    QByteArray ended() {
        return "exit " + QByteArray::number(m_process->exitCode()) + ": " +
               m_process->readAllStandardError();
    }
    // The numbers it committed, once stopped.
    int committed() { return int(m_process->readAllStandardOutput().split('\n').size()) - 1; }

private:
    QString m_stop;
    std::unique_ptr<QProcess> m_process;
};

// Appends `count` entries in large transactions, with notivar-gen.
bool seed(const AdminFixture& f, int count) {
    QProcess gen;
    gen.setProcessEnvironment(f.environment());
    gen.setWorkingDirectory(f.path(QString()));
    gen.start(QStringLiteral(NOTIVAR_GEN),
              {"--entries", QString::number(count), "--bulk", "--seed", "7"});
    return gen.waitForFinished(120000) && gen.exitCode() == 0;
}

// Every entry number in the files of `dir`, in order.
QList<qint64> entryNumbers(const QString& dir) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir);
    QList<qint64> numbers;
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        const Outcome read =
            ctx.table(TableId::Tivet).readAll(Key::TivetRecordNumber, [&](const RecordBuffer& b) {
                numbers.append(b.fieldValue(1).toLongLong());
                return true;
            });
        if (!read.ok())
            QTest::qFail(qPrintable(read.error.errorText()), __FILE__, __LINE__);
        ctx.relation(TableId::Tivet).close();
    }
    QDir::setCurrent(previous);
    return numbers;
}

// The highest entry number in the files of the working directory: one
// short read, so a station writing meanwhile is hardly held up.
qint64 highestEntry() {
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    qint64 highest = 0;
    if (ctx.table(TableId::Tivet).last(Key::TivetRecordNumber).ok())
        highest = ctx.tivet().recordNumber;
    ctx.relation(TableId::Tivet).close();
    return highest;
}

// A few entries and as many journal copies, in the working directory.
void seedBothFiles(int count) {
    Context ctx;
    for (TableId table : {TableId::Tivet, TableId::UpDate}) {
        ctx.relation(table).open();
        TableManager& t = ctx.table(table);
        for (int i = 0; i < count; ++i) {
            QVERIFY(t.primeRecord());
            setFieldText(table == TableId::Tivet ? ctx.tivet().title : ctx.upDate().title,
                         QStringLiteral("entry %1").arg(i));
            QVERIFY(t.insert());
        }
        ctx.relation(table).close();
    }
}

// How many records the table holds, opened under `password` (-1 when it
// does not open).
int recordCount(const QString& dir, TableId table, const QByteArray& password) {
    SqlCipherEngine e(tableInfo(table).file);
    Engine::OpenOptions options;
    options.create = false;
    if (!e.openUnder(dir + '/' + fileName(tableInfo(table).file), options, password).ok())
        return -1;
    int n = 0;
    RecordBuffer scratch(table);
    KeyTuple from;
    const EngineStatus st = e.readOrdered(tableInfo(table).keys[0].key, Seek::First, from, 1000000,
                                          scratch, [&](const RecordBuffer&, Position, qint64) {
                                              ++n;
                                              return true;
                                          });
    return st.ok() ? n : -1;
}

// Starts `args` and kills it (SIGKILL) as soon as `file` appears with
// something in it; false when the command ended first.
bool killOnceThere(const AdminFixture& f, const QStringList& args, const QString& file) {
    QProcess p;
    p.setProcessEnvironment(f.environment());
    p.setWorkingDirectory(f.path(QString()));
    p.start(QStringLiteral(NOTIVAR_ADMIN), args);
    if (!p.waitForStarted())
        return false;
    while (!p.waitForFinished(0) && p.state() == QProcess::Running) {
        if (QFileInfo(file).size() > 0) {
            p.kill();
            p.waitForFinished();
            return true;
        }
        QThread::usleep(200);
    }
    return false;
}

// The files in `dir`, hidden ones too.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool contiguousFromOne(const QList<qint64>& numbers) {
    for (qsizetype i = 0; i < numbers.size(); ++i)
        if (numbers[i] != i + 1)
            return false;
    return true;
}

} // namespace

class TestAdminFiles : public QObject {
    Q_OBJECT
private slots:
    void backupWhileStationInserts();
    void backupRefused_data();
    void backupRefused();
    void backupCutShortIsStartedOver_data();
    void backupCutShortIsStartedOver();
    void rebuildMendsDamagedKeys();
    void rebuildWhileStationInserts();
    void rebuildCutShortLeavesWhatItIs();
    void rekeyChangesBothFiles();
    void rekeyInterruptedBetweenFiles();
    void rekeySecondFileRefused();
    void rekeyRefusedWhileStationLocks();
    void rekeyTakesItsTurnBehindASlowWriter();
    void rekeyRefusedPasswords_data();
    void rekeyRefusedPasswords();
    void rekeyLeavesNoOldKeyInProcess();
    void rekeyWhileAStationHoldsANumber();
};

void TestAdminFiles::backupWhileStationInserts() {
    const QByteArray password = "backup pw";
    AdminFixture f(password);
    constexpr int kSeeded = 20000;
    QVERIFY(seed(f, kSeeded));

    UnendingStation station(f, password);
    // Its output is buffered: watch the file for its first entry instead.
    QTRY_VERIFY_WITH_TIMEOUT(highestEntry() > kSeeded, 60000);
    QTemporaryDir backups;
    const QString dest = backups.filePath("copy");
    const AdminRun run = f.admin({"backup", dest});
    // It goes on writing after the copy is done: it wrote all through it.
    const qint64 afterCopy = highestEntry();
    QVERIFY2(station.running(), station.ended().constData());
    QTRY_VERIFY_WITH_TIMEOUT(highestEntry() > afterCopy, 60000);
    QVERIFY(station.stop());
    const int inserted = station.committed();
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("Notivar.TPS: copied to " + dest + "/Notivar.TPS"));
    // Nothing but the copy is left in the folder.
    QCOMPARE(filesIn(dest), QStringList({"Notivar.TPS"}));

    // Enciphered: no plain SQLite header, and a salt of its own.
    QFile copy(dest + "/Notivar.TPS");
    QFile original(f.path("Notivar.TPS"));
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    const QByteArray head = copy.read(16);
    QVERIFY(!head.startsWith("SQLite format 3"));
    QVERIFY(head != original.read(16));

    const AdminRun checked = f.admin({"--data-dir", dest, "check"});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
    QVERIFY(checked.out.contains("Notivar.TPS: sound"));

    // An image of one moment: the seeded entries and the station's first
    // ones, with no gap, and none it wrote after.
    const QList<qint64> copied = entryNumbers(dest);
    QVERIFY(contiguousFromOne(copied));
    QVERIFY2(copied.size() > kSeeded, qPrintable(QString::number(copied.size())));
    QVERIFY(copied.size() <= afterCopy);
    QCOMPARE(entryNumbers(f.path(QString())).size(), kSeeded + inserted);
}

void TestAdminFiles::backupRefused_data() {
    QTest::addColumn<QString>("dest"); // relative to the data folder
    QTest::addColumn<QString>("complaint");
    QTest::newRow("into the data folder") << "."
                                          << "would replace the file itself";
    QTest::newRow("over an earlier copy") << "old"
                                          << "is there already";
}

void TestAdminFiles::backupRefused() {
    QFETCH(QString, dest);
    QFETCH(QString, complaint);
    AdminFixture f;
    QVERIFY(seed(f, 10));
    QVERIFY(QDir().mkpath(f.path("old")));
    QFile::copy(f.path("Notivar.TPS"), f.path("old/Notivar.TPS"));
    const QByteArray before = [&] {
        QFile file(f.path("old/Notivar.TPS"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const AdminRun run = f.admin({"backup", dest});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(complaint), qPrintable(run.err));
    QFile file(f.path("old/Notivar.TPS"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(entryNumbers(f.path(QString())).size(), 10);
}

void TestAdminFiles::backupCutShortIsStartedOver_data() {
    QTest::addColumn<QString>("killedIn"); // the copy being made when the backup is killed
    QTest::newRow("copying Notivar.TPS") << "Notivar.TPS.part";
    QTest::newRow("copying UpDate.TPS") << "UpDate.TPS.part";
}

void TestAdminFiles::backupCutShortIsStartedOver() {
    QFETCH(QString, killedIn);
    const QByteArray password = "backup pw";
    AdminFixture f(password);
    QVERIFY(seed(f, 20000));
    seedBothFiles(3);
    QTemporaryDir backups;
    const QString dest = backups.filePath("copy");
    QVERIFY(killOnceThere(f, {"backup", dest}, dest + '/' + killedIn));

    // Neither file has its final name, and check says the set is not whole.
    const QStringList left = filesIn(dest);
    QVERIFY2(!left.contains("Notivar.TPS") && !left.contains("UpDate.TPS"),
             qPrintable(left.join(' ')));
    AdminRun run = f.admin({"--data-dir", dest, "check"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("did not finish: the files here are not a whole set"),
             qPrintable(run.out + run.err));
    // The record holds facts, which a German reader gets in German.
    run = f.admin({"--data-dir", dest, "check"}, {}, f.environment("de_DE.UTF-8"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("Eine Sicherung von Notivar.TPS und UpDate.TPS aus " +
                              f.path(QString()) + " in diesen Ordner begann um "),
             qPrintable(run.out + run.err));

    // The same command again makes the set whole, and leaves nothing else.
    run = f.admin({"backup", dest});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("held an unfinished backup: it was started over"));
    QCOMPARE(filesIn(dest), QStringList({"Notivar.TPS", "UpDate.TPS"}));
    run = f.admin({"--data-dir", dest, "check"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(entryNumbers(dest).size(), 20000 + 3);
    QCOMPARE(recordCount(dest, TableId::UpDate, password), 3);
    // A whole set is not written over.
    run = f.admin({"backup", dest});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("is there already"));
}

void TestAdminFiles::rebuildMendsDamagedKeys() {
    AdminFixture f(""); // plain, so the test can find the index's pages
    QVERIFY(seed(f, 2000));
    QVERIFY(test::spoilRootPage(f.path("Notivar.TPS")));
    QCOMPARE(f.admin({"check"}).exitCode, 1);

    // UpDate alone leaves Notivar's damage as it is.
    AdminRun run = f.admin({"rebuild", "--file", "UpDate"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("UpDate.TPS: not present"), qPrintable(run.out));
    QCOMPARE(f.admin({"check"}).exitCode, 1);

    run = f.admin({"rebuild", "--file", "Notivar"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("Notivar.TPS: rebuilt"));
    run = f.admin({"check"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("Notivar.TPS: sound"));
    const QList<qint64> numbers = entryNumbers(f.path(QString()));
    QCOMPARE(numbers.size(), 2000);
    QVERIFY(contiguousFromOne(numbers));
}

void TestAdminFiles::rebuildWhileStationInserts() {
    const QByteArray password = "rebuild pw";
    AdminFixture f(password);
    constexpr int kSeeded = 3000;
    QVERIFY(seed(f, kSeeded));
    UnendingStation station(f, password);
    QTRY_VERIFY_WITH_TIMEOUT(highestEntry() > kSeeded, 60000);
    const AdminRun run = f.admin({"rebuild", "--file", "Notivar"});
    // It goes on writing after the rebuild is done: it wrote all through it.
    const qint64 afterRebuild = highestEntry();
    QVERIFY2(station.running(), station.ended().constData());
    QTRY_VERIFY_WITH_TIMEOUT(highestEntry() > afterRebuild, 60000);
    QVERIFY(station.stop());
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    // Nothing either side committed is lost, and the file is whole.
    const QList<qint64> numbers = entryNumbers(f.path(QString()));
    QCOMPARE(numbers.size(), kSeeded + station.committed());
    QVERIFY(contiguousFromOne(numbers));
    const AdminRun checked = f.admin({"check"});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
}

void TestAdminFiles::rebuildCutShortLeavesWhatItIs() {
    AdminFixture f;
    QVERIFY(seed(f, 20000));
    const QString path = f.path("Notivar.TPS");
    QVERIFY(killOnceThere(f, {"rebuild", "--file", "Notivar"}, path + ".rebuild"));
    // The file was sound: nothing calls a copy of it damaged.
    QVERIFY2(QDir(f.path(QString())).entryList({"*.damaged-*"}).isEmpty(),
             qPrintable(filesIn(f.path(QString())).join(' ')));
    // A cut-short rebuild of a damaged file leaves a copy of the original,
    // and one that lost records keeps the damaged original.
    QVERIFY(QFile::copy(path, path + ".before-rebuild"));
    QVERIFY(QFile::copy(path, path + ".damaged-20260101-120000"));

    AdminRun run = f.admin({"check"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains("left over: Notivar.TPS.rebuild ("), qPrintable(run.out));
    QVERIFY(run.out.contains("the unfinished copy of a rebuild of Notivar.TPS that was cut short"));
    QVERIFY(run.out.contains("left over: Notivar.TPS.before-rebuild ("));
    QVERIFY(
        run.out.contains("a copy of Notivar.TPS as it was before a rebuild that was cut short"));
    QVERIFY(run.out.contains("left over: Notivar.TPS.damaged-20260101-120000 ("));

    // A rebuild that succeeds removes what the one cut short left; the
    // damaged original a rebuild kept stays until the user removes it.
    run = f.admin({"rebuild", "--file", "Notivar"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(!QFile::exists(path + ".rebuild"));
    QVERIFY(!QFile::exists(path + ".before-rebuild"));
    run = f.admin({"check"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(!run.out.contains("left over: Notivar.TPS.rebuild") &&
                 !run.out.contains("before-rebuild") &&
                 run.out.contains("left over: Notivar.TPS.damaged-20260101-120000"),
             qPrintable(run.out));
    QCOMPARE(entryNumbers(f.path(QString())).size(), 20000);
}

void TestAdminFiles::rekeyChangesBothFiles() {
    AdminFixture f("old pw");
    seedBothFiles(3);
    const QString fresh = f.writePasswordFile("new-password", "new pw");
    // Relative to where the tool starts, as an administrator types it.
    const AdminRun run =
        f.admin({"--data-dir", f.path(QString()), "rekey", "--new-password-file", "new-password"},
                f.secretsDir());
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("Notivar.TPS and UpDate.TPS: now under the new password"));
    QVERIFY(run.out.contains("Put the new password into the owner-password setting (" +
                             f.passwordFile + ")"));
    QVERIFY(!run.out.contains("new pw") && !run.err.contains("new pw"));
    const QString dir = f.path(QString());
    for (TableId table : {TableId::Tivet, TableId::UpDate}) {
        QCOMPARE(recordCount(dir, table, "new pw"), 3);
        QCOMPARE(recordCount(dir, table, "old pw"), -1);
    }
    QVERIFY(!QFile::exists(dir + "/notivar-rekey.pending"));
    QVERIFY(!QFile::exists(dir + "/Notivar.TPS-journal"));
}

void TestAdminFiles::rekeyInterruptedBetweenFiles() {
    AdminFixture f("old pw");
    seedBothFiles(3);
    const QString fresh = f.writePasswordFile("new-password", "new pw");
    // Cut short in German: the record it leaves reads in English all the same.
    QProcessEnvironment env = f.environment("de_DE.UTF-8");
    env.insert("NOTIVAR_TEST_REKEY_INTERRUPT", "crash");
    AdminRun run = f.admin({"rekey", "--new-password-file", fresh}, {}, env, NOTIVAR_ADMIN_FAULTS);
    QCOMPARE(run.exitCode, 3); // ended after the first file, as a crash would
    const QString dir = f.path(QString());
    QCOMPARE(recordCount(dir, TableId::Tivet, "new pw"), 3);
    QCOMPARE(recordCount(dir, TableId::UpDate, "old pw"), 3);

    // The record says what happened and how to finish.
    run = f.admin({"check"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("A change of the owner password of Notivar.TPS and UpDate.TPS "
                              "began at"),
             qPrintable(run.out));
    const QString finish =
        "notivar-admin --data-dir " + dir + " rekey --new-password-file " + fresh;
    QVERIFY(run.out.contains(finish));
    run = f.admin({"check"}, {}, f.environment("de_DE.UTF-8"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("Eine Änderung des Eigentümerpassworts von Notivar.TPS und "
                              "UpDate.TPS begann um "),
             qPrintable(run.out));
    QVERIFY(run.out.contains("\n  " + finish + '\n'));

    run = f.admin(finish.split(' ').mid(1));
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("Notivar.TPS: already under the new password"));
    QVERIFY(run.out.contains("UpDate.TPS: now under the new password"));
    for (TableId table : {TableId::Tivet, TableId::UpDate})
        QCOMPARE(recordCount(dir, table, "new pw"), 3);
    QVERIFY(!QFile::exists(dir + "/notivar-rekey.pending"));
}

void TestAdminFiles::rekeySecondFileRefused() {
    AdminFixture f("old pw");
    seedBothFiles(2);
    QProcessEnvironment env = f.environment();
    env.insert("NOTIVAR_TEST_REKEY_INTERRUPT", "refuse");
    const AdminRun run =
        f.admin({"rekey", "--new-password-file", f.writePasswordFile("new", "new pw")}, {}, env,
                NOTIVAR_ADMIN_FAULTS);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("the password of UpDate.TPS was not changed"), qPrintable(run.err));
    QVERIFY(run.err.contains("Notivar.TPS went back to the old password"));
    const QString dir = f.path(QString());
    for (TableId table : {TableId::Tivet, TableId::UpDate})
        QCOMPARE(recordCount(dir, table, "old pw"), 2);
    QVERIFY(!QFile::exists(dir + "/notivar-rekey.pending"));
}

void TestAdminFiles::rekeyRefusedWhileStationLocks() {
    const QByteArray password = "old pw";
    AdminFixture f(password);
    seedBothFiles(2);
    const auto locking = station(f, password, {"lock", "4000"});
    QVERIFY(locking->waitForReadyRead(30000));
    QVERIFY(locking->readAll().contains("locked"));

    QProcessEnvironment env = f.environment();
    env.insert("NOTIVAR_LOCK_RECOVER_MS", "300");
    const AdminRun run =
        f.admin({"rekey", "--new-password-file", f.writePasswordFile("new", "new pw")}, {}, env);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("a station is using it"), qPrintable(run.err));
    QVERIFY(run.err.contains("nothing was changed"));
    QVERIFY(locking->waitForFinished(30000));
    const QString dir = f.path(QString());
    for (TableId table : {TableId::Tivet, TableId::UpDate})
        QCOMPARE(recordCount(dir, table, "old pw"), 2);
}

void TestAdminFiles::rekeyTakesItsTurnBehindASlowWriter() {
    // A station whose every commit is slow and that asks again at once.
    const QByteArray password = "old pw";
    AdminFixture f(password);
    seedBothFiles(2);
    const auto writer = station(f, password, {"hold", "40", "200"});
    QVERIFY(writer->waitForReadyRead(30000));
    QVERIFY(writer->readAll().contains("holding"));

    QProcessEnvironment env = f.environment();
    env.insert("NOTIVAR_LOCK_RECOVER_MS", "300");
    const AdminRun run =
        f.admin({"rekey", "--new-password-file", f.writePasswordFile("new", "new pw")}, {}, env);
    writer->kill();
    writer->waitForFinished(30000);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    const QString dir = f.path(QString());
    for (TableId table : {TableId::Tivet, TableId::UpDate})
        QCOMPARE(recordCount(dir, table, "new pw"), 2);
}

void TestAdminFiles::rekeyRefusedPasswords_data() {
    QTest::addColumn<QString>("file"); // the new password file's content, or a special case
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("complaint");
    QTest::newRow("others may read it") << "shared" << 1 << "Owner Password Error";
    QTest::newRow("missing") << "missing" << 1 << "Owner Password Error";
    QTest::newRow("no option") << "none" << 2 << "rekey needs --new-password-file";
    QTest::newRow("longer than 32") << QString(33, 'x') << 1 << "longer than 32 characters";
    QTest::newRow("blank") << "" << 1 << "would leave the files unenciphered";
    QTest::newRow("the same") << "old pw" << 1 << "is the owner password already";
}

void TestAdminFiles::rekeyRefusedPasswords() {
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QString, complaint);
    AdminFixture f("old pw");
    seedBothFiles(1);
    QStringList args{"rekey"};
    if (file == "shared")
        args << "--new-password-file"
             << f.writePasswordFile("new", "new pw",
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    else if (file == "missing")
        args << "--new-password-file" << f.secretsDir() + "/nothing-here";
    else if (file != "none")
        args << "--new-password-file" << f.writePasswordFile("new", file.toUtf8());
    const AdminRun run = f.admin(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(complaint), qPrintable(run.err));
    for (TableId table : {TableId::Tivet, TableId::UpDate})
        QCOMPARE(recordCount(f.path(QString()), table, "old pw"), 1);
}

void TestAdminFiles::rekeyLeavesNoOldKeyInProcess() {
    AdminFixture f("old pw");
    seedBothFiles(1); // derives and caches the keys of the old password
    const int before = KeyCache::instance().derivations();
    const admin::RekeyResult r =
        admin::rekeyFiles(f.path(QString()), "old pw", "new pw", QStringLiteral("finish"));
    QVERIFY2(r.status.ok(), qPrintable(r.status.error.errorText()));
    // Opening again under the old password derives afresh: nothing cached is served.
    const int after = KeyCache::instance().derivations();
    QCOMPARE(recordCount(f.path(QString()), TableId::Tivet, "old pw"), -1);
    QCOMPARE(KeyCache::instance().derivations(), after + 1);
    QVERIFY(after > before);
}

// A station adding an entry when the password changes: it is told why it
// cannot go on, and the number it held is given back.
void TestAdminFiles::rekeyWhileAStationHoldsANumber() {
    const QByteArray password = "old pw";
    AdminFixture f(password);
    seedBothFiles(2);
    const QString go = f.path("go");
    const auto adding = station(f, password, {"prime", go});
    QVERIFY(adding->waitForReadyRead(30000));
    QCOMPARE(adding->readAll().trimmed(), QByteArray("held 3"));

    const AdminRun run =
        f.admin({"rekey", "--new-password-file", f.writePasswordFile("new", "new pw")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains("1 blank entry held by a station adding it was given back"),
             qPrintable(run.out));
    QFile(go).open(QIODevice::WriteOnly);
    QVERIFY(adding->waitForFinished(30000));
    QVERIFY(adding->exitCode() != 0);
    const QString said = QString::fromUtf8(adding->readAllStandardError());
    QVERIFY2(said.contains("The owner password of the files has changed: the program must be "
                           "restarted"),
             qPrintable(said));
    QVERIFY(!said.contains("file is encrypted or is not a database"));

    QCOMPARE(recordCount(f.path(QString()), TableId::Tivet, "new pw"), 2);
    QProcessEnvironment env = f.environment();
    env.insert("NOTIVAR_OWNER_PASSWORD_FILE", f.writePasswordFile("owner-new", "new pw"));
    const AdminRun checked = f.admin({"check"}, {}, env);
    QVERIFY2(checked.exitCode == 0 && !checked.out.contains("held numbers"),
             qPrintable(checked.out + checked.err));
}

QTEST_GUILESS_MAIN(TestAdminFiles)
#include "tst_admin_files.moc"
