/*
 * Collisions only lower the count; update turns it into icons and the game-over screen, repeating
 * the same switches each frame while the count stands.
 */
#include "levels/khon.h"

#include <limits>

#include "levels/enemy_tag.h"
#include "platform/physics/collision.h"

namespace hw {

void khon::on_collision_enter(Collision& collision) {
    if (!level_hits::is_enemy(collision)) return;
    // Stops at the lowest int, since decrementing past it would be undefined behaviour.
    if (tedadbarkhord > std::numeric_limits<int>::min()) --tedadbarkhord;
}

void khon::update() {
    switch (tedadbarkhord) {
        case 0:
            Gameover->set_active(true);
            khone1->set_active(false);
            Asli->set_active(false);
            level->set_active(false);
            break;
        // Hides just its own icon; the third went off in an earlier frame that saw the count at 2.
        case 1:
            khone2->set_active(false);
            break;
        case 2:
            khone3->set_active(false);
            break;
        default:
            break;
    }
}

}  // namespace hw
