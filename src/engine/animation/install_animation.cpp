// Puts the animation service into a world.

#include "engine/animation/install_animation.h"

#include <memory>

#include "engine/animation/animation_clock.h"

namespace hw {

AnimationService& install_animation(World& world) {
    if (AnimationService* existing = world.service<AnimationService>()) {
        world.log().warning("install_animation: this world already has an animation service");
        return *existing;
    }
    // Registered under the interface type, the key the lookup above uses, so a repeated call finds
    // this clock.
    AnimationClock& clock = world.add_service<AnimationService>(std::make_unique<AnimationClock>(world));
    // Animations attached before the clock existed could not join it, so without this pass they
    // would stay frozen.
    clock.adopt_scene();
    return clock;
}

}  // namespace hw
