// Records, keys, numbering and the managers' writes, within one process.
#include "StoreFixture.h"

#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/core/TivetBrowseView.h"

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::addEntry;
using notivar::store::test::StoreFixture;

namespace {

// Reads the whole table in the order of the key and gives back the titles. On a failed read, qFail
// marks the running test as failed but does not leave this function, so the caller still gets the
// titles gathered up to then and a second mismatch may be reported after the real error.
QStringList titlesInOrder(Context& ctx, Key key) {
    QStringList titles;
    if (const auto st = ctx.table(TableId::Tivet)
                            .readAll(key,
                                     [&](const RecordBuffer& b) {
                                         titles.append(fieldText(b.as<TivetRecord>().title));
                                         return true;
                                     });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    return titles;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot with the _data ending
// first, to get the rows for its namesake. The tests that open tables each make their own
// StoreFixture, so numbering starts at 1 in each and no test relies on records left by another.
class TestStore : public QObject {
    Q_OBJECT
private slots:
    void cutAtCharacterBoundary_data();
    void cutAtCharacterBoundary();
    void fixedStringsPadAndCut();
    void snapshotAndHistoryField();

    void numbering();
    void releasedHighestNumberGivenAgain();
    void numberingStopsAtTheFieldsLimit_data();
    void numberingStopsAtTheFieldsLimit();
    void journalAppendNumbersWithoutClearing();
    void duplicateKeyNamesTheKey();
    void fileUsageBeforeOpenIsFatal();

    void orderedReading_data();
    void orderedReading();
    void caseFoldedKeysCompareEqual();
    void nextPreviousAndSetFrom();
    void fetchByKeyValue();

    void watchedChangeRefusedAfterOtherChange();
    void deleteRemovesRecord();
    void relationCountsUsesOncePerPass();

    void browsePagesAndPositions();
    void browseJoinsBlankNamesForMissingParents();
    void browseLocatorAndThumb();
};

// The limit counts UTF-8 bytes, not characters. A character that would cross it is dropped whole,
// so the result can be shorter than the limit.
void TestStore::cutAtCharacterBoundary_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ascii") << QByteArray("abcdef") << 4 << QByteArray("abcd");
    QTest::newRow("fits") << QByteArray("abc") << 3 << QByteArray("abc");
    // The text is three bytes long. A plain cut at 2 would leave the lead byte c3 without its
    // second byte, so only the "a" stays.
    QTest::newRow("two-byte split") << QByteArray("a\xc3\xa9") << 2 << QByteArray("a");
    QTest::newRow("two-byte whole") << QByteArray("a\xc3\xa9") << 3 << QByteArray("a\xc3\xa9");
    // The first character alone needs three bytes, so with a limit of 2 nothing fits and the
    // result is empty.
    QTest::newRow("three-byte split") << QByteArray("\xe2\x82\xac"
                                                    "x")
                                      << 2 << QByteArray();
    // One byte and a four-byte character make five; a cut at 4 would keep three quarters of the
    // character.
    QTest::newRow("four-byte split") << QByteArray("a\xf0\x9f\x98\x80") << 4 << QByteArray("a");
    // The character ends exactly at the limit and is kept; only the "z" after it goes.
    QTest::newRow("after four-byte")
        << QByteArray("\xf0\x9f\x98\x80z") << 4 << QByteArray("\xf0\x9f\x98\x80");
}

void TestStore::cutAtCharacterBoundary() {
    QFETCH(QByteArray, text);
    QFETCH(int, max);
    QFETCH(QByteArray, expected);
    QCOMPARE(cutUtf8(text, max), expected);
}

// Text in a record is a fixed run of bytes: too long a text is cut to the field's size (75 for the
// title, 100 for catName, 40 for osName) and a short one is filled up with blanks, which fieldText
// leaves out again.
void TestStore::fixedStringsPadAndCut() {
    TivetRecord r;
    setFieldText(r.title, QString(80, u'x'));
    QCOMPARE(fieldText(r.title), QString(75, u'x'));
    setFieldText(r.catName, QString(120, u'c'));
    QCOMPARE(fieldText(r.catName).size(), 100);
    setFieldText(r.osName, QString(50, u'o'));
    QCOMPARE(fieldText(r.osName).size(), 40);
    // 37 two-byte letters are 74 bytes; the 38th does not fit whole in 75.
    setFieldText(r.title, QString(40, QChar(0xe9)));
    QCOMPARE(fieldText(r.title), QString(37, QChar(0xe9)));
    // The last byte is a blank and not the first half of the 38th letter.
    QCOMPARE(r.title[74], ' ');
    // The shorter text goes over a full field, so the check below also shows that nothing of the
    // old letters stays behind: 2 bytes of text and 73 blanks make 75.
    setFieldText(r.title, QStringLiteral("ab"));
    QCOMPARE(QByteArray(r.title, 75), QByteArray("ab") + QByteArray(73, ' '));
}

// Field numbers start at 1: in this table 2 is the category, 7 the title and 8 the memo, which is
// kept apart from the record image. A snapshot covers both image and memo, and restoreField puts
// back one field and leaves the others as they are.
void TestStore::snapshotAndHistoryField() {
    RecordBuffer b(TableId::Tivet);
    QCOMPARE(b.fieldValue(7).toString(), QString());
    b.setFieldValue(7, QStringLiteral("Title"));
    b.setFieldValue(2, 12);
    b.setMemoText(QString(kMemoCapacity, u'm'));
    QCOMPARE(b.memo().size(), kMemoCapacity);
    // One letter over the capacity is cut off without an error, so the size stays the same as with
    // a text that just fits.
    b.setMemoText(QString(kMemoCapacity + 1, u'm'));
    QCOMPARE(b.memo().size(), kMemoCapacity);
    const RecordSnapshot saved = b.snapshot();
    QVERIFY(!b.differsFrom(saved));
    b.setMemoText(QStringLiteral("changed"));
    QVERIFY(b.differsFrom(saved));
    // Title and memo now both differ from the snapshot. Restoring them one at a time shows that
    // each call brings back its own field only.
    b.setFieldValue(7, QStringLiteral("Other"));
    b.restoreField(7, saved);
    QCOMPARE(b.as<TivetRecord>().category, 12);
    QCOMPARE(fieldText(b.as<TivetRecord>().title), QStringLiteral("Title"));
    QVERIFY(b.differsFrom(saved)); // the memo is still changed
    b.restoreField(8, saved);      // the memo is the field after the image
    QVERIFY(!b.differsFrom(saved));
    // The array is counted from 0, so fields[7] is the field numbered 8, the memo restored above.
    QCOMPARE(tableInfo(TableId::Tivet).fields[7].name, "TIVT:DESCRIPTION");
}

// A new number is one more than the highest stored, not the first free one. primeRecord puts the
// number into the buffer and insert stores the record.
void TestStore::numbering() {
    // The fixture is declared before the context here and in the tests below. Locals are destroyed
    // in reverse order, so the context goes first, while the working directory and the presenter
    // are still there.
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(ctx, "one"), 1u);
    QCOMPARE(addEntry(ctx, "two"), 2u);
    // A record numbered 7 by another way: the next is 8, gaps are kept.
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.primeRecord());
    // Replaces the 3 that primeRecord gave.
    ctx.tivet().recordNumber = 7;
    QVERIFY(t.insert());
    QCOMPARE(addEntry(ctx, "eight"), 8u);
    // The blank title is record 7: primeRecord cleared the buffer, so the "two" of the entry
    // before did not carry over.
    QCOMPARE(titlesInOrder(ctx, Key::TivetRecordNumber), QStringList({"one", "two", "", "eight"}));
    QVERIFY(f.presenter.asked().isEmpty());
    ctx.relation(TableId::Tivet).close();
}

