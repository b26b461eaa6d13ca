// Recording the addresses a headless run would open.

#include "engine/app/headless_application.h"

#include "engine/app/web_address.h"

namespace hw {

void HeadlessApplication::open_url(std::string_view url) {
    if (std::string problem = web_address_problem(url); !problem.empty()) {
        world().log().warning("open url refused \"" + printable_address(url) + "\": " + problem);
        return;
    }
    opened_.emplace_back(url);
    world().log().info("open url " + std::string(url) + " (headless)");
}

}  // namespace hw
