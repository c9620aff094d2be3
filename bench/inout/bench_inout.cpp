// Export and import benchmarks. Each case runs ours and, in the same run on
// the same file, the raw SQLCipher statements doing the same work:
//   export/<size>/<format>   every entry, joined with Category and OpSys, in
//                            number order, written to a file; raw: one SELECT
//                            of the same join stepped to its end, every
//                            column's bytes copied to the same kind of file.
//   import/<n>               a CSV of n entries (exported from the 1m store)
//                            into an empty store: entries, names and journal;
//                            raw: the same rows, parsed and folded beforehand,
//                            inserted into Tivet and UpDate with prepared
//                            statements in one transaction over both files.
// Counters: ours_eps and raw_eps (entries per second), ours_over_raw, and
// rss_growth_mb, the growth of the peak resident memory during our run (the
// peak is reset before each case), to compare between sizes.
//
//   NOTIVAR_BENCH_DIR   folder holding 1k/ and 1m/ stores made by notivar-gen
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password they were written under
#include "platform/core/Collator.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "platform/core/ScriptedPresenter.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/JournalStamp.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"
#include "store/inout/CsvReader.h"
#include "store/inout/Exporter.h"
#include "store/inout/ImportRow.h"
#include "store/inout/Importer.h"
#include "store/inout/OrderedEntries.h"

#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace notivar;
using namespace notivar::store;