// A cancelled entry must not use up its number. Deleting while the record is only held gives the 2
// back, and the next primeRecord hands it out again.
void TestStore::releasedHighestNumberGivenAgain() {
    StoreFixture f;
    Context ctx;
    RelationManager& rel = ctx.relation(TableId::Tivet);
    rel.open();
    QCOMPARE(addEntry(ctx, "one"), 1u);
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.primeRecord());
    QCOMPARE(ctx.tivet().recordNumber, 2u);
    // deleteRecord is called on a held record here, not on one that was inserted; this check makes
    // sure the test is on that path.
    QVERIFY(t.isHeld());
    QCOMPARE(rel.deleteRecord(), DeleteResult::Ok); // cancelled insert
    QVERIFY(t.primeRecord());
    QCOMPARE(ctx.tivet().recordNumber, 2u);
    rel.close();
}

// The two rows are the largest values of a signed and an unsigned 32-bit number, 2^31 - 1 and 2^32
// - 1. The table goes in as an int and is turned back into a TableId in the test.
void TestStore::numberingStopsAtTheFieldsLimit_data() {
    QTest::addColumn<int>("table");
    QTest::addColumn<qint64>("highest");
    QTest::newRow("signed number") << int(TableId::Category) << qint64(2147483647);
    QTest::newRow("unsigned number") << int(TableId::Tivet) << qint64(4294967295);
}

