// The engine's animation service.

#include "engine/animation/animation_clock.h"

#include <algorithm>

#include "platform/game_object.h"

namespace hw {

namespace {

/// Tracks the animations of `object` and of its descendants.
void adopt_tree(GameObject& object, AnimationClock& clock) {
    for (Animation* animation : object.get_components<Animation>())
        clock.track(*animation);
    for (GameObject* child : object.children())
        adopt_tree(*child, clock);
}

}  // namespace

void AnimationClock::on_frame_end(World& world) {
    // Has to precede the loop, which uses each reference without a null check.
    std::erase_if(animations_, [](const Ref<Animation>& ref) { return ref.get() == nullptr; });
    const float seconds = world.delta_time();
    for (const Ref<Animation>& ref : animations_) {
        Animation* animation = ref.get();
        // Skipped animations stay tracked, so they resume from the same time and weight once
        // active again.
        if (animation->enabled() && animation->game_object().active_in_hierarchy())
            animation->advance(seconds);
    }
}

// Meant for a single call: track does not look for duplicates, and an animation listed twice would
// advance twice per frame.
void AnimationClock::adopt_scene() {
    for (GameObject* root : world_.scene_roots())
        adopt_tree(*root, *this);
}

}  // namespace hw
