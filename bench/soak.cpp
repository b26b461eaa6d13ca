// Soak speed: seconds of play per wall second, one world in this process, and many worlds on
// J processes against the same worlds on one, in the same run (the `ratio` counter; near J is
// linear scaling, since worlds share nothing mutable).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "soak/soak_runner.h"
#include "soak/soak_world.h"

namespace {

/// Real seconds of play per world.
constexpr double kWorldSeconds = 60.0;

/// A scratch folder for one benchmark, removed afterwards.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hw-bench-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

hw::SoakSetup bundled_setup() {
    hw::SettingsResult settings =
        hw::load_settings(std::filesystem::path(HARVELWIND_CONTENT_DIR) / "settings.toml");
    return hw::SoakSetup{settings.settings, HARVELWIND_CONTENT_DIR};
}

/// Plays `worlds` worlds on `jobs` processes; returns the seconds played, `wall` gets the wall time.
double soak(int worlds, int jobs, std::uint64_t seed, const std::filesystem::path& folder, double& wall) {
    hw::SoakOptions options;
    options.content_dir = HARVELWIND_CONTENT_DIR;
    options.seed = seed;
    options.worlds = worlds;
    options.jobs = jobs;
    options.seconds = kWorldSeconds;
    options.prefs_dir = folder.string();
    options.failures_dir = (folder / "failures").string();
    options.progress = false;
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    const hw::SoakOutcome outcome = hw::run_soak(options, out, err, status);
    wall = outcome.wall_seconds;
    return outcome.stats.seconds;
}

/// One world played in this process, no fork: the cost of the game and the checks alone.
void BM_SoakOneWorld(benchmark::State& state) {
    BenchDir folder;
    const hw::SoakSetup setup = bundled_setup();
    double played = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const hw::SoakWorldResult result =
            hw::play_soak_world(setup, {seed++, 0, kWorldSeconds, folder.path() / "world"});
        played += result.stats.seconds;
        benchmark::DoNotOptimize(result.stats.frames);
    }
    state.counters["played_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoakOneWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

/// 4·J worlds on J processes, against the same worlds (same seeds) on one process first.
void BM_SoakScaling(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    const int worlds = 4 * jobs;
    BenchDir folder;
    double one_wall_total = 0.0;
    double many_wall_total = 0.0;
    double played_total = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        double one_wall = 0.0;
        soak(worlds, 1, seed, folder.path(), one_wall);
        state.ResumeTiming();
        double many_wall = 0.0;
        played_total += soak(worlds, jobs, seed, folder.path(), many_wall);
        one_wall_total += one_wall;
        many_wall_total += many_wall;
        ++seed;
    }
    const double per_wall = many_wall_total > 0.0 ? played_total / many_wall_total : 0.0;
    state.counters["played_per_wall_s"] = per_wall;
    state.counters["played_per_wall_s_per_core"] = per_wall / jobs;
    state.counters["ratio"] = many_wall_total > 0.0 ? one_wall_total / many_wall_total : 0.0;
    state.counters["efficiency"] = many_wall_total > 0.0 ? one_wall_total / many_wall_total / jobs : 0.0;
}
BENCHMARK(BM_SoakScaling)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