void TestStore::numberingStopsAtTheFieldsLimit() {
    // The next number past the field's range must not wrap round into a
    // stored row under a number nobody holds.
    QFETCH(int, table);
    QFETCH(qint64, highest);
    const auto id = TableId(table);
    StoreFixture f;
    Context ctx;
    ctx.relation(id).open();
    TableManager& t = ctx.table(id);
    QVERIFY(t.primeRecord());
    // Field 1 is the record number in both tables, so the same line serves either one. With the
    // highest value stored, the next number would be one past the range.
    ctx.buffer(id).setFieldValue(1, highest);
    QVERIFY(t.insert());
    // The answer has to be set before the call that asks. With No the failure is final, and the
    // count below shows that the question came once.
    f.presenter.answer("Auto Increment Error", No);
    QVERIFY(!t.primeRecord());
    QCOMPARE(f.presenter.count("Auto Increment Error"), 1);
    QVERIFY(!t.isHeld());
    // The table is read back to show that the refused call left no row of its own: just the one
    // stored above is there.
    QList<qint64> numbers;
    QVERIFY(t.readAll(tableInfo(id).keys[0].key, [&](const RecordBuffer& r) {
                 numbers.append(r.fieldValue(1).toLongLong());
                 return true;
             }).ok());
    QCOMPARE(numbers, QList<qint64>{highest});
    ctx.relation(id).close();
}

// With true, primeRecord keeps what is in the buffer and stores it under the next number with no
// insert call. Two calls in a row therefore give records 1 and 2 with the same title and memo.
void TestStore::journalAppendNumbersWithoutClearing() {
    StoreFixture f;
    Context ctx;
    TableManager& u = ctx.table(TableId::UpDate);
    u.open();
    setFieldText(ctx.upDate().title, QStringLiteral("copy"));
    ctx.buffer(TableId::UpDate).setMemoText(QStringLiteral("memo text"));
    QVERIFY(u.primeRecord(true));
    QVERIFY(u.primeRecord(true));
    QCOMPARE(ctx.upDate().recordNumber, 2u);
    // Emptying the buffer first makes sure that the title and memo compared below come from the
    // stored record. The fetch takes its key value from the buffer, hence the 1 set after the
    // clear.
    ctx.buffer(TableId::UpDate).clear();
    ctx.upDate().recordNumber = 1;
    QVERIFY(u.fetch(Key::UpDateRecordNumber).ok());
    QCOMPARE(fieldText(ctx.upDate().title), QStringLiteral("copy"));
    QCOMPARE(ctx.buffer(TableId::UpDate).memoText(), QStringLiteral("memo text"));
    u.close();
}

