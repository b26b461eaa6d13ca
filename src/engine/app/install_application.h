#pragma once
// Puts the application service into a world.

#include "engine/settings/settings.h"
#include "platform/application.h"
#include "platform/world.h"

namespace hw {

/// The application's identity as the settings give it (package id, social page address).
AppInfo app_info(const Settings& settings);

/// Adds the Application service with `info`: a HeadlessApplication (records and logs addresses)
/// when `headless`, else a DesktopApplication (hands them to xdg-open). Call while setting the
/// world up; a second call warns and returns the service already there.
Application& install_application(World& world, bool headless, AppInfo info);

/// Same with the identity of the default settings.
Application& install_application(World& world, bool headless);

}  // namespace hw
