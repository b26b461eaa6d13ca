/*
 * Switches a scene's developer panel on at start if the world's DeveloperOptions service says so;
 * without that service nothing happens, so the installer must run before the scene wakes.
 */
#include "engine/app/developer_panel.h"

#include <memory>

namespace hw {

void DeveloperPanel::awake() {
    const DeveloperOptions* options = world().service<DeveloperOptions>();
    if (options == nullptr || !options->panel()) return;
    if (!panel) {
        world().log().warning("DeveloperPanel on \"" + game_object().name() + "\": no panel to show");
        return;
    }
    panel->set_active(true);
}

void install_developer_panel(World& world, bool panel) {
    world.scripts().add<DeveloperPanel>("DeveloperPanel");
    world.add_service(std::make_unique<DeveloperOptions>(panel));
}

}  // namespace hw
