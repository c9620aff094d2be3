// The collation of the case-insensitive keys as stations meet it: the file's
// recorded locale, and keys of an earlier or a later ICU.
#include "StoreFixture.h"

#include "platform/core/Collator.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

using namespace notivar;
using namespace notivar::store;
using notivar::store::test::StoreFixture;

namespace {

// Sets an environment variable for a scope (what another station would have).
class Env {
public:
    // The pointer is kept, not the text, so the name must outlive the scope; a string literal
    // does.
    Env(const char* name, const QByteArray& value) : m_name(name) { qputenv(name, value); }
    // The variable is unset, not put back to a former value. Scopes of one name must therefore
    // follow one another, which is why tests call makeFile before setting a locale of their own.
    ~Env() { qunsetenv(m_name); }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

private:
    const char* m_name;
};

// Collators record another ICU's version for a scope (a station with another ICU).
class IcuAs {
public:
    // The version is set for the whole process. Declare this before the Context that should work
    // under it, so that the Context also ends while the version still holds.
    explicit IcuAs(const QByteArray& version) {
        Collator::setRecordedIcuVersion(QString::fromLatin1(version));
    }
    ~IcuAs() { Collator::setRecordedIcuVersion({}); }
    IcuAs(const IcuAs&) = delete;
    IcuAs& operator=(const IcuAs&) = delete;
};

SqlCipherEngine& sqlEngine(Context& ctx) {
    // The cast is unchecked: it holds only while the entry file is served by the SQLCipher engine.
    return static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar));
}

// The new entry's number, or 0 when the entry could not be added; callers test it as a truth
// value.
quint32 addEntry(Context& ctx, const QString& title) {
    return test::addEntry(ctx, title, {}, 1);
}

QStringList titlesByTitle(Context& ctx) {
    QStringList titles;
    // Walks the title key, so the order of the list shows how the stored folded keys sort, not how
    // Qt would sort the titles.
    if (const auto st = ctx.table(TableId::Tivet)
                            .readAll(Key::TivetTitle,
                                     [&](const RecordBuffer& b) {
                                         titles.append(fieldText(b.as<TivetRecord>().title));
                                         return true;
                                     });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    // A failed read has marked the test failed by now, and the titles read so far are still
    // returned. QVERIFY would not compile here, since it returns without a value.
    return titles;
}

// Asks the file itself over the raw connection, so it also shows what another station has recorded
// since this Context opened.
QString recordedFold(Context& ctx) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(rawConnection(sqlEngine(ctx)),
                       "SELECT value FROM notivar_meta WHERE name = 'fold'", -1, &st, nullptr);
    QString value;
    // The text belongs to the statement and is copied before the finalize below. Without a row, or
    // if the prepare failed and left the statement null, the result is an empty string.
    if (sqlite3_step(st) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return value;
}

// Counts along the record number key, so the result does not depend on the folded title keys that
// these tests tamper with.
int entryCount(Context& ctx) {
    int n = 0;
    if (const auto st = ctx.table(TableId::Tivet)
                            .readAll(Key::TivetRecordNumber,
                                     [&](const RecordBuffer&) {
                                         ++n;
                                         return true;
                                     });
        !st.ok())
        QTest::qFail(qPrintable(st.error.errorText()), __FILE__, __LINE__);
    return n;
}

// Makes a file of these titles as a station of `locale` (and of ICU
// `icu`, when given) would.
void makeFile(const char* locale, const QByteArray& icu, const QStringList& titles) {
    // Locale and ICU version are set before the Context exists, because the new file records them.
    // Being declared first, they are also destroyed last.
    Env l("NOTIVAR_COLLATION_LOCALE", locale);
    std::optional<IcuAs> v;
    if (!icu.isEmpty())
        v.emplace(icu);
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    // A failure here returns from this helper only; the calling test is marked failed but runs on.
    for (const QString& t : titles)
        QVERIFY(addEntry(ctx, t));
    ctx.relation(TableId::Tivet).close();
}

} // namespace

class TestStoreCollation : public QObject {
    Q_OBJECT
private slots:
    void fileSortsByTheLocaleItRecords();
    void keysOfAnEarlierIcuAreRefolded();
    void keysOfALaterIcuAreReadButNotWritten();
    void refoldByALaterStationStopsTheEarlierOnesWrites();
    void refoldBetweenTransactionsStopsTheNextOnesWrites();
    void filesOfDifferentCollationsAreNotJoined();
};

