// The settings component's start (read notivar.INI and its bookkeeping
// section) and close (write the bookkeeping back, save the file) on files of
// 5,000 and 50,000 lines, each beside a raw read of the same file split into
// lines, or a raw write of the same bytes, in the same run. Counters ours_us,
// raw_us and ours_over_raw give both figures (means per call) and their ratio.

#include "platform/core/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace notivar;

namespace {

using Clock = std::chrono::steady_clock;

// A file as a long-used installation leaves it: another program's section,
// then the bookkeeping section with one entry per remembered sector.
QByteArray makeIni(int lines) {
    QByteArray out = "[Other Program]\r\nkey=value\r\n; a comment\r\n\r\n";
    const int sectors = lines - 6;
    out += "[__Dont_Touch_Me__]\r\nSectors=" + QByteArray::number(sectors) + "\r\n";
    for (int i = 1; i <= sectors; ++i)
        out += "Sectors_" + QByteArray::number(i) + "=Window Positions,Form " +
               QByteArray::number(i) + ",120 80 400 300\r\n";
    return out;
}

struct Fixture {
    QTemporaryDir dir;
    QString path(int lines) const { return dir.filePath(QStringLiteral("%1.INI").arg(lines)); }
    void write(int lines) const {
        QFile f(path(lines));
        if (f.open(QIODevice::WriteOnly))
            f.write(makeIni(lines));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Times raw for as many iterations as ours ran; reports both means.
void report(benchmark::State& state, Clock::duration ours, const std::function<void()>& raw) {
    const auto iterations = state.iterations();
    const auto start = Clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i)
        raw();
    const double rawUs =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / iterations;
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / iterations;
    state.counters["ours_us"] = oursUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ours_over_raw"] = oursUs / rawUs;
}

void rawRead(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = f.readAll().split('\n');
    benchmark::DoNotOptimize(lines.size());
}

void BM_IniStart(benchmark::State& state) {
    const int lines = int(state.range(0));
    fixture().write(lines);
    const QString path = fixture().path(lines);
    Clock::duration ours{};
    qsizetype sectors = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        IniFile ini(path);
        if (!ini.start()) {
            state.SkipWithError("cannot read the file");
            return;
        }
        sectors = ini.sectors().size();
        benchmark::DoNotOptimize(sectors);
        ours += Clock::now() - start;
    }
    report(state, ours, [&] { rawRead(path); });
    state.counters["sectors"] = double(sectors);
}

// close() after a run that remembered one more sector: the count line and
// the new entry change, every other line is written back as it was.
void BM_IniClose(benchmark::State& state) {
    const int lines = int(state.range(0));
    const QString path = fixture().path(lines);
    Clock::duration ours{};
    QByteArray bytes;
    for (auto _ : state) {
        state.PauseTiming();
        fixture().write(lines);
        IniFile ini(path);
        ini.start();
        ini.registerSector("Window Positions", "New Form", "1 2 3 4");
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!ini.close()) {
            state.SkipWithError("cannot write the file");
            return;
        }
        ours += Clock::now() - start;
        state.PauseTiming();
        bytes = ini.toBytes();
        state.ResumeTiming();
    }
    report(state, ours, [&] {
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(bytes);
            f.commit();
        }
    });
}

} // namespace

BENCHMARK(BM_IniStart)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniClose)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
