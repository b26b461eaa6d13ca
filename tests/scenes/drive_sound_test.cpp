// The sound of a scripted drive on the main map, measured on the mix the window plays and records.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bundled_game.h"
#include "engine/audio/audio_graph.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/game_sounds.h"
#include "engine/vehicle/vehicle_controller.h"
#include "platform/drive_events.h"
#include "platform/game_object.h"

namespace hw {
namespace {

/// A drive on the main map with its sound mixed frame by frame, as the window mixes it.
struct RecordedDrive {
    testing::BundledGame game;
    AudioGraph graph{44100};
    std::vector<std::int16_t> sound;

    RecordedDrive() {
        game.world->load_scene("DemoGlobalMap");
        for (int i = 0; i < 60 * 60 && !(game.active("Canvas/Asli") && !game.active("Canvas/Countdown")); ++i)
            play(1.0f / 60.0f);
        EXPECT_TRUE(game.active("Canvas/Asli"));
    }
    /// Plays `seconds` in 1/60 s frames, mixing each; returns the index of the first sample made.
    std::size_t play(float seconds) {
        const std::size_t from = sound.size();
        const auto frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            game.world->step(1.0f / 60.0f);
            const std::vector<std::int16_t> mixed = graph.mix_frame(*game.world, 1.0 / 60.0);
            sound.insert(sound.end(), mixed.begin(), mixed.end());
        }
        return from;
    }
    VehicleController* car() {
        for (GameObject* root : game.world->scene_roots())
            for (VehicleController* found : root->get_components_in_children<VehicleController>())
                if (found->player_controlled && found->game_object().active_in_hierarchy()) return found;
        return nullptr;
    }
    /// RMS of both channels from sample `from` to `to` (interleaved indices), in full scale.
    double rms(std::size_t from, std::size_t to) const {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i)
            sum += static_cast<double>(sound[i]) * sound[i];
        return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
    }
};

TEST(DriveSound, Explore) {
    RecordedDrive drive;
    VehicleController* car = drive.car();
    ASSERT_NE(car, nullptr);
    std::printf("car %s at %.1f %.1f %.1f ts %.2f\n", car->game_object().name().c_str(), car->game_object().position().x,
                car->game_object().position().y, car->game_object().position().z, drive.game.world->time_scale());
    for (GameObject* root : drive.game.world->scene_roots())
        for (VehicleController* found : root->get_components_in_children<VehicleController>())
            std::printf("vc %s active %d player %d\n", found->game_object().name().c_str(),
                        found->game_object().active_in_hierarchy(), found->player_controlled);
    auto* audio = dynamic_cast<AudioService*>(drive.game.world->service<Audio>());
    for (const auto& ref : audio->clocked_sources())
        std::printf("source %s clip %s\n", ref->game_object().name().c_str(), ref->clip_name().c_str());
    for (const auto& v : audio->voices())
        std::printf("voice %s gain %.2f\n", v.clip->name.c_str(), v.how.gain);
    const Listener l = find_listener(*drive.game.world);
    std::printf("listener %d at %.1f %.1f %.1f\n", l.found, l.position.x, l.position.y, l.position.z);
    const std::size_t idle = drive.play(2.0f);
    const std::size_t idle_end = drive.sound.size();
    drive.game.input().set_axis("Vertical", 1.0f);
    drive.play(1.0f);
    const std::size_t full = drive.play(3.0f);
    const std::size_t full_end = drive.sound.size();
    auto* sounds = drive.game.world->service<GameSounds>();
    const EngineNote* note = sounds->engine_note(car->game_object());
    ASSERT_NE(note, nullptr);
    std::printf("speed %.1f gear %d rpm %.0f load %.2f firing %.1f ts %.2f\n", car->forward_speed(), note->gear, note->rpm,
                note->load, note->firing_hz, drive.game.world->time_scale());
    std::printf("idle rms %.4f full rms %.4f\n", drive.rms(idle, idle_end), drive.rms(full, full_end));
}

}  // namespace
}  // namespace hw