namespace {

QString benchDir() {
    return qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb");
}

// Finds the first line of the process status that starts with `field` and returns its number. The
// field name has to include the colon: "VmHWM:   5120 kB" is cut to "5120 kB", split at the blank
// and returned as 5120. A line that is missing, or a file that cannot be read, gives 0.
qint64 statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Resets the peak resident size to what is resident now.
void resetPeak() {
    // Writing 5 here is the kernel's request to reset VmHWM. Where the file cannot be opened the
    // old peak stays, and the growth then counts only what rises above it.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Opens a store file through the plain SQLite calls, keyed like ours when there is an owner
// password. The file must exist already, as no create flag is given, and the caller closes the
// connection.
sqlite3* rawOpen(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray& pw = globals::ownerPassword();
    if (!pw.isEmpty()) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // The first 16 bytes of an SQLCipher file are its salt, so the key belongs to this one
        // file. It has to be set before the first statement that reads the database.
        const QByteArray def = KeyCache::keyBlob(KeyCache::instance().rawKey(pw, f.read(16)));
        sqlite3_key(db, def.constData(), def.size());
    }
    // Waits up to 10 seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

// Attaches a second store file to the connection under the name j, so that one transaction can
// cover both files. Its key is derived from its own salt, not taken from the main file.
void rawAttach(sqlite3* db, const QString& path) {
    QByteArray def;
    const QByteArray& pw = globals::ownerPassword();
    if (!pw.isEmpty()) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        def = KeyCache::keyBlob(KeyCache::instance().rawKey(pw, f.read(16)));
    }
    sqlite3_stmt* st = nullptr;
    // Path and key are bound as parameters, so a quote in the folder name cannot break the
    // statement.
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS j KEY ?", -1, &st, nullptr);
    const QByteArray native = QFile::encodeName(path);
    sqlite3_bind_text(st, 1, native.constData(), native.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, def.constData(), def.size(), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE)
        std::fprintf(stderr, "raw attach failed: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(st);
}

// Writes all entries of one store twice to the same temporary file, first through exportEntries
// and then through the raw join. Each side is timed by its own timer, because the benchmark's own
// time covers both together with their setup. The counters hold the figures of the last iteration.
void exportCase(benchmark::State& state, const char* size, inout::ExportFormat format) {
    const QString dir = benchDir() + '/' + size;
    QDir::setCurrent(dir);
    {
        // The key is derived once per file and process: not inside the timing.
        Context warm;
        warm.table(TableId::Tivet).open();
        warm.table(TableId::Tivet).ensureOpen();
        warm.table(TableId::Tivet).close();
    }
    const QString out = QDir::temp().filePath(QStringLiteral("bench-inout-export"));
    double oursEps = 0, rawEps = 0;
    qint64 growthKb = 0;
    for (auto _ : state) {
        qint64 entries = 0;
        {
            Context ctx;
            QFile file(out);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            // The reset comes before the first reading, so the difference is the growth of this
            // run and not of an earlier case.
            resetPeak();
            const qint64 before = statusKb("VmHWM:");
            QElapsedTimer t;
            t.start();
            // Building the source belongs to the timed work; creating the context and opening the
            // output file do not.
            inout::OrderedEntries source(ctx, Key::TivetRecordNumber);
            inout::ExportReport report;
            const Outcome o = inout::exportEntries(source, format, file, report);
            // Closed before the clock is read, so writing out what the file still buffers counts.
            // The raw side does the same.
            file.close();
            const double s = t.nsecsElapsed() / 1e9;
            growthKb = statusKb("VmHWM:") - before;
            if (!o.ok())
                state.SkipWithError(qPrintable(o.error.text));
            entries = report.entries;
            oursEps = entries / s;
        }
        {
            sqlite3* db = rawOpen(dir + QStringLiteral("/Notivar.TPS"));
            QFile file(out);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            QElapsedTimer t;
            t.start();
            sqlite3_stmt* st = nullptr;
            // The left joins keep entries whose category or system has no match. Inner joins would
            // drop them, and the row count compared below would differ.
            sqlite3_prepare_v2(db,
                               "SELECT t.recordnumber, c.description, t.dateofrecord, o.name, "
                               "t.title, t.description, t.osname, t.catname, t.os, t.category "
                               "FROM \"Tivet\" AS t LEFT JOIN \"Category\" AS c ON c.category = "
                               "t.category LEFT JOIN \"OpSys\" AS o ON o.os = t.os ORDER BY "
                               "t.recordnumber",
                               -1, &st, nullptr);
            QByteArray buffer;
            qint64 rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Ten is the number of columns in the SELECT; the two have to change together.
                for (int c = 0; c < 10; ++c) {
                    // The text is fetched before its length, because the fetch turns a number into
                    // text and the length then refers to that form. An unmatched join gives null,
                    // which adds nothing but the comma.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    buffer.append(text ? text : "", sqlite3_column_bytes(st, c));
                    buffer += ',';
                }
                buffer += '\n';
                // Written in blocks of at least 65,536 bytes. Resizing to 0 rather than clearing
                // keeps the allocated memory for the next block.
                if (buffer.size() >= (1 << 16)) {
                    file.write(buffer);
                    buffer.resize(0);
                }
                ++rows;
            }
            // The last rows, which did not fill a block.
            file.write(buffer);
            sqlite3_finalize(st);
            file.close();
            rawEps = rows / (t.nsecsElapsed() / 1e9);
            sqlite3_close(db);
            // The rates compare only if both sides went through the same number of entries.
            if (rows != entries)
                state.SkipWithError("raw and ours read different numbers of entries");
        }
    }
    QFile::remove(out);
    state.counters["ours_eps"] = oursEps;
    state.counters["raw_eps"] = rawEps;
    // A ratio of rates, so higher is better for ours: 50,000 against 100,000 entries per second
    // gives 0.5.
    state.counters["ours_over_raw"] = rawEps > 0 ? oursEps / rawEps : 0;
    state.counters["rss_growth_mb"] = growthKb / 1024.0;
}

// A CSV of the first `n` entries of the 1m store, made once.
QString importFile(int n) {
    const QString path = benchDir() + QStringLiteral("/import-%1.csv").arg(n);
    // A finished file is reused whatever the store holds now, so it has to be deleted after the 1m
    // store is made anew.
    if (QFile::exists(path))
        return path;
    // A context works on the store in the current folder, so the folder is set before the context
    // is made.
    QDir::setCurrent(benchDir() + QStringLiteral("/1m"));
    Context ctx;
    inout::OrderedEntries all(ctx, Key::TivetRecordNumber);
    // Only the first n: a source that stops there.
    struct First : inout::EntrySource {
        inout::EntrySource& inner;
        // Rows still to hand out. With 10 left and pages of 4, the calls give 4, 4 and 2 rows,
        // then an empty page with success.
        qint64 left;
        First(inout::EntrySource& s, qint64 n) : inner(s), left(n) {}
        Outcome nextPage(int count, QList<BrowseRow>& rows) override {
            if (left <= 0) {
                rows.clear();
                return Outcome::success();
            }
            const Outcome o = inner.nextPage(int(std::min<qint64>(count, left)), rows);
            // Counts the rows that came, not those asked for, so a short page does not cut the
            // total.
            left -= rows.size();
            return o;
        }
        // Does nothing, so `left` is not restored: this source is good for one pass.
        void rewind() override {}
        qint64 estimatedCount() override { return left; }
        QString description() const override { return {}; }
    } first(all, n);
    // Written under another name and renamed when complete, so an interrupted run leaves nothing
    // that the check above would take for a finished file.
    QFile file(path + QStringLiteral(".part"));
    file.open(QIODevice::WriteOnly);
    inout::ExportReport report;
    const Outcome o = inout::exportEntries(first, inout::ExportFormat::Csv, file, report);
    file.close();
    // A store with fewer than n entries counts as a failure too, since the file's name promises n.
    // The caller sees an empty path.
    if (!o.ok() || report.entries != n) {
        std::fprintf(stderr, "the import file could not be made: %s\n", qPrintable(o.error.text));
        QFile::remove(file.fileName());
        return {};
    }
    QFile::rename(file.fileName(), path);
    return path;
}

// An empty store with every table, in a fresh folder.
void makeEmptyStore(const QString& dir) {
    // The current folder stays changed on return, and importCase relies on that: the next context
    // it makes works in this store. The files made here are also what rawOpen needs to find.
    QDir::setCurrent(dir);
    Context ctx;
    for (TableId t : {TableId::Tivet, TableId::Category, TableId::OpSys, TableId::UpDate}) {
        ctx.table(t).open();
        ctx.table(t).ensureOpen();
        ctx.table(t).close();
    }
}

// One entry ready to bind, as a Tivet row and as its journal row. Both value lists end with the
// row version, which bindAll expects there.
struct RawRow {
    std::vector<QVariant> tivet;    // fields, then rowversion
    std::vector<QString> tivetKeys; // the STRING fields, folded in the timing
    std::vector<QVariant> journal;  // the same for UpDate
    std::vector<QString> journalKeys;
};

void bindOne(sqlite3_stmt* st, int i, const QVariant& v);

// Fields, their ICU sort keys (computed here, as ours computes them), the
// journal's stamp, then the row version last.
void bindAll(sqlite3_stmt* st, const std::vector<QVariant>& values,
             const std::vector<QString>& keys, const Collator& collator,
             const std::vector<QVariant>& stamp = {}) {
    // SQLite numbers its parameters from 1. With 9 fields, 3 keys and 4 stamp values, the fields
    // take 1 to 9, the keys 10 to 12, the stamp 13 to 16 and the row version 17. This order has to
    // match the columns of sql::insertRecord, and `values` must not be empty.
    int i = 1;
    for (size_t k = 0; k + 1 < values.size(); ++k)
        bindOne(st, i++, values[k]);
    for (const QString& text : keys)
        bindOne(st, i++, foldKey(collator, text));
    for (const QVariant& v : stamp)
        bindOne(st, i++, v);
    bindOne(st, i, values.back());
}

// Picks the SQLite type by the variant's type: byte arrays as blobs, strings as UTF-8 text,
// anything else as a 64-bit integer.
void bindOne(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because the local bytes are gone
        // before the statement is stepped.
        sqlite3_bind_blob(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    } else if (v.typeId() == QMetaType::QString) {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), t.size(), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int64(st, i, v.toLongLong());
    }
}

