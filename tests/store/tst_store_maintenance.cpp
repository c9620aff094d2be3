// Whole-file checks and the rebuild in place: damage is named as what it is,
// the live file is never removed, and nothing another station commits
// meanwhile is lost.
#include "DamageFixture.h"
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/DamageWatch.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {

const QByteArray kPassword = "maintenance pw";

void addEntries(int count, const QString& prefix) {
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    for (int i = 0; i < count; ++i)
        QVERIFY(test::addEntry(ctx, QStringLiteral("%1 %2").arg(prefix).arg(i, 4, 10, QChar('0')),
                               {}, 1));
    ctx.relation(TableId::Tivet).close();
}

// Titles of every stored entry, by number.
QMap<int, QString> storedTitles() {
    QMap<int, QString> out;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    if (const auto st = ctx.table(TableId::Tivet)
                            .readAll(Key::TivetRecordNumber,
                                     [&](const RecordBuffer& b) {
                                         const auto& r = b.as<TivetRecord>();
                                         out.insert(int(r.recordNumber), fieldText(r.title));
                                         return true;
                                     });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    ctx.relation(TableId::Tivet).close();
    return out;
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

enum class Damage { None, FlippedByte, CutToHalf, ZeroedIndexPage };

// Spoils Notivar.TPS the given way; the index page is found by its root
// page, so that case needs a plain file.
void spoil(const QString& path, Damage damage) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    switch (damage) {
    case Damage::None:
        break;
    case Damage::FlippedByte: {
        // A byte in the middle of a page half way through the file.
        const qint64 at = (size / 2 / 1024) * 1024 + 500;
        file.seek(at);
        char c = 0;
        file.getChar(&c);
        file.seek(at);
        file.putChar(char(c ^ 0x5a));
        break;
    }
    case Damage::CutToHalf:
        QVERIFY(file.resize((size / 2 / 1024) * 1024));
        break;
    case Damage::ZeroedIndexPage:
        file.close();
        QVERIFY(test::spoilRootPage(path));
        break;
    }
}

} // namespace

class TestStoreMaintenance : public QObject {
    Q_OBJECT
private slots:
    void checkNamesTheDamage_data();
    void checkNamesTheDamage();
    void rebuildInPlaceKeepsTheFile_data();
    void rebuildInPlaceKeepsTheFile();
    void rebuildWhileAnotherStationInserts();
    void openingACutFileSaysItIsDamaged();
    void backgroundCheckFindsDamage_data();
    void backgroundCheckFindsDamage();
};

void TestStoreMaintenance::checkNamesTheDamage_data() {
    QTest::addColumn<int>("damage");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("text");
    QTest::newRow("sound") << int(Damage::None) << Fault::None << QString();
    QTest::newRow("flipped byte") << int(Damage::FlippedByte) << Fault::Corrupt
                                  << QStringLiteral("The file is damaged or cut short: ");
    QTest::newRow("cut to half") << int(Damage::CutToHalf) << Fault::Corrupt
                                 << QStringLiteral("The file is damaged or cut short: ");
}

void TestStoreMaintenance::checkNamesTheDamage() {
    QFETCH(int, damage);
    QFETCH(Fault, fault);
    QFETCH(QString, text);
    StoreFixture f(kPassword);
    addEntries(200, QStringLiteral("entry"));
    spoil(f.path("Notivar.TPS"), Damage(damage));
    for (const auto& check : {quickCheck, integrityCheck}) {
        QStringList findings;
        const EngineStatus st = check(FileId::Notivar, &findings, {});
        QCOMPARE(st.fault, fault);
        QVERIFY2(st.error.text.contains(text), qPrintable(st.error.text));
        QCOMPARE(findings.isEmpty(), fault == Fault::None && damage == int(Damage::None));
    }
}

void TestStoreMaintenance::rebuildInPlaceKeepsTheFile_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("rowsLost");
    QTest::newRow("sound, enciphered") << kPassword << int(Damage::None) << false;
    QTest::newRow("damaged index page") << QByteArray() << int(Damage::ZeroedIndexPage) << false;
    QTest::newRow("damaged data page") << kPassword << int(Damage::FlippedByte) << true;
}

