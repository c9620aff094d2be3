// Store benchmarks. Each case times our call with Google Benchmark and, in
// the same run, the raw SQLCipher statements doing the same work on a raw
// connection to the same file; counters raw_us and ours_over_raw report both.
//
//   NOTIVAR_BENCH_DIR   folder holding 1k/ and 1m/ stores made by notivar-gen
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password they were written under
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/core/TivetBrowseView.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::bench;

namespace {

// The data set name becomes the last path component, so with the variable unset "1k" gives
// /tmp/nb/1k. The benchmarks and main's existence check all build the folder here, so they agree
// on it.
QString dataDir(const char* size) {
    return qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb") + '/' + size;
}

// A raw connection keyed like ours (the derived key from the same cache, so
// neither side pays the derivation inside the timing).
sqlite3* rawOpen(const char* file) {
    sqlite3* db = nullptr;
    // The name is relative and resolves against the current directory, so store() has to change
    // folder before calling. Without SQLITE_OPEN_CREATE a missing file is not made here.
    sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray& pw = globals::ownerPassword();
    if (!pw.isEmpty()) {
        QFile f(QString::fromLatin1(file));
        f.open(QIODevice::ReadOnly);
        const QByteArray def = KeyCache::keyBlob(KeyCache::instance().rawKey(pw, f.read(16)));
        sqlite3_key(db, def.constData(), def.size());
    }
    // Our engine holds its own connection to the same file. A write that meets the other side's
    // lock waits up to ten seconds instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

// One raw connection together with the statements prepared on it; it owns both. Whoever fills in
// db hands the connection over, and the destructor closes it.
struct Raw {
    sqlite3* db = nullptr;
    QHash<QByteArray, sqlite3_stmt*> cache;
    // Prepares a statement on first use and returns the same one for the same text afterwards, so
    // benchmarks sharing SQL share the statement. Each user must reset it after stepping and bind
    // its parameters again. A failed prepare is cached as null, which value() cannot tell from a
    // missing entry, so the text is prepared again on the next call.
    sqlite3_stmt* st(const QByteArray& sql) {
        if (auto* s = cache.value(sql))
            return s;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw prepare failed: %s\n", sqlite3_errmsg(db));
        cache.insert(sql, s);
        return s;
    }
    ~Raw() {
        // Statements go before the connection, because sqlite3_close refuses to close while
        // prepared statements remain.
        for (auto* s : std::as_const(cache))
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

// One open store per data set for the whole run.
struct Store {
    // Declared before view, which is built on *ctx. Members are destroyed in reverse order, so the
    // view would go first.
    std::unique_ptr<Context> ctx;
    std::unique_ptr<TivetBrowseView> view;
    // raw is opened on Notivar.TPS and rawUpdate on UpDate.TPS. The two tables live in separate
    // files, so each needs a connection and statement cache of its own.
    Raw raw;
    Raw rawUpdate;
};

// Opens a data set the first time a benchmark asks for it and hands back the same Store after
// that. The cost of opening falls outside the timed loops, since each benchmark calls this before
// its loop.
Store& store(const char* size) {
    static QHash<QString, Store*> stores;
    // operator[] adds a null pointer for a new size, which the test below takes as not yet opened.
    // The reference points into the hash, so nothing may be added to the hash while it is in use.
    Store*& s = stores[QString::fromLatin1(size)];
    if (!s) {
        QDir::setCurrent(dataDir(size));
        s = new Store;
        s->ctx = std::make_unique<Context>();
        s->ctx->relation(TableId::Tivet).open();
        s->ctx->table(TableId::UpDate).open();
        s->view = std::make_unique<TivetBrowseView>(*s->ctx);
        QList<BrowseRow> rows;
        // Opens the file.
        notivar::bench::require(s->view->firstPage(1, rows), "first page");
        // The journal is read by no page here, so its file is opened explicitly. The raw
        // connections follow ours because rawOpen needs the files to exist already.
        s->ctx->table(TableId::UpDate).ensureOpen();
        s->raw.db = rawOpen("Notivar.TPS");
        s->rawUpdate.db = rawOpen("UpDate.TPS");
    }
    // Done on every call, not just the first: both data sets can be open at once, and a Context
    // made later in a benchmark, like the reader in BM_Change, must find the files of this one.
    QDir::setCurrent(dataDir(size));
    return *s;
}

// Binds the key parts in order; SQLite numbers parameters from 1, so part 0 goes to parameter 1.
// Texts and blobs use SQLITE_TRANSIENT because the local byte array is gone before the statement
// is stepped.
void bindTuple(sqlite3_stmt* st, const KeyTuple& t) {
    for (int i = 0; i < t.count; ++i) {
        const QVariant& v = t.parts[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::QByteArray) {
            // Folded texts are stored as blobs, and SQLite sorts every blob after every text.
            // Bound as text, such a part would compare by type and not by content.
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
}

// The raw side of a page: the statement ours runs, prepared once before the
// timing, stepped, and every column of each row copied out as a bare C
// reader does: the bytes of texts and blobs into a buffer, integers into a
// variable, no strings built.
void rawRows(sqlite3_stmt* st) {
    // Static, so it grows to the largest value met and is then reused; later pages are timed
    // without an allocation.
    static std::vector<char> buffer;
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const int type = sqlite3_column_type(st, c);
            if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                // The bytes are fetched first and their length after, the order SQLite asks for.
                // For a text column this gives its bytes without a conversion.
                const void* bytes = sqlite3_column_blob(st, c);
                const size_t size = size_t(sqlite3_column_bytes(st, c));
                if (buffer.size() < size)
                    buffer.resize(size);
                // A zero-length blob comes back as a null pointer, which must not reach memcpy.
                if (size)
                    std::memcpy(buffer.data(), bytes, size);
                benchmark::DoNotOptimize(buffer.data());
            } else {
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
            }
        }
        ++n;
    }
    // The reset makes the cached statement ready for the next run and ends its read, which would
    // otherwise keep a read lock on the file.
    sqlite3_reset(st);
    benchmark::DoNotOptimize(n);
}

// The limit is the parameter straight after the key: with a three-part key the parts take 1 to 3
// and the limit takes 4. The default of 20 matches the page BM_Page asks of our side.
void rawPage(sqlite3_stmt* st, const KeyTuple& from, int limit = 20) {
    bindTuple(st, from);
    sqlite3_bind_int(st, from.count + 1, limit);
    rawRows(st);
}

// Binds a record as the engine does: every field by its type, then the
// folded text of each STRING field. Returns the next parameter number.
int bindRecord(sqlite3_stmt* st, const RecordBuffer& r) {
    // Parameters are numbered by running through the fields twice. With five fields, two of them
    // STRING, the values take 1 to 5 and the folded texts 6 and 7, and 8 is returned for whatever
    // the caller binds next, such as the version or the record number.
    const Collator& collator = Collator::user();
    int i = 1;
    for (const FieldDescriptor& f : r.info().fields) {
        if (f.type == FieldType::Memo) {
            sqlite3_bind_text(st, i++, r.memo().constData(), r.memo().size(), SQLITE_TRANSIENT);
        } else if (f.type == FieldType::String) {
            const QByteArray t = r.fieldValue(f.number).toString().toUtf8();
            sqlite3_bind_text(st, i++, t.constData(), t.size(), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i++, r.fieldValue(f.number).toLongLong());
        }
    }
    for (const FieldDescriptor& f : r.info().fields)
        if (f.type == FieldType::String) {
            // An empty sort key is bound as empty text, not as a blob. Text sorts before any blob,
            // so such rows still come ahead of those with a key.
            const QByteArray t = collator.sortKey(r.fieldValue(f.number).toString());
            if (t.isEmpty())
                sqlite3_bind_text(st, i++, "", 0, SQLITE_STATIC);
            else
                sqlite3_bind_blob(st, i++, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    return i;
}

// Indexed by the "order" argument, so the ranges 0 to 3 given in main must follow this array if an
// order is added or removed.
const Key kOrders[] = {Key::TivetRecordNumber, Key::TivetOsCatTitle, Key::TivetCatOsTitle,
                       Key::TivetTitle};

// A page of 20 after the row at `where` (0 start, 1 middle, 2 end), as the
// list reads it: the rows without their descriptions, then the description
// of the row the highlight lands on (the last, as after Page Down).
void BM_Page(benchmark::State& state, const char* size) {
    Store& s = store(size);
    const Key order = kOrders[state.range(0)];
    s.view->setOrder(order);
    s.view->setRowContent(RowContent::Listed);
    QList<BrowseRow> rows;
    int current = 0;
    const int where = static_cast<int>(state.range(1));
    // Only chooses the row to page from. At the end, 21 rows are asked for so that the first of
    // them has exactly 20 after it, which the short-page check below needs.
    if (where == 0)
        notivar::bench::require(s.view->firstPage(1, rows), "first page");
    else if (where == 1)
        notivar::bench::require(s.view->fillAtStep(50, 0, 0, rows, current), "thumb fill");
    else
        notivar::bench::require(s.view->lastPage(21, rows), "last page");
    // A copy, since each pageAfter overwrites rows. Every iteration therefore reads the same page
    // instead of walking on through the list.
    const BrowseRow anchor = rows.first();
    const auto oursStart = Clock::now();
    for (auto _ : state) {
        notivar::bench::require(s.view->pageAfter(anchor, 20, rows), "page after");
        if (!rows.isEmpty())
            notivar::bench::require(s.view->describe(rows.last()), "describe");
        benchmark::DoNotOptimize(rows);
    }
    const auto oursEnd = Clock::now();
    // The view is shared by all benchmarks on this data set, so the row content is put back.
    s.view->setRowContent(RowContent::Whole);
    if (rows.size() != 20 || !rows.last().described)
        state.SkipWithError("short page");
    // The work of the page: the description shown differs from one data set to the other.
    state.counters["page_bytes"] = double(rows.last().description.toUtf8().size());
    // Fetched after our loop and before the raw timing, so preparing counts for neither side. The
    // raw page starts from the same anchor, and the position comes from our last page, so both
    // read the same description.
    sqlite3_stmt* st = s.raw.st(sql::browse(order, Seek::After, RowContent::Listed));
    sqlite3_stmt* described = s.raw.st(sql::selectDescription());
    const Position shown = rows.last().position;
    report(state, oursStart, oursEnd, [&] {
        rawPage(st, anchor.key);
        sqlite3_bind_int64(described, 1, shown);
        rawRows(described);
    });
}

void BM_Locate(benchmark::State& state, const char* size) {
    Store& s = store(size);
    const Key order = kOrders[state.range(0)];
    s.view->setOrder(order);
    s.view->setRowContent(RowContent::Listed);
    // The record number order is searched by number, the other three by the start of a text.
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
    // A negative current means nothing was located; 0 is used then so that rows is not indexed
    // with it.
    const Position shown = current >= 0 ? rows[current].position : 0;
    KeyTuple from;
    if (order == Key::TivetRecordNumber) {
        from.parts[0] = qint64(500);
        from.count = 1;
    } else {
        // boundTuple fills the tuple, its count included, and only the leading part is replaced by
        // the folded locator, the form in which texts are stored for ordering.
        boundTuple(order, false, from);
        from.parts[0] = s.ctx->engine(FileId::Notivar).foldPrefix(locator);
    }
    sqlite3_stmt* before = s.raw.st(sql::browse(order, Seek::Before, RowContent::Listed));
    sqlite3_stmt* after = s.raw.st(sql::browse(order, Seek::AtOrAfter, RowContent::Listed));
    sqlite3_stmt* described = s.raw.st(sql::selectDescription());
    // Two seeks from the same bound make up the raw page: 10 rows before it and 11 from it onward,
    // 21 in all, and then the one description.
    report(state, oursStart, oursEnd, [&] {
        rawPage(before, from, 10);
        rawPage(after, from, 11);
        sqlite3_bind_int64(described, 1, shown);
        rawRows(described);
    });
}

// Ends the whole run on failure, because a BEGIN or COMMIT that did nothing would otherwise be
// timed as a fast one.
void rawExec(Raw& r, const char* sql) {
    if (sqlite3_exec(r.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw %s: %s\n", sql, sqlite3_errmsg(r.db));
        std::exit(1);
    }
}

// Raw numbering: BEGIN IMMEDIATE, highest number, store the record under the
// next one with a starting version, COMMIT. Returns the number.
qint64 rawNumber(Raw& r, RecordBuffer& b, sqlite3_stmt* mx, sqlite3_stmt* ins, qint64 version) {
    // IMMEDIATE takes the write lock before the highest number is read, so no other connection can
    // take the same number between the read and the insert.
    rawExec(r, "BEGIN IMMEDIATE");
    sqlite3_step(mx);
    // On an empty table max() still returns one row, holding NULL, which reads as 0, so the first
    // number given is 1.
    const qint64 n = sqlite3_column_int64(mx, 0) + 1;
    sqlite3_reset(mx);
    b.setFieldValue(1, n);
    // bindRecord runs first, as an argument, and its return value is the parameter that takes the
    // version. The number has to be in field 1 before this.
    sqlite3_bind_int64(ins, bindRecord(ins, b), version);
    // A failed insert commits nothing and would time as a fast write.
    if (sqlite3_step(ins) != SQLITE_DONE) {
        std::fprintf(stderr, "raw insert: %s\n", sqlite3_errmsg(r.db));
        std::exit(1);
    }
    sqlite3_reset(ins);
    rawExec(r, "COMMIT");
    return n;
}

void BM_PrimeInsert(benchmark::State& state, const char* size) {
    Store& s = store(size);
    TableManager& t = s.ctx->table(TableId::Tivet);
    Raw& r = s.raw;
    sqlite3_stmt* mx = r.st("SELECT max(recordnumber) FROM Tivet");
    sqlite3_stmt* ins = r.st(sql::insertRecord(TableId::Tivet));
    sqlite3_stmt* up = r.st(sql::updateRecord(TableId::Tivet, true));
    RecordBuffer b(TableId::Tivet);
    // Ours numbers a record, fills it and stores it; the raw side does the same in two steps, an
    // insert under a new number and then an update. That update runs outside BEGIN and COMMIT, so
    // it commits by itself and each raw pass pays for two commits.
    alternate(
        state,
        [&] {
            t.primeRecord();
            setFieldText(s.ctx->tivet().title, QStringLiteral("bench entry"));
            s.ctx->buffer(TableId::Tivet).setMemoText(QStringLiteral("A short description."));
            t.insert();
        },
        [&] {
            // Clears the texts of the previous pass, so the numbered record goes in empty and the
            // title and description arrive with the update.
            b.clear();
            const qint64 n = rawNumber(r, b, mx, ins, 1);
            setFieldText(b.as<TivetRecord>().title, QStringLiteral("bench entry"));
            b.setMemoText(QStringLiteral("A short description."));
            const int i = bindRecord(up, b);
            sqlite3_bind_int64(up, i, n);
            // The version rawNumber has just stored, which the update takes after the record
            // number.
            sqlite3_bind_int64(up, i + 1, 1);
            sqlite3_step(up);
            sqlite3_reset(up);
        });
}

// What syncing the folder after each commit costs: one numbered insert
// through our engine as it runs (synchronous=EXTRA), the same with its
// connection set back to FULL (the setting before), and the raw statements
// under both, each iteration running all four in turn so they meet the disk
// alike. Counters are per-insert medians.
void BM_CommitDurability(benchmark::State& state, const char* size) {
    Store& s = store(size);
    TableManager& t = s.ctx->table(TableId::Tivet);
    sqlite3* ours = rawConnection(static_cast<SqlCipherEngine&>(s.ctx->engine(FileId::Notivar)));
    Raw& r = s.raw;
    sqlite3_stmt* mx = r.st("SELECT max(recordnumber) FROM Tivet");
    sqlite3_stmt* ins = r.st(sql::insertRecord(TableId::Tivet));
    sqlite3_stmt* up = r.st(sql::updateRecord(TableId::Tivet, true));
    RecordBuffer b(TableId::Tivet);
    const auto oursInsert = [&] {
        t.primeRecord();
        setFieldText(s.ctx->tivet().title, QStringLiteral("bench entry"));
        s.ctx->buffer(TableId::Tivet).setMemoText(QStringLiteral("A short description."));
        t.insert();
    };
    const auto rawInsert = [&] {
        b.clear();
        const qint64 n = rawNumber(r, b, mx, ins, 1);
        setFieldText(b.as<TivetRecord>().title, QStringLiteral("bench entry"));
        b.setMemoText(QStringLiteral("A short description."));
        const int i = bindRecord(up, b);
        sqlite3_bind_int64(up, i, n);
        sqlite3_bind_int64(up, i + 1, 1);
        sqlite3_step(up);
        sqlite3_reset(up);
    };
    const auto timed = [](const std::function<void()>& f, std::vector<double>& into) {
        const auto a = Clock::now();
        f();
        into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
    };
    std::vector<double> extra, full, rawExtra, rawFull;
    for (auto _ : state) {
        timed(oursInsert, extra);
        state.PauseTiming();
        sqlite3_exec(ours, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        timed(oursInsert, full);
        sqlite3_exec(ours, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
        sqlite3_exec(r.db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
        timed(rawInsert, rawExtra);
        // Both connections outlive this benchmark, so each pass leaves ours at EXTRA and the raw
        // one at FULL, as rawOpen set it.
        sqlite3_exec(r.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        timed(rawInsert, rawFull);
        state.ResumeTiming();
    }
    setCounters(state, median(extra), median(rawExtra));
    state.counters["ours_full_us"] = median(full);
    state.counters["raw_full_us"] = median(rawFull);
    // With medians of 1500 and 1200 this reports 300. It can come out negative when disk noise
    // exceeds the difference.
    state.counters["extra_cost_us"] = median(extra) - median(full);
}

void BM_Change(benchmark::State& state, const char* size) {
    Store& s = store(size);
    TableManager& t = s.ctx->table(TableId::Tivet);
    RelationManager& rel = s.ctx->relation(TableId::Tivet);
    // The two sides change different entries. On a shared one, each write would put the version
    // the other side holds out of date.
    const Position pos = 777;
    const Position rawPos = 778;
    t.watch();
    if (!t.fetchByPosition(pos).ok())
        state.SkipWithError("no entry 777");
    // The raw side changes the next entry the same way.
    Raw& r = s.raw;
    sqlite3_stmt* up = r.st(sql::updateRecord(TableId::Tivet, true));
    RecordBuffer b(TableId::Tivet);
    qint64 version = 0;
    {
        // A Context of its own, so that fetching the raw side's entry does not overwrite the
        // buffer that holds entry 777 for our updates. The record and its version are copied out
        // before it closes.
        Context reader;
        reader.table(TableId::Tivet).open();
        notivar::bench::require(reader.table(TableId::Tivet).fetchByPosition(rawPos), "fetch");
        b.restore(reader.buffer(TableId::Tivet).snapshot());
        version = reader.table(TableId::Tivet).version();
        reader.table(TableId::Tivet).close();
    }
    int i = 0;
    alternate(
        state,
        [&] {
            // Only our side raises i; the raw side uses it as it stands. The new number gives each
            // pass a title that differs from the last one.
            setFieldText(s.ctx->tivet().title, QStringLiteral("changed %1").arg(++i));
            if (rel.update(false) != UpdateResult::Ok)
                state.SkipWithError("update failed");
        },
        [&] {
            setFieldText(b.as<TivetRecord>().title, QStringLiteral("changed %1").arg(i));
            rawExec(r, "BEGIN IMMEDIATE");
            const int k = bindRecord(up, b);
            sqlite3_bind_int64(up, k, rawPos);
            // Binds the version the entry holds now and counts on for the next pass: from 5 it
            // binds 5, then 6. This keeps step with the stored version as each update raises it by
            // one.
            sqlite3_bind_int64(up, k + 1, version++);
            sqlite3_step(up);
            sqlite3_reset(up);
            rawExec(r, "COMMIT");
        });
}

void BM_JournalAppend(benchmark::State& state, const char* size) {
    Store& s = store(size);
    TableManager& u = s.ctx->table(TableId::UpDate);
    setFieldText(s.ctx->upDate().title, QStringLiteral("journal copy"));
    s.ctx->buffer(TableId::UpDate).setMemoText(QString(300, u'j'));
    Raw& r = s.rawUpdate;
    // The table name is quoted because UPDATE is an SQL keyword whatever its case.
    sqlite3_stmt* mx = r.st("SELECT max(recordnumber) FROM \"UpDate\"");
    sqlite3_stmt* ins = r.st(sql::insertRecord(TableId::UpDate));
    RecordBuffer b(TableId::UpDate);
    // Taken after the title and the 300-character description are set, so the raw side writes the
    // same content as ours.
    b.restore(s.ctx->buffer(TableId::UpDate).snapshot());
    // The journal's provenance (entry, kind, save time, author) is bound
    // as our engine stamps it; without it the insert is refused.
    const QByteArray author = QByteArrayLiteral("bench@station");
    // Our side is a single call with no insert or update after it, so the raw side is likewise one
    // insert in one transaction.
    alternate(
        state, [&] { u.primeRecord(true); },
        [&] {
            rawExec(r, "BEGIN IMMEDIATE");
            sqlite3_step(mx);
            const qint64 n = sqlite3_column_int64(mx, 0) + 1;
            sqlite3_reset(mx);
            b.setFieldValue(1, n);
            int i = bindRecord(ins, b);
            // Five values follow the record, in the order the statement expects. If bindRecord
            // returns 8, they take parameters 8 to 12.
            sqlite3_bind_int64(ins, i++, 0);
            sqlite3_bind_int(ins, i++, 0);
            sqlite3_bind_int64(ins, i++, QDateTime::currentMSecsSinceEpoch());
            // SQLITE_STATIC is enough here, since author lives until all passes are over.
            sqlite3_bind_text(ins, i++, author.constData(), int(author.size()), SQLITE_STATIC);
            sqlite3_bind_int64(ins, i, 1);
            if (sqlite3_step(ins) != SQLITE_DONE) {
                std::fprintf(stderr, "raw journal insert: %s\n", sqlite3_errmsg(r.db));
                std::exit(1);
            }
            sqlite3_reset(ins);
            rawExec(r, "COMMIT");
        });
}

} // namespace

int main(int argc, char** argv) {
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(1); });
    // Must come before any store is opened, because rawOpen takes the password from the globals.
    if (!loadOwnerPasswordSetting())
        return 1;
    for (const char* size : {"1k", "1m"}) {
        // A data set that is not there is reported and passed over, so the other one can still be
        // measured.
        if (!QFile::exists(dataDir(size) + "/Notivar.TPS")) {
            std::fprintf(stderr, "no store in %s (see bench/README.md)\n",
                         qPrintable(dataDir(size)));
            continue;
        }
        const std::string s(size);
        // Four orders by three places make twelve cases per size. The reading cases are registered
        // ahead of the writing ones and so run before the inserts below add entries.
        benchmark::RegisterBenchmark(("page/" + s).c_str(), BM_Page, size)
            ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
            ->ArgNames({"order", "where"});
        benchmark::RegisterBenchmark(("locate/" + s).c_str(), BM_Locate, size)
            ->DenseRange(0, 3)
            ->ArgName("order");
        // The count is fixed because the inserted entries stay in the store; a count chosen by
        // running time would let the file grow by an unknown amount.
        benchmark::RegisterBenchmark(("prime_insert/" + s).c_str(), BM_PrimeInsert, size)
            ->Iterations(300);
        // Each iteration makes four inserts, so 200 iterations leave 800 more entries in the
        // store.
        benchmark::RegisterBenchmark(("commit_durability/" + s).c_str(), BM_CommitDurability, size)
            ->Iterations(200);
        benchmark::RegisterBenchmark(("change_watched/" + s).c_str(), BM_Change, size)
            ->Iterations(300);
        benchmark::RegisterBenchmark(("journal_append/" + s).c_str(), BM_JournalAppend, size)
            ->Iterations(300);
    }
    benchmark::Initialize(&argc, argv);
    // The stores are opened only now, as the first benchmark of each size calls store(), so a size
    // filtered out on the command line is not opened at all.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
