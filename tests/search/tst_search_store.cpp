/*
 * Exercises the full-text search from query text to ranked entries, along with the upkeep of its
 * index. A query is parsed into terms, compiled to a match expression and a plan for the file
 * engine, and run page by page through a session's index. Entries reach that index in two ways:
 * build steps pick up those already stored, and triggers follow later writes, so whether a test
 * builds before or after inserting decides which way it covers. The tests set up the fixture
 * first, then a Context, then a SearchSession, because each relies on the one before. Several
 * finish with verify(), which compares the index with the entries.
 */
#include "store/StoreFixture.h"

#include "store/core/ChangeFeed.h"
#include "store/core/RelationManager.h"
#include "store/core/SearchQuery.h"
#include "store/core/SearchSession.h"
#include "store/core/SearchText.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"
#include "store/engine/sqlcipher/SqlCipherSearch.h"

#include <sqlcipher/sqlite3.h>

#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::store::search;
using notivar::store::test::StoreFixture;

namespace {

// Shared by the fixture and by the station processes, which have to open the same files.
const QByteArray kPassword = "search pw";

// A category or operating system by name, added when missing; its number.
int addParent(Context& ctx, TableId table, const QString& name) {
    TableManager& t = ctx.table(table);
    // Only opens the table: a failure shows in primeRecord below.
    std::ignore =
        t.readAll(table == TableId::Category ? Key::CategoryDescription : Key::OpSysOSName,
                  [](const RecordBuffer&) { return true; });
    if (!t.primeRecord())
        return 0;
    // Field 2 takes the name and field 1 gives the number after the insert, for categories and
    // operating systems alike. A failure returns 0.
    t.buffer().setFieldValue(2, name);
    return t.insert() ? int(t.buffer().fieldValue(1).toLongLong()) : 0;
}

// Category and os are the numbers addParent() returns, 0 meaning none. The result is the new
// record number, or 0 on failure; in a new store the numbers start at 1.
quint32 entry(Context& ctx, const QString& title, const QString& description, int category = 0,
              int os = 0) {
    TableManager& t = ctx.table(TableId::Tivet);
    if (!t.primeRecord())
        return 0;
    TivetRecord& r = ctx.tivet();
    setFieldText(r.title, title);
    r.category = category;
    r.os = os;
    t.buffer().setMemoText(description);
    return t.insert() ? r.recordNumber : 0;
}

// Numbers found for `text`, best first, reading every page.
QList<qint64> found(SearchSession& s, const QString& text, qint64* matches = nullptr,
                    int page = 20) {
    const SearchQuery q = parseQuery(text);
    // A refused query gives -1 and a failed search gives -2. No entry has such a number, so a test
    // that expects an empty list cannot pass on an error.
    if (!q.searchable())
        return {-1};
    QList<qint64> out;
    SearchCursor after;
    // The guard ends the loop should the cursor ever stop advancing. Only the first page asks for
    // the total count; later pages pass null.
    for (int guard = 0; guard < 1000; ++guard) {
        QList<SearchHit> hits;
        const EngineStatus st =
            s.index()->search(q, after, page, hits, guard == 0 ? matches : nullptr);
        if (!st.ok()) {
            qWarning("search failed: %s", qPrintable(st.error.text));
            return {-2};
        }
        for (const SearchHit& h : hits)
            out.append(h.position);
        // A short page is the last one. A full page may be the last too, which only the next
        // search can tell: 40 hits in pages of 20 take three searches, the third one empty.
        if (hits.size() < page)
            break;
        // The next page starts after this pair. The score alone would not do, since entries with
        // equal scores may fall on both sides of a page break.
        after = {true, hits.last().score, hits.last().position};
    }
    return out;
}

// Takes its list by value, so the caller's order stays as it was. For tests where the rank does
// not matter.
QList<qint64> sorted(QList<qint64> l) {
    std::sort(l.begin(), l.end());
    return l;
}

// A check that could not run adds a line of its own, so comparing with an empty list catches both
// a faulty index and a failed verify().
QStringList problems(SearchSession& s) {
    QStringList out;
    const EngineStatus st = s.index()->verify(out);
    if (!st.ok())
        out.append(QStringLiteral("verify failed: ") + st.error.text);
    return out;
}

// Another station process on the fixture's files (store_station `args`).
void startStation(QProcess& station, const QStringList& args) {
    // The station inherits this process's environment, but insert() replaces a value already
    // there: where a test sets its own lock time of 1500, the station still gets 20000. The
    // function only starts the process; waiting for it is left to the caller.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTIVAR_TEST_PASSWORD", QString::fromLatin1(kPassword));
    env.insert("NOTIVAR_LOCK_RECOVER_MS", "20000");
    station.setProcessEnvironment(env);
    station.start(QStringLiteral(STORE_STATION), args);
}

// The first page of `text`, numbers with their scores.
QList<QPair<qint64, double>> ranked(SearchSession& s, const QString& text) {
    // Reads a single page of 20, enough for the few entries of its caller. A failed search gives
    // one pair with -1, which the caller's check for three hits rejects.
    QList<SearchHit> hits;
    if (!s.index()->search(parseQuery(text), {}, 20, hits, nullptr).ok())
        return {{-1, 0}};
    QList<QPair<qint64, double>> out;
    for (const SearchHit& h : hits)
        out.append({h.position, h.score});
    return out;
}

// The cast is unchecked and holds only for the file engine, so tests using this handle first call
// NOTIVAR_FILES_ONLY(). The connection stays the engine's own; no caller closes it.
sqlite3* handle(Context& ctx) {
    return rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar)));
}

} // namespace

