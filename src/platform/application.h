#pragma once
// The running application as the scripts see it: its identity, opening web addresses, quitting.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/world.h"

namespace hw {

/// What the build knows about itself; the values come from the settings file.
struct AppInfo {
    std::string package_id;       ///< the game's Android package id, carried by the store links
    std::string social_page_url;  ///< the address of the game's social page
};

/// The application a world runs in, a service: `application(world)`. Installed by the app (and by
/// tests) with install_application; lives as long as its world.
class Application : public WorldService {
public:
    /// An application for `world`, which owns the service and outlives it.
    Application(World& world, AppInfo info) : world_(world), info_(std::move(info)) {}

    /// The game's Android package id.
    const std::string& package_id() const { return info_.package_id; }
    /// The address of the game's social page.
    const std::string& social_page_url() const { return info_.social_page_url; }

    /// Hands `url` to the system's browser. Only http and https addresses are opened; any other
    /// text is refused with a warning. Returns at once and never throws; a failure is logged.
    virtual void open_url(std::string_view url) = 0;
    /// Asks the app to stop after the current frame.
    void quit() { world_.request_quit(); }

protected:
    /// The world the service belongs to.
    World& world() const { return world_; }

private:
    World& world_;
    AppInfo info_;
};

/// The world's application service; throws (caught at the hook boundary and logged) when none is
/// installed.
inline Application& application(World& world) {
    Application* service = world.service<Application>();
    if (!service) throw std::runtime_error("no application service in this world");
    return *service;
}

}  // namespace hw