// The number 2 given by primeRecord is overwritten with the 1 already in use, so insert must
// refuse the record and name the key that clashes. Comparing the whole list of titles also shows
// that one message came and no other.
void TestStore::duplicateKeyNamesTheKey() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(ctx, "one"), 1u);
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.primeRecord());
    ctx.tivet().recordNumber = 1;
    QVERIFY(!t.insert());
    QCOMPARE(f.presenter.titles(), QStringList{"Duplicate Key Error"});
    QCOMPARE(f.presenter.asked().first().text,
             QStringLiteral("Adding this record creates a duplicate entry for the key: "
                            "tivt:keyRecordNumber"));
    ctx.relation(TableId::Tivet).close();
}

// The fixture's fatal handler records the message and returns, so primeRecord comes back with
// false instead of ending the process.
void TestStore::fileUsageBeforeOpenIsFatal() {
    StoreFixture f;
    Context ctx;
    QVERIFY(!ctx.table(TableId::Category).primeRecord());
    QCOMPARE(f.fatals, QList<Msg>{Msg::FileUsageError});
    QVERIFY(f.presenter.asked().first().text.startsWith(
        "Attempt to use file (Category) before it was opened"));
    // The refused call must not have created the record file in the fresh working directory
    // either.
    QVERIFY(!QFile::exists("Notivar.TPS"));
}

// The expected orders belong to the five entries added in orderedReading. The blank entry appears
// in the record number order alone, as its parts of the other keys are all blank.
void TestStore::orderedReading_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");
    // Entries: (title, catName, os, category, osName)
    QTest::newRow("record number")
        << int(Key::TivetRecordNumber) << QStringList{"t-b", "t-a", "", "t-c", "t-d"};
    // Same category name: ordered by OS number, 2 before 10, whatever the names.
    QTest::newRow("cat, os number, title")
        << int(Key::TivetCatOsTitle) << QStringList{"t-d", "t-c", "t-a", "t-b"};
    // "alpha" and "Alpha" count as the same name, so the category name decides between them:
    // "Disk" puts t-d before the "Net" of t-b.
    QTest::newRow("os name, cat, title")
        << int(Key::TivetOsCatTitle) << QStringList{"t-d", "t-b", "t-a", "t-c"};
    QTest::newRow("title") << int(Key::TivetTitle) << QStringList{"t-a", "t-b", "t-c", "t-d"};
    // OS 2 comes first; the three entries with OS 10 then follow by category 1, 2 and 3.
    QTest::newRow("os, category, title")
        << int(Key::TivetOS) << QStringList{"t-c", "t-b", "t-a", "t-d"};
}

void TestStore::orderedReading() {
    QFETCH(int, key);
    QFETCH(QStringList, expected);
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    addEntry(ctx, "t-b", "Net", 10, 1, "alpha");
    addEntry(ctx, "t-a", "Net", 10, 2, "Beta");
    addEntry(ctx, "", "", 0, 0, ""); // all key components blank: left out of optional keys
    addEntry(ctx, "t-c", "net", 2, 1, "Zulu");
    addEntry(ctx, "t-d", "Disk", 10, 3, "Alpha");
    QCOMPARE(titlesInOrder(ctx, static_cast<Key>(key)), expected);
    ctx.relation(TableId::Tivet).close();
}

