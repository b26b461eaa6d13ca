#pragma once
// SDL events to the game's input: keys, mouse, wheel, fingers and the gamepad go to the input
// service as queued changes, the pointer and the first finger go to the interface service.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_service.h"
#include "engine/ui/ui_service.h"
#include "engine/view/screen_mapping.h"
#include "engine/window/touch_layout.h"
#include "platform/math/vector2.h"

namespace hw::window {

/// What an event asks of the window itself rather than of the game.
enum class WindowCommand {
    kNone,
    kQuit,             ///< the window was closed
    kToggleStats,      ///< F3: frames per second and time scale
    kToggleInspector,  ///< F1: the scene inspector
    kScreenshot,       ///< F12: save the next frame as a PNG
};

/// How the mouse is read.
struct EventMapperOptions {
    /// The mouse is a finger (left button down = touching); holding Ctrl adds a second finger
    /// mirrored about the first finger's starting point, for pinches. The game sees no mouse.
    bool mouse_is_finger = false;
    /// Left stick values below this (0..1) count as the stick at rest.
    float stick_dead_zone = 0.2f;
};

/// Turns SDL events into input changes for the next frame's snapshot and pointer calls on the
/// interface. Owned by the window; the services must outlive it (the interface may be null).
/// Window points are mapped to the game's screen pixels with the current window size. A finger
/// that lands on a hold zone (the touch driving controls) is that control's finger until it
/// lifts: it holds the zone's axis while it rests on the zone, and it is neither a touch of the
/// game nor the interface's pointer.
class EventMapper {
public:
    EventMapper(InputService& input, UiService* ui, EventMapperOptions options = {});
    ~EventMapper();
    EventMapper(const EventMapper&) = delete;
    EventMapper& operator=(const EventMapper&) = delete;

    /// The window's size in points (what SDL's mouse and finger coordinates count in).
    void set_window_size(Vector2 points) { mapping_.window_size = points; }
    /// The game's screen size in pixels (the drawable's size: the interface is laid out on it).
    void set_screen_size(Vector2 pixels) { mapping_.reference_size = pixels; }
    /// Feeds one event; returns what it asks of the window (most events: nothing).
    WindowCommand handle(const SDL_Event& event);
    /// Lets go of everything held (keys, buttons, fingers, sticks): the window lost the focus.
    void release_all();
    /// Tells the mapper whether SDL reports relative motion (the pointer is locked).
    void set_pointer_locked(bool locked) { pointer_locked_ = locked; }
    /// The mapping from window points to the game's screen pixels.
    const view::ScreenMapping& mapping() const { return mapping_; }
    /// Number of fingers down (real ones and the mouse's).
    std::size_t fingers_down() const { return fingers_.size(); }
    /// Number of gamepads open.
    std::size_t gamepads_open() const { return gamepads_.size(); }
    /// Replaces the zones fingers can hold (screen pixels); fingers already on a control hold
    /// whatever zone now lies under them, and let go of the axes of zones that went away.
    void set_hold_zones(std::vector<TouchHoldZone> zones);
    /// The zones fingers can hold now.
    const std::vector<TouchHoldZone>& hold_zones() const { return zones_; }
    /// Number of fingers on the hold zones' controls.
    std::size_t control_fingers() const { return control_fingers_.size(); }

private:
    using FingerKey = std::pair<std::int64_t, std::int64_t>;  ///< touch device, finger

    void on_key(const SDL_KeyboardEvent& key, bool down);
    void on_mouse_motion(const SDL_MouseMotionEvent& motion);
    void on_mouse_button(const SDL_MouseButtonEvent& button, bool down);
    void on_finger(const SDL_TouchFingerEvent& finger);
    void on_stick(const SDL_ControllerAxisEvent& axis);
    void on_pad_button(const SDL_ControllerButtonEvent& button, bool down);
    /// Sends the gamepad's steering, driving and look axes (both of the right stick's) to the input after a
    /// stick or trigger moved.
    void update_pad_axes();
    void on_pad_added(int device_index);
    void on_pad_removed(SDL_JoystickID id);
    /// Tells the input that the gamepad is the device in use, once until another device is used.
    void tell_gamepad_used();

    int finger_down(FingerKey key, Vector2 screen_point);
    void finger_moved(FingerKey key, Vector2 screen_point);
    void finger_up(FingerKey key);
    void mirror_finger_begin();
    const TouchHoldZone* zone_at(Vector2 screen_point) const;
    void update_held_axes();
    Vector2 mirrored(Vector2 point) const { return mouse_finger_start_ * 2.0f - point; }
    Vector2 to_screen(float x, float y) const { return mapping_.window_to_screen({x, y}); }

    InputService& input_;
    UiService* ui_;
    EventMapperOptions options_;
    view::ScreenMapping mapping_;
    bool pointer_locked_ = false;
    std::set<int> keys_held_;
    std::set<int> mouse_buttons_held_;
    bool ctrl_held_ = false;
    struct Finger {
        int id = 0;  ///< the game's finger id: the lowest one free when it landed
        Vector2 at;  ///< latest screen point
    };
    std::map<FingerKey, Finger> fingers_;
    FingerKey ui_finger_{-1, -1};  ///< the finger driving the interface pointer
    bool ui_finger_down_ = false;
    bool mouse_finger_down_ = false;
    Vector2 mouse_finger_start_;
    std::vector<TouchHoldZone> zones_;
    std::map<FingerKey, Vector2> control_fingers_;  ///< fingers that landed on a hold zone
    std::map<std::string, float> held_axes_;        ///< axes the zones hold now, by name
    std::map<SDL_JoystickID, SDL_GameController*> gamepads_;
    float stick_x_ = 0.0f, stick_y_ = 0.0f;
    float look_x_ = 0.0f;                    ///< right stick across
    float look_y_ = 0.0f;                    ///< right stick up and down, up positive
    float gas_ = 0.0f, brake_ = 0.0f;        ///< right and left triggers, 0..1
    std::map<std::string, float> pad_sent_;  ///< the pad axes as last sent to the input
    bool jump_held_ = false;
    bool reset_held_ = false;
    SDL_JoystickID stick_owner_ = -1;
    bool gamepad_told_ = false;  ///< the input was told the gamepad is in use, nothing else used since
};

}  // namespace hw::window
