#pragma once
// Puts the desktop Android model into a world.

#include <string>
#include <vector>

#include "engine/android/desktop_android.h"
#include "platform/world.h"

namespace hw {

/// Adds a DesktopAndroid under the AndroidBridge interface (so android_bridge(world) finds it)
/// with the store apps `installed_store_apps` counted as installed (the settings'
/// android.installed_store_apps; none by default). Call while setting the world up; a second call
/// warns and returns the bridge already there.
AndroidBridge& install_android(World& world, std::vector<std::string> installed_store_apps = {});

}  // namespace hw