// The numbers follow the list: ÉCRAN is 1, écran 3, Ωmega 4 and ωMEGA 6. Since the names in each
// pair are equal for the key, their record numbers settle the order between them.
void TestStore::caseFoldedKeysCompareEqual() {
    StoreFixture f;
    Context ctx;
    TableManager& c = ctx.table(TableId::Category);
    c.open();
    const QStringList names{"ÉCRAN", "zebra", "écran", "Ωmega", "ecran", "ωMEGA", "apple"};
    for (const QString& n : names) {
        QVERIFY(c.primeRecord());
        setFieldText(ctx.category().description, n);
        // Names that differ only in case must all go in, so this key has to allow equal values.
        QVERIFY(c.insert());
    }
    QStringList order;
    QVERIFY(c.readAll(Key::CategoryDescription, [&](const RecordBuffer& b) {
                 order.append(fieldText(b.as<CategoryRecord>().description));
                 return true;
             }).ok());
    // The collation's order, case ignored (equal names kept in number
    // order), an accent after the bare letter, Greek after Latin.
    QCOMPARE(order, QStringList({"apple", "ecran", "ÉCRAN", "écran", "zebra", "Ωmega", "ωMEGA"}));
    c.close();
}

// last and setOrderFrom each set the place in the key's order from which previous and next then
// step. Numbers follow the order of adding: delta 1, alpha 2, charlie 3, bravo 4.
void TestStore::nextPreviousAndSetFrom() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    for (const char* t : {"delta", "alpha", "charlie", "bravo"})
        addEntry(ctx, t);
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.last(Key::TivetTitle).ok());
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("delta"));
    QVERIFY(t.previous().ok());
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("charlie"));
    // setOrderFrom takes its starting value from the buffer, so the charlie record is cleared out
    // before "B" is set. No title equals "B"; reading starts at the first one after it, bravo.
    ctx.buffer(TableId::Tivet).clear();
    setFieldText(ctx.tivet().title, QStringLiteral("B"));
    t.setOrderFrom(Key::TivetTitle);
    QVERIFY(t.next().ok());
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("bravo"));
    // The position is the record number, 4 as bravo was added last, and not its second place in
    // the title order.
    QCOMPARE(t.position(), Position(4));
    QVERIFY(t.next().ok());
    QVERIFY(t.next().ok());
    QCOMPARE(fieldText(ctx.tivet().title), QStringLiteral("delta"));
    // Stepping past the last record is reported as not found, not as an error of its own.
    QVERIFY(t.next().notFound());
    ctx.relation(TableId::Tivet).close();
}

// A fetch by key looks for the value in the buffer, ignores case and, when it finds a record,
// replaces the buffer with it. The key can be given by its name or by its Key value.
void TestStore::fetchByKeyValue() {
    StoreFixture f;
    Context ctx;
    TableManager& o = ctx.table(TableId::OpSys);
    o.open();
    for (const char* n : {"Linux", "Windows 95"}) {
        QVERIFY(o.primeRecord());
        setFieldText(ctx.opSys().name, QString::fromUtf8(n));
        QVERIFY(o.insert());
    }
    // Without the clear, the number 2 left by the last insert would satisfy the check below even
    // if the fetch had filled in nothing.
    ctx.buffer(TableId::OpSys).clear();
    setFieldText(ctx.opSys().name, QStringLiteral("WINDOWS 95"));
    QVERIFY(o.fetch(QStringLiteral("ops:keyOSNAme")).ok());
    QCOMPARE(ctx.opSys().os, 2);
    QCOMPARE(fieldText(ctx.opSys().name), QStringLiteral("Windows 95"));
    setFieldText(ctx.opSys().name, QStringLiteral("Windows"));
    QVERIFY(o.fetch(Key::OpSysOSName).notFound()); // exact match only
    QVERIFY(o.fetchByPosition(1).ok());
    QCOMPARE(fieldText(ctx.opSys().name), QStringLiteral("Linux"));
    o.close();
}