// Qt Test runs each private slot as a test and pairs it by name with a slot ending in _data, whose
// rows it goes through one at a time. The test body, fixture included, starts anew for every row.
class TestSearchStore : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void marksAndSnippets();
    void findsFoldedWordsFieldsAndPhrases_data();
    void findsFoldedWordsFieldsAndPhrases();
    void ranksTitleAboveDescriptionAndPagesWithoutGapsOrRepeats();
    void everyWriteKeepsTheIndexCurrent();
    void olderFileIsBuiltInBatchesWhileOthersWrite();
    void badQueriesNeverReachSqlAsText_data();
    void badQueriesNeverReachSqlAsText();
    void renameTriggersReadThroughTheKeys();
    void anotherStationWritingMeanwhile();
    void buildTakesItsTurnBehindASlowWriter();
    void scoresFollowChangedLengths_data();
    void scoresFollowChangedLengths();
};

// The note travels as an int and is cast back in parses(). Rows with a refused query leave the
// match empty, as it is not compared for them.
void TestSearchStore::parses_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("match");
    using N = QueryNote;
    QTest::newRow("words") << "Network  Printer" << int(N::None) << "\"network\" \"printer\"";
    QTest::newRow("prefix") << "netw*" << int(N::None) << "\"netw*\"";
    QTest::newRow("phrase") << "\"print spooler\" reset" << int(N::None)
                            << "\"print spooler\" \"reset\"";
    // Reads as a or b, together with c; the expression needs no brackets for that.
    QTest::newRow("or binds tighter") << "a OR b c" << int(N::None) << "\"a\" OR \"b\" \"c\"";
    QTest::newRow("lower or is a word") << "a or b" << int(N::None) << "\"a\" \"or\" \"b\"";
    QTest::newRow("exclude word") << "disk -floppy" << int(N::None) << "\"disk\" -floppy";
    // The syntax cannot exclude a phrase or a field: the index reports it
    // beside the first group and the plan rejects the rows that hold it.
    QTest::newRow("exclude phrase")
        << "disk -\"floppy drive\"" << int(N::None) << "\"disk\" OR \"floppy drive\"";
    // A single word in a field is written bare, not in quotes, and the field name is folded to
    // lower case.
    QTest::newRow("field word") << "Title:mount os:linux*" << int(N::None)
                                << "title:mount os:linux*";
    // The match text has lost the field and so finds more than was asked. Dropping the surplus is
    // left to a later step, which the row "title phrase elsewhere only" covers.
    QTest::newRow("field phrase") << "category:\"linux tools\"" << int(N::None)
                                  << "\"linux tools\"";
    // A sign inside a word splits it, and the parts stay together as a phrase: e-mail becomes "e
    // mail". Signs at the end simply go, so C++ becomes "c".
    QTest::newRow("signs split words") << "e-mail C++" << int(N::None) << "\"e mail\" \"c\"";
    // The full-text syntax knows its operators only in capitals; in lower case the bare word stays
    // a word.
    QTest::newRow("keyword in a bare field word") << "title:NEAR" << int(N::None) << "title:near";
    // No column is called c, so the colon is a sign like any other and the two parts form a
    // phrase.
    QTest::newRow("unknown field is text") << "c:\\windows" << int(N::None) << "\"c windows\"";
    QTest::newRow("unclosed quote")
        << "\"print spool" << int(N::UnclosedQuote) << "\"print spool\"";
    QTest::newRow("empty") << " \t " << int(N::Empty) << "";
    QTest::newRow("only signs") << "-- * \"\" ++ :" << int(N::OnlySigns) << "";
    QTest::newRow("only excluded") << "-disk -\"a b\"" << int(N::OnlyExcluded) << "";
    QTest::newRow("lonely or") << "disk OR" << int(N::LonelyOr) << "";
    QTest::newRow("or first") << "OR disk" << int(N::LonelyOr) << "";
    QTest::newRow("excluded in or") << "disk OR -tape" << int(N::ExcludedInOr) << "";
    QTest::newRow("empty field") << "title: disk" << int(N::EmptyField) << "";
    QTest::newRow("short prefix") << "n*" << int(N::ShortPrefix) << "";
    // One word above the limit, the smallest query that has to be refused.
    QTest::newRow("too many words")
        << QString(QStringLiteral("word ")).repeated(kMaxWords + 1) << int(N::TooManyWords) << "";
    // The length is passed because the text holds a NUL, where fromUtf8() would otherwise stop.
    // Control characters separate words just as blanks do.
    QTest::newRow("nul and controls")
        << QString::fromUtf8("disk\0\x01tape\x1b", 10) << int(N::None) << "\"disk\" \"tape\"";
    QTest::newRow("sql") << "'; DROP TABLE Tivet; --" << int(N::None)
                         << "\"drop\" \"table\" \"tivet\"";
}

