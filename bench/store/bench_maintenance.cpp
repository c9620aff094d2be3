// Whole-file checks beside the raw engine: the background damage check
// (quickCheck, on a connection of its own) and opening the Tivet table, on
// the stores bench_store uses, and the same check on a copy of each store
// with one byte flipped in the middle, which is how long damage takes to
// be noticed after the browse opens.
//
//   NOTIVAR_BENCH_DIR   folder holding 1k/ and 1m/ stores made by notivar-gen
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password they were written under
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"
#include "store/engine/sqlcipher/FileMaintenance.h"
#include "store/engine/sqlcipher/KeyCache.h"

#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <chrono>

using namespace notivar;
using namespace notivar::store;

namespace {

using Clock = std::chrono::steady_clock;

QString dataDir(const char* size, bool damaged) {
    const QString dir = qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb") + '/' + size;
    return damaged ? dir + QStringLiteral("-damaged") : dir;
}

// A copy of the store with one byte flipped half way through, made once.
void makeDamagedCopy(const char* size) {
    const QString from = dataDir(size, false) + "/Notivar.TPS";
    const QString dir = dataDir(size, true);
    const QString to = dir + "/Notivar.TPS";
    if (QFileInfo(to).size() == QFileInfo(from).size())
        return;
    QDir().mkpath(dir);
    QFile::remove(to);
    QFile::copy(from, to);
    QFile f(to);
    f.open(QIODevice::ReadWrite);
    const qint64 at = (f.size() / 2 / 1024) * 1024 + 500;
    f.seek(at);
    char c = 0;
    f.getChar(&c);
    f.seek(at);
    f.putChar(char(c ^ 0x5a));
}

// PRAGMA quick_check on a raw connection keyed like ours; false when damaged.
bool rawQuickCheck(const QString& dir) {
    const QByteArray path = QFile::encodeName(dir + "/Notivar.TPS");
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray& pw = globals::ownerPassword();
    if (!pw.isEmpty()) {
        QFile f(QString::fromLocal8Bit(path));
        f.open(QIODevice::ReadOnly);
        const QByteArray def = KeyCache::keyBlob(KeyCache::instance().rawKey(pw, f.read(16)));
        sqlite3_key(db, def.constData(), def.size());
    }
    sqlite3_stmt* st = nullptr;
    bool sound = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK;
    int rc;
    while (sound && (rc = sqlite3_step(st)) == SQLITE_ROW)
        sound = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sound = sound && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return sound;
}

void counters(benchmark::State& state, double oursUs, double rawUs) {
    state.counters["ours_ms"] = oursUs / 1000;
    state.counters["raw_ms"] = rawUs / 1000;
    state.counters["ours_over_raw"] = rawUs > 0 ? oursUs / rawUs : 0;
}

void BM_QuickCheck(benchmark::State& state, const char* size, bool damaged) {
    if (damaged)
        makeDamagedCopy(size);
    const QString dir = dataDir(size, damaged);
    MaintenanceOptions options;
    options.directory = dir;
    double ours = 0;
    double raw = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const EngineStatus st = quickCheck(FileId::Notivar, nullptr, options);
        auto t1 = Clock::now();
        const bool rawSound = rawQuickCheck(dir);
        auto t2 = Clock::now();
        if (st.ok() == damaged || rawSound == damaged)
            state.SkipWithError("the check did not find what it should");
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        raw += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    counters(state, ours / state.iterations(), raw / state.iterations());
}

// Opening the Tivet table as the browse's first read does it, with no
// check in its way, beside a raw open, key and schema read.
void BM_Open(benchmark::State& state, const char* size) {
    QDir::setCurrent(dataDir(size, false));
    double ours = 0;
    double raw = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            Context ctx;
            ctx.relation(TableId::Tivet).open();
            if (!ctx.table(TableId::Tivet).ensureOpen())
                state.SkipWithError("open failed");
            ctx.relation(TableId::Tivet).close();
        }
        auto t1 = Clock::now();
        {
            sqlite3* db = nullptr;
            sqlite3_open_v2("Notivar.TPS", &db, SQLITE_OPEN_READWRITE, nullptr);
            const QByteArray& pw = globals::ownerPassword();
            if (!pw.isEmpty()) {
                QFile f(QStringLiteral("Notivar.TPS"));
                f.open(QIODevice::ReadOnly);
                const QByteArray def =
                    KeyCache::keyBlob(KeyCache::instance().rawKey(pw, f.read(16)));
                sqlite3_key(db, def.constData(), def.size());
            }
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        raw += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    counters(state, ours / state.iterations(), raw / state.iterations());
}

} // namespace

int main(int argc, char** argv) {
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(1); });
    if (!loadOwnerPasswordSetting())
        return 1;
    for (const char* size : {"1k", "1m"}) {
        benchmark::RegisterBenchmark((std::string("open/") + size).c_str(), BM_Open, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("quick_check/") + size).c_str(), BM_QuickCheck,
                                     size, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(size[1] == 'm' ? 2 : 20);
        benchmark::RegisterBenchmark((std::string("notice_damage/") + size).c_str(), BM_QuickCheck,
                                     size, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(size[1] == 'm' ? 2 : 20);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
