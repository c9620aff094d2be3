#pragma once

// How the benchmarks time our call beside the raw engine's doing the same
// work in the same run; counters ours_us, raw_us and ours_over_raw (ours_ms
// and raw_ms for the long cases).

#include "store/core/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <time.h>

namespace notivar::bench {

// A call the figures rest on: one that fails ends the run, since a time
// taken on a failing call means nothing. A record not found is an answer.
inline void require(bool ok, const char* what, const ErrorInfo& error = {}) {
    if (ok)
        return;
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(error.errorText()));
    std::exit(1);
}
inline void require(const store::Outcome& outcome, const char* what) {
    require(!outcome.failed(), what, outcome.error);
}
inline void require(const store::EngineStatus& status, const char* what) {
    require(status.ok(), what, status.error);
}

using Clock = std::chrono::steady_clock;

enum class Unit { Micro, Milli };

inline void setCounters(benchmark::State& state, double ours, double raw, Unit unit = Unit::Micro) {
    const bool ms = unit == Unit::Milli;
    state.counters[ms ? "ours_ms" : "ours_us"] = ours;
    state.counters[ms ? "raw_ms" : "raw_us"] = raw;
    state.counters["ours_over_raw"] = ours / raw;
}

// This thread's processor time in microseconds: on a loaded machine the
// wall time of a short read is mostly waiting for a processor.
inline double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Reads: times the raw statements for as many iterations as ours ran, and
// reports both per-iteration means and their ratio; ours_cpu_us, raw_cpu_us
// and cpu_ratio the same in processor time (ours as Google Benchmark
// measured it, the thread's time over the timing loop).
inline void report(benchmark::State& state, Clock::time_point oursStart, Clock::time_point oursEnd,
                   const std::function<void()>& raw) {
    const auto iterations = state.iterations();
    const double oursUs =
        std::chrono::duration<double, std::micro>(oursEnd - oursStart).count() / iterations;
    const double cpuStart = threadCpuUs();
    const auto start = Clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i)
        raw();
    const double rawUs =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / iterations;
    const double rawCpuUs = (threadCpuUs() - cpuStart) / iterations;
    setCounters(state, oursUs, rawUs);
    state.counters["raw_cpu_us"] = rawCpuUs;
    state.counters["ours_cpu_us"] = benchmark::Counter(
        double(iterations) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

inline double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Writes: each iteration runs ours and then the raw statements, so both meet
// the disk in the same state; a commit's cost varies a lot from one to the
// next, so the counters are per-call medians.
inline void alternate(benchmark::State& state, const std::function<void()>& ours,
                      const std::function<void()>& raw, Unit unit = Unit::Micro) {
    const double scale = unit == Unit::Milli ? 1e-3 : 1.0;
    std::vector<double> oursUs;
    std::vector<double> rawUs;
    for (auto _ : state) {
        const auto a = Clock::now();
        ours();
        const auto b = Clock::now();
        state.PauseTiming();
        const auto c = Clock::now();
        raw();
        const auto d = Clock::now();
        state.ResumeTiming();
        oursUs.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        rawUs.push_back(std::chrono::duration<double, std::micro>(d - c).count());
    }
    setCounters(state, median(oursUs) * scale, median(rawUs) * scale, unit);
}

} // namespace notivar::bench
