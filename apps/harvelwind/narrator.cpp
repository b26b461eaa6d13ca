// Tells what a player of the headless game sees happen.

#include "narrator.h"

#include <algorithm>

#include "interface_view.h"
#include "progress/progress_keys.h"

namespace hw {

namespace {

// The slash test keeps siblings with a common prefix apart: "Canvas/Menu2" is not below
// "Canvas/Menu", but "Canvas/Menu/Shop" is. A path is not below itself.
bool starts_below(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

/// Entries of `paths` that are not below another entry of `paths`.
std::vector<std::string> outermost(const std::vector<std::string>& paths) {
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        // From "Canvas/Menu" and "Canvas/Menu/Shop" only the first is kept, so a panel that opens
        // with its children gives one line.
        bool nested = std::any_of(paths.begin(), paths.end(),
                                  [&](const std::string& other) { return starts_below(path, other); });
        if (!nested) kept.push_back(path);
    }
    return kept;
}

// Entries of `from` that `in` lacks, in the order of `from`.
std::vector<std::string> missing_from(const std::vector<std::string>& from,
                                      const std::vector<std::string>& in) {
    std::vector<std::string> missing;
    for (const std::string& path : from)
        if (std::find(in.begin(), in.end(), path) == in.end()) missing.push_back(path);
    return missing;
}

}  // namespace

// What is visible now and the present balance count as already told, so only later changes are
// narrated.
Narrator::Narrator(World& world, Transcript& transcript)
    : transcript_(transcript), shown_(visible_panels(world)), coins_(progress::coins(world.prefs())) {
    panels_dirty_ = false;
}

void Narrator::on_frame_end(World& world) {
    catch_up(world);
}

// Can be called repeatedly: each step remembers what it told, so a second call without changes
// prints nothing.
void Narrator::catch_up(World& world) {
    tell_panels(world);
    tell_coins(world);
    if (world.quit_requested() && !quit_told_) {
        quit_told_ = true;
        transcript_.line("   the game asks to quit");
    }
}

void Narrator::on_scene_loaded(World& world) {
    transcript_.line("== scene \"" + world.scene_name() + "\"");
    // Forgetting the old panels avoids a "hides" line for each one that went with its scene; the
    // next catch-up lists the new scene's panels as shown.
    shown_.clear();
    panels_dirty_ = true;
}

void Narrator::on_time_scale_changed(World&, float before, float after) {
    transcript_.line("   time scale " + format_number(before) + " -> " + format_number(after));
}

void Narrator::tell_panels(World& world) {
    if (!panels_dirty_) return;
    panels_dirty_ = false;
    std::vector<std::string> now = visible_panels(world);
    for (const std::string& path : outermost(missing_from(shown_, now)))
        transcript_.line("   hides " + path);
    for (const std::string& path : outermost(missing_from(now, shown_)))
        transcript_.line("   shows " + path);
    shown_ = std::move(now);
}

void Narrator::tell_coins(World& world) {
    const std::int32_t now = progress::coins(world.prefs());
    if (now == coins_) return;
    // Widened first, since the difference of two int32 balances may not fit in an int32. A minus
    // sign comes from to_string, a plus has to be added.
    const std::int64_t change = static_cast<std::int64_t>(now) - coins_;
    transcript_.line("   coins " + std::to_string(coins_) + " -> " + std::to_string(now) + " (" +
                     (change > 0 ? "+" : "") + std::to_string(change) + ")");
    coins_ = now;
}

}  // namespace hw
