// Entry history benchmarks on record files, each beside the raw engine
// doing the same work in the same run (counters ours_us, raw_us,
// ours_over_raw). Makes its own data in a temporary folder:
//  - HistoryWindow/1000: the History window of an entry with 1,000 saved
//    versions, opened and filled (its context opening the journal, the
//    versions read, the list filled, the newest shown), in a journal of
//    21,000 records; raw: the same records read by one statement.
//  - Compare/32KB: two 32 KB descriptions with 3% of their words changed,
//    compared as the window shows them (word diff and marked HTML); raw: the
//    Diff Template Library alone on the two texts' blank-split words.
//  - JournalAppend: the journal copy every OK and delete writes, with its
//    provenance; raw: the same row without provenance (the journal as it was
//    before) inserted by one statement into a table of that shape.
#include "browse/history/HistoryWindow.h"
#include "browse/history/WordDiff.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"
#include "store/core/TableManager.h"
#include "store/engine/postgres/PostgresEngine.h"
#include "store/engine/postgres/ServerSetting.h"
#include "store/engine/sql/SqlSchema.h"
#include "store/engine/sqlcipher/SqlCipherConnection.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include "bench/BenchTiming.h"

#include <libpq-fe.h>
#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>
#include <dtl/dtl.hpp>

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace notivar;
using namespace notivar::store;
using namespace notivar::bench;

