/*
 * Resets the world's time scale, which an earlier scene may have changed, and turns the exit click
 * into a quit request.
 */
#include "flow/mainemenu.h"

#include "platform/world.h"

namespace hw {

void mainemenu::start() {
    world().set_time_scale(1.0f);
    exit->add_listener(*this, &mainemenu::quit_game);
}

void mainemenu::quit_game() {
    click->play();
    world().request_quit();
}

}  // namespace hw
