/*
 * Uses a repeating call to destroy its own object after a delay.
 */
#include "garage/falsintrescens.h"

#include "platform/world.h"

namespace hw {

void falsintrescens::start() {
    invoke_repeating(&falsintrescens::Show1, 2.0f, 2.0f);
}

void falsintrescens::Show1() {
    world().destroy(game_object());
}

}  // namespace hw
