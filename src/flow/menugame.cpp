/*
 * Connects the buttons of a level's panels to four shared handlers. Pause and resume are mirror
 * images: they swap the same two objects and set the world's time scale to 0 or 1. Restart and
 * leave both raise the loading cover before they ask the world for a scene.
 */
#include "flow/menugame.h"

#include "platform/world.h"

namespace hw {
namespace {

constexpr const char* kGarageScene = "garage";

}  // namespace

void menugame::start() {
    world().set_time_scale(1.0f);
    stopb->add_listener(*this, &menugame::pause_level);
    resumeb->add_listener(*this, &menugame::resume_level);
    restartb->add_listener(*this, &menugame::restart_level);
    mainmenub->add_listener(*this, &menugame::leave_to_garage);
    restartgameover->add_listener(*this, &menugame::restart_level);
    mainmenugameover->add_listener(*this, &menugame::leave_to_garage);
    restartdead->add_listener(*this, &menugame::restart_level);
    mainmenudead->add_listener(*this, &menugame::leave_to_garage);
    restartfinish->add_listener(*this, &menugame::restart_level);
    mainmenufinish->add_listener(*this, &menugame::leave_to_garage);
}

void menugame::pause_level() {
    asli->set_active(false);
    menu->set_active(true);
    world().set_time_scale(0.0f);
}

void menugame::resume_level() {
    asli->set_active(true);
    menu->set_active(false);
    world().set_time_scale(1.0f);
}

void menugame::restart_level() {
    loading->set_active(true);
    // A click from the pause panel arrives with the scale at 0, so time is set running again
    // before the scene changes.
    world().set_time_scale(1.0f);
    world().reload_scene();
}

void menugame::leave_to_garage() {
    loading->set_active(true);
    world().set_time_scale(1.0f);
    world().load_scene(kGarageScene);
}

}  // namespace hw
