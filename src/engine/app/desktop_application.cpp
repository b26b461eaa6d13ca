// Opening web addresses with the desktop's opener.

#include "engine/app/desktop_application.h"

#include <utility>

#include "engine/app/detached_process.h"
#include "engine/app/web_address.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// Opens `url` in a new browser tab, never in the game's own page; 0 when there is no browser window.
EM_JS(int, hw_open_in_new_tab, (const char* url), {
    if (typeof window == 'undefined' || typeof window.open != 'function') return 0;
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
});
// clang-format on
#endif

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
#ifdef __EMSCRIPTEN__
    if (hw_open_in_new_tab(address.c_str()))
        log.info("open url " + address);
    else
        log.warning("open url " + address + ": no browser window to open it in");
    return;
#endif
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