void TestSearchStore::parses() {
    QFETCH(QString, query);
    QFETCH(int, note);
    QFETCH(QString, match);
    const SearchQuery q = parseQuery(query);
    QCOMPARE(int(q.note), note);
    if (q.searchable()) {
        const FtsQuery fts = SqlCipherSearch::compile(q);
        QCOMPARE(QString::fromUtf8(fts.match), match);
        FtsPlan plan;
        // The plan is passed with its size, as bytes rather than as a terminated string. Reading
        // it back has to give as many groups as the query has.
        QVERIFY(readFtsPlan(fts.plan.constData(), int(fts.plan.size()), plan));
        QCOMPARE(plan.groups.size(), q.groups.size());
    } else {
        // Every refusal needs a text to show the user, except for an empty query, which may go
        // without.
        QVERIFY(!noteText(QueryNote(note)).isEmpty() || note == int(QueryNote::Empty));
    }
}

void TestSearchStore::marksAndSnippets() {
    const QList<Term> terms = parseQuery("uber \"print spooler\" netw*").positiveTerms();
    const QString text = QStringLiteral("Über the PRINT  spooler: networking, not net.");
    // Marks are offsets into the original text, not the folded one: "uber" gives back "Über", and
    // the phrase spans both blanks. The word "net" is too short for the prefix netw* and stays
    // unmarked.
    const QList<Mark> marks = findMarks(text, terms, DescriptionColumn);
    QStringList marked;
    for (const Mark& m : marks)
        marked.append(text.mid(m.start, m.length));
    QCOMPARE(marked, (QStringList{"Über", "PRINT  spooler", "networking"}));
    // A field term marks only its own column.
    QVERIFY(findMarks(text, parseQuery("title:uber").positiveTerms(), DescriptionColumn).isEmpty());

    QString longText;
    // The hit is word 60 of 100, far enough from both ends that a snippet of 12 words has to be
    // cut on either side and shows both ellipses.
    for (int i = 0; i < 100; ++i)
        longText += (i == 60 ? QStringLiteral("spooler ") : QStringLiteral("filler%1 ").arg(i));
    const Snippet s = makeSnippet(longText, parseQuery("spooler").positiveTerms(), 12);
    QVERIFY(s.text.startsWith(QStringLiteral("… ")));
    QVERIFY(s.text.endsWith(QStringLiteral(" …")));
    QCOMPARE(s.marks.size(), 1);
    // The mark counts from the start of the snippet, including its leading ellipsis, and not from
    // the start of the long text.
    QCOMPARE(s.text.mid(s.marks[0].start, s.marks[0].length), QStringLiteral("spooler"));
    // Nothing matching: the opening words.
    QVERIFY(makeSnippet(longText, parseQuery("zzz").positiveTerms(), 5)
                .text.startsWith(QStringLiteral("filler0 filler1")));
}

