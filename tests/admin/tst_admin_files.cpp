// notivar-admin's commands that write: backup, rebuild and rekey, each while
// another station works on the same files where that matters.
#include "AdminFixture.h"

#include "store/RelationManager.h"
#include "store/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::AdminFixture;
using notivar::store::test::AdminRun;

namespace {

// A station of its own, inserting `count` entries and printing each number.
std::unique_ptr<QProcess> insertingStation(const AdminFixture& f, int count,
                                           const QByteArray& password) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = f.environment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(password));
    env.insert("NOTIVAR_LOCK_RECOVER_MS", "20000");
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(f.path(QString()));
    p->start(QStringLiteral(STORE_STATION), {"insert", QString::number(count), "station"});
    return p;
}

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
        ctx.table(TableId::Tivet).readAll(Key::TivetRecordNumber, [&](const RecordBuffer& b) {
            numbers.append(b.fieldValue(1).toLongLong());
            return true;
        });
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
    void rebuildMendsDamagedKeys();
};

void TestAdminFiles::backupWhileStationInserts() {
    const QByteArray password = "backup pw";
    AdminFixture f(password);
    constexpr int kSeeded = 20000;
    constexpr int kInserted = 600;
    QVERIFY(seed(f, kSeeded));

    auto station = insertingStation(f, kInserted, password);
    // Its output is buffered: watch the file for its first entry instead.
    QTRY_VERIFY_WITH_TIMEOUT(highestEntry() > kSeeded, 60000);
    QTemporaryDir backups;
    const QString dest = backups.filePath("copy");
    const AdminRun run = f.admin({"backup", dest});
    const bool stationStillWriting = !station->waitForFinished(0);
    if (stationStillWriting)
        QVERIFY(station->waitForFinished(120000));
    QCOMPARE(station->exitCode(), 0);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains("Notivar.TPS: copied to " + dest + "/Notivar.TPS"));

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
    // ones, with no gap.
    const QList<qint64> copied = entryNumbers(dest);
    QVERIFY(contiguousFromOne(copied));
    QVERIFY2(copied.size() > kSeeded, qPrintable(QString::number(copied.size())));
    if (stationStillWriting)
        QVERIFY(copied.size() < kSeeded + kInserted);
    QCOMPARE(entryNumbers(f.path(QString())).size(), kSeeded + kInserted);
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

void TestAdminFiles::rebuildMendsDamagedKeys() {
    AdminFixture f(""); // plain, so the test can find the index's pages
    QVERIFY(seed(f, 2000));
    int root = 0;
    int pageSize = 0;
    {
        SqlCipherEngine e(FileId::Notivar);
        QVERIFY(e.open(f.path("Notivar.TPS"), {}).ok());
        for (auto [sql, out] : {std::pair{"SELECT rootpage FROM sqlite_master WHERE name = "
                                          "'tivt_keyTitle'",
                                          &root},
                                std::pair{"PRAGMA page_size", &pageSize}}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(e.handle(), sql, -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                *out = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
    }
    QVERIFY(root > 1 && pageSize > 0);
    {
        QFile file(f.path("Notivar.TPS"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(qint64(root - 1) * pageSize);
        file.write(QByteArray(pageSize, '\x5a'));
    }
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

QTEST_GUILESS_MAIN(TestAdminFiles)
#include "tst_admin_files.moc"
