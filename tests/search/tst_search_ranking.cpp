// The same entries in record files and on a server give every query the
// same list, in the same order, with the same scores.
#include "store/BackendSeam.h"
#include "store/StoreFixture.h"

#include "store/core/SearchQuery.h"
#include "store/core/SearchSession.h"
#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/postgres/PostgresSearch.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <libpq-fe.h>

#include <QTest>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::store::search;
using notivar::store::test::StoreFixture;

namespace {

const QByteArray kPassword = "ranking pw";

int addParent(Context& ctx, TableId table, const QString& name) {
    TableManager& t = ctx.table(table);
    // Only opens the table: a failure shows in primeRecord below.
    std::ignore =
        t.readAll(table == TableId::Category ? Key::CategoryDescription : Key::OpSysOSName,
                  [](const RecordBuffer&) { return true; });
    if (!t.primeRecord())
        return 0;
    t.buffer().setFieldValue(2, name);
    return t.insert() ? int(t.buffer().fieldValue(1).toLongLong()) : 0;
}

quint32 entry(Context& ctx, const QString& title, const QString& description, int category,
              int os) {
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

// The same entries every run: words of very different frequencies, texts
// of many lengths, exact copies (ties), and the parts of URLs, e-mail
// addresses, diacritics and other scripts.
bool fill(Context& ctx) {
    const QStringList common{"printer", "queue",   "driver",  "network", "reset",
                             "paper",   "install", "spooler", "update",  "disk"};
    const QStringList rare{"jam",   "scanner", "firmware", "printing", "printed",
                           "spool", "café",    "Über",     "naïve",    "Яблоко"};
    const int cats[] = {addParent(ctx, TableId::Category, "Network Printers"),
                        addParent(ctx, TableId::Category, "Disk Tools"), 0};
    const int oses[] = {addParent(ctx, TableId::OpSys, "Linux"),
                        addParent(ctx, TableId::OpSys, "Plan 9"), 0};
    quint32 seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(n));
    };
    for (int i = 0; i < 160; ++i) {
        QStringList title, text;
        for (int w = 1 + next(3); w > 0; --w)
            title << (next(4) ? common[next(common.size()) % 5] : rare[next(rare.size())]);
        for (int w = next(40); w > 0; --w)
            text << (next(5) ? common[next(next(common.size()) + 1)] : rare[next(rare.size())]);
        if (i % 17 == 3)
            text << "see https://www.Example.com/print-queue?id=7 or mail help.desk@example.org";
        if (i % 23 == 5)
            text << "print queue";
        if (!entry(ctx, title.join(' '), text.join(' '), cats[i % 3], oses[(i / 3) % 3]))
            return false;
    }
    // Letters the two tokenizers could fold apart: numbers that are not
    // digits, Greek accents and final sigma, two diacritics on one letter,
    // letters without a decomposition, ligatures, decomposed accents.
    for (const char* text : {"Größe x² of ½ inch, Ⅻ", "ΣΊΣΥΦΟΣ Ελληνικά σίσυφος",
                             "tiếng Việt Søren Łódź", "ﬁle Æon ĳssel", "cafe\u0301 nai\u0308ve"})
        if (!entry(ctx, QStringLiteral("Letters"), QString::fromUtf8(text), 0, 0))
            return false;
    // Ties: the same text twice, and once more later.
    for (int i = 0; i < 3; ++i)
        if (!entry(ctx, "Paper jam", "Open the tray and pull the paper", cats[0], oses[0]))
            return false;
    // A word whose best entries are best in no column of their own: each
    // column's best hold it in that column only, the best overall is
    // second in both.
    for (int i = 0; i < 100; ++i)
        if (!entry(ctx, "Toner", "", 0, 0) || !entry(ctx, "Cartridge", "toner toner toner", 0, 0))
            return false;
    if (!entry(ctx, "Toner cartridge refill kit", "toner toner low ink", 0, 0))
        return false;
    return true;
}

struct Listing {
    QList<qint64> numbers;
    QList<double> scores;
    qint64 matches = -1;
    bool ok = true;
};

Listing listing(SearchSession& s, const QString& text, int page) {
    Listing out;
    const SearchQuery q = parseQuery(text);
    SearchCursor after;
    for (int guard = 0; guard < 1000; ++guard) {
        QList<SearchHit> hits;
        const EngineStatus st =
            s.index()->search(q, after, page, hits, guard == 0 ? &out.matches : nullptr);
        if (!st.ok()) {
            qWarning("search for %s failed: %s", qPrintable(text), qPrintable(st.error.text));
            out.ok = false;
            return out;
        }
        for (const SearchHit& h : hits) {
            out.numbers.append(h.position);
            out.scores.append(h.score);
        }
        if (hits.size() < page)
            break;
        after = {true, hits.last().score, hits.last().position};
    }
    return out;
}

// Makes the engines' contexts one after the other: files, then a server.
struct Engines {
    explicit Engines(const QByteArray& connection) : server(connection) {}
    ~Engines() { test::useConnection(server); }
    QByteArray server;
};

} // namespace

class TestSearchRanking : public QObject {
    Q_OBJECT
private slots:
    void sameListsOnFilesAndServer_data();
    void sameListsOnFilesAndServer();
    void schemaNameNeverReachesAFunctionBody();
};

