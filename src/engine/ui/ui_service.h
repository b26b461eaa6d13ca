#pragma once
// Clicks on the interface: hit tests by screen point and buttons found by path or label.

#include <string_view>
#include <vector>

#include "engine/ui/ui_screen.h"
#include "platform/handles.h"
#include "platform/math/vector2.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/world.h"

namespace hw {

/// The interface service: turns a click at a screen point, or a button named by the app or a
/// test, into Button::click(). Registered with install_ui(); lives as long as its world. Draw
/// order is the scene's hierarchy order (roots in creation order, each object before its
/// children, children in attach order): what comes later is drawn on top.
class UiService final : public WorldService {
public:
    /// A service for `world`, which must outlive it (the world owns it).
    explicit UiService(World& world) : world_(world) {}

    /// Clicks the topmost button that is active in the hierarchy, interactable and whose own
    /// RectTransform contains `screen_point` (pixels). Returns the button clicked, or nullptr
    /// when the point hits none.
    Button* click_at(Vector2 screen_point);
    /// Clicks the button found by `path_or_label`: an object path ("Canvas/Pause") or name whose
    /// object carries a Button, else the first button in draw order with a Text of exactly that
    /// text on its object or below. Returns true when the button fired; a warning is logged when
    /// no button was found or it did not fire (inactive or not interactable).
    bool click(std::string_view path_or_label);
    /// The button `click` would use, or nullptr.
    Button* find_button(std::string_view path_or_label) const;
    /// Every button of the scene's active objects in draw order.
    std::vector<Button*> buttons_in_draw_order() const;

    // --- the screen ----------------------------------------------------------------------------
    /// The screen the interface is laid out on (the input settings' screen until set).
    UiScreen screen() const;
    /// Sets the screen size, pixels (the window's drawable, a page's canvas, a layout check's
    /// size); sides below 1 are taken as 1.
    void set_screen_size(Vector2 pixels);
    /// Sets the safe-area insets, pixels (a phone's notch and rounded corners).
    void set_safe_area(ScreenInsets insets);
    /// Sets the device pixels per CSS pixel (the page's devicePixelRatio; 1 by default).
    void set_css_scale(float scale);

    // --- pointer state (the window's mouse and first finger) --------------------------------
    /// The pointer moved to `screen_point` (pixels, origin bottom-left): the button under it
    /// becomes the hovered one, and a slider being dragged follows it.
    void pointer_moved(Vector2 screen_point);
    /// The pointer went down at `screen_point`: the topmost control there (an active,
    /// interactable button, or an active slider) is pressed; a slider starts being dragged and
    /// takes the value under the point at once.
    void pointer_down(Vector2 screen_point);
    /// The pointer came up at `screen_point`: the pressed button is clicked when it is still the
    /// topmost button there (press and release on the same button); a drag ends. Returns the
    /// button clicked, or nullptr.
    Button* pointer_up(Vector2 screen_point);
    /// The pointer left the game (window lost, touch cancelled): nothing is hovered, pressed or
    /// dragged any more, and nothing is clicked.
    void pointer_cancelled();
    /// The button under the pointer, or nullptr (also once that button is removed).
    Button* hovered_button() const { return hovered_.get(); }
    /// The button the pointer went down on and is still held over, or nullptr.
    Button* pressed_button() const;
    /// The slider being dragged, or nullptr.
    Slider* dragged_slider() const { return dragged_.get(); }

private:
    /// The topmost control at `screen_point`: a button that is interactable or a slider.
    struct Hit {
        Button* button = nullptr;
        Slider* slider = nullptr;
    };
    Hit topmost_at(Vector2 screen_point) const;

    World& world_;
    bool screen_set_ = false;
    UiScreen screen_;
    Ref<Button> hovered_;
    Ref<Button> pressed_;
    Ref<Slider> dragged_;
    bool pressed_inside_ = false;
};

}  // namespace hw
