#pragma once
// The player's choice between a scene's keyboard-and-mouse controls and its touch controls, made
// from a button in the scene (the window's --touch makes the same choice when the scene loads).

#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace hw {

/// Switches between two control layouts of one scene: `touch` (the group holding the touch
/// character and touch camera) and `desktop` (the keyboard-and-mouse character and camera). The
/// touch layout on means `touch` and its switched-off parents on and every `desktop` object off,
/// as the window's touch layout leaves the scene; the keyboard-and-mouse layout is the reverse.
/// The button `label` names the layout a click switches to ("Touch controls" or "Keyboard and
/// mouse") and `hint` (optional) shows the controls of the layout in use. Unset or removed
/// objects are skipped with one warning each; the switch goes on with the others.
class ControlLayoutSwitch final : public Script {
public:
    ObjectRef touch;                 ///< group of the touch controls, off in the desktop layout
    std::vector<ObjectRef> desktop;  ///< keyboard-and-mouse controls, off in the touch layout
    Ref<Text> label;                 ///< the switch button's label
    Ref<Text> hint;                  ///< optional line telling the controls in use
    std::string desktop_hint;        ///< `hint` text while the keyboard and mouse are in use
    std::string touch_hint;          ///< `hint` text while the touch controls are in use

    /// Labels the button for the layout the scene starts in (the window may have chosen touch).
    void start();
    /// Switches to the other layout and relabels the button.
    void Switch();
    /// True while the touch layout is on (`touch` active in the scene).
    bool touch_on() const;

    template <class O>
    static void operations(O& o) {
        o("Switch", &ControlLayoutSwitch::Switch);
    }

    template <class V>
    void fields(V& v) {
        v("touch", touch);
        v("desktop", desktop);
        v("label", label);
        v("hint", hint);
        v("desktop_hint", desktop_hint);
        v("touch_hint", touch_hint);
    }

private:
    void show_layout();
    void warn(const std::string& what);
};

/// Registers ControlLayoutSwitch. Called once, while the world is set up.
void install_control_layout_switch(World& world);

}  // namespace hw