// Two contexts have separate buffers on the same records and so stand for two stations. watch,
// called before the fetch, makes a later update compare the stored record with the version read,
// and refuse if another context changed it meanwhile.
void TestStore::watchedChangeRefusedAfterOtherChange() {
    StoreFixture f;
    Context mine;
    Context other;
    mine.relation(TableId::Tivet).open();
    other.relation(TableId::Tivet).open();
    QCOMPARE(addEntry(mine, "original"), 1u);

    // Both must have read the record before either writes; otherwise the second would simply start
    // from the new version.
    for (Context* c : {&mine, &other}) {
        c->table(TableId::Tivet).watch();
        QVERIFY(c->table(TableId::Tivet).fetchByPosition(1).ok());
    }
    setFieldText(other.tivet().title, QStringLiteral("theirs"));
    QCOMPARE(other.relation(TableId::Tivet).update(true), UpdateResult::Ok);

    setFieldText(mine.tivet().title, QStringLiteral("mine"));
    QCOMPARE(mine.relation(TableId::Tivet).update(true), UpdateResult::ChangedByOther);
    // The refused update put the stored record into the buffer, so the text "mine" is no longer
    // there.
    QCOMPARE(fieldText(mine.tivet().title), QStringLiteral("theirs"));
    QCOMPARE(f.presenter.titles(), QStringList{"Record Was Not Updated"});
    // The hint with the key combination belongs to update(true); the refusal after update(false)
    // further down must come without it.
    QVERIFY(f.presenter.asked().first().text.contains("Ctrl+'"));

    // The stored version is now the watched one: the next change goes through.
    setFieldText(mine.tivet().title, QStringLiteral("mine again"));
    QCOMPARE(mine.relation(TableId::Tivet).update(false), UpdateResult::Ok);
    // ...and the other context's watch is stale now, plain wording for it.
    setFieldText(other.tivet().title, QStringLiteral("late"));
    // This context last knew the record as its own "theirs", but "mine again" has been stored
    // since, so its update is refused too.
    QCOMPARE(other.relation(TableId::Tivet).update(false), UpdateResult::ChangedByOther);
    QVERIFY(!f.presenter.asked().last().text.contains("Ctrl+'"));
    QCOMPARE(fieldText(other.tivet().title), QStringLiteral("mine again"));
    mine.relation(TableId::Tivet).close();
    other.relation(TableId::Tivet).close();
}

// deleteRecord works on the record last fetched, so the fetch of record 1 decides which entry
// goes.
void TestStore::deleteRemovesRecord() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    addEntry(ctx, "one");
    addEntry(ctx, "two");
    TableManager& t = ctx.table(TableId::Tivet);
    QVERIFY(t.fetchByPosition(1).ok());
    QCOMPARE(ctx.relation(TableId::Tivet).deleteRecord(), DeleteResult::Ok);
    QVERIFY(t.fetchByPosition(1).notFound());
    QCOMPARE(titlesInOrder(ctx, Key::TivetTitle), QStringList{"two"});
    // A record already gone is not deleted: the message names the error.
    ctx.tivet().recordNumber = 1;
    // Record 1 can no longer be fetched, so the number in the buffer and this call stand in for
    // having read it. The delete then finds no row and fails.
    t.loaded(1, 1);
    QCOMPARE(ctx.relation(TableId::Tivet).deleteRecord(), DeleteResult::Failed);
    QCOMPARE(f.presenter.titles(), QStringList{"Record was not deleted"});
    ctx.relation(TableId::Tivet).close();
}

// The tables are related in a circle of sorts: opening from Category reaches Tivet, and opening
// from Tivet reaches Category. One pass must still count each table once, and as many closes as
// opens must bring the counts back to 0.
void TestStore::relationCountsUsesOncePerPass() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Category).open(); // Category -> Tivet -> OpSys
    QCOMPARE(ctx.table(TableId::Category).useCount(), 1);
    QCOMPARE(ctx.table(TableId::Tivet).useCount(), 1);
    QCOMPARE(ctx.table(TableId::OpSys).useCount(), 1);
    // UpDate is not related to these tables, so the pass leaves it unopened.
    QCOMPARE(ctx.table(TableId::UpDate).useCount(), 0);
    ctx.relation(TableId::Tivet).open();
    QCOMPARE(ctx.table(TableId::Category).useCount(), 2);
    ctx.relation(TableId::Tivet).close();
    ctx.relation(TableId::Category).close();
    for (TableId t : {TableId::Tivet, TableId::Category, TableId::OpSys})
        QCOMPARE(ctx.table(t).useCount(), 0);
}

