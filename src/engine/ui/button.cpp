// Button clicks: listener order, error containment, owners that went away.

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/button.h"
#include "platform/world.h"

namespace hw {

namespace {

void log_listener_error(const Button& button, Script* owner, const char* what) {
    std::string line;
    if (owner) {
        line = owner->script_type().name + " on \"" + owner->game_object().name() + "\"";
    } else {
        line = "Button on \"" + button.game_object().name() + "\"";
    }
    line += " in on_click: ";
    line += what;
    button.world().log().error(line);
}

}  // namespace

void Button::add_listener(std::function<void()> listener) {
    if (listener) listeners_.push_back(Listener{std::move(listener), Ref<Script>(), false});
}

void Button::add_listener(Script& owner, std::function<void()> listener) {
    if (listener) listeners_.push_back(Listener{std::move(listener), Ref<Script>(owner), true});
}

bool Button::click() {
    if (!interactable_ || !game_object().active_in_hierarchy()) return false;
    ++click_count_;
    std::erase_if(listeners_, [](const Listener& listener) { return listener.owned && !listener.owner; });
    const std::vector<Listener> calls = listeners_;
    for (const Listener& listener : calls) {
        Script* owner = listener.owner.get();
        if (listener.owned && !owner) continue;
        try {
            listener.call();
        } catch (const std::exception& error) {
            log_listener_error(*this, owner, error.what());
        } catch (...) {
            log_listener_error(*this, owner, "unknown exception");
        }
    }
    return true;
}

Image* Button::image() const {
    if (auto* face = dynamic_cast<Image*>(target_graphic_.get())) return face;
    return game_object().get_component<Image>();
}

std::unique_ptr<Component> Button::clone(const CloneContext&) const {
    auto copy = std::make_unique<Button>();
    copy->target_graphic_ = target_graphic_;
    copy->colors_ = colors_;
    copy->interactable_ = interactable_;
    return copy;
}

void Button::remap_refs(const CloneContext& context) {
    context.remap(target_graphic_);
}

}  // namespace hw
