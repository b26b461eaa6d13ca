// The Android bridge of a desktop world.

#include "engine/android/install_android.h"

#include <memory>
#include <utility>

namespace hw {

// Keeps a bridge the world already has, warning and ignoring the new package list; otherwise hands
// the world a new DesktopAndroid that writes to the world's own log.
AndroidBridge& install_android(World& world, std::vector<std::string> installed_store_apps) {
    if (AndroidBridge* existing = world.service<AndroidBridge>()) {
        world.log().warning("install_android: the world has an Android bridge already; keeping it");
        return *existing;
    }
    return world.add_service<AndroidBridge>(
        std::make_unique<DesktopAndroid>(world.log(), std::move(installed_store_apps)));
}

}  // namespace hw
