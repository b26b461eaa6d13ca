// The sound of a scripted drive on the main map, measured on the mix the window plays and writes to
// a recording's audio.wav: the engine at idle and at full throttle, the checkpoint chime, hits,
// panning, muting and the same bytes on every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "support/bundled_game.h"
#include "engine/audio/audio_graph.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/game_sounds.h"
#include "engine/vehicle/vehicle_controller.h"
#include "platform/drive_events.h"
#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"

namespace hw {
namespace {

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;

/// Raises `event` from inside frame `frame`'s physics step, where the course's triggers raise theirs.
class RaiseInFrame final : public WorldService {
public:
    RaiseInFrame(std::uint64_t frame, std::function<DriveEvent(World&)> make)
        : frame_(frame), make_(std::move(make)) {}
    void on_fixed_step(World& world, float) override {
        if (world.frame_count() != frame_ || done_) return;
        done_ = true;
        world.service<DriveEvents>()->raise(world, make_(world));
    }

private:
    std::uint64_t frame_;
    std::function<DriveEvent(World&)> make_;
    bool done_ = false;
};

/// What a stretch of the recording sounds like.
struct Stretch {
    double rms = 0.0;       ///< both channels, full scale 1
    double band = 0.0;      ///< energy from 30 Hz to 3 kHz (the engine's band), arbitrary units
    double centroid = 0.0;  ///< the band's spectral centroid, Hz: brightness
    double pitch =
        0.0;  ///< mean frequency of the low band (15 to 600 Hz), Hz: it moves with the note's pitch
};

/// The main map driven by a script with its sound mixed frame by frame, as the window mixes it.
struct RecordedDrive {
    testing::BundledGame game;
    AudioGraph graph{kRate};
    std::vector<std::int16_t> sound;
    std::uint64_t ready_frame = 0;

    RecordedDrive() {
        game.world->load_scene("DemoGlobalMap");
        for (int i = 0; i < 60 * 60 && !(game.active("Canvas/Asli") && !game.active("Canvas/Countdown")); ++i)
            play(kFrame);
        EXPECT_TRUE(game.active("Canvas/Asli")) << "the drive starts after the intro and the countdown";
        if (game.active("Notice/Panel")) {
            EXPECT_TRUE(game.world->service<UiService>()->click("Got it"));
            play(kFrame);
        }
        // East of the spawn point the road is open for 120 m: no mission area slows the drive.
        car().game_object().set_rotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
        play(0.5f);
        ready_frame = game.world->frame_count();
    }
    /// Plays `seconds` in 1/60 s frames, mixing each; returns the first sample index it made.
    std::size_t play(float seconds) {
        const std::size_t from = sound.size();
        const auto frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            game.world->step(kFrame);
            const std::vector<std::int16_t> mixed = graph.mix_frame(*game.world, kFrame);
            sound.insert(sound.end(), mixed.begin(), mixed.end());
        }
        return from;
    }
    /// The player's car.
    VehicleController& car() {
        for (GameObject* root : game.world->scene_roots())
            for (VehicleController* found : root->get_components_in_children<VehicleController>())
                if (found->player_controlled && found->game_object().active_in_hierarchy()) return *found;
        ADD_FAILURE() << "no player car";
        throw std::runtime_error("no player car");
    }
    void throttle(float value) { game.input().set_axis("Vertical", value); }
    /// Raises `make`'s event in the frame after the next one.
    std::uint64_t raise_soon(std::function<DriveEvent(World&)> make) {
        const std::uint64_t frame = game.world->frame_count() + 2;
        game.world->add_service<RaiseInFrame>(std::make_unique<RaiseInFrame>(frame, std::move(make)));
        return frame;
    }
    /// Index of the first sample of frame `frame` (frames counted by the world; the recording
    /// starts with frame 1).
    std::size_t sample_of_frame(std::uint64_t frame) const {
        return static_cast<std::size_t>(std::floor(static_cast<double>(frame - 1) * kFrame * kRate)) * 2;
    }
};

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, int stride = 1,
           int side = 0) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from + static_cast<std::size_t>(side); i < to;
         i += static_cast<std::size_t>(stride), ++n)
        sum += static_cast<double>(s[i]) * s[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) / 32768.0 : 0.0;
}