void TestStoreCollation::fileSortsByTheLocaleItRecords() {
    // Swedish sorts Ä after Z, German with A. A Swedish station on a German
    // file reads and adds in the German order.
    const QStringList titles{"zebra", "Ärmel", "Banana"};
    {
        // A fixture of its own, gone at the end of the block, so the German file below starts from
        // nothing.
        StoreFixture f;
        makeFile("sv", {}, titles);
        Env l("NOTIVAR_COLLATION_LOCALE", "sv");
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(titlesByTitle(ctx), (QStringList{"Banana", "zebra", "Ärmel"}));
        ctx.relation(TableId::Tivet).close();
    }
    StoreFixture f;
    makeFile("de", {}, titles);
    Env l("NOTIVAR_COLLATION_LOCALE", "sv");
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QVERIFY(addEntry(ctx, "Äpfel"));
    // Both new and old keys follow German: Äpfel before Ärmel, and both before Banana. Had the
    // Swedish station folded its addition its own way, Äpfel would come after zebra.
    QCOMPARE(titlesByTitle(ctx), (QStringList{"Äpfel", "Ärmel", "Banana", "zebra"}));
    QCOMPARE(Collator::localeOf(recordedFold(ctx)), QStringLiteral("de"));
    QVERIFY(f.presenter.asked().isEmpty()); // nothing refolded
    ctx.relation(TableId::Tivet).close();
}

