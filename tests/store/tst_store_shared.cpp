// Contexts that meet in one file as two stations do: a held number that the
// other removed, and closing every file of the process at a fatal end.
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::addEntry;
using notivar::store::test::StoreFixture;

namespace {

// Every stored entry as "number title", read by a context of its own.
QStringList storedEntries() {
    Context reader;
    reader.relation(TableId::Tivet).open();
    QStringList entries;
    if (const auto st =
            reader.table(TableId::Tivet)
                .readAll(
                    Key::TivetRecordNumber,
                    [&](const RecordBuffer& b) {
                        const TivetRecord& r = b.as<TivetRecord>();
                        entries.append(
                            QStringLiteral("%1 %2").arg(r.recordNumber).arg(fieldText(r.title)));
                        return true;
                    });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    reader.relation(TableId::Tivet).close();
    return entries;
}

} // namespace

class TestStoreShared : public QObject {
    Q_OBJECT
private slots:
    void heldRecordRemovedByOther_data();
    void heldRecordRemovedByOther();
    void plainDeleteOfRemovedRecordFails();
    void closeAllFilesEndsTransactionsAndLocks();
};

void TestStoreShared::heldRecordRemovedByOther_data() {
    QTest::addColumn<bool>("numberTaken");
    QTest::addColumn<bool>("release");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("insert, number still free") << false << false << QStringList{"1 one", "2 mine"};
    QTest::newRow("insert, number taken meanwhile")
        << true << false << QStringList{"1 one", "2 theirs", "3 mine"};
    QTest::newRow("release, number still free") << false << true << QStringList{"1 one"};
    QTest::newRow("release, number taken meanwhile")
        << true << true << QStringList{"1 one", "2 theirs"};
}

void TestStoreShared::heldRecordRemovedByOther() {
    QFETCH(bool, numberTaken);
    QFETCH(bool, release);
    QFETCH(QStringList, expected);
    StoreFixture f;
    Context mine;
    Context other;
    mine.relation(TableId::Tivet).open();
    other.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(mine, "one"), 1u);
    TableManager& t = mine.table(TableId::Tivet);
    QVERIFY(t.primeRecord());
    QCOMPARE(mine.tivet().recordNumber, 2u);

    // The other station removes the held record, and may number its own
    // entry with the number that became free.
    QVERIFY(other.table(TableId::Tivet).fetchByPosition(2).ok());
    QCOMPARE(other.relation(TableId::Tivet).deleteRecord(), DeleteResult::Ok);
    if (numberTaken)
        QCOMPARE(addEntry(other, "theirs"), 2u);

    setFieldText(mine.tivet().title, QStringLiteral("mine"));
    mine.buffer(TableId::Tivet).setMemoText(QStringLiteral("my description"));
    if (release) {
        QCOMPARE(mine.relation(TableId::Tivet).deleteRecord(), DeleteResult::Ok);
    } else {
        QVERIFY(t.insert());
        QCOMPARE(mine.tivet().recordNumber, numberTaken ? 3u : 2u);
        QCOMPARE(t.position(), Position(mine.tivet().recordNumber));
        // What is stored is the user's entry, and the next change is checked
        // against the version it was stored with.
        QVERIFY(t.fetchByPosition(t.position()).ok());
        QCOMPARE(mine.buffer(TableId::Tivet).memoText(), QStringLiteral("my description"));
    }
    QVERIFY(!t.isHeld());
    QCOMPARE(f.presenter.titles(), QStringList());
    QCOMPARE(storedEntries(), expected);
    mine.relation(TableId::Tivet).close();
    other.relation(TableId::Tivet).close();
}

void TestStoreShared::plainDeleteOfRemovedRecordFails() {
    StoreFixture f;
    Context mine;
    Context other;
    mine.relation(TableId::Tivet).open();
    other.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(mine, "one"), 1u);
    QVERIFY(mine.table(TableId::Tivet).fetchByPosition(1).ok());
    QVERIFY(other.table(TableId::Tivet).fetchByPosition(1).ok());
    QCOMPARE(other.relation(TableId::Tivet).deleteRecord(), DeleteResult::Ok);
    QCOMPARE(mine.relation(TableId::Tivet).deleteRecord(), DeleteResult::Failed);
    QCOMPARE(f.presenter.titles(), QStringList{"Record was not deleted"});
    QVERIFY(f.presenter.asked().first().text.contains("Record Not Available (33)"));
    mine.relation(TableId::Tivet).close();
    other.relation(TableId::Tivet).close();
}

void TestStoreShared::closeAllFilesEndsTransactionsAndLocks() {
    StoreFixture f;
    // As the program's fatal end does: close every file, then end.
    ErrorManager::instance().setFatalHandler([&f](Msg m) {
        f.fatals.append(m);
        closeAllFiles();
    });
    qputenv("NOTIVAR_LOCK_RECOVER_MS", "300");
    Context writer;
    Context reader;
    writer.relation(TableId::Tivet).open();
    writer.table(TableId::UpDate).open();
    reader.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(writer, "kept"), 1u);
    QVERIFY(writer.table(TableId::UpDate).primeRecord());
    QVERIFY(reader.table(TableId::Tivet).fetchByPosition(1).ok());
    {
        Context gone; // a context that ended is no longer reached
        gone.relation(TableId::Tivet).open();
        QCOMPARE(addEntry(gone, "from an ended context"), 2u);
        gone.relation(TableId::Tivet).close();
    }

    // The writer is in the middle of a write, holding the lock.
    Engine& e = writer.engine(FileId::Notivar);
    QVERIFY(e.begin(true).ok());
    setFieldText(writer.tivet().title, QStringLiteral("never committed"));
    qint64 version = 0;
    writer.tivet().recordNumber = 3;
    QVERIFY(e.insertRecord(writer.buffer(TableId::Tivet), version).ok());
    QVERIFY(usesServer() || QFile::exists("Notivar.TPS-journal"));

    // A fatal message from an unopened table ends the program.
    QVERIFY(!reader.table(TableId::UpDate).primeRecord());
    QCOMPARE(f.fatals, QList<Msg>{Msg::FileUsageError});

    for (Context* c : {&writer, &reader}) {
        QVERIFY(!c->engine(FileId::Notivar).isOpen());
        QVERIFY(!c->engine(FileId::UpDate).isOpen());
        QVERIFY(!c->table(TableId::Tivet).isFileOpen());
    }
    QVERIFY(!writer.table(TableId::UpDate).isFileOpen());
    QVERIFY(!QFile::exists("Notivar.TPS-journal"));
    // Rolled back and unlocked: another station writes at once.
    QCOMPARE(storedEntries(), QStringList({"1 kept", "2 from an ended context"}));
    Context station;
    station.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(station, "after the end"), 3u);
    station.relation(TableId::Tivet).close();

    // The closed contexts still answer: their uses are counted, their
    // files open again at the next real access.
    QVERIFY(reader.table(TableId::Tivet).fetchByPosition(3).ok());
    QCOMPARE(fieldText(reader.tivet().title), QStringLiteral("after the end"));
    QCOMPARE(f.presenter.titles(), QStringList{"File Usage Error"});
    qunsetenv("NOTIVAR_LOCK_RECOVER_MS");
    writer.relation(TableId::Tivet).close();
    writer.table(TableId::UpDate).close();
    reader.relation(TableId::Tivet).close();
}

QTEST_GUILESS_MAIN(TestStoreShared)
#include "tst_store_shared.moc"
