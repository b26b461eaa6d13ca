// The start-up scene: the ad network's start and the way out.

#include "flow/FirstScene.h"

#include "platform/ads/ad_network.h"
#include "platform/world.h"

namespace hw {

namespace {

/// The ad network's own log level for the whole run.
constexpr int kAdNetworkLogLevel = 3;

}  // namespace

void FirstScene::start() {
    World& game = world();
    AdNetwork& network = ad_network(game);
    network.StartNetwork(
        network.ids().application_key,
        [&game](const std::string& network_name) {
            game.log().info(network_name + " Initialized Successfully.");
        },
        [&game](const AdInitError& error) { game.log().info(error.to_string()); });
    network.SetConsent(true);
    network.SetLogLevel(kAdNetworkLogLevel);
}

void FirstScene::ChangeScenes(const std::string& sceneName) {
    world().load_scene(sceneName);
}

}  // namespace hw
