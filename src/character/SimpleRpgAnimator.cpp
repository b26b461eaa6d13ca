/*
 * Keeps the model's animation in line with the last clip asked for. Action only stores a name;
 * update compares it with the name last faded to and starts the fade. Every path gets the
 * component through animation(), which also decides whether the driver stays active.
 */
#include "character/SimpleRpgAnimator.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace hw {

namespace {

constexpr float kCrossFadeSeconds = 0.3f;

}  // namespace

void SimpleRpgAnimator::start() {
    animation();
}

void SimpleRpgAnimator::update() {
    // Both names start out equal, so nothing fades until another clip is requested, and repeating
    // a request does not restart its fade.
    if (!_active || _animation == _action) return;
    Animation* clips = animation();
    if (!clips) return;
    _animation = _action;
    clips->cross_fade(_animation, kCrossFadeSeconds);
}

void SimpleRpgAnimator::SetSpeed(float n) {
    if (!_active) return;
    Animation* clips = animation();
    if (!clips) return;
    AnimationState* state = clips->state(_animation);
    if (!state) return;
    if (state->speed() != n) state->set_speed(n);
}

// Looks the component up on each call instead of caching it; either failure clears _active, which
// nothing in this class sets again, hence the single warning.
Animation* SimpleRpgAnimator::animation() {
    if (!_active) return nullptr;
    GameObject* shown = model.get();
    if (!shown) {
        world().log().warning("SimpleRpgAnimator: No model selected");
        _active = false;
        return nullptr;
    }
    Animation* clips = shown->get_component<Animation>();
    if (!clips) {
        world().log().warning("SimpleRpgAnimator: Selected model has no animation");
        _active = false;
    }
    return clips;
}

}  // namespace hw
