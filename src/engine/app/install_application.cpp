// The application service of a world.

#include "engine/app/install_application.h"

#include <memory>
#include <utility>

#include "engine/app/desktop_application.h"
#include "engine/app/headless_application.h"

namespace hw {

AppInfo app_info(const Settings& settings) {
    return AppInfo{settings.package_id, settings.garage.social_page_url};
}

Application& install_application(World& world, bool headless, AppInfo info) {
    // The earlier service wins even when it is of the other kind: `headless` and `info` of this
    // call are then ignored.
    if (Application* existing = world.service<Application>()) {
        world.log().warning("install_application: the world has an application already; keeping it");
        return *existing;
    }
    // Both kinds are added under the Application interface, the same type the check above looks
    // up, so a later call finds either one.
    if (headless)
        return world.add_service<Application>(std::make_unique<HeadlessApplication>(world, std::move(info)));
    return world.add_service<Application>(std::make_unique<DesktopApplication>(world, std::move(info)));
}

Application& install_application(World& world, bool headless) {
    return install_application(world, headless, app_info(Settings{}));
}

}  // namespace hw
