/*
 * Fits two rectangles to the header text and moves the script's own object between two targets.
 * start() looks up the rectangles that update() then resizes every frame, so it must run first.
 */
#include "flow/moveAnimation.h"

#include "flow/utf16_length.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/world.h"

namespace hw {
namespace {

constexpr const char* kTextObjectName = "textObj";
constexpr float kUnitsPerCharacter = 11.0f;
// Compared with a squared distance, so arrival means closer than 0.00001 units.
constexpr float kArrivalSqrDistance = 1e-10f;
constexpr Vector2 kSweepPivot{1.0f, 0.0f};
constexpr Vector2 kRestartPivot{0.0f, 0.0f};

}  // namespace

void moveAnimation::start() {
    textObject = world().find(kTextObjectName);
    rTransform = textObject->get_component<RectTransform>();
    rTransform2 = target2->get_component<RectTransform>();
    rTransform->set_size({width, height});
    rTransform2->set_size({width, height});
}

void moveAnimation::update() {
    myText = headerText->text();
    // A seven-letter header such as "Loading" gives 7 * 11 = 77 units.
    const float text_width = static_cast<float>(utf16_length(myText)) * kUnitsPerCharacter;
    rTransform->set_size({text_width, height});
    rTransform2->set_pivot(kSweepPivot);
    rTransform2->set_size({text_width, height});

    GameObject& self = game_object();
    const Vector3 end = target1->position();
    // At speed 200, a frame of 0.02 s moves the object by up to 4 units.
    self.set_position(move_towards(self.position(), end, speed * world().delta_time()));
    if ((self.position() - end).sqr_magnitude() < kArrivalSqrDistance) {
        self.set_position(target2->position());
        rTransform2->set_pivot(kRestartPivot);
    }
}

}  // namespace hw
