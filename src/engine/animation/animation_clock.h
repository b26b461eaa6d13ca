#pragma once
// The engine's animation service: moves every animation of a world on at the end of each frame.

#include <cstddef>
#include <vector>

#include "platform/animation.h"
#include "platform/handles.h"
#include "platform/world.h"

namespace hw {

/// Advances every tracked Animation on an active object by the frame's delta time (scaled game
/// time, so a time scale of 0 freezes them) in on_frame_end, after the frame's update hooks, its
/// scheduled calls and its removals: a cross-fade asked for in update() starts moving in the same
/// frame. Animations are advanced in the order they joined; removed ones are dropped. Created by
/// install_animation; owned by the world.
class AnimationClock final : public AnimationService {
public:
    /// A clock for `world`, which owns it.
    explicit AnimationClock(World& world) : world_(world) {}

    /// Adds `animation` to the ones advanced each frame (called by Animation::on_attached).
    void track(Animation& animation) override { animations_.emplace_back(&animation); }
    /// Advances the animations (frame end).
    void on_frame_end(World& world) override;
    /// Tracks the animations already on the scene's objects (when the clock is installed late).
    void adopt_scene();
    /// Number of animations tracked (removed ones leave at the next frame end).
    std::size_t tracked_count() const { return animations_.size(); }

private:
    World& world_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace hw