void TestStore::browsePagesAndPositions() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    // Two digits with a leading zero keep the text order equal to the number order; otherwise
    // "title 10" would come before "title 2". Numbers start at 1, so "title 30" is record 31.
    for (int i = 0; i < 50; ++i)
        addEntry(ctx, QStringLiteral("title %1").arg(i, 2, 10, QLatin1Char('0')), "Cat", 1, 1,
                 "OS");
    TivetBrowseView view(ctx);
    view.setOrder(Key::TivetTitle);
    QList<BrowseRow> rows;
    QVERIFY(view.firstPage(20, rows).ok());
    QCOMPARE(rows.size(), 20);
    QCOMPARE(rows.first().title, QStringLiteral("title 00"));
    QList<BrowseRow> next;
    // Paging goes on from a row already shown and leaves that row out: after "title 19" comes
    // "title 20".
    QVERIFY(view.pageAfter(rows.last(), 20, next).ok());
    QCOMPARE(next.first().title, QStringLiteral("title 20"));
    QList<BrowseRow> back;
    // The five rows before "title 20" come in ascending order, 15 to 19, although they are looked
    // up backwards from it.
    QVERIFY(view.pageBefore(next.first(), 5, back).ok());
    QCOMPARE(back.first().title, QStringLiteral("title 15"));
    QCOMPARE(back.last().title, QStringLiteral("title 19"));
    QVERIFY(view.lastPage(20, rows).ok());
    QCOMPARE(rows.last().title, QStringLiteral("title 49"));
    int current = -1;
    QVERIFY(view.fillAround(31, 3, 4, rows, current).ok()); // record 31 is "title 30"
    // Three rows before, the record itself and four after make 8 rows, and the record stands at
    // index 3.
    QCOMPARE(rows.size(), 8);
    QCOMPARE(current, 3);
    QCOMPARE(rows[current].recordNumber, 31u);
    BrowseRow row;
    QVERIFY(view.reread(31, row).ok());
    QCOMPARE(row.title, QStringLiteral("title 30"));
    QVERIFY(view.reread(99, row).notFound());
    ctx.relation(TableId::Tivet).close();
}

// An entry without a matching category or OS must still be listed, with blanks and 0 for the
// joined values. Category 1 exists here but OS 5 does not, so opsName is empty while osName still
// shows the entry's own text.
void TestStore::browseJoinsBlankNamesForMissingParents() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    TableManager& c = ctx.table(TableId::Category);
    QVERIFY(c.primeRecord());
    setFieldText(ctx.category().description, QStringLiteral("Networking"));
    QVERIFY(c.insert());
    addEntry(ctx, "with category", "Networking", 5, 1, "Gone OS");
    addEntry(ctx, "", "", 0, 0, ""); // no parents, and blank in every title-key component
    QString longMemo(kMemoCapacity, u'd');
    TableManager& t = ctx.table(TableId::Tivet);
    // The buffer holds the entry added last, so record 1 has to be read again before its memo is
    // changed. The full-length memo must then come through the browse uncut.
    QVERIFY(t.fetchByPosition(1).ok());
    ctx.buffer(TableId::Tivet).setMemoText(longMemo);
    QCOMPARE(ctx.relation(TableId::Tivet).update(false), UpdateResult::Ok);

    // With no order set, the view lists the all-blank entry too, hence two rows.
    TivetBrowseView view(ctx);
    QList<BrowseRow> rows;
    QVERIFY(view.firstPage(20, rows).ok());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].ctgrDescription, QStringLiteral("Networking"));
    QCOMPARE(rows[0].ctgrCategory, 1);
    QCOMPARE(rows[0].opsName, QString());
    QCOMPARE(rows[0].opsOs, 0);
    QCOMPARE(rows[0].osName, QStringLiteral("Gone OS"));
    QCOMPARE(rows[0].description, longMemo);
    QCOMPARE(rows[1].ctgrDescription, QString());
    // The all-blank entry is not in the title order.
    view.setOrder(Key::TivetTitle);
    QVERIFY(view.firstPage(20, rows).ok());
    QCOMPARE(rows.size(), 1);
    // Started at 0 so that the -1 must come from the call: record 2 exists but has no place in the
    // title order, which is no error.
    int current = 0;
    QVERIFY(view.fillAround(2, 2, 2, rows, current).ok());
    QCOMPARE(current, -1);
    ctx.relation(TableId::Tivet).close();
}