void TestSearchRanking::sameListsOnFilesAndServer_data() {
    QTest::addColumn<QString>("query");
    for (const char* q : {"printer",
                          "jam",
                          "spool*",
                          "print*",
                          "\"print queue\"",
                          "\"paper jam\"",
                          "printer queue",
                          "title:printer",
                          "title:\"paper jam\"",
                          "category:network",
                          "category:\"disk tools\"",
                          "os:linux",
                          "os:plan 9",
                          "printer OR scanner",
                          "jam OR firmware OR café",
                          "printer -driver",
                          "printer -\"print queue\"",
                          "queue -title:printer",
                          "dri* -linux",
                          "example",
                          "desk",
                          "www",
                          "cafe",
                          "uber",
                          "NAIVE",
                          "яблоко",
                          "reset update disk",
                          "printer printer",
                          "title:pap* OR os:linux -jam",
                          "\"queue sp*\"",
                          "x²",
                          "½",
                          "ⅻ",
                          "größe",
                          "σίσυφος",
                          "ΣΊΣΥΦΟΣ",
                          "ελληνικά",
                          "tiếng",
                          "việt",
                          "søren",
                          "łódź",
                          "ﬁle",
                          "æon",
                          "café naïve",
                          "letters -cafe",
                          "toner"})
        QTest::newRow(q) << QString::fromUtf8(q);
}

void TestSearchRanking::sameListsOnFilesAndServer() {
    QFETCH(QString, query);
    const QByteArray server = serverConnection();
    if (server.isEmpty())
        QSKIP("needs a server beside the files (the _server run)");
    Engines engines(server);
    // Both stores are filled once, for every query.
    static std::unique_ptr<StoreFixture> keep;
    static std::unique_ptr<Context> files, onServer;
    static std::unique_ptr<SearchSession> fileSearch, serverSearch;
    if (!files) {
        keep = std::make_unique<StoreFixture>(kPassword);
        test::useConnection({});
        files = std::make_unique<Context>();
        // Each context is on the engine it is meant to compare.
        QVERIFY(dynamic_cast<SqlCipherEngine*>(&files->engine(FileId::Notivar)));
        fileSearch = std::make_unique<SearchSession>(*files);
        QVERIFY(fileSearch->open());
        QVERIFY(fill(*files));
        QVERIFY(fileSearch->build({}).ok());
        test::useConnection(server);
        onServer = std::make_unique<Context>();
        QVERIFY(dynamic_cast<PostgresEngine*>(&onServer->engine(FileId::Notivar)));
        serverSearch = std::make_unique<SearchSession>(*onServer);
        QVERIFY(serverSearch->open());
        QVERIFY(fill(*onServer));
        QVERIFY(serverSearch->build({}).ok());
    }
    // A page of one goes deeper than the best rows of a column for every
    // later page of a common word.
    for (int page : {500, 7, 1}) {
        const Listing f = listing(*fileSearch, query, page);
        const Listing s = listing(*serverSearch, query, page);
        QVERIFY(f.ok && s.ok);
        QVERIFY2(!f.numbers.isEmpty(), "a query that finds nothing shows nothing");
        QCOMPARE(s.numbers, f.numbers);
        QCOMPARE(s.matches, f.matches);
        QCOMPARE(s.matches, qint64(f.numbers.size()));
        // Computed the same way step for step, so equal to the last bit.
        QCOMPARE(s.scores, f.scores);
    }
}

void TestSearchRanking::schemaNameNeverReachesAFunctionBody() {
    const QByteArray server = serverConnection();
    if (server.isEmpty())
        QSKIP("needs a server");
    StoreFixture fx(kPassword);
    // A name that would end a $$ or a $nv_search$ body and run its own SQL.
    const QByteArray hostile = "x$$ LANGUAGE sql; DROP TABLE notivar_meta; --$nv_search$'\"";
    qputenv("NOTIVAR_SCHEMA", hostile);
    Context ctx;
    SearchSession s(ctx);
    QVERIFY(s.open());
    QVERIFY(entry(ctx, "Printer queue", "Reset the spooler", 0, 0));
    QVERIFY(s.build({}).ok());
    QList<SearchHit> hits;
    QVERIFY(s.index()->search(parseQuery("spool*"), {}, 20, hits, nullptr).ok());
    QCOMPARE(hits.size(), 1);
    // The index is kept by its triggers, and no body names the schema.
    QVERIFY(entry(ctx, "Scanner", "Spooler too", 0, 0));
    QVERIFY(s.index()->search(parseQuery("spooler"), {}, 20, hits, nullptr).ok());
    QCOMPARE(hits.size(), 2);
    PGconn* conn = PQconnectdb(server.constData());
    QCOMPARE(PQstatus(conn), CONNECTION_OK);
    const char* params[] = {hostile.constData()};
    PGresult* r = PQexecParams(conn,
                               "SELECT count(*), count(*) FILTER (WHERE strpos(p.prosrc, 'x$$') "
                               "> 0) FROM pg_proc AS p JOIN pg_namespace AS n ON n.oid = "
                               "p.pronamespace WHERE n.nspname = $1 AND p.proname LIKE "
                               "'tivet\\_search%'",
                               1, nullptr, params, nullptr, nullptr, 0);
    QCOMPARE(PQresultStatus(r), PGRES_TUPLES_OK);
    const QByteArray functions = PQgetvalue(r, 0, 0), naming = PQgetvalue(r, 0, 1);
    PQclear(r);
    PQfinish(conn);
    QCOMPARE(functions, QByteArray("6"));
    QCOMPARE(naming, QByteArray("0"));
    QStringList problems;
    QVERIFY(s.index()->verify(problems).ok());
    QCOMPARE(problems, QStringList{});
}

QTEST_GUILESS_MAIN(TestSearchRanking)
#include "tst_search_ranking.moc"
