/*
 * Turns a touch group on and a list of desktop objects off, or the reverse, each time Switch runs.
 * The choice is not stored: touch_on reads it from whether the group is active in the hierarchy.
 * Both start and Switch finish in show_layout, which writes the texts from that state.
 */
#include "engine/app/control_layout_switch.h"

#include "platform/game_object.h"

namespace hw {

namespace {

constexpr const char* kToTouch = "Touch controls";
constexpr const char* kToDesktop = "Keyboard and mouse";

}  // namespace

void ControlLayoutSwitch::warn(const std::string& what) {
    world().log().warning("ControlLayoutSwitch on \"" + game_object().name() + "\": " + what);
}

bool ControlLayoutSwitch::touch_on() const {
    GameObject* group = touch.get();
    return group != nullptr && group->active_in_hierarchy();
}

void ControlLayoutSwitch::start() {
    if (!touch) warn("no touch controls to switch to");
    show_layout();
}

void ControlLayoutSwitch::Switch() {
    GameObject* group = touch.get();
    if (group == nullptr) {
        warn("no touch controls to switch to; the layout stays");
        return;
    }
    // Read once before any change, since the next lines alter what touch_on returns.
    const bool to_touch = !touch_on();
    if (to_touch) {
        // One inactive parent would keep the group inactive in the hierarchy, so the whole chain
        // is switched on.
        for (GameObject* at = group; at != nullptr; at = at->parent())
            if (!at->active_self()) at->set_active(true);
    } else {
        group->set_active(false);
    }
    for (std::size_t i = 0; i < desktop.size(); ++i) {
        GameObject* object = desktop[i].get();
        if (object == nullptr) {
            warn("desktop control " + std::to_string(i + 1) + " is gone; skipped");
            continue;
        }
        // Acts only on objects still in the old layout's state, avoiding needless set_active
        // calls.
        if (object->active_self() == to_touch) object->set_active(!to_touch);
    }
    show_layout();
}

void ControlLayoutSwitch::show_layout() {
    const bool on = touch_on();
    // The label names the layout a click leads to, the hint the one in use.
    if (Text* text = label.get())
        text->set_text(on ? kToDesktop : kToTouch);
    else
        warn("no label to name the other layout");
    if (Text* text = hint.get()) text->set_text(on ? touch_hint : desktop_hint);
}

void install_control_layout_switch(World& world) {
    world.scripts().add<ControlLayoutSwitch>("ControlLayoutSwitch");
}

}  // namespace hw
