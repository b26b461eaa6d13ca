// Button clicks: bound calls then listeners, error containment, targets and owners that went away.

#include <exception>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/button.h"
#include "platform/world.h"

namespace hw {

namespace {

// Runs what a button click triggers and keeps a failing handler from stopping the others. click
// makes the bound calls first, through make_call, then runs the listeners, each group in stored
// order. Bound calls find their script and operation by name at each click, so a mismatch shows up
// as a warning in the world's log, while an exception is caught and logged as an error. Cloning
// takes two steps: clone copies the references as they are, and remap_refs then passes them
// through the clone context.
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

std::string call_text(const ButtonCall& call, std::size_t index) {
    return "call " + std::to_string(index + 1) + " (" + call.script + "." + call.operation + ")";
}

}  // namespace

void Button::make_call(const ButtonCall& call, std::size_t index) {
    const std::string prefix = "Button on \"" + game_object().name() + "\" in on_click: ";
    GameObject* target = call.target.get();
    if (!target) {
        world().log().warning(prefix + "the object of " + call_text(call, index) + " is gone; skipped");
        return;
    }
    Script* script = nullptr;
    // Takes the first script whose registered type name matches; other components fail the cast.
    // The search is over before anything is invoked, so an operation that changes the component
    // list cannot disturb this loop.
    for (const auto& component : target->components()) {
        auto* candidate = dynamic_cast<Script*>(component.get());
        if (candidate && candidate->script_type().name == call.script) {
            script = candidate;
            break;
        }
    }
    if (!script) {
        world().log().warning(prefix + "\"" + target->name() + "\" has no " + call.script + "; " +
                              call_text(call, index) + " skipped");
        return;
    }
    const Operation* operation = script->script_type().find_operation(call.operation);
    if (!operation) {
        world().log().warning(prefix + call.script + " has no operation \"" + call.operation + "\"; " +
                              call_text(call, index) + " skipped");
        return;
    }
    // The argument's kind must match what the operation declares before invoke receives it.
    if (argument_kind_of(call.argument) != operation->argument) {
        world().log().warning(prefix + call.script + "." + call.operation + " takes " +
                              argument_phrase(operation->argument) + "; " + call_text(call, index) +
                              " skipped");
        return;
    }
    try {
        operation->invoke(*script, call.argument);
    } catch (const std::exception& error) {
        log_listener_error(*this, script, error.what());
    } catch (...) {
        log_listener_error(*this, script, "unknown exception");
    }
}

void Button::add_listener(std::function<void()> listener) {
    // Calling an empty std::function throws, so empty ones are dropped here. The false flag marks
    // a listener without an owner, whose null reference must not be taken for an owner that is
    // gone.
    if (listener) listeners_.push_back(Listener{std::move(listener), Ref<Script>(), false});
}

void Button::add_listener(Script& owner, std::function<void()> listener) {
    if (listener) listeners_.push_back(Listener{std::move(listener), Ref<Script>(owner), true});
}

bool Button::click() {
    if (!interactable_ || !game_object().active_in_hierarchy()) return false;
    ++click_count_;
    // Works on a copy because an operation may change this button's calls while the loop runs.
    const std::vector<ButtonCall> bound = calls_;
    for (std::size_t i = 0; i < bound.size(); ++i)
        make_call(bound[i], i);
    // Drops listeners whose owner is gone. It runs after the bound calls, so owners they removed
    // are covered too.
    std::erase_if(listeners_, [](const Listener& listener) { return listener.owned && !listener.owner; });
    // Copied after the bound calls: a listener added by one of them runs in this click, while one
    // added by another listener waits for the next.
    const std::vector<Listener> calls = listeners_;
    for (const Listener& listener : calls) {
        Script* owner = listener.owner.get();
        // Checked again because an earlier listener in this loop may have removed the owner.
        if (listener.owned && !owner) continue;
        try {
            listener.call();
        } catch (const std::exception& error) {
            log_listener_error(*this, owner, error.what());
        } catch (...) {
            log_listener_error(*this, owner, "unknown exception");
        }
    }
    // True means the click was accepted, even if handlers were skipped or threw.
    return true;
}

Image* Button::image() const {
    if (auto* face = dynamic_cast<Image*>(target_graphic_.get())) return face;
    return game_object().get_component<Image>();
}

// Listeners and the click count are not carried over; the copy starts without them.
std::unique_ptr<Component> Button::clone(const CloneContext&) const {
    auto copy = std::make_unique<Button>();
    copy->target_graphic_ = target_graphic_;
    copy->colors_ = colors_;
    copy->interactable_ = interactable_;
    copy->calls_ = calls_;
    return copy;
}

void Button::remap_refs(const CloneContext& context) {
    context.remap(target_graphic_);
    for (ButtonCall& call : calls_) {
        context.remap(call.target);
        // An object passed as an argument is a reference too, and without this step it would keep
        // pointing where the source's does.
        if (auto* object = std::get_if<ObjectRef>(&call.argument)) context.remap(*object);
    }
}

}  // namespace hw
