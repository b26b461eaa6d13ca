#pragma once
// Buttons of the menus: calls bound in scene files and click listeners registered by the scripts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handles.h"
#include "platform/math/color.h"
#include "platform/script.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace hw {

/// The tints a button's face takes in its states; kept for the scripts and the renderer.
struct ButtonColors {
    Color normal = Color::kWhite;                  ///< at rest
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};  ///< under the pointer
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};      ///< held down
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};     ///< not interactable
};

/// One call a button makes on every click, as a scene file binds it: operation `operation` of
/// the first script of class `script` on `target`, with `argument` (of the operation's kind).
struct ButtonCall {
    ObjectRef target;            ///< the object carrying the script
    std::string script;          ///< the script class name, as registered
    std::string operation;       ///< the name of one of the class's operations
    OperationArgument argument;  ///< the value passed; empty for an operation without argument
};

/// A clickable control. Scene files bind calls to script operations; scripts register listeners
/// (usually in start()); the input, the app or a test clicks it. A click fires only while the
/// object is active in the hierarchy and the button is interactable; it makes the bound calls
/// in list order, then runs the listeners in registration order. A call or listener that throws
/// is logged as one error line and the others still run; a call whose object is gone, or lacks
/// the script or the operation, is skipped with one warning. Bound calls are copied with
/// instantiate (their objects redirected into the copy); listeners are not (scripts of the copy
/// register their own).
class Button final : public Component {
public:
    /// Appends a bound call, made on every click before the listeners. A call whose script is on
    /// an inactive object or is switched off is still made.
    void add_call(ButtonCall call) { calls_.push_back(std::move(call)); }
    /// Replaces the bound calls.
    void set_calls(std::vector<ButtonCall> calls) { calls_ = std::move(calls); }
    /// The bound calls, in the order they are made.
    const std::vector<ButtonCall>& calls() const { return calls_; }

    /// Adds a listener. It must not outlive what it captures: a script capturing `this` should
    /// use the owner overload below. Errors are logged as `Button on "<object>" in on_click: ...`.
    void add_listener(std::function<void()> listener);
    /// Adds a listener owned by `owner`: skipped (and dropped) once the owner is removed, and
    /// its errors are logged as `<Script> on "<owner object>" in on_click: ...`.
    void add_listener(Script& owner, std::function<void()> listener);
    /// Adds `method` of `script` as an owned listener.
    template <class T>
    void add_listener(T& script, void (T::*method)()) {
        static_assert(std::is_base_of_v<Script, T>, "a member listener belongs to a script");
        T* target = &script;
        add_listener(static_cast<Script&>(script), [target, method] { (target->*method)(); });
    }
    /// Forgets every listener.
    void remove_all_listeners() { listeners_.clear(); }
    /// Number of registered listeners (owned ones whose owner is gone still count until the next click).
    std::size_t listener_count() const { return listeners_.size(); }

    /// Performs a click: makes the bound calls, then runs the listeners, when the button is
    /// active and interactable. Returns true when it fired. Called by the interface service, the
    /// app and tests.
    bool click();
    /// Number of clicks that fired since the button was made.
    std::uint64_t click_count() const { return click_count_; }

    /// False makes the button ignore clicks (true by default).
    bool interactable() const { return interactable_; }
    /// Switches the button's response to clicks.
    void set_interactable(bool interactable) { interactable_ = interactable; }
    /// The tints of the button's states.
    const ButtonColors& colors() const { return colors_; }
    /// Replaces the tints of the button's states.
    void set_colors(const ButtonColors& colors) { colors_ = colors; }
    /// The graphic the button tints (its face); may be unset.
    const Ref<Graphic>& target_graphic() const { return target_graphic_; }
    /// Sets the graphic the button tints.
    void set_target_graphic(Ref<Graphic> graphic) { target_graphic_ = graphic; }
    /// The button's face as an image: the target graphic when it is an Image, otherwise the Image
    /// on the button's own object; nullptr when there is none.
    Image* image() const;

    std::unique_ptr<Component> clone(const CloneContext& context) const override;
    void remap_refs(const CloneContext& context) override;

private:
    struct Listener {
        std::function<void()> call;
        Ref<Script> owner;
        bool owned = false;
    };

    void make_call(const ButtonCall& call, std::size_t index);

    std::vector<ButtonCall> calls_;
    std::vector<Listener> listeners_;
    Ref<Graphic> target_graphic_;
    ButtonColors colors_;
    std::uint64_t click_count_ = 0;
    bool interactable_ = true;
};

}  // namespace hw
