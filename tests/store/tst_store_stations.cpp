// Several processes on one pair of record files.
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {

const QByteArray kPassword = "station pw";

std::unique_ptr<QProcess> station(const QStringList& args, int lockRecoverMs = 20000) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    env.insert("NOTIVAR_LOCK_RECOVER_MS", QString::number(lockRecoverMs));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(STORE_STATION), args);
    return p;
}

// Keeps every core busy several times over while it lives, as `yes
// >/dev/null` per core does: the timing that hides unfair waiting on an
// idle machine is gone.
class CpuLoad {
public:
    explicit CpuLoad(int perCore) {
        for (int i = 0; i < perCore * QThread::idealThreadCount(); ++i) {
            auto p = std::make_unique<QProcess>();
            p->setStandardOutputFile(QProcess::nullDevice());
            p->start(QStringLiteral("yes"), {});
            m_hogs.push_back(std::move(p));
        }
    }
    ~CpuLoad() {
        for (auto& p : m_hogs) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_hogs;
};

} // namespace

class TestStoreStations : public QObject {
    Q_OBJECT
private slots:
    void concurrentInsertsGetDistinctNumbers_data();
    void concurrentInsertsGetDistinctNumbers();
    void stationsUnderLoadLoseNothing();
    void changeByOtherStationRefused();
    void lockedFileWaitedFor_data();
    void lockedFileWaitedFor();
};

void TestStoreStations::concurrentInsertsGetDistinctNumbers_data() {
    QTest::addColumn<int>("stations");
    QTest::addColumn<int>("each");
    QTest::newRow("2 x 150") << 2 << 150;
    // A server has no file to fsync per commit, so it takes the heavier run.
    if (usesServer())
        QTest::newRow("8 x 500") << 8 << 500;
}

void TestStoreStations::concurrentInsertsGetDistinctNumbers() {
    QFETCH(int, stations);
    QFETCH(int, each);
    StoreFixture f(kPassword);
    // All start on missing files, so they also race to create them.
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < stations; ++i)
        running.push_back(station({"insert", QString::number(each), QString(QChar('a' + i))}));
    QSet<int> numbers;
    for (const auto& p : running) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitCode() == 0,
                 qPrintable(QStringLiteral("exit %1: %2")
                                .arg(p->exitCode())
                                .arg(QString::fromLocal8Bit(p->readAllStandardError()))));
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers.insert(line.toInt());
    }
    QCOMPARE(numbers.size(), stations * each);

    Context ctx;
    ctx.relation(TableId::Tivet).open();
    int stored = 0;
    QVERIFY(ctx.table(TableId::Tivet)
                .readAll(Key::TivetRecordNumber,
                         [&](const RecordBuffer&) {
                             ++stored;
                             return true;
                         })
                .ok());
    QCOMPARE(stored, stations * each);
    ctx.relation(TableId::Tivet).close();
}

void TestStoreStations::stationsUnderLoadLoseNothing() {
    // Many stations writing at once on an overloaded machine, with a short
    // lock-recover time: each must get its turn at the write lock well
    // within it, however long the others keep writing.
    StoreFixture f(kPassword);
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(ctx.table(TableId::Tivet).ensureOpen()); // no race to create here
        ctx.relation(TableId::Tivet).close();
    }
    constexpr int kStations = 10;
    constexpr int kEach = 60;
    std::vector<std::unique_ptr<QProcess>> stations;
    {
        const CpuLoad load(3);
        for (int i = 0; i < kStations; ++i)
            stations.push_back(
                station({"insert", QString::number(kEach), QStringLiteral("s%1").arg(i)}, 4000));
        for (auto& s : stations)
            QVERIFY(s->waitForFinished(240000));
    }
    QSet<int> numbers;
    for (size_t i = 0; i < stations.size(); ++i) {
        QVERIFY2(stations[i]->exitCode() == 0,
                 qPrintable(QStringLiteral("station %1 exit %2: %3")
                                .arg(i)
                                .arg(stations[i]->exitCode())
                                .arg(QString::fromLocal8Bit(stations[i]->readAllStandardError()))));
        for (const QByteArray& line : stations[i]->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                numbers.insert(line.toInt());
    }
    QCOMPARE(numbers.size(), kStations * kEach);
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    int stored = 0;
    int blank = 0;
    QVERIFY(ctx.table(TableId::Tivet)
                .readAll(Key::TivetRecordNumber,
                         [&](const RecordBuffer& b) {
                             ++stored;
                             blank += fieldText(b.as<TivetRecord>().title).isEmpty();
                             return true;
                         })
                .ok());
    QCOMPARE(stored, kStations * kEach);
    QCOMPARE(blank, 0);
    ctx.relation(TableId::Tivet).close();
}

void TestStoreStations::changeByOtherStationRefused() {
    StoreFixture f(kPassword);
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.primeRecord());
    setFieldText(ctx.tivet().title, QStringLiteral("original"));
    QVERIFY(t.insert());
    t.watch();
    QVERIFY(t.fetchByPosition(1).ok());

    auto other = station({"change", "1", "their change"});
    QVERIFY(other->waitForFinished(60000));
    QCOMPARE(other->exitCode(), 0);

    setFieldText(ctx.tivet().title, QStringLiteral("my change"));
    QCOMPARE(ctx.relation(TableId::Tivet).update(true), UpdateResult::ChangedByOther);
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("their change"));
    QCOMPARE(f.presenter.titles(), QStringList{"Record Was Not Updated"});
    ctx.relation(TableId::Tivet).close();
}

void TestStoreStations::lockedFileWaitedFor_data() {
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("recoverMs");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("lock clears in time") << 1500 << 15000 << QStringList();
    QTest::newRow("lock outlasts the wait")
        << 6000 << 800 << QStringList{"Access Denied", "File Access Error"};
}

void TestStoreStations::lockedFileWaitedFor() {
    QFETCH(int, holdMs);
    QFETCH(int, recoverMs);
    QFETCH(QStringList, messages);
    NOTIVAR_FILES_ONLY(); // a server's readers never wait for its writers
    StoreFixture f(kPassword);
    {
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QVERIFY(ctx.table(TableId::Tivet).primeRecord());
        ctx.relation(TableId::Tivet).close();
    }
    auto holder = station({"lock", QString::number(holdMs)});
    QVERIFY(holder->waitForReadyRead(30000));
    QCOMPARE(holder->readLine().trimmed(), QByteArray("locked"));

    qputenv("NOTIVAR_LOCK_RECOVER_MS", QByteArray::number(recoverMs));
    QElapsedTimer clock;
    clock.start();
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    const bool opened = ctx.table(TableId::Tivet).ensureOpen();
    const qint64 waited = clock.elapsed();
    qunsetenv("NOTIVAR_LOCK_RECOVER_MS");
    QCOMPARE(f.presenter.titles(), messages);
    QCOMPARE(opened, messages.isEmpty());
    if (opened) {
        QVERIFY(ctx.table(TableId::Tivet).fetchByPosition(1).ok());
        QVERIFY2(waited >= holdMs / 2, qPrintable(QString::number(waited)));
    } else {
        QVERIFY2(waited >= 2 * recoverMs, qPrintable(QString::number(waited))); // both passes
    }
    ctx.relation(TableId::Tivet).close();
    QVERIFY(holder->waitForFinished(30000));
}

QTEST_GUILESS_MAIN(TestStoreStations)
#include "tst_store_stations.moc"