void TestStoreCollation::keysOfAnEarlierIcuAreRefolded() {
    StoreFixture f;
    makeFile("en_US", "1.0", {"b", "a", "c"});
    {
        // What the earlier ICU made of "a" differs from ours.
        Env l("NOTIVAR_COLLATION_LOCALE", "en_US");
        // The same version as the file records, so opening it here refolds nothing and the keys
        // can be spoiled first.
        IcuAs v("1.0");
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(entryCount(ctx), 3);
        // Added as y, then x, so that the order of adding cannot pass for the sorted order
        // expected later.
        for (const char* name : {"y", "x"}) {
            QVERIFY(ctx.table(TableId::Category).primeRecord());
            setFieldText(ctx.category().description, QString::fromLatin1(name));
            QVERIFY(ctx.table(TableId::Category).insert());
        }
        // Only the folded columns change, behind the engine's back. The byte ff sorts last, so
        // without a refold the titles would read b, c, a and the categories y, x.
        QCOMPARE(sqlite3_exec(rawConnection(sqlEngine(ctx)),
                              "UPDATE Tivet SET title_f = x'ff' WHERE title = 'a'; "
                              "UPDATE Category SET description_f = x'ff' WHERE description = 'x'",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        ctx.relation(TableId::Tivet).close();
    }
    Env l("NOTIVAR_COLLATION_LOCALE", "en_US");
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    // The first table used refolds the whole file, the others with it.
    QStringList names;
    QVERIFY(ctx.table(TableId::Category)
                .readAll(Key::CategoryDescription,
                         [&](const RecordBuffer& b) {
                             names.append(fieldText(b.as<CategoryRecord>().description));
                             return true;
                         })
                .ok());
    QCOMPARE(names, (QStringList{"x", "y"}));
    QCOMPARE(titlesByTitle(ctx), (QStringList{"a", "b", "c"}));
    // The file now records this station's own collation, so the next station with the same one
    // finds nothing to refold.
    QCOMPARE(recordedFold(ctx), Collator(QStringLiteral("en_US")).identity());
    // One message for the whole file, although two tables were read.
    QCOMPARE(f.presenter.titles(), QStringList{"Invalid Key"});
    QVERIFY(addEntry(ctx, "B2"));
    // B2 sorts between b and c because the key ignores case; by plain bytes it would come before
    // a.
    QCOMPARE(titlesByTitle(ctx), (QStringList{"a", "b", "B2", "c"}));
    ctx.relation(TableId::Tivet).close();
}

void TestStoreCollation::keysOfALaterIcuAreReadButNotWritten() {
    StoreFixture f;
    makeFile("en_US", "999.1", {"b", "a"});
    Env l("NOTIVAR_COLLATION_LOCALE", "en_US");
    Context ctx;
    ctx.relation(TableId::Tivet).open();
    QCOMPARE(titlesByTitle(ctx), (QStringList{"a", "b"}));
    // Kept to show at the end that the refused writes did not touch the record either.
    const QString later = recordedFold(ctx);
    QVERIFY(later.endsWith(";999.1"));
    QVERIFY(sqlEngine(ctx).keysForeign());

    // Answered in advance: the refused add brings up this message, and No lets addEntry end with
    // 0.
    f.presenter.answer("Auto Increment Error", No);
    QCOMPARE(addEntry(ctx, "c"), 0u);
    TableManager& t = ctx.table(TableId::Tivet);
    // Entry 1 is "b", the first one added. Changing it to "z" would need a new title key, so the
    // update must be refused as the add was.
    QVERIFY(t.fetchByPosition(1).ok());
    setFieldText(ctx.tivet().title, QStringLiteral("z"));
    QVERIFY(ctx.relation(TableId::Tivet).update(false) != UpdateResult::Ok);
    QVERIFY(f.presenter.asked().last().text.contains("Keys Sorted By A Later Collation"));

    QCOMPARE(entryCount(ctx), 2);
    QCOMPARE(titlesByTitle(ctx), (QStringList{"a", "b"}));
    QCOMPARE(recordedFold(ctx), later);
    ctx.relation(TableId::Tivet).close();
}

void TestStoreCollation::refoldByALaterStationStopsTheEarlierOnesWrites() {
    // Both stations have the file open; the later one refolds it. The
    // earlier one must then not add keys of its own ICU to the file.
    StoreFixture f;
    Env l("NOTIVAR_COLLATION_LOCALE", "en_US");
    Context earlier;
    earlier.relation(TableId::Tivet).open();
    QVERIFY(addEntry(earlier, "b"));
    {
        // Only the Context opened in this block takes the later version; the other one was opened
        // under the real ICU and stays open throughout.
        IcuAs v("999.1");
        Context later;
        later.relation(TableId::Tivet).open();
        QCOMPARE(titlesByTitle(later), QStringList{"b"});
        later.relation(TableId::Tivet).close();
    }
    // Read over the earlier station's own connection, which proves that it can see the refold
    // before it tries to write.
    const QString refolded = recordedFold(earlier);
    QVERIFY(refolded.endsWith(";999.1"));

    f.presenter.answer("Auto Increment Error", No);
    QCOMPARE(addEntry(earlier, "a"), 0u);
    TableManager& t = earlier.table(TableId::Tivet);
    QVERIFY(t.fetchByPosition(1).ok());
    setFieldText(earlier.tivet().title, QStringLiteral("c"));
    QVERIFY(earlier.relation(TableId::Tivet).update(false) != UpdateResult::Ok);
    QCOMPARE(entryCount(earlier), 1);
    QCOMPARE(titlesByTitle(earlier), QStringList{"b"});
    QCOMPARE(recordedFold(earlier), refolded);
    earlier.relation(TableId::Tivet).close();
}

void TestStoreCollation::refoldBetweenTransactionsStopsTheNextOnesWrites() {
    // Within a transaction only its first write checks the folding; a refold
    // committed after that transaction ended, by commit or by rollback, must
    // still stop the first write of the next one.
    for (const bool commit : {true, false}) {
        StoreFixture f;
        Env l("NOTIVAR_COLLATION_LOCALE", "en_US");
        Context earlier;
        earlier.relation(TableId::Tivet).open();
        QVERIFY(addEntry(earlier, "a"));
        // The engine is used directly, below the table and relation managers, so that the test
        // alone decides where each transaction begins and ends.
        Engine& e = earlier.engine(FileId::Notivar);
        RecordBuffer b(TableId::Tivet);
        qint64 version = 0;
        // One buffer serves all the inserts, so it is cleared first to keep nothing of the
        // previous record.
        const auto insert = [&](quint32 number, const char* title) {
            b.clear();
            b.as<TivetRecord>().recordNumber = number;
            writeFixed(b.as<TivetRecord>().title, sizeof b.as<TivetRecord>().title,
                       QString::fromLatin1(title));
            return e.insertRecord(b, version);
        };
        QVERIFY(e.begin(true).ok());
        QVERIFY(insert(10, "b").ok());
        QVERIFY(insert(11, "c").ok()); // the plain insert
        QVERIFY(commit ? e.commit().ok() : e.rollback().ok());
        {
            IcuAs v("999.1");
            Context later;
            later.relation(TableId::Tivet).open();
            // The entry "a" and the two inserts make 3 after a commit; after a rollback only "a"
            // is left.
            QCOMPARE(entryCount(later), commit ? 3 : 1);
            later.relation(TableId::Tivet).close();
        }
        QVERIFY(e.begin(true).ok());
        QVERIFY(!insert(12, "d").ok());
        // The second insert must fail too: a failed check must not count as done and let later
        // writes of the transaction through.
        QVERIFY(!insert(13, "e").ok());
        QVERIFY(e.rollback().ok());
        QCOMPARE(entryCount(earlier), commit ? 3 : 1);
        QVERIFY(recordedFold(earlier).endsWith(";999.1"));
        earlier.relation(TableId::Tivet).close();
    }
}

void TestStoreCollation::filesOfDifferentCollationsAreNotJoined() {
    // One transaction over both files writes the journal's keys with the
    // entry file's collation: only where the journal records the same.
    StoreFixture f;
    makeFile("de", {}, {"a"});
    for (const char* locale : {"de", "sv"}) {
        // The journal is made anew on each turn, so that it records that turn's locale. On the
        // first turn there may be nothing to remove.
        QFile::remove(f.path("UpDate.TPS"));
        {
            Env l("NOTIVAR_COLLATION_LOCALE", locale);
            Context ctx;
            ctx.relation(TableId::UpDate).open();
            QVERIFY(ctx.table(TableId::UpDate).primeRecord());
            ctx.relation(TableId::UpDate).close();
        }
        Context ctx;
        ctx.relation(TableId::Tivet).open();
        QCOMPARE(entryCount(ctx), 1);
        const EngineStatus st = sqlEngine(ctx).attach(FileId::UpDate);
        // The entry file is German, so the attach succeeds for the "de" journal and must be
        // refused for the "sv" one.
        QCOMPARE(st.ok(), qstrcmp(locale, "de") == 0);
        if (st.ok())
            QVERIFY(sqlEngine(ctx).detach(FileId::UpDate).ok());
        ctx.relation(TableId::Tivet).close();
    }
}

// Runs without a GUI; the messages the store would show go to the fixture's presenter, which the
// tests question.
QTEST_GUILESS_MAIN(TestStoreCollation)
#include "tst_store_collation.moc"