void TestSearchStore::findsFoldedWordsFieldsAndPhrases_data() {
    // The numbers are listed in ascending order, since the test sorts what it finds; rank is not
    // checked here.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<qint64>>("numbers");
    // 1: Über alles / Яблоко …; 2: print spooler; 3: spooler print; 4: linux tools
    QTest::newRow("diacritics") << "uber" << QList<qint64>{1};
    QTest::newRow("cyrillic case") << "яблоко" << QList<qint64>{1};
    QTest::newRow("words any order") << "print spooler" << QList<qint64>{2, 3};
    QTest::newRow("phrase") << "\"print spooler\"" << QList<qint64>{2};
    QTest::newRow("prefix") << "spool*" << QList<qint64>{2, 3};
    QTest::newRow("or") << "uber OR kernel" << QList<qint64>{1, 4};
    // Entry 2 has both words, so only entry 3 remains.
    QTest::newRow("exclude word") << "spooler -now" << QList<qint64>{3};
    QTest::newRow("exclude phrase") << "print -\"print spooler\"" << QList<qint64>{3};
    // Both entries hold "print" and "spooler", but only entry 3 has "spooler" in its title; in
    // entry 2 it stands in the description and does not exclude.
    QTest::newRow("exclude field word") << "print -title:spooler" << QList<qint64>{2};
    QTest::newRow("title field") << "title:spooler" << QList<qint64>{3};
    QTest::newRow("title phrase") << "title:\"spooler print\"" << QList<qint64>{3};
    // The phrase does occur, in the description of entry 2, so an empty result shows that the
    // field is respected.
    QTest::newRow("title phrase elsewhere only") << "title:\"print spooler\"" << QList<qint64>{};
    QTest::newRow("category") << "category:linux" << QList<qint64>{4};
    QTest::newRow("category phrase") << "category:\"linux tools\"" << QList<qint64>{4};
    QTest::newRow("os") << "os:plan" << QList<qint64>{3};
    QTest::newRow("os name in any") << "plan 9" << QList<qint64>{3};
    QTest::newRow("nothing") << "zebra" << QList<qint64>{};
}

void TestSearchStore::findsFoldedWordsFieldsAndPhrases() {
    QFETCH(QString, query);
    QFETCH(QList<qint64>, numbers);
    StoreFixture fx(kPassword);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    // The parents come first because the entries store their numbers.
    const int linux = addParent(ctx, TableId::Category, "Linux Tools");
    const int plan9 = addParent(ctx, TableId::OpSys, "Plan 9");
    // Pins the numbers that the data rows refer to; a shift here would make every row misleading.
    QCOMPARE(entry(ctx, "Über alles", "Яблоко and more"), 1u);
    QCOMPARE(entry(ctx, "Queue", "Reset the print spooler now"), 2u);
    QCOMPARE(entry(ctx, "Spooler print", "Reset it", 0, plan9), 3u);
    QCOMPARE(entry(ctx, "Kernel", "Build the kernel", linux), 4u);
    // Built after the entries went in, so what is found was indexed by the build and not by the
    // triggers.
    QVERIFY(s.build({}).ok());
    QCOMPARE(sorted(found(s, query)), numbers);
}

