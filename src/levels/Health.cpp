/*
 * Damage and healing change CurrentHealth and repaint the bar at once, while the game-over test
 * and the image choice wait for the repeating check armed in start. Both can therefore trail a hit
 * by up to a second of game time.
 */
#include "levels/Health.h"

#include <cstdint>
#include <iterator>
#include <limits>

#include "levels/enemy_tag.h"
#include "platform/physics/collision.h"
#include "platform/world.h"

namespace hw {
namespace {

/// Health lost per hit by an enemy.
constexpr int kEnemyDamage = 15;
/// Health after Healthfull.
constexpr int kFullHealth = 100;
/// Seconds of game time between checks (and before the first).
constexpr float kCheckSeconds = 1.0f;
/// The image bands, tested in this order; each passing test shows its image alone.
constexpr int kAbove = 80;
constexpr int kBelowFirst = 80;
constexpr int kBelowSecond = 60;
constexpr int kBelowThird = 30;
constexpr int kBelowFourth = 10;

// Indexed by show_image from 0, so entry 0 is image1.
constexpr ObjectRef Health::*kImages[] = {&Health::image1, &Health::image2, &Health::image3, &Health::image4,
                                          &Health::image5};

// Subtracts in 64 bits, so the difference itself can't overflow before it is clamped. A negative
// `value` raises the result, which is why the upper limit is tested too.
int subtract_saturated(int from, int value) {
    const std::int64_t result = static_cast<std::int64_t>(from) - value;
    if (result < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (result > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(result);
}

}  // namespace

void Health::start() {
    CurrentHealth = MaxHealth;
    Slider->set_max_value(static_cast<float>(MaxHealth));
    Slider->set_value(static_cast<float>(CurrentHealth));
    Slider->set_fill_color(Gradient.evaluate(1.0f));
    invoke_repeating(&Health::camerawivw, kCheckSeconds, kCheckSeconds);
}

void Health::on_collision_enter(Collision& collision) {
    if (level_hits::is_enemy(collision)) Damage(kEnemyDamage);
}

void Health::Damage(int value) {
    CurrentHealth = subtract_saturated(CurrentHealth, value);
    show_health();
}

void Health::Healthfull() {
    CurrentHealth = kFullHealth;
    show_health();
}

void Health::camerawivw() {
    if (CurrentHealth < 0) {
        Gameover->set_active(true);
        Asli->set_active(false);
        level->set_active(false);
        world().set_time_scale(0.0f);
        timer->set_active(false);
    }
    GameObject& bar = Slider->game_object();
    bar.look_at(bar.position() + Camera->forward());
    if (CurrentHealth > kAbove) show_image(0);
    // From here the bands overlap and the last passing test wins, so the order must stay from high
    // to low. Health 25 passes the tests for 80, 60 and 30 and ends on image4; health 80 passes
    // none.
    if (CurrentHealth < kBelowFirst) show_image(1);
    if (CurrentHealth < kBelowSecond) show_image(2);
    if (CurrentHealth < kBelowThird) show_image(3);
    if (CurrentHealth < kBelowFourth) show_image(4);
}

// The slider takes the new value first, because the colour is read back from its normalized
// position.
void Health::show_health() {
    Slider->set_value(static_cast<float>(CurrentHealth));
    Slider->set_fill_color(Gradient.evaluate(Slider->normalized_value()));
}

// Switches all five images on each call, so exactly one is left on.
void Health::show_image(int index) {
    for (int i = 0; i < static_cast<int>(std::size(kImages)); ++i)
        (this->*kImages[i])->set_active(i == index);
}

}  // namespace hw
