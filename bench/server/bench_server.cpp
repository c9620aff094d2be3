// Server engine benchmarks. Each case times our call and, in the same run,
// raw libpq statements doing the same work (the same SQL, prepared once on a
// connection of their own, the same values bound); counters ours_us, raw_us
// and ours_over_raw report both.
//
//   NOTIVAR_SERVER   the server (a libpq connection string)
//   schemas bench1k and bench1m filled by notivar-gen (bench/README.md)
#include "platform/core/Collator.h"
#include "platform/core/ErrorManager.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/core/TivetBrowseView.h"
#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sql/SqlSchema.h"

#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QHash>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::bench;

namespace {

// The raw side: one connection, statements prepared once, text parameters.
struct Raw {
    PGconn* conn = nullptr;
    // Maps each SQL text to the name it was prepared under, so a statement run many times on this
    // connection is prepared only at its first use.
    QHash<QByteArray, QByteArray> names;
    // Grows to the largest value read and is kept between runs, so repeated calls don't pay for a
    // new allocation.
    std::vector<char> buffer;

    explicit Raw(const QByteArray& schema) {
        conn = PQconnectdb(serverConnection().constData());
        // Table names in the statements carry no schema, so the search path decides whether
        // bench1k or bench1m is read.
        exec("SET search_path = \"" + schema + '"');
    }
    ~Raw() { PQfinish(conn); }
    void exec(const QByteArray& sql) { PQclear(PQexec(conn, sql.constData())); }
    // Returns the statement's name, preparing it on first use. Names are numbered by how many are
    // known already: the first SQL text becomes raw0, the second raw1.
    QByteArray prepared(const QByteArray& sql) {
        QByteArray name = names.value(sql);
        if (name.isEmpty()) {
            name = "raw" + QByteArray::number(names.size());
            // libpq wants its parameters as $1, $2 and so on. Zero types and a null type array
            // leave the server to infer each parameter's type.
            PGresult* r = PQprepare(conn, name.constData(),
                                    PostgresEngine::numberedMarks(sql).constData(), 0, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "raw prepare failed: %s", PQresultErrorMessage(r));
            PQclear(r);
            names.insert(sql, name);
        }
        return name;
    }
    // Runs a prepared statement and copies every value's bytes out, as a
    // bare C reader does (no strings built).
    int run(const QByteArray& sql, const QList<QByteArray>& values) {
        const QByteArray name = prepared(sql);
        // These pointers borrow the bytes of values, which must stay alive until the call returns.
        // Null length and format arrays mean zero-terminated text, and an empty value goes out as
        // an empty string, not as SQL NULL.
        std::vector<const char*> p;
        for (const QByteArray& v : values)
            p.push_back(v.constData());
        PGresult* r =
            PQexecPrepared(conn, name.constData(), int(p.size()), p.data(), nullptr, nullptr, 0);
        // A statement that returns rows ends in TUPLES_OK, one that returns none in COMMAND_OK. A
        // failure is printed and then counts as zero rows.
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "raw statement failed: %s", PQresultErrorMessage(r));
        const int rows = PQntuples(r);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < PQnfields(r); ++c) {
                const size_t size = size_t(PQgetlength(r, i, c));
                if (buffer.size() < size)
                    buffer.resize(size);
                // SQL NULL and empty text both have length 0. Until a longer value has come by,
                // the buffer may have no storage to copy to.
                if (size)
                    std::memcpy(buffer.data(), PQgetvalue(r, i, c), size);
                benchmark::DoNotOptimize(buffer.data());
            }
        PQclear(r);
        return rows;
    }
};

// Text becomes UTF-8 and everything else a decimal integer, so 500 is bound as "500" and a variant
// that holds no number as "0".
QByteArray value(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8()
                                            : QByteArray::number(v.toLongLong());
}

// The values of a page's key; its size is in the statement's text, as the
// engine writes it (a LIMIT parameter would make the server plan every call).
QList<QByteArray> tupleValues(const KeyTuple& t) {
    QList<QByteArray> out;
    for (int i = 0; i < t.count; ++i)
        out.append(value(t.parts[i]));
    return out;
}

// Cuts the last eight characters by length alone, so pageSql must end in " LIMIT ?". With limit 20
// the text then ends in " LIMIT 20", and each size gets a prepared statement of its own.
QByteArray sized(const QByteArray& pageSql, int limit) {
    return pageSql.chopped(int(qstrlen(" LIMIT ?"))) + " LIMIT " + QByteArray::number(limit);
}

