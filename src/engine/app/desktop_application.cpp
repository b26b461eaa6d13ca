// Opening web addresses with the desktop's opener.

#include "engine/app/desktop_application.h"

#include <utility>

#include "engine/app/detached_process.h"
#include "engine/app/web_address.h"

namespace hw {

DesktopApplication::DesktopApplication(World& world, AppInfo info, std::string opener)
    : Application(world, std::move(info)), opener_(std::move(opener)) {}

void DesktopApplication::open_url(std::string_view url) {
    Log& log = world().log();
    if (std::string problem = web_address_problem(url); !problem.empty()) {
        log.warning("open url refused \"" + printable_address(url) + "\": " + problem);
        return;
    }
    const std::string address(url);
    const std::string program = find_program(opener_);
    if (program.empty()) {
        log.warning("open url " + address + ": no program \"" + opener_ + "\" to open it with");
        return;
    }
    if (!start_detached(program, {address})) {
        log.warning("open url " + address + ": could not start " + program);
        return;
    }
    log.info("open url " + address);
}

}  // namespace hw