/// Levels, band energy, brightness and pitch of the 4096 frames (mono) from sample `from`.
Stretch measure(const std::vector<std::int16_t>& s, std::size_t from) {
    constexpr std::size_t kN = 4096;
    std::vector<double> mono(kN);
    for (std::size_t i = 0; i < kN; ++i)
        mono[i] = (s[from + i * 2] + s[from + i * 2 + 1]) / 65536.0;
    Stretch out;
    out.rms = rms(s, from, from + kN * 2);
    double weighted = 0.0, low = 0.0, low_weighted = 0.0;
    for (std::size_t k = 1; k * kRate / kN <= 3000; ++k) {
        const double hz = static_cast<double>(k) * kRate / kN;
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < kN; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kN - 1));
            const double a = 2.0 * std::numbers::pi * k * i / kN;
            re += mono[i] * w * std::cos(a);
            im -= mono[i] * w * std::sin(a);
        }
        const double power = re * re + im * im;
        if (hz >= 15.0 && hz <= 600.0) {
            low += power;
            low_weighted += power * hz;
        }
        if (hz < 30.0) continue;
        out.band += power;
        weighted += power * hz;
    }
    out.pitch = low > 0.0 ? low_weighted / low : 0.0;
    out.centroid = out.band > 0.0 ? weighted / out.band : 0.0;
    return out;
}

TEST(DriveSound, TheEngineIsHeardAtIdleAndRisesWithThrottleAndSpeedAndFallsWhenReleased) {
    RecordedDrive drive;
    const GameSounds& sounds = *drive.game.world->service<GameSounds>();
    auto firing = [&] {
        const EngineNote* note = sounds.engine_note(drive.car().game_object());
        return note ? note->firing_hz : 0.0f;
    };
    const std::size_t idle_at = drive.play(1.5f);
    const float idle_firing = firing();
    drive.throttle(1.0f);
    drive.play(3.0f);
    const std::size_t full_at = drive.play(0.2f);
    const float full_firing = firing();
    drive.throttle(0.0f);
    drive.play(2.5f);
    const std::size_t released_at = drive.play(0.2f);
    const float released_firing = firing();
    drive.play(0.1f);
    const Stretch idle = measure(drive.sound, idle_at);
    const Stretch full = measure(drive.sound, full_at);
    const Stretch released = measure(drive.sound, released_at);
    EXPECT_GT(full_firing, 3.0f * idle_firing) << "the revs climb with the speed through the gears";
    EXPECT_LT(released_firing, full_firing);
    RecordProperty("idle", "rms " + std::to_string(idle.rms) + " centroid " + std::to_string(idle.centroid) +
                               " pitch " + std::to_string(idle.pitch));
    RecordProperty("full", "rms " + std::to_string(full.rms) + " centroid " + std::to_string(full.centroid) +
                               " pitch " + std::to_string(full.pitch));
    RecordProperty("released", "rms " + std::to_string(released.rms) + " centroid " +
                                   std::to_string(released.centroid) + " pitch " +
                                   std::to_string(released.pitch));
    EXPECT_GE(idle.rms, 0.003) << "audible at idle";
    EXPECT_GE(full.rms, 1.5 * idle.rms) << "full throttle is louder";
    EXPECT_GT(full.band, 2.0 * idle.band);
    EXPECT_GT(full.centroid, idle.centroid * 1.3) << "and brighter";
    EXPECT_GT(full.pitch, idle.pitch * 1.5) << "and higher with the revs";
    EXPECT_LT(released.rms, full.rms);
    EXPECT_LT(released.band, full.band);
    EXPECT_LT(released.centroid, full.centroid);
    EXPECT_LT(released.pitch, full.pitch) << "released, it falls";
}

TEST(DriveSound, TheChimeStartsWithinFiftyMillisecondsOfTheCheckpointsFrame) {
    RecordedDrive plain;
    RecordedDrive chimed;
    ASSERT_EQ(plain.ready_frame, chimed.ready_frame);
    plain.throttle(1.0f);
    chimed.throttle(1.0f);
    plain.play(1.0f);
    chimed.play(1.0f);
    const std::uint64_t frame = chimed.raise_soon([](World&) {
        DriveEvent taken;
        taken.kind = DriveEventKind::Checkpoint;
        return taken;
    });
    plain.play(1.0f);
    chimed.play(1.0f);
    const std::size_t from = chimed.sample_of_frame(frame);
    std::size_t onset = chimed.sound.size();
    for (std::size_t i = from - 2 * 2000; i < chimed.sound.size(); ++i)
        if (std::abs(chimed.sound[i] - plain.sound[i]) > 300) {
            onset = i;
            break;
        }
    ASSERT_LT(onset, chimed.sound.size()) << "the chime is heard";
    EXPECT_GE(onset, from) << "not before its frame";
    const double late = static_cast<double>(onset - from) / 2.0 / kRate;
    RecordProperty("chime_after_ms", std::to_string(late * 1000.0));
    EXPECT_LE(late, 0.050);
}