// The values of a record as the engine binds them: fields, then folded texts.
QList<QByteArray> recordValues(const RecordBuffer& r) {
    QList<QByteArray> out;
    for (const FieldDescriptor& f : r.info().fields)
        out.append(f.type == FieldType::Memo ? r.memo() : value(r.fieldValue(f.number)));
    // One more value for each String field, in field order. Latin-1 maps each key byte to the
    // character of the same number: byte E9 becomes U+00E9 and is sent as C3 A9, so any byte gives
    // valid UTF-8.
    for (const FieldDescriptor& f : r.info().fields)
        if (f.type == FieldType::String)
            out.append( // the sort key's bytes as characters, as the server engine stores it
                QString::fromLatin1(Collator::user().sortKey(r.fieldValue(f.number).toString()))
                    .toUtf8());
    return out;
}

struct Store {
    std::unique_ptr<Context> ctx;
    std::unique_ptr<TivetBrowseView> view;
    std::unique_ptr<Raw> raw;
};

// Opens the store for a size on its first use and returns the same one afterwards, so the
// benchmarks of one size share its context, view and raw connection. It lives until the process
// ends.
Store& store(const char* size) {
    static QHash<QString, Store*> stores;
    // A reference into the hash: a new size starts as a null pointer, and assigning s below fills
    // the entry.
    Store*& s = stores[QString::fromLatin1(size)];
    if (!s) {
        const QByteArray schema = QByteArray("bench") + size;
        // The Context takes no schema argument, so the variable has to be set before one is made.
        // It keeps this value afterwards, also for the Context that BM_Change makes for itself.
        qputenv("NOTIVAR_SCHEMA", schema);
        s = new Store;
        s->ctx = std::make_unique<Context>();
        s->ctx->relation(TableId::Tivet).open();
        s->ctx->table(TableId::UpDate).open();
        s->view = std::make_unique<TivetBrowseView>(*s->ctx);
        QList<BrowseRow> rows;
        // A first page is read here so that the view has already worked once before any timed loop
        // starts.
        notivar::bench::require(s->view->firstPage(1, rows), "first page");
        s->ctx->table(TableId::UpDate).ensureOpen();
        s->raw = std::make_unique<Raw>(schema);
    }
    return *s;
}

// Indexed by the "order" argument, 0 to 3. The ranges registered in main must change along with
// this list.
const Key kOrders[] = {Key::TivetRecordNumber, Key::TivetOsCatTitle, Key::TivetCatOsTitle,
                       Key::TivetTitle};

// As the list reads it: the rows without their descriptions, then the
// description of the row the highlight lands on (the last, as after Page Down).
void BM_Page(benchmark::State& state, const char* size) {
    Store& s = store(size);
    const Key order = kOrders[state.range(0)];
    s.view->setOrder(order);
    s.view->setRowContent(RowContent::Listed);
    QList<BrowseRow> rows;
    int current = 0;
    // Where the anchor lies: 0 at the top, 1 at step 50 of the thumb, 2 at the end. The last page
    // asks for 21 rows because the anchor is the first of them, which leaves the 20 that the timed
    // call reads.
    const int where = static_cast<int>(state.range(1));
    if (where == 0)
        notivar::bench::require(s.view->firstPage(1, rows), "first page");
    else if (where == 1)
        notivar::bench::require(s.view->fillAtStep(50, 0, 0, rows, current), "thumb fill");
    else
        notivar::bench::require(s.view->lastPage(21, rows), "last page");
    // A copy, since rows is overwritten by every pageAfter call while the anchor has to stay the
    // same.
    const BrowseRow anchor = rows.first();
    const auto oursStart = Clock::now();
    for (auto _ : state) {
        notivar::bench::require(s.view->pageAfter(anchor, 20, rows), "page after");
        if (!rows.isEmpty())
            notivar::bench::require(s.view->describe(rows.last()), "describe");
        benchmark::DoNotOptimize(rows);
    }
    const auto oursEnd = Clock::now();
    // The view is shared with the other benchmarks of this size, so its row content is put back.
    s.view->setRowContent(RowContent::Whole);
    if (rows.size() != 20 || !rows.last().described)
        state.SkipWithError("short page");
    const QByteArray q = sized(sql::browse(order, Seek::After, RowContent::Listed), 20);
    const QList<QByteArray> values = tupleValues(anchor.key);
    // The raw side fetches the description of the same row that our side described last.
    const QList<QByteArray> shown = {QByteArray::number(rows.last().position)};
    report(state, oursStart, oursEnd, [&] {
        s.raw->run(q, values);
        s.raw->run(sql::selectDescription(), shown);
    });
}

