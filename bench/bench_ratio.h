#pragma once
// Times a measured piece of work and its baseline alternately inside one benchmark and reports
// the ratio of their medians, so every run prints the figure a goal is stated in.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace hw::bench {

/// The calling thread's CPU time in seconds: unlike the wall clock, it does not grow while other
/// processes of a busy machine hold the core.
inline double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Thread CPU seconds taken by one call of `work`.
template <class Work>
double seconds_of(Work& work) {
    const double begin = thread_seconds();
    work();
    return thread_seconds() - begin;
}

/// The median of `samples` (which it sorts); 0 when empty.
inline double median(std::vector<double>& samples) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : 0.5 * (samples[middle - 1] + samples[middle]);
}

/// Runs the benchmark loop of `state` (which must use UseManualTime; the times are thread CPU
/// times): every iteration calls
/// `prepare` (not timed), then times one call of `measured` (the iteration's time) and one of
/// `baseline`, in alternating order so that drifts of a busy machine hit both alike. Sets the
/// counters `ratio` (the median over iterations of measured time / baseline time, each pair taken
/// at the same moment) and `baseline_ns` (the median baseline time of one call). Returns the
/// median measured time of one call in seconds.
template <class Prepare, class Measured, class Baseline>
double run_against_baseline(benchmark::State& state, Prepare&& prepare, Measured&& measured,
                            Baseline&& baseline) {
    std::vector<double> mine;
    std::vector<double> theirs;
    std::vector<double> ratios;
    bool baseline_first = false;
    for (auto _ : state) {
        prepare();
        double a = 0.0, b = 0.0;
        if (baseline_first) {
            b = seconds_of(baseline);
            a = seconds_of(measured);
        } else {
            a = seconds_of(measured);
            b = seconds_of(baseline);
        }
        baseline_first = !baseline_first;
        state.SetIterationTime(a);
        mine.push_back(a);
        theirs.push_back(b);
        if (b > 0.0) ratios.push_back(a / b);
    }
    state.counters["ratio"] = median(ratios);
    state.counters["baseline_ns"] = median(theirs) * 1e9;
    return median(mine);
}

/// run_against_baseline with nothing to prepare between iterations.
template <class Measured, class Baseline>
double run_against_baseline(benchmark::State& state, Measured&& measured, Baseline&& baseline) {
    return run_against_baseline(
        state, [] {}, measured, baseline);
}

}  // namespace hw::bench