void TestSearchStore::ranksTitleAboveDescriptionAndPagesWithoutGapsOrRepeats() {
    StoreFixture fx(kPassword);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    // Built while the store is empty: every entry below gets into the index through the triggers.
    QVERIFY(s.build({}).ok());
    QList<qint64> all;
    // Descriptions repeat every 21 entries, since 1 + i % 3 and i % 7 come round together then.
    // Entries 0, 21 and 42 share one, which gives equal scores for the page breaks to deal with.
    for (int i = 0; i < 57; ++i) {
        // Varied lengths and counts so scores differ; some tie.
        QString d = QStringLiteral("router ").repeated(1 + i % 3) +
                    QStringLiteral("filler ").repeated(i % 7);
        all.append(entry(ctx, QStringLiteral("Entry %1").arg(i % 5), d));
    }
    const qint64 inTitle = entry(ctx, "Router setup", "how to set it up");
    all.append(inTitle);
    entry(ctx, "Unrelated", "nothing here");

    qint64 matches = 0;
    // The 57 entries and the one with the title hit make 58, read as pages of 20, 20 and 18. With
    // pages of 7 there are eight full ones and a rest of 2.
    const QList<qint64> paged = found(s, "router", &matches, 20);
    QCOMPARE(matches, qint64(all.size()));
    QCOMPARE(paged.first(), inTitle);
    QCOMPARE(sorted(paged), sorted(all));
    // Paging and skipping unreachable rows give the order of one big page.
    QCOMPARE(found(s, "router", nullptr, 1000), paged);
    QCOMPARE(found(s, "router", nullptr, 7), paged);
}

void TestSearchStore::everyWriteKeepsTheIndexCurrent() {
    NOTIVAR_FILES_ONLY(); // writes to the file by SQL; the server's triggers have their own test
    StoreFixture fx(kPassword);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    const int cat = addParent(ctx, TableId::Category, "Printing");
    const int os = addParent(ctx, TableId::OpSys, "Solaris");
    QVERIFY(s.build({}).ok());
    const qint64 a = entry(ctx, "Spool reset", "Clear the queue", cat, os);
    const qint64 b = entry(ctx, "Fonts", "Install the font cache", cat);
    QCOMPARE(found(s, "queue"), QList<qint64>{a});
    QCOMPARE(sorted(found(s, "category:printing")), (QList<qint64>{a, b}));

    // A change: old words go, new ones come.
    TableManager& t = ctx.table(TableId::Tivet);
    // The fetch loads the entry into the table's buffer, the lines below change it there, and
    // update() writes it back. Without the fetch there would be no current record to change.
    QVERIFY(t.fetchByPosition(a).ok());
    setFieldText(ctx.tivet().title, QStringLiteral("Paper jam"));
    t.buffer().setMemoText(QStringLiteral("Open the tray"));
    QCOMPARE(ctx.relation(TableId::Tivet).update(false), UpdateResult::Ok);
    QCOMPARE(found(s, "queue"), QList<qint64>{});
    QCOMPARE(found(s, "tray jam"), QList<qint64>{a});

    // Renaming a category or an operating system reaches its entries.
    TableManager& c = ctx.table(TableId::Category);
    QVERIFY(c.fetchByPosition(cat).ok());
    c.buffer().setFieldValue(2, QStringLiteral("Printers"));
    QCOMPARE(ctx.relation(TableId::Category).update(false), UpdateResult::Ok);
    QCOMPARE(found(s, "printing"), QList<qint64>{});
    QCOMPARE(sorted(found(s, "category:printers")), (QList<qint64>{a, b}));
    // Goes round the store, so only a trigger in the file can pass the new name on. The 1 is the
    // number of the only operating system added above.
    QVERIFY(sqlite3_exec(handle(ctx), "UPDATE OpSys SET name = 'SunOS' WHERE os = 1", nullptr,
                         nullptr, nullptr) == SQLITE_OK);
    QCOMPARE(found(s, "os:sunos"), QList<qint64>{a});
    QCOMPARE(found(s, "solaris"), QList<qint64>{});
    // A removed category leaves its entries without it.
    QVERIFY(sqlite3_exec(handle(ctx), "DELETE FROM Category", nullptr, nullptr, nullptr) ==
            SQLITE_OK);
    QCOMPARE(found(s, "printers"), QList<qint64>{});
    // Losing its category must not cost the entry its place in the index: its own words are still
    // found.
    QCOMPARE(found(s, "font"), QList<qint64>{b});

    // A delete.
    QVERIFY(t.fetchByPosition(b).ok());
    QCOMPARE(ctx.relation(TableId::Tivet).deleteRecord(), DeleteResult::Ok);
    QCOMPARE(found(s, "font"), QList<qint64>{});
    // A write rolled back leaves the index as it was.
    QVERIFY(sqlite3_exec(handle(ctx), "BEGIN; UPDATE Tivet SET title = 'Rolled back'; ROLLBACK",
                         nullptr, nullptr, nullptr) == SQLITE_OK);
    QCOMPARE(found(s, "rolled"), QList<qint64>{});
    QCOMPARE(problems(s), QStringList{});
}