void BM_Locate(benchmark::State& state, const char* size) {
    Store& s = store(size);
    const Key order = kOrders[state.range(0)];
    s.view->setOrder(order);
    s.view->setRowContent(RowContent::Listed);
    // Record number order is searched by a number, the other orders by the start of a text.
    const QString locator = order == Key::TivetRecordNumber ? QStringLiteral("500") : "Re";
    QList<BrowseRow> rows;
    int current = 0;
    const auto oursStart = Clock::now();
    for (auto _ : state) {
        notivar::bench::require(s.view->fillFromLocator(locator, 10, 10, rows, current),
                                "locator fill");
        if (current >= 0)
            notivar::bench::require(s.view->describe(rows[current]), "describe");
        benchmark::DoNotOptimize(rows);
    }
    const auto oursEnd = Clock::now();
    s.view->setRowContent(RowContent::Whole);
    if (current < 0)
        state.SkipWithError("nothing located");
    const Position shown = current >= 0 ? rows[current].position : 0;
    // The key the raw statements start from. By number it is the single part 500; otherwise
    // boundTuple fills the parts and the folded locator replaces the first.
    KeyTuple from;
    if (order == Key::TivetRecordNumber) {
        from.parts[0] = qint64(500);
        from.count = 1;
    } else {
        boundTuple(order, false, from);
        from.parts[0] = s.ctx->engine(FileId::Notivar).foldPrefix(locator);
    }
    // Both statements start from the same key, one strictly before it and one at or after it, so
    // no row is read twice.
    const QByteArray before = sql::browse(order, Seek::Before, RowContent::Listed);
    const QByteArray after = sql::browse(order, Seek::AtOrAfter, RowContent::Listed);
    const QList<QByteArray> shownValues = {QByteArray::number(shown)};
    report(state, oursStart, oursEnd, [&] {
        s.raw->run(sized(before, 10), tupleValues(from));
        // Eleven rows, the located one and the ten after it; with the ten before it that makes 21.
        s.raw->run(sized(after, 11), tupleValues(from));
        s.raw->run(sql::selectDescription(), shownValues);
    });
}

// Raw numbering: the file's advisory lock, the highest number, the record
// stored under the next one, commit.
qint64 rawNumber(Raw& r, RecordBuffer& b, TableId table, qint64 lockKey) {
    // A transaction-level advisory lock lasts until the transaction ends. Without BEGIN it would
    // be released as soon as its own statement finished, before the number is used.
    r.exec("BEGIN");
    r.exec("SELECT pg_advisory_xact_lock(" + QByteArray::number(lockKey) + ')');
    // COALESCE turns the NULL of an empty table into 0, so numbering starts at 1.
    const QByteArray highest =
        "SELECT COALESCE(max(" + sql::primaryColumn(table) + "), 0) FROM " + sql::tableName(table);
    // Called directly because run() only returns a row count, and the value itself is needed here.
    PGresult* res =
        PQexecPrepared(r.conn, r.prepared(highest).constData(), 0, nullptr, nullptr, nullptr, 0);
    const qint64 n = QByteArray(PQgetvalue(res, 0, 0)).toLongLong() + 1;
    PQclear(res);
    // The number has to be in the buffer before recordValues reads the fields.
    b.setFieldValue(1, n);
    QList<QByteArray> values = recordValues(b);
    // A journal copy says which entry and why; the server stamps when and who.
    static const sql::StampSql serverStamp{"(extract(epoch FROM clock_timestamp()) * 1000)::bigint",
                                           "current_user"};
    // Values are appended in the order of the statement's parameters: fields, sort keys, the two
    // of a stamped table, then the last one.
    if (sql::stamped(table, false))
        values += {"1", "1"};
    values.append("1");
    r.run(sql::insertRecord(table, false, false, serverStamp), values);
    r.exec("COMMIT");
    return n;
}

// Advisory lock key for numbering and changing entries. BM_JournalAppend uses the next key, so the
// two don't block each other.
constexpr qint64 kNotivarLock = 0x4e6f746976610000LL;

// Both sides leave their new entries in the schema, so the table grows with every iteration.
void BM_PrimeInsert(benchmark::State& state, const char* size) {
    Store& s = store(size);
    TableManager& t = s.ctx->table(TableId::Tivet);
    RecordBuffer b(TableId::Tivet);
    alternate(
        state,
        [&] {
            t.primeRecord();
            setFieldText(s.ctx->tivet().title, QStringLiteral("bench entry"));
            s.ctx->buffer(TableId::Tivet).setMemoText(QStringLiteral("A short description."));
            t.insert();
        },
        [&] {
            // The buffer still holds the previous round's title and text, which must not go into
            // the insert that only claims a number.
            b.clear();
            const qint64 n = rawNumber(*s.raw, b, TableId::Tivet, kNotivarLock);
            setFieldText(b.as<TivetRecord>().title, QStringLiteral("bench entry"));
            b.setMemoText(QStringLiteral("A short description."));
            // Built again after the title is set, because its sort key changes with it.
            QList<QByteArray> values = recordValues(b);
            values << QByteArray::number(n) << "1";
            s.raw->run(sql::updateRecord(TableId::Tivet, true), values);
        });
}