// The title order is apple, Ärmel, Banana, cherry, Mango, zucchini, and the row indexes below rely
// on it. A thumb step runs from 0 to 100 and is worked out from the first two letters of the
// title, or from the number in the number order.
void TestStore::browseLocatorAndThumb() {
    StoreFixture f;
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    for (const char* t : {"apple", "Banana", "cherry", "Mango", "zucchini", "Ärmel"})
        addEntry(ctx, t);
    TivetBrowseView view(ctx);
    view.setOrder(Key::TivetTitle);
    QList<BrowseRow> rows;
    int current = -1;
    // Asks for one row before and two after, but only zucchini follows Mango. The rows can be
    // fewer than asked for, so the match is found through current.
    QVERIFY(view.fillFromLocator(QStringLiteral("MA"), 1, 2, rows, current).ok());
    QCOMPARE(rows[current].title, QStringLiteral("Mango"));
    QCOMPARE(rows[current - 1].title, QStringLiteral("cherry"));
    // A beginning matches whatever the accents: "Ä" lands on the first "a".
    QVERIFY(view.fillFromLocator(QStringLiteral("Ä"), 0, 0, rows, current).ok());
    QCOMPARE(rows[current].title, QStringLiteral("apple"));
    QVERIFY(view.fillFromLocator(QStringLiteral("ar"), 0, 0, rows, current).ok());
    QCOMPARE(rows[current].title, QStringLiteral("Ärmel"));

    QVERIFY(view.firstPage(10, rows).ok());
    QCOMPARE(view.thumbEstimate(rows.first()), 5); // "ap": (1 * 27 + 16) of 728
    // "ma" gives (13 * 27 + 1) of 728, which is 48. Going back from that step must land on Mango
    // again; cherry is far off at 12.
    const int mango = view.thumbEstimate(rows[4]);
    QVERIFY(mango > 40 && mango < 55);
    QCOMPARE(rows[1].title, QStringLiteral("Ärmel"));
    QCOMPARE(view.thumbEstimate(rows[1]), 6); // "ar": (1 * 27 + 18) of 728
    QVERIFY(view.fillAtStep(mango, 0, 0, rows, current).ok());
    QCOMPARE(rows[current].title, QStringLiteral("Mango"));
    // The first steps stand for a blank first letter, not for the second
    // letter alone (step 2 once jumped to "n").
    QVERIFY(view.fillAtStep(2, 0, 0, rows, current).ok());
    QCOMPARE(rows[current].title, QStringLiteral("apple"));

    view.setOrder(Key::TivetRecordNumber);
    // In the number order the locator text is read as a number.
    QVERIFY(view.fillFromLocator(QStringLiteral("4"), 1, 1, rows, current).ok());
    QCOMPARE(rows[current].recordNumber, 4u);
    QCOMPARE(view.thumbEstimate(rows[current]), 60); // (4-1)/(6-1)
    // The last step must reach the last record, 6.
    QVERIFY(view.fillAtStep(100, 0, 0, rows, current).ok());
    QCOMPARE(rows[current].recordNumber, 6u);
    ctx.relation(TableId::Tivet).close();
}

// Makes a main with a QCoreApplication, so the tests need no display. The .moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