void TestSearchStore::olderFileIsBuiltInBatchesWhileOthersWrite() {
    StoreFixture fx(kPassword);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    // Written before there is an index, so the triggers take no part and the whole stock is left
    // to the build. Odd entries carry a second word, which varies the lengths.
    for (int i = 0; i < 300; ++i)
        entry(ctx, QStringLiteral("Old %1").arg(i), i % 2 ? "alpha beta" : "alpha");
    SearchIndexState state;
    QVERIFY(s.index()->state(state).ok());
    QVERIFY(!state.present);

    // Prepares the index without filling it: it is present afterwards, with all 300 entries still
    // to come.
    QVERIFY(s.prepare(state).ok());
    QVERIFY(state.present && !state.complete());
    QCOMPARE(state.remaining(), 300);
    // Another context (a station of this process) writes between batches:
    // below the mark the triggers keep the index, above it the build does.
    Context other;
    SearchSession o(other);
    QVERIFY(o.open());
    TableManager& ot = other.table(TableId::Tivet);
    int steps = 0;
    QSet<qint64> changed;
    // A QVERIFY or QCOMPARE that fails in here leaves only the lambda, not the test. The number is
    // recorded last, so a failed change is missing from the set and shows in the count below.
    auto change = [&](qint64 number) {
        if (number < 1 || number > 300)
            return;
        QVERIFY(ot.fetchByPosition(number).ok());
        other.buffer(TableId::Tivet).setMemoText(QStringLiteral("gamma"));
        QCOMPARE(other.relation(TableId::Tivet).update(false), UpdateResult::Ok);
        changed.insert(number);
    };
    while (!state.complete()) {
        QVERIFY(s.index()->buildStep(70, state).ok());
        ++steps;
        if (!state.complete()) {
            change(state.indexedUpTo - 5);  // kept by the triggers
            change(state.indexedUpTo + 20); // left to a later batch
        }
        // After two steps the mark is at 140, so entry 301 lies above it and is left to the build.
        if (steps == 2)
            entry(other, "New during build", "alpha");
    }
    QCOMPARE(steps, 6); // 301 entries in batches of 70, then the step that finds none
    // Marks of 70, 140, 210 and 280 change two entries each: 65 and 90, 135 and 160, 205 and 230,
    // 275 and 300. At 301 only 296 is in range, as 321 does not exist. That makes nine.
    QCOMPARE(changed.size(), 9);
    qint64 matches = 0;
    found(s, "alpha", &matches);
    // The new text replaces the whole description, so a changed entry no longer counts for
    // "alpha": 301 less 9 leaves 292.
    QCOMPARE(matches, 301 - changed.size());
    QCOMPARE(sorted(found(o, "gamma")), sorted(changed.values()));
    QCOMPARE(problems(s), QStringList{});
}

void TestSearchStore::badQueriesNeverReachSqlAsText_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("10000 chars") << QString(QStringLiteral("abcdefghij")).repeated(1000);
    QTest::newRow("10000 words") << QString(QStringLiteral("a ")).repeated(5000);
    QTest::newRow("operators") << "OR - * \" : ( ) NEAR AND NOT ^";
    QTest::newRow("fts syntax") << "a NEAR/3 b (c OR d) ^e f:g \"h* i\"*";
    QTest::newRow("quotes") << "\"\"\"a\"\" b \"";
    QTest::newRow("sql") << "x'); DELETE FROM Tivet; SELECT ('";
    QTest::newRow("nul") << QString::fromUtf8("rou\0ter\x7f\x1f", 9);
    // The emoji takes two UTF-16 units, and the last three bytes encode half a surrogate pair,
    // which is not valid UTF-8. The query has to survive both.
    QTest::newRow("surrogates") << QString::fromUtf8("\xf0\x9f\x98\x80 router \xed\xa0\x80");
    QTest::newRow("only excluded") << "-router";
}

