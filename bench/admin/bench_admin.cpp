// The administrator's commands on a whole record file, each beside the raw
// SQLCipher calls doing the same work on a connection of their own, in the
// same run: counters ours_ms, raw_ms and ours_over_raw (per-call medians;
// ours and raw alternate, so both meet the disk in the same state).
//
//   NOTIVAR_BENCH_DIR   folder holding stores made by notivar-gen (1k/, 100k/, 1m/)
//   NOTIVAR_OWNER_PASSWORD_FILE   the owner password they were written under
#include "platform/core/ErrorManager.h"
#include "platform/core/Globals.h"
#include "platform/core/OwnerPasswordSetting.h"
#include "store/engine/sqlcipher/Administration.h"
#include "store/engine/sqlcipher/KeyCache.h"
#include "store/engine/sqlcipher/SqlCipherEngine.h"

#include <sqlcipher/sqlite3.h>

#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

using namespace notivar;
using namespace notivar::store;

namespace {

using bench::Clock;

QString dataDir(const char* size) {
    return qEnvironmentVariable("NOTIVAR_BENCH_DIR", "/tmp/nb") + '/' + size;
}

// A raw connection keyed with `password` (the derived key from the same
// cache as ours, so neither side pays the derivation inside the timing).
sqlite3* rawOpen(const QString& path, const QByteArray& password, bool create = false) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
    if (!password.isEmpty()) {
        QFile f(path);
        const QByteArray salt =
            !create && f.open(QIODevice::ReadOnly) ? f.read(16) : KeyCache::newSalt();
        const QByteArray def = KeyCache::keyBlob(KeyCache::instance().rawKey(password, salt),
                                                 create ? salt : QByteArray());
        sqlite3_key(db, def.constData(), int(def.size()));
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

void alternate(benchmark::State& state, const std::function<void()>& ours,
               const std::function<void()>& raw) {
    bench::alternate(state, ours, raw, bench::Unit::Milli);
}

void rawIntegrityCheck(const QString& path) {
    sqlite3* db = rawOpen(path, globals::ownerPassword());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check(100)", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// check: integrity_check, versions, keys and held numbers of Notivar.TPS;
// raw: integrity_check alone.
void BM_Check(benchmark::State& state, const char* size) {
    const QString dir = dataDir(size);
    bool sound = true;
    alternate(
        state, [&] { sound = admin::checkFile(dir, FileId::Notivar).problems.isEmpty() && sound; },
        [&] { rawIntegrityCheck(admin::filePath(dir, FileId::Notivar)); });
    if (!sound)
        state.SkipWithError("the store is damaged");
}

// scan: the background damage check of a large file, every record and
// every key read in short slices on a connection of its own; raw: one
// quick_check, which the check does for small files, holding the read
// lock (and so every station's commits) for its whole length.
void BM_Scan(benchmark::State& state, const char* size) {
    const QString path = admin::filePath(dataDir(size), FileId::Notivar);
    const std::atomic<bool> stop{false};
    bool sound = true;
    alternate(
        state,
        [&] {
            SqlCipherEngine engine(FileId::Notivar);
            Engine::OpenOptions options;
            options.write = false;
            sound = engine.open(path, options).ok() && engine.scanFile(stop).ok() && sound;
        },
        [&] {
            sqlite3* db = rawOpen(path, globals::ownerPassword());
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
            sqlite3_close(db);
        });
    if (!sound)
        state.SkipWithError("the store is damaged");
}

// backup: both files' stepped copies, their integrity_check and the
// renames; raw: one sqlite3_backup_step(-1) per file into a fresh
// enciphered file.
void BM_Backup(benchmark::State& state, const char* size) {
    const QString dir = dataDir(size);
    QTemporaryDir dest;
    qint64 heldMs = 0;
    bool ok = true;
    alternate(
        state,
        [&] {
            const QString into = dest.filePath("ours");
            const admin::BackupSetResult r = admin::backupFiles(dir, into);
            ok = ok && r.status.ok();
            for (const admin::BackupResult& f : r.files) {
                heldMs = std::max(heldMs, f.heldMs);
                QFile::remove(f.copy);
            }
        },
        [&] {
            for (FileId f : {FileId::Notivar, FileId::UpDate}) {
                const QString copy = dest.filePath(QStringLiteral("raw%1.TPS").arg(int(f)));
                sqlite3* src = rawOpen(admin::filePath(dir, f), globals::ownerPassword());
                sqlite3* dst = rawOpen(copy, globals::ownerPassword(), true);
                sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
                sqlite3_backup_step(b, -1);
                sqlite3_backup_finish(b);
                sqlite3_close(dst);
                sqlite3_close(src);
                QFile::remove(copy);
            }
        });
    state.counters["longest_step_ms"] = double(heldMs);
    if (!ok)
        state.SkipWithError("backup failed");
}

// rekey: both files to another password and back, on copies of the data
// set; raw: sqlite3_rekey on each file of another copy.
void BM_Rekey(benchmark::State& state, const char* size) {
    QTemporaryDir ours;
    QTemporaryDir raw;
    for (const QTemporaryDir* d : {&ours, &raw})
        for (FileId f : {FileId::Notivar, FileId::UpDate})
            QFile::copy(admin::filePath(dataDir(size), f), admin::filePath(d->path(), f));
    const QByteArray passwords[] = {globals::ownerPassword(), "another bench pw"};
    int turn = 0;
    bool ok = true;
    alternate(
        state,
        [&] {
            const admin::RekeyResult r = admin::rekeyFiles(
                ours.path(), passwords[turn % 2], passwords[(turn + 1) % 2], QStringLiteral("-"));
            ok = ok && r.status.ok();
        },
        [&] {
            for (FileId f : {FileId::Notivar, FileId::UpDate}) {
                const QString path = admin::filePath(raw.path(), f);
                if (!QFile::exists(path))
                    continue;
                sqlite3* db = rawOpen(path, passwords[turn % 2]);
                const QByteArray& next = passwords[(turn + 1) % 2];
                sqlite3_rekey(db, next.constData(), int(next.size()));
                sqlite3_close(db);
            }
            ++turn;
        });
    if (!ok)
        state.SkipWithError("rekey failed");
}

} // namespace

int main(int argc, char** argv) {
    ErrorManager::instance().setFatalHandler([](Msg) { std::exit(1); });
    if (!loadOwnerPasswordSetting())
        return 1;
    if (globals::ownerPassword().isEmpty()) {
        std::fprintf(stderr, "the stores must be enciphered (see bench/README.md)\n");
        return 1;
    }
    for (const char* size : {"1k", "100k", "1m"}) {
        if (!QFile::exists(dataDir(size) + "/Notivar.TPS"))
            continue;
        const std::string s(size);
        benchmark::RegisterBenchmark(("check/" + s).c_str(), BM_Check, size)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("scan/" + s).c_str(), BM_Scan, size)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("backup/" + s).c_str(), BM_Backup, size)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("rekey/" + s).c_str(), BM_Rekey, size)
            ->Iterations(4)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