// Imports the same CSV into two fresh stores, first through Importer, then with raw inserts. The
// rows for the raw side are gathered in memory only after our growth has been read, so they do not
// count towards it.
void importCase(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString csv = importFile(n);
    if (csv.isEmpty()) {
        state.SkipWithError("no import file");
        return;
    }
    double oursEps = 0, rawEps = 0;
    qint64 growthKb = 0;
    for (auto _ : state) {
        QTemporaryDir ours(QDir::temp().filePath(QStringLiteral("bench-import-XXXXXX")));
        makeEmptyStore(ours.path());
        {
            Context ctx;
            // Only run() is timed, not the making of the importer.
            inout::Importer importer(ctx, csv, inout::ImportFormat::Csv);
            inout::ImportSummary summary;
            resetPeak();
            const qint64 before = statusKb("VmHWM:");
            QElapsedTimer t;
            t.start();
            const Outcome o = importer.run(summary, {});
            const double s = t.nsecsElapsed() / 1e9;
            growthKb = statusKb("VmHWM:") - before;
            if (!o.ok() || !summary.written)
                state.SkipWithError("import failed");
            oursEps = summary.newEntries / s;
        }

        // Raw: the same rows, read and folded before the timing.
        QTemporaryDir raw(QDir::temp().filePath(QStringLiteral("bench-import-XXXXXX")));
        // Also moves the current folder to the second store, so the context below no longer
        // touches ours.
        makeEmptyStore(raw.path());
        std::vector<RawRow> rows;
        {
            Context ctx;
            ctx.table(TableId::Tivet).open();
            ctx.table(TableId::Tivet).ensureOpen();
            QFile file(csv);
            file.open(QIODevice::ReadOnly);
            inout::CsvReader reader(file);
            inout::RawRow r;
            inout::ImportEntry e;
            QList<inout::ImportProblem> problems;
            RecordBuffer tivet(TableId::Tivet);
            RecordBuffer journal(TableId::UpDate);
            qint64 number = 0;
            // Ends at the end of the file or at the first row that checkRow refuses. The raw rate
            // counts the rows gathered here.
            while (reader.next(r) && inout::checkRow(reader, r, e, problems)) {
                // One buffer serves all rows, so it is cleared before each.
                tivet.clear();
                auto& t = tivet.as<TivetRecord>();
                // Entries are numbered from 1 in file order; the same number serves as the row
                // version of both rows.
                t.recordNumber = quint32(++number);
                t.category = e.category;
                // The widths 100, 40 and 75 used for the names and the title return in the copies
                // into the journal record below, and have to stay equal to them.
                writeFixedUtf8(t.catName, 100, e.catName);
                t.os = e.os;
                writeFixedUtf8(t.osName, 40, e.osNameCopy);
                t.dateOfRecord = e.day;
                writeFixedUtf8(t.title, 75, e.title);
                RawRow row;
                // The values follow the order of the field descriptors. A memo's text comes from
                // the parsed entry, as it is not set in the record above.
                for (const FieldDescriptor& f : tivet.info().fields)
                    row.tivet.push_back(f.type == FieldType::Memo
                                            ? QVariant(QString::fromUtf8(e.description))
                                            : tivet.fieldValue(f.number));
                for (const FieldDescriptor& f : tivet.info().fields)
                    if (f.type == FieldType::String)
                        row.tivetKeys.push_back(tivet.fieldValue(f.number).toString());
                row.tivet.push_back(number);
                journal.clear();
                auto& j = journal.as<UpDateRecord>();
                j.recordNumber = quint32(number);
                j.category = t.category;
                std::memcpy(j.catName, t.catName, 100);
                j.os = t.os;
                std::memcpy(j.osName, t.osName, 40);
                j.dateOfRecord = t.dateOfRecord;
                std::memcpy(j.title, t.title, 75);
                for (const FieldDescriptor& f : journal.info().fields)
                    row.journal.push_back(f.type == FieldType::Memo
                                              ? QVariant(QString::fromUtf8(e.description))
                                              : journal.fieldValue(f.number));
                for (const FieldDescriptor& f : journal.info().fields)
                    if (f.type == FieldType::String)
                        row.journalKeys.push_back(journal.fieldValue(f.number).toString());
                row.journal.push_back(number);
                rows.push_back(std::move(row));
            }
            ctx.table(TableId::Tivet).close();
        }
        {
            const Collator collator;
            sqlite3* db = rawOpen(raw.path() + QStringLiteral("/Notivar.TPS"));
            rawAttach(db, raw.path() + QStringLiteral("/UpDate.TPS"));
            // The cache sized for the work, as SQLite advises for bulk inserts.
            sqlite3_exec(db, "PRAGMA main.cache_size=-200000", nullptr, nullptr, nullptr);
            // A negative size counts KiB instead of pages, so each file gets about 195 MiB. The
            // name j exists only after the attach.
            sqlite3_exec(db, "PRAGMA j.cache_size=-200000", nullptr, nullptr, nullptr);
            sqlite3_stmt* ti = nullptr;
            sqlite3_stmt* ji = nullptr;
            sqlite3_prepare_v2(db, sql::insertRecord(TableId::Tivet, false).constData(), -1, &ti,
                               nullptr);
            // Prepared after the attach, because the journal's table lives in the attached file.
            sqlite3_prepare_v2(db, sql::insertRecord(TableId::UpDate, false).constData(), -1, &ji,
                               nullptr);
            QElapsedTimer t;
            t.start();
            // Takes the write lock at the start. One transaction for all rows means one commit to
            // disk, not one for each insert.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const RawRow& row : rows) {
                // The sort keys are computed in here, within the timing, as the text is bound.
                bindAll(ti, row.tivet, row.tivetKeys, collator);
                if (sqlite3_step(ti) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(db));
                // A stepped statement has to be reset before it accepts new values.
                sqlite3_reset(ti);
                // The stamp's four values, in the order they are bound: the first Tivet field, the
                // kind, the time in milliseconds and a fixed text.
                bindAll(ji, row.journal, row.journalKeys, collator,
                        {row.tivet.front(), int(JournalKind::Added),
                         QDateTime::currentMSecsSinceEpoch(), QStringLiteral("bench")});
                if (sqlite3_step(ji) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(db));
                sqlite3_reset(ji);
            }
            // Part of the timing, as syncing both files is work an import has to pay for.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            rawEps = rows.size() / (t.nsecsElapsed() / 1e9);
            // sqlite3_close refuses a connection that still has statements, so both are finalized
            // first.
            sqlite3_finalize(ti);
            sqlite3_finalize(ji);
            sqlite3_close(db);
        }
        // Leaves the raw store's folder before the two temporary folders are deleted at the end of
        // the iteration.
        QDir::setCurrent(QDir::tempPath());
    }
    state.counters["ours_eps"] = oursEps;
    state.counters["raw_eps"] = rawEps;
    // Rates again, with time_ratio as the inverse: 50,000 against 100,000 entries per second gives
    // 0.5 here and 2 there.
    state.counters["ours_over_raw"] = rawEps > 0 ? oursEps / rawEps : 0;
    // The goal's figure: our time over the raw loop's.
    state.counters["time_ratio"] = oursEps > 0 ? rawEps / oursEps : 0;
    state.counters["rss_growth_mb"] = growthKb / 1024.0;
}