void TestSearchStore::badQueriesNeverReachSqlAsText() {
    QFETCH(QString, query);
    StoreFixture fx(kPassword);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    QVERIFY(s.build({}).ok());
    // The text holds words and signs from the queries below, so some of them can really match it.
    const qint64 n = entry(ctx, "Router", "router (c OR d) a b");
    const SearchQuery q = parseQuery(query);
    // A refused query passes as long as there is a text to explain it. Any other query has to run
    // without an error.
    if (!q.searchable()) {
        QVERIFY(!noteText(q.note).isEmpty());
        return;
    }
    QList<SearchHit> hits;
    const EngineStatus st = s.index()->search(q, {}, 20, hits, nullptr);
    QVERIFY2(st.ok(), qPrintable(st.error.text));
    QList<qint64> numbers;
    for (const SearchHit& h : hits)
        numbers.append(h.position);
    QVERIFY(numbers.isEmpty() || numbers == QList<qint64>{n});
    // The entry is still there, so nothing in the query was carried out as a statement.
    QVERIFY(ctx.table(TableId::Tivet).fetchByPosition(n).ok());
}

void TestSearchStore::renameTriggersReadThroughTheKeys() {
    NOTIVAR_FILES_ONLY(); // SQLite's plans
    StoreFixture fx(kPassword);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    auto& engine = static_cast<SqlCipherEngine&>(ctx.engine(FileId::Notivar));
    QVERIFY(s.build({}).ok());
    // Renaming a category or an operating system has to find its entries through a key; reading
    // the whole table would make each rename slower with every entry added. The two phrases are
    // how SQLite's plans name the use of an index.
    for (const QByteArray& q :
         {SqlCipherSearch::entriesOfCategory(), SqlCipherSearch::entriesOfOpSys()}) {
        const QString plan = engine.queryPlan(q).join('\n');
        QVERIFY2(plan.contains("USING COVERING INDEX") || plan.contains("USING INDEX"),
                 qPrintable(plan));
    }
}

void TestSearchStore::anotherStationWritingMeanwhile() {
    NOTIVAR_FILES_ONLY();
    StoreFixture fx(kPassword);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    for (int i = 0; i < 200; ++i)
        entry(ctx, QStringLiteral("Before %1").arg(i), "written before the index");
    QProcess station;
    startStation(station, {"insert", "150", "Visitor"});
    QVERIFY(station.waitForStarted());
    // Build and search while the other station adds its entries.
    SearchIndexState state;
    QVERIFY(s.prepare(state).ok());
    while (!state.complete()) {
        // Steps of 20 spread the first 200 entries over ten steps, each with a search after it,
        // which leaves the station room to write in between. What those searches find depends on
        // timing and is not checked.
        QVERIFY(s.index()->buildStep(20, state).ok());
        found(s, "visitor");
    }
    QVERIFY(station.waitForFinished(60000));
    QCOMPARE(station.exitCode(), 0);
    qint64 matches = 0;
    found(s, "visitor", &matches);
    // Whether the build or a trigger indexed a visitor is a matter of timing, but each has to be
    // counted once: 150, no more and no fewer.
    QCOMPARE(matches, 150);
    QCOMPARE(found(s, "before").size(), 200);
    QCOMPARE(problems(s), QStringList{});
}