namespace {

QString words(int bytes, quint32 seed) {
    static const char* const kWords[] = {"print", "file", "the",  "printer", "queue", "lp",
                                         "shell", "page", "with", "option",  "set",   "default"};
    QRandomGenerator rng(seed);
    QString out;
    while (out.size() < bytes)
        out += QLatin1String(kWords[rng.bounded(12)]) + (rng.bounded(12) == 0 ? u'\n' : u' ');
    return out.left(bytes);
}

// 3% of the words replaced.
QString edited(const QString& text, quint32 seed) {
    QRandomGenerator rng(seed);
    QStringList parts = text.split(u' ');
    for (QString& p : parts)
        if (rng.bounded(100) < 3)
            p = QStringLiteral("changed");
    return parts.join(u' ');
}

// SQL text with ? marks as libpq's $n.
QByteArray numbered(const QByteArray& text) {
    QByteArray out;
    int n = 0;
    for (char c : text)
        out += c == '?' ? "$" + QByteArray::number(++n) : QByteArray(1, c);
    return out;
}

PGconn* serverOf(Context& ctx) {
    return static_cast<PostgresEngine&>(ctx.engine(FileId::UpDate)).handle();
}

struct Data {
    QTemporaryDir dir;
    Data() {
        QDir::setCurrent(dir.path());
        if (usesServer())
            qputenv("NOTIVAR_SCHEMA",
                    "bench_history_" + QByteArray::number(QCoreApplication::applicationPid()));
        globals::setOwnerPassword("bench pw");
        Context ctx;
        ctx.table(TableId::UpDate).open();
        ctx.table(TableId::UpDate).ensureOpen();
        Engine& e = ctx.engine(FileId::UpDate);
        RecordBuffer b(TableId::UpDate);
        qint64 number = 0;
        qint64 version = 0;
        notivar::bench::require(e.begin(true), "begin");
        // Entry 1 saved 1,000 times among 2,000 others saved 10 times each.
        for (int i = 0; i < 21000; ++i) {
            b.clear();
            b.setFieldValue(1, ++number);
            const quint32 entry = i % 21 == 0 ? 1 : 2 + quint32(i % 2000);
            setFieldText(b.as<UpDateRecord>().title, QStringLiteral("Entry %1").arg(entry));
            b.setMemoText(words(1000, quint32(i)));
            b.stamp().entry = entry;
            b.stamp().kind = JournalKind::Changed;
            notivar::bench::require(e.insertRecord(b, version), "insert");
        }
        notivar::bench::require(e.commit(), "commit");
        ctx.table(TableId::UpDate).close();
    }
};

Data& data() {
    static Data d;
    return d;
}

void BM_HistoryWindow(benchmark::State& state) {
    data();
    Context raw;
    raw.table(TableId::UpDate).open();
    raw.table(TableId::UpDate).ensureOpen();
    const QByteArray select = "SELECT " + sql::recordColumns(TableId::UpDate) +
                              " FROM \"UpDate\" WHERE entry = 1 ORDER BY entry, recordnumber";
    const bool server = usesServer();
    sqlite3* db =
        server ? nullptr : rawConnection(static_cast<SqlCipherEngine&>(raw.engine(FileId::UpDate)));
    sqlite3_stmt* st = nullptr;
    if (!server)
        sqlite3_prepare_v2(db, select.constData(), -1, &st, nullptr);
    int versions = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        auto window = std::make_unique<browse::HistoryWindow>(1, nullptr);
        versions = int(window->versions().size());
        benchmark::DoNotOptimize(window.get());
    }
    const auto end = Clock::now();
    report(state, start, end, [&] {
        qint64 bytes = 0;
        if (server) {
            PGresult* r = PQexec(serverOf(raw), select.constData());
            for (int i = 0; i < PQntuples(r); ++i)
                bytes += PQgetlength(r, i, 8);
            PQclear(r);
        } else {
            while (sqlite3_step(st) == SQLITE_ROW)
                bytes += sqlite3_column_bytes(st, 8);
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(bytes);
    });
    sqlite3_finalize(st);
    state.counters["versions"] = versions;
    raw.table(TableId::UpDate).close();
}
BENCHMARK(BM_HistoryWindow)->Name("HistoryWindow/1000")->Unit(benchmark::kMillisecond);

void BM_Compare(benchmark::State& state) {
    JournalVersion older, newer;
    older.description = words(32000, 7);
    newer.description = edited(older.description, 8);
    const auto split = [](const QString& text) {
        std::vector<std::string> out;
        std::istringstream in(text.toStdString());
        for (std::string w; in >> w;)
            out.push_back(w);
        return out;
    };
    const std::vector<std::string> a = split(older.description);
    const std::vector<std::string> b = split(newer.description);
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(browse::HistoryWindow::comparisonHtml(older, newer));
    const auto end = Clock::now();
    report(state, start, end, [&] {
        dtl::Diff<std::string, std::vector<std::string>> diff(a, b);
        diff.onHuge();
        diff.compose();
        benchmark::DoNotOptimize(diff.getEditDistance());
    });
}
BENCHMARK(BM_Compare)->Name("Compare/32KB")->Unit(benchmark::kMillisecond);

void BM_JournalAppend(benchmark::State& state) {
    data();
    Context ctx;
    ctx.table(TableId::UpDate).open();
    ctx.table(TableId::UpDate).ensureOpen();
    const bool server = usesServer();
    // The journal's shape before provenance, beside it in the same file.
    QByteArray old = sql::createTable(TableId::UpDate).replace("\"UpDate\"", "updt_before");
    for (int i = 0; i < sql::kStampColumns; ++i)
        old.replace(", " + sql::stampColumnDef(i), "");
    QByteArray text = sql::insertRecord(TableId::UpDate, false, true);
    text.replace("\"UpDate\"", "updt_before");
    const QByteArray memo = words(1000, 1).toUtf8();
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    if (server) {
        PQclear(PQexec(serverOf(ctx), old.replace("INTEGER", "BIGINT").constData()));
        text = numbered(text);
    } else {
        db = rawConnection(static_cast<SqlCipherEngine&>(ctx.engine(FileId::UpDate)));
        sqlite3_exec(db, old.constData(), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, text.constData(), -1, &insert, nullptr);
    }
    RecordBuffer& b = ctx.buffer(TableId::UpDate);
    qint64 n = 0;
    alternate(
        state,
        [&] {
            setFieldText(b.as<UpDateRecord>().title, QStringLiteral("A title"));
            b.setMemo(memo);
            b.stamp().entry = 1;
            b.stamp().kind = JournalKind::Changed;
            ctx.table(TableId::UpDate).primeRecord(true);
        },
        [&] {
            // number, flag, category, name, os, name, date, title, memo, 3 folds, version
            const QByteArray number = QByteArray::number(++n);
            const char* values[13] = {
                number.constData(), "0",       "0",       "A title", "0", "A title", "0", "A title",
                memo.constData(),   "A title", "A title", "A title", "1"};
            if (server) {
                PQclear(PQexecParams(serverOf(ctx), text.constData(), 13, nullptr, values, nullptr,
                                     nullptr, 0));
                return;
            }
            for (int i = 0; i < 13; ++i)
                sqlite3_bind_text(insert, i + 1, values[i], -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        });
    sqlite3_finalize(insert);
    ctx.table(TableId::UpDate).close();
}
BENCHMARK(BM_JournalAppend)->Name("JournalAppend")->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ErrorManager::instance().setFatalHandler([](Msg) { std::abort(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
