// One place that sets up the engine services of a game world.

#include "engine/install_services.h"

#include "engine/ads/install_ads.h"
#include "engine/android/install_android.h"
#include "engine/animation/install_animation.h"
#include "engine/app/control_layout_switch.h"
#include "engine/app/developer_panel.h"
#include "engine/app/install_application.h"
#include "engine/audio/install_audio.h"
#include "engine/input/install_input.h"
#include "engine/physics/install_physics.h"
#include "engine/prefs/unsaved_progress_retry.h"
#include "engine/render/install_render.h"
#include "engine/ui/install_ui.h"
#include "engine/vehicle/install_vehicles.h"

namespace hw {

// Builds up a game world by running one installer after another on the same World, passing on only
// the portion of the settings that an installer takes. The sequence is fixed, and the ad network
// is the one step that can be left out.
void install_services(World& world, const Settings& settings, ServiceOptions options) {
    // No settings are handed over here, so input starts from InputSettings::defaults().
    install_input(world);
    install_ui(world);
    install_render(world, settings.quality);
    install_physics(world);
    install_animation(world);
    install_audio(world);
    install_vehicles(world);
    // With simulated_ads false, settings.ads goes unread.
    if (options.simulated_ads) install_ads(world, settings.ads);
    install_application(world, options.headless, app_info(settings));
    install_android(world, settings.garage.installed_store_apps);
    install_developer_panel(world, settings.developer_panel);
    install_control_layout_switch(world);
    install_unsaved_progress_retry(world);
}

}  // namespace hw