void TestSearchStore::buildTakesItsTurnBehindASlowWriter() {
    // A station whose every commit is slow and that asks again at once: the
    // build must queue behind it, not poll for the moment SQLite's lock is free.
    NOTIVAR_FILES_ONLY();
    StoreFixture fx(kPassword);
    // Set before the Context exists and for this process only. The guard below removes it on every
    // way out, since a failing QVERIFY returns early and later tests would inherit the value.
    qputenv("NOTIVAR_LOCK_RECOVER_MS", "1500");
    const auto restore = qScopeGuard([] { qunsetenv("NOTIVAR_LOCK_RECOVER_MS"); });
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    for (int i = 0; i < 50; ++i)
        entry(ctx, QStringLiteral("Entry %1").arg(i), "held up");
    QProcess station;
    startStation(station, {"hold", "40", "200"});
    // Waits until the station reports that it is holding; otherwise the build could be over before
    // there is anything to wait for.
    QVERIFY(station.waitForReadyRead(20000));
    QCOMPARE(station.readLine().trimmed(), QByteArray("holding"));
    SearchIndexState state;
    EngineStatus st = s.prepare(state);
    // Stops at the first failure and keeps its status. That is checked only after the station has
    // been killed, so a failure does not leave it at work on the files.
    while (st.ok() && !state.complete())
        st = s.index()->buildStep(20, state);
    station.kill();
    station.waitForFinished();
    QVERIFY2(st.ok(), qPrintable(st.error.errorText()));
    QCOMPARE(found(s, "held").size(), 50);
}

void TestSearchStore::scoresFollowChangedLengths_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("an entry, by another connection") << "entry";
    QTest::newRow("an entry, by the searching connection") << "same";
    QTest::newRow("a category, by another connection") << "category";
    QTest::newRow("an entry, then more changes than the log keeps") << "pruned";
}

void TestSearchStore::scoresFollowChangedLengths() {
    // Scores read the columns' lengths, which a search may keep from the
    // last; a second search must see every change of them since.
    QFETCH(QString, change);
    if (change == "pruned")
        NOTIVAR_FILES_ONLY(); // fills the files' change log by SQL
    StoreFixture fx(kPassword);
    Context ctx, other;
    SearchSession s(ctx);
    QVERIFY(s.open());
    {
        // As the program's frame does when it opens.
        std::unique_ptr<ChangeSource> log = createChangeSource();
        QVERIFY(log->open().ok());
    }
    QVERIFY(s.build({}).ok());
    const int cat = addParent(ctx, TableId::Category, "Router gear");
    // All three entries hold "router" and two share a category with it, so the length of the
    // description and that of the category both have a part in the scores.
    const qint64 a = entry(ctx, "Router reset", "router", cat);
    entry(ctx, "Router ports", "router router", cat);
    entry(ctx, "Other", "router");
    // This search has to come before the change: it is the one whose lengths may be kept, and so
    // the one that could leave the second search with old values.
    const QList<QPair<qint64, double>> before = ranked(s, "router");
    QCOMPARE(before.size(), 3);

    // In the row "same" the searching connection writes the change itself; in the others the
    // change comes from a second Context.
    Context& writer = change == "same" ? ctx : other;
    writer.relation(TableId::Tivet).open();
    if (change == "category") {
        TableManager& c = writer.table(TableId::Category);
        QVERIFY(c.fetchByPosition(cat).ok());
        // The name grows from two words to six while "router" still occurs once in it, so only the
        // length can move the scores.
        c.buffer().setFieldValue(2, QStringLiteral("Router gear of the main office"));
        QCOMPARE(writer.relation(TableId::Category).update(false), UpdateResult::Ok);
    } else {
        TableManager& t = writer.table(TableId::Tivet);
        QVERIFY(t.fetchByPosition(a).ok());
        // The description goes from one word to 41, again with a single "router".
        t.buffer().setMemoText(QStringLiteral("router ") + QStringLiteral("filler ").repeated(40));
        QCOMPARE(writer.relation(TableId::Tivet).update(false), UpdateResult::Ok);
    }
    if (change == "pruned")
        QVERIFY(sqlite3_exec(handle(other),
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 10001) INSERT INTO nv_changes (tbl, number, kind, at) "
                             "SELECT 'Tivet', 999999, 'changed', 0 FROM n",
                             nullptr, nullptr, nullptr) == SQLITE_OK);

    const QList<QPair<qint64, double>> after = ranked(s, "router");
    // Had no score moved, the comparison below would pass on old lengths too and prove nothing.
    QVERIFY(after != before); // the change moved a score
    // A new Context has no earlier search to keep lengths from, so its scores serve as the
    // reference. Numbers, order and scores all have to agree.
    Context fresh;
    SearchSession t(fresh);
    QVERIFY(t.open());
    QCOMPARE(after, ranked(t, "router"));
}

QTEST_GUILESS_MAIN(TestSearchStore)
#include "tst_search_store.moc"