void TestStoreMaintenance::rebuildInPlaceKeepsTheFile() {
    QFETCH(QByteArray, password);
    QFETCH(int, damage);
    QFETCH(bool, rowsLost);
    StoreFixture f(password);
    addEntries(200, QStringLiteral("entry"));
    const QString path = f.path("Notivar.TPS");
    spoil(path, Damage(damage));
    const ino_t inode = inodeOf(path);

    RebuildReport report;
    const EngineStatus st = rebuildFile(FileId::Notivar, &report, {});
    QVERIFY2(st.ok(), qPrintable(st.error.errorText()));
    QCOMPARE(inodeOf(path), inode); // written into, never replaced
    QCOMPARE(report.rowsCopied + report.rowsLost, 200);
    QCOMPARE(report.rowsLost > 0, rowsLost);
    QVERIFY(!QFile::exists(path + ".rebuild"));
    const QStringList kept = QDir(f.path(".")).entryList({"Notivar.TPS.damaged-*"});
    QCOMPARE(kept.size(), rowsLost ? 1 : 0);
    if (rowsLost)
        QCOMPARE(QFileInfo(report.damagedCopy).fileName(), kept.value(0));

    QStringList findings;
    QVERIFY2(integrityCheck(FileId::Notivar, &findings, {}).ok(), qPrintable(findings.join('\n')));
    const QMap<int, QString> titles = storedTitles();
    QCOMPARE(titles.size(), int(report.rowsCopied));
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        QCOMPARE(it.value(), QStringLiteral("entry %1").arg(it.key() - 1, 4, 10, QChar('0')));
    addEntries(1, QStringLiteral("after")); // and the file takes new entries
    QVERIFY(f.presenter.asked().isEmpty());
}

void TestStoreMaintenance::rebuildWhileAnotherStationInserts() {
    StoreFixture f(kPassword);
    addEntries(100, QStringLiteral("entry"));
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(STORE_STATION), {"insert", "300", "theirs"});
    QVERIFY(other.waitForStarted());
    // Rebuilds while the other station writes, and entries of our own
    // between them.
    constexpr int kRebuilds = 4;
    QVERIFY(other.waitForReadyRead(60000)); // it has begun storing
    for (int i = 0; i < kRebuilds; ++i) {
        const EngineStatus st = rebuildFile(FileId::Notivar, nullptr, {});
        QVERIFY2(st.ok(), qPrintable(st.error.errorText()));
        addEntries(5, QStringLiteral("ours%1").arg(i));
    }
    QVERIFY2(other.state() == QProcess::Running, "the station ended before the last rebuild");
    QVERIFY(other.waitForFinished(120000));
    QCOMPARE(other.exitCode(), 0);
    QSet<int> theirs;
    for (const QByteArray& line : other.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            theirs.insert(line.toInt());
    QCOMPARE(theirs.size(), 300);

    const QMap<int, QString> titles = storedTitles();
    for (int n : theirs)
        QVERIFY2(titles.value(n).startsWith("theirs "), qPrintable(QString::number(n)));
    QCOMPARE(titles.size(), 100 + 300 + 5 * kRebuilds);
    QStringList findings;
    QVERIFY2(integrityCheck(FileId::Notivar, &findings, {}).ok(), qPrintable(findings.join('\n')));
}

void TestStoreMaintenance::openingACutFileSaysItIsDamaged() {
    // Too damaged to open or rebuild: the message names the damage, not a lock.
    StoreFixture f(kPassword);
    addEntries(200, QStringLiteral("entry"));
    spoil(f.path("Notivar.TPS"), Damage::CutToHalf);
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QVERIFY(!ctx.table(TableId::Tivet).ensureOpen());
    QCOMPARE(f.presenter.titles(), QStringList({"Invalid Key", "Key was not built"}));
    const QString text = f.presenter.asked().last().text;
    QVERIFY2(text.contains("damaged or cut short") && !text.contains("Access Denied"),
             qPrintable(text));
    QCOMPARE(f.fatals, QList<Msg>{Msg::KeyNotBuilt});
    ctx.relation(TableId::Tivet).close();
}

void TestStoreMaintenance::backgroundCheckFindsDamage_data() {
    QTest::addColumn<bool>("sliced");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("quick_check, sound") << false << false;
    QTest::newRow("quick_check, flipped byte") << false << true;
    QTest::newRow("sliced reading, sound") << true << false;
    QTest::newRow("sliced reading, flipped byte") << true << true;
}

void TestStoreMaintenance::backgroundCheckFindsDamage() {
    QFETCH(bool, sliced);
    QFETCH(bool, damaged);
    StoreFixture f(kPassword);
    addEntries(300, QStringLiteral("entry"));
    if (damaged)
        spoil(f.path("Notivar.TPS"), Damage::FlippedByte);
    DamageWatch watch(FileId::Notivar);
    if (sliced)
        watch.setQuickCheckBytes(0);
    QSignalSpy found(&watch, &DamageWatch::damaged);
    QSignalSpy finished(&watch, &DamageWatch::finished);
    watch.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    QCOMPARE(finished.first().first().toBool(), damaged);
    QCOMPARE(found.size(), damaged ? 1 : 0);
    if (damaged) {
        const auto error = found.first().first().value<ErrorInfo>();
        QVERIFY2(error.text.contains("damaged or cut short"), qPrintable(error.text));
    }
    // Stopping a finished watch, or one under way, returns at once.
    watch.start();
    watch.stop();
    QVERIFY(!watch.isRunning());
}

QTEST_GUILESS_MAIN(TestStoreMaintenance)
#include "tst_store_maintenance.moc"
