// The audio graph's frame of the busiest scene (the main map in a pursuit: the car's engine layers
// and tyres, two police sirens, a chime and a crash every half second) against a plain mix of the
// same sounds: each clip resampled and summed at its volume into one stereo buffer, no buses, no
// listener, no gain ramps, no ducking. Both make one 1/60 s frame at 44.1 kHz; timed alternately.
// Counters: ratio (graph / plain), frame_share_pct (the graph's share of a 1/60 s frame) and
// graph_over_plain_pct_of_frame (what the graph costs beyond the plain mix, as a share of a frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "engine/audio/audio_graph.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input_service.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/game_scripts.h"
#include "platform/drive_events.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace {

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;

/// The main map played to its pursuit with the player's foot down.
struct PursuitWorld {
    hw::SettingsResult settings = hw::load_settings(HARVELWIND_CONTENT_DIR "/settings.toml");
    hw::World world{settings.settings.time, std::make_unique<hw::MemoryPreferenceStore>()};

    PursuitWorld() {
        world.set_build_list(settings.settings.build_list);
        hw::install_services(world, settings.settings);
        hw::register_game_scripts(world.scripts());
        hw::FileSceneOptions options;
        options.audio_root = HARVELWIND_CONTENT_DIR;
        world.add_scene_source(std::make_shared<hw::FileSceneSource>(
            std::make_shared<hw::DiskContentFiles>(HARVELWIND_CONTENT_DIR), options));
        world.prefs().set_int("mojremcar", 1);
        world.load_scene("DemoGlobalMap");
        for (int i = 0; i < 60 * 40; ++i)
            world.step(kFrame);
        // Eastward the road is open: the drive stays at full speed, out of the mission areas.
        for (hw::GameObject* root : world.scene_roots())
            for (hw::VehicleController* car : root->get_components_in_children<hw::VehicleController>())
                if (car->game_object().active_in_hierarchy())
                    car->game_object().set_rotation(hw::Quaternion::euler(0.0f, 90.0f, 0.0f));
        (*world.service<hw::InputService>()).set_axis("Vertical", 1.0f);
    }
    /// One frame of play; every 30th raises a checkpoint and a hit.
    void frame(std::uint64_t n) {
        if (n % 30 == 0) {
            auto* events = world.service<hw::DriveEvents>();
            hw::DriveEvent event;
            events->raise(world, event);
            event.kind = hw::DriveEventKind::Hit;
            event.impulse = 9000.0f;
            events->raise(world, event);
        }
        world.step(kFrame);
    }
};

/// Adds `count` frames of `clip` from `start` seconds at `rate` × its own speed, scaled by `gain`.
void plain_add(const hw::AudioClip& clip, double start, double rate, float gain, bool loop, std::size_t count,
               std::vector<float>& out) {
    const std::size_t length = clip.frame_count();
    if (length == 0) return;
    const double step = static_cast<double>(clip.frequency) / kRate * rate;
    double position = start * clip.frequency;
    for (std::size_t i = 0; i < count; ++i, position += step) {
        if (position >= static_cast<double>(length)) {
            if (!loop) break;
            position = std::fmod(position, static_cast<double>(length));
        }
        const auto at = static_cast<std::size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(at));
        const std::size_t next = at + 1 < length ? at + 1 : 0;
        const float a = clip.sample(at, 0), b = clip.sample(next, 0);
        const float s = (a + (b - a) * fraction) * gain;
        out[i * 2] += s;
        out[i * 2 + 1] += s;
    }
}

/// The plain mix of what the graph would mix now: every playing source and voice summed.
std::vector<std::int16_t> plain_mix(hw::World& world, std::vector<float>& sum) {
    constexpr std::size_t kCount = kRate / 60;
    sum.assign(kCount * 2, 0.0f);
    auto* audio = world.service<hw::AudioService>();
    for (const hw::Ref<hw::AudioSource>& ref : audio->clocked_sources())
        if (const hw::AudioSource* source = ref.get(); source && source->is_playing() && source->clip())
            plain_add(*source->clip(), source->precise_time(), source->pitch(), source->volume(),
                      source->loop(), kCount, sum);
    for (const hw::AudioVoice& voice : audio->voices())
        if (voice.clip)
            plain_add(*voice.clip, voice.position, voice.how.pitch, voice.how.gain, voice.loop, kCount, sum);
    std::vector<std::int16_t> mixed(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        mixed[i] = static_cast<std::int16_t>(std::lround(std::clamp(sum[i], -1.0f, 1.0f) * 32767.0f));
    return mixed;
}

void BM_GraphFrameOfThePursuit(benchmark::State& state) {
    PursuitWorld game;
    hw::AudioGraph graph(kRate);
    std::vector<float> scratch;
    std::uint64_t n = 0;
    std::size_t voices = 0;
    const double seconds = hw::bench::run_against_baseline(
        state,
        [&] {
            game.frame(n++);
            auto* audio = game.world.service<hw::AudioService>();
            voices = audio->voices().size() + audio->clocked_source_count();
        },
        [&] {
            const std::vector<std::int16_t> mixed = graph.mix_frame(game.world, kFrame);
            benchmark::DoNotOptimize(mixed.data());
        },
        [&] {
            const std::vector<std::int16_t> mixed = plain_mix(game.world, scratch);
            benchmark::DoNotOptimize(mixed.data());
        });
    state.counters["frame_share_pct"] = seconds / kFrame * 100.0;
    state.counters["graph_over_plain_pct_of_frame"] =
        (seconds - state.counters["baseline_ns"] * 1e-9) / kFrame * 100.0;
    state.counters["sounds"] = static_cast<double>(voices);
}
BENCHMARK(BM_GraphFrameOfThePursuit)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
