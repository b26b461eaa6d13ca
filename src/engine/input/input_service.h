#pragma once
// The input service: takes one snapshot of the devices per frame from a scripted timeline and
// from changes queued by tests, and answers the scripts' reads from it.

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_change.h"
#include "engine/input/input_settings.h"
#include "engine/input/input_timeline.h"
#include "engine/input/touch_list.h"
#include "platform/input.h"
#include "platform/world.h"

namespace hw {

/// Implements Input for one world. At each frame's start (on_frame_begin) it applies, in order,
/// the changes queued since the previous frame and the timeline's changes that have come due,
/// then fixes the frame's pressed and released flags, axes and touch phases; every read until the
/// next frame sees that snapshot. Only set_cursor_locked and set_cursor_visible act at once.
/// Created by install_input; owned by the world.
class InputService final : public Input {
public:
    /// A service for `world` (whose log gets the warnings) with the given bindings.
    explicit InputService(World& world, InputSettings settings = InputSettings::defaults());

    // The reads of Input, documented there.
    float get_axis(std::string_view name) const override;
    float get_axis_raw(std::string_view name) const override;
    bool get_button(std::string_view name) const override;
    bool get_button_down(std::string_view name) const override;
    bool get_button_up(std::string_view name) const override;
    bool get_key(KeyCode key) const override;
    bool get_key_down(KeyCode key) const override;
    bool get_key_up(KeyCode key) const override;
    bool get_mouse_button(int button) const override;
    bool get_mouse_button_down(int button) const override;
    bool get_mouse_button_up(int button) const override;
    Vector2 mouse_position() const override;
    bool cursor_locked() const override { return cursor_locked_; }
    void set_cursor_locked(bool locked) override;
    bool cursor_visible() const override { return cursor_visible_ && !cursor_locked_; }
    void set_cursor_visible(bool visible) override { cursor_visible_ = visible; }
    int touch_count() const override { return touches_.count(); }
    Touch touch(int index) const override;
    InputDevice last_device() const override { return last_device_; }

    /// Takes the frame's snapshot (frame step 3).
    void on_frame_begin(World& world) override;

    // --- sources --------------------------------------------------------------------------
    /// Replays `timeline` from the next frame on (its frame 0), replacing any timeline playing.
    void play(InputTimeline timeline);
    /// True when the timeline gave all its changes (or none is playing).
    bool timeline_finished() const { return timeline_.finished(); }
    /// Queues a device change for the next snapshot.
    void queue(InputChange change) { pending_.push_back(std::move(change)); }
    /// Queues a key going down.
    void press_key(KeyCode key) { queue(InputChange::key_down(key)); }
    /// Queues a key being let go.
    void release_key(KeyCode key) { queue(InputChange::key_up(key)); }
    /// Queues a named button going down by itself.
    void press_button(std::string_view name) { queue(InputChange::button_down(name)); }
    /// Queues a named button being let go.
    void release_button(std::string_view name) { queue(InputChange::button_up(name)); }
    /// Queues holding an axis at `value` until release_axis.
    void set_axis(std::string_view name, float value) { queue(InputChange::axis_set(name, value)); }
    /// Queues handing an axis back to its keys or pointer.
    void release_axis(std::string_view name) { queue(InputChange::axis_release(name)); }
    /// Queues pointer motion of `delta` pixels.
    void move_mouse(Vector2 delta) { queue(InputChange::mouse_move(delta)); }
    /// Queues placing the pointer at `position` pixels (no motion).
    void set_mouse_position(Vector2 position) { queue(InputChange::mouse_position(position)); }
    /// Queues a mouse button going down.
    void press_mouse_button(int button) { queue(InputChange::mouse_button_down(button)); }
    /// Queues a mouse button being let go.
    void release_mouse_button(int button) { queue(InputChange::mouse_button_up(button)); }
    /// Queues turning the wheel by `notches` (positive away from the player).
    void scroll(float notches) { queue(InputChange::scroll(notches)); }
    /// Queues a finger landing.
    void begin_touch(int finger, Vector2 position) { queue(InputChange::touch_begin(finger, position)); }
    /// Queues a finger moving to `position`.
    void move_touch(int finger, Vector2 position) { queue(InputChange::touch_move(finger, position)); }
    /// Queues a finger lifting where it is.
    void end_touch(int finger) { queue(InputChange::touch_end(finger)); }
    /// Queues the system cancelling a touch.
    void cancel_touch(int finger) { queue(InputChange::touch_cancel(finger)); }
    /// Queues telling that the player used `device` (for changes that do not tell it themselves).
    void used_device(InputDevice device) { queue(InputChange::device_used(device)); }

    /// The bindings in use.
    const InputSettings& settings() const { return settings_; }
    /// The screen the pointer lives on changed size (a window's drawable), pixels: the locked
    /// pointer is held at its new centre. Sides below 1 or non-finite are ignored.
    void set_screen_size(Vector2 pixels) {
        if (!(pixels.x >= 1.0f && pixels.y >= 1.0f && pixels.x < 1e9f && pixels.y < 1e9f)) return;
        settings_.screen_size = pixels;
        if (cursor_locked_) mouse_position_ = screen_centre();
    }

private:
    struct AxisState {
        float value = 0.0f;
        float raw = 0.0f;
        std::optional<float> held_at;
    };
    struct ButtonState {
        bool direct_held = false;
        bool direct_down = false;
        bool direct_up = false;
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void apply(const InputChange& change);
    /// Keeps the device a change came from as the one used last.
    void note_device(const InputChange& change);
    /// The parts of apply for a named button, a named axis, the mouse's motion, place and wheel,
    /// and a finger (each warns and ignores a change it cannot take).
    void apply_button(const InputChange& change);
    void apply_axis(const InputChange& change);
    void apply_mouse(const InputChange& change);
    void apply_touch(const InputChange& change);
    void set_key(int code, bool down);
    void set_mouse_button(int button, bool down);
    /// Moves the pointer axes by a held stick and holds its mouse button (see StickDrag).
    void apply_stick_drag(float dt);
    /// True when the stick drag holds `button` this frame.
    bool stick_holds(std::size_t button) const {
        return stick_drag_ && static_cast<int>(button) == settings_.stick_drag.mouse_button;
    }
    void update_buttons();
    void update_axes(float dt);
    int axis_index(std::string_view name) const;
    int button_index(std::string_view name) const;
    const AxisState* find_axis(std::string_view name) const;
    const ButtonState* find_button(std::string_view name) const;
    bool key_in_range(KeyCode key) const;
    bool mouse_button_in_range(int button) const;
    void warn_once(std::string text) const;
    Vector2 screen_centre() const { return settings_.screen_size * 0.5f; }

    World& world_;
    InputSettings settings_;
    std::vector<AxisState> axes_;
    std::vector<ButtonState> buttons_;
    std::bitset<kKeyCodeCount> keys_held_, keys_down_, keys_up_;
    std::bitset<kMouseButtonCount> mouse_held_, mouse_down_, mouse_up_;
    Vector2 mouse_position_;
    Vector2 mouse_motion_;
    bool stick_drag_ = false;
    InputDevice last_device_ = InputDevice::kKeyboard;  ///< a held stick drags the pointer this frame
    float scroll_notches_ = 0.0f;
    bool cursor_locked_ = false;
    bool cursor_visible_ = true;
    TouchList touches_;
    std::vector<InputChange> pending_;
    std::vector<InputChange> due_;
    InputTimelinePlayer timeline_;
    mutable std::vector<std::string> warned_;
};

}  // namespace hw