// The error manager is given its address, so it lives as long as the process.
ScriptedPresenter g_presenter;

} // namespace

// The presenter is set before the password is loaded, so a message from loading already has
// something to answer it. The password comes before the first case, since both our stores and the
// raw connections are keyed with it.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ErrorManager::instance().setPresenter(&g_presenter);
    if (!loadOwnerPasswordSetting())
        return 1;
    using F = inout::ExportFormat;
    for (const char* size : {"1k", "1m"}) {
        // A size whose store is not there is left out instead of failing the run.
        if (!QFile::exists(benchDir() + '/' + size + "/Notivar.TPS"))
            continue;
        // Gives names such as export/1k/csv. The format is copied into the lambda by an
        // initializer because C++17 does not allow capturing a structured binding directly.
        for (auto [name, format] : {std::pair{"csv", F::Csv}, std::pair{"json", F::Json}})
            benchmark::RegisterBenchmark(
                (std::string("export/") + size + '/' + name).c_str(),
                [format = format, size](benchmark::State& s) { exportCase(s, size, format); })
                ->Iterations(1)
                ->Unit(benchmark::kSecond)
                ->UseRealTime();
    }
    // The import rows are exported from the 1m store, so without it the case is not registered.
    // The arguments, 10,000 and 100,000, reach importCase as range(0).
    if (QFile::exists(benchDir() + "/1m/Notivar.TPS"))
        benchmark::RegisterBenchmark("import", importCase)
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
