// Registration of the ad networks.

#include "engine/ads/install_ads.h"

#include <memory>
#include <stdexcept>

namespace hw {

namespace {

template <class Network, class... Args>
Network& install(World& world, const char* call, Args&&... args) {
    // The lookup goes through the AdNetwork interface, so it finds a network of either kind, and
    // the cast then tells whether it is the kind asked for. When the existing one is kept, the new
    // arguments are dropped and its settings stay as they were.
    if (AdNetwork* existing = world.service<AdNetwork>()) {
        auto* same = dynamic_cast<Network*>(existing);
        if (!same) throw std::logic_error(std::string(call) + ": the world already has another ad network");
        world.log().warning(std::string(call) + ": the world already has an ad network; keeping it");
        return *same;
    }
    auto network = std::make_unique<Network>(world, std::forward<Args>(args)...);
    // The reference is taken before the move below, which leaves the unique_ptr empty.
    Network& ref = *network;
    world.add_service<AdNetwork>(std::move(network));
    return ref;
}

}  // namespace

SimulatedAdNetwork& install_ads(World& world, const AdSettings& settings) {
    return install<SimulatedAdNetwork>(world, "install_ads", settings);
}

ScriptedAdNetwork& install_scripted_ads(World& world, AdIds ids) {
    return install<ScriptedAdNetwork>(world, "install_scripted_ads", std::move(ids));
}

}  // namespace hw