void BM_Change(benchmark::State& state, const char* size) {
    Store& s = store(size);
    TableManager& t = s.ctx->table(TableId::Tivet);
    RelationManager& rel = s.ctx->relation(TableId::Tivet);
    const Position pos = 777;
    // A different row from ours, so neither side's update changes the version that the other
    // expects.
    const Position rawPos = 778;
    t.watch();
    if (!t.fetchByPosition(pos).ok())
        state.SkipWithError("no entry 777");
    RecordBuffer b(TableId::Tivet);
    qint64 version = 0;
    {
        // A context of its own, because fetching 778 through the shared one would replace entry
        // 777 in its buffer. The snapshot and version are taken before the table closes.
        Context reader;
        reader.table(TableId::Tivet).open();
        notivar::bench::require(reader.table(TableId::Tivet).fetchByPosition(rawPos), "fetch");
        b.restore(reader.buffer(TableId::Tivet).snapshot());
        version = reader.table(TableId::Tivet).version();
        reader.table(TableId::Tivet).close();
    }
    // Our side raises it and the raw side reuses it, so each round writes a new title.
    int i = 0;
    alternate(
        state,
        [&] {
            setFieldText(s.ctx->tivet().title, QStringLiteral("changed %1").arg(++i));
            if (rel.update(false) != UpdateResult::Ok)
                state.SkipWithError("update failed");
        },
        [&] {
            setFieldText(b.as<TivetRecord>().title, QStringLiteral("changed %1").arg(i));
            s.raw->exec("BEGIN");
            s.raw->exec("SELECT pg_advisory_xact_lock(" + QByteArray::number(kNotivarLock) + ')');
            QList<QByteArray> values = recordValues(b);
            // Binds the version the row has now, then counts on: 5 this time, 6 the next. The
            // returned rowversion is not read back, so this count must keep step with the row.
            values << QByteArray::number(rawPos) << QByteArray::number(version++);
            s.raw->run(sql::updateRecord(TableId::Tivet, true) + " RETURNING rowversion", values);
            s.raw->exec("COMMIT");
        });
}

void BM_JournalAppend(benchmark::State& state, const char* size) {
    Store& s = store(size);
    TableManager& u = s.ctx->table(TableId::UpDate);
    setFieldText(s.ctx->upDate().title, QStringLiteral("journal copy"));
    s.ctx->buffer(TableId::UpDate).setMemoText(QString(300, u'j'));
    RecordBuffer b(TableId::UpDate);
    // Gives the raw side the same title and 300-character text. rawNumber changes only field 1, so
    // they last through all rounds.
    b.restore(s.ctx->buffer(TableId::UpDate).snapshot());
    alternate(
        state, [&] { u.primeRecord(true); },
        [&] { rawNumber(*s.raw, b, TableId::UpDate, kNotivarLock + 1); });
}

// A missing schema or table makes the query fail and counts the same as an empty table. The
// connection closes on return.
bool schemaHasEntries(const char* size) {
    Raw r(QByteArray("bench") + size);
    PGresult* res = PQexec(r.conn, "SELECT 1 FROM \"Tivet\" LIMIT 1");
    const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
    PQclear(res);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(1); });
    if (!usesServer()) {
        std::fprintf(stderr, "set NOTIVAR_SERVER (see bench/README.md)\n");
        return 1;
    }
    for (const char* size : {"1k", "1m"}) {
        // A size without entries is left out, and the other one still runs.
        if (!schemaHasEntries(size)) {
            std::fprintf(stderr, "no entries in schema bench%s (see bench/README.md)\n", size);
            continue;
        }
        const std::string s(size);
        // Four orders times three places make twelve cases per schema. The size pointer is used
        // only when the benchmark runs, after this loop, which works because it points to a string
        // literal.
        benchmark::RegisterBenchmark(("page/" + s).c_str(), BM_Page, size)
            ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
            ->ArgNames({"order", "where"});
        benchmark::RegisterBenchmark(("locate/" + s).c_str(), BM_Locate, size)
            ->DenseRange(0, 3)
            ->ArgName("order");
        // A fixed count, since each iteration writes to the schema and an automatic one could add
        // far more rows.
        benchmark::RegisterBenchmark(("prime_insert/" + s).c_str(), BM_PrimeInsert, size)
            ->Iterations(300);
        benchmark::RegisterBenchmark(("change_watched/" + s).c_str(), BM_Change, size)
            ->Iterations(300);
        benchmark::RegisterBenchmark(("journal_append/" + s).c_str(), BM_JournalAppend, size)
            ->Iterations(300);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