/// A short drive at rest, hit (when `speed` > 0) in its 0.5th second by something at `speed` m/s
/// (impulse: the car's mass × speed) `side` metres to the car's right; its sound.
std::vector<std::int16_t> hit_drive(float speed, float side = 0.0f) {
    RecordedDrive drive;
    drive.play(0.5f);
    if (speed > 0.0f)
        drive.raise_soon([speed, side, &drive](World&) {
            const GameObject& body = drive.car().game_object();
            DriveEvent hit;
            hit.kind = DriveEventKind::Hit;
            hit.position = body.position() + body.rotation() * Vector3{side, 0.0f, 2.0f};
            hit.impulse = body.get_component<Rigidbody>()->mass() * speed;
            hit.speed_lost = speed * 3.6f;
            return hit;
        });
    drive.play(0.6f);
    return drive.sound;
}

/// Left and right loudness of what `with` holds beyond `without`, from where they part.
std::pair<double, double> heard_beyond(const std::vector<std::int16_t>& with,
                                       const std::vector<std::int16_t>& without) {
    std::size_t from = 0;
    while (from < with.size() && with[from] == without[from])
        ++from;
    from &= ~std::size_t{1};
    std::vector<std::int16_t> heard(with.size() - from);
    for (std::size_t i = from; i < with.size(); ++i)
        heard[i - from] = static_cast<std::int16_t>(with[i] - without[i]);
    return {rms(heard, 0, heard.size(), 2, 0), rms(heard, 0, heard.size(), 2, 1)};
}

TEST(DriveSound, AHitIsLouderTheFasterItIsAndASoundToTheCarsRightIsLouderOnTheRight) {
    const std::vector<std::int16_t> quiet = hit_drive(0.0f);
    double last = 0.0;
    for (float speed : {3.0f, 6.0f, 10.0f}) {
        const auto [left, right] = heard_beyond(hit_drive(speed), quiet);
        RecordProperty("hit_at_" + std::to_string(static_cast<int>(speed)) + "_m_s",
                       std::to_string((left + right) / 2.0));
        EXPECT_GT((left + right) / 2.0, last * 1.2) << speed << " m/s";
        last = (left + right) / 2.0;
    }
    const auto [left, right] = heard_beyond(hit_drive(6.0f, 8.0f), quiet);
    EXPECT_GT(right, left * 1.5) << "8 m to the right";
    const auto [far_left, far_right] = heard_beyond(hit_drive(6.0f, -8.0f), quiet);
    EXPECT_GT(far_left, far_right * 1.5) << "8 m to the left";
}

TEST(DriveSound, MutingEffectsSilencesEverythingButTheMusic) {
    RecordedDrive drive;
    auto* audio = dynamic_cast<AudioService*>(drive.game.world->service<Audio>());
    SoundVolumes volumes;
    volumes.effects = 0.0f;
    audio->set_volumes(volumes);
    drive.play(0.1f);
    const std::size_t from = drive.play(0.5f);
    drive.throttle(1.0f);
    drive.raise_soon([](World&) { return DriveEvent{}; });
    drive.play(1.0f);
    EXPECT_EQ(rms(drive.sound, from, drive.sound.size()), 0.0) << "the map has no music: silence";

    // The music screen with and without effects: its music is untouched.
    auto music_screen = [](float effects) {
        testing::BundledGame game;
        auto* service = dynamic_cast<AudioService*>(game.world->service<Audio>());
        SoundVolumes v;
        v.effects = effects;
        service->set_volumes(v);
        EXPECT_TRUE(game.load("music"));
        AudioGraph graph(kRate);
        std::vector<std::int16_t> out;
        for (int i = 0; i < 60; ++i) {
            game.world->step(kFrame);
            const std::vector<std::int16_t> mixed = graph.mix_frame(*game.world, kFrame);
            out.insert(out.end(), mixed.begin(), mixed.end());
        }
        return out;
    };
    const std::vector<std::int16_t> with_effects = music_screen(1.0f);
    EXPECT_GT(rms(with_effects, 0, with_effects.size()), 0.01) << "the music plays";
    EXPECT_EQ(music_screen(0.0f), with_effects);
}

TEST(DriveSound, TheSameRouteGivesTheSameBytesTwice) {
    auto route = [] {
        RecordedDrive drive;
        drive.play(0.5f);
        drive.throttle(1.0f);
        drive.play(1.5f);
        drive.raise_soon([](World&) {
            DriveEvent hit;
            hit.kind = DriveEventKind::Hit;
            hit.impulse = 9000.0f;
            return hit;
        });
        drive.play(0.5f);
        drive.throttle(-1.0f);
        drive.play(1.0f);
        return drive.sound;
    };
    const std::vector<std::int16_t> first = route();
    EXPECT_GT(first.size(), static_cast<std::size_t>(kRate * 3 * 2));
    EXPECT_EQ(route(), first);
}

}  // namespace
}  // namespace hw
