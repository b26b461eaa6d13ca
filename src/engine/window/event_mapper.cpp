// SDL events to queued input changes and interface pointer calls.

#include "engine/window/event_mapper.h"

#include <algorithm>
#include <cmath>

#include "engine/window/sdl_keys.h"

namespace hw::window {

namespace {

/// The touch device key of the mouse's fingers (SDL's own ids are >= 0 or SDL_MOUSE_TOUCHID).
constexpr std::int64_t kMouseFingers = -100;
// Finger numbers on the mouse's touch device: the one under the pointer, and the second one that
// Ctrl adds.
constexpr std::int64_t kMouseFirst = 0;
constexpr std::int64_t kMouseMirror = 1;

// Names the input service knows these by; a press and its release must use the same one.
constexpr const char* kJumpButton = "Jump";
constexpr const char* kResetButton = "Reset";
constexpr const char* kLookAxis = "Look X";
constexpr const char* kLookUpAxis = "Look Y";
constexpr const char* kHorizontalAxis = "Horizontal";
constexpr const char* kVerticalAxis = "Vertical";

/// The game's mouse button for an SDL button: 0 left, 1 right, 2 middle; -1 for the others.
int game_mouse_button(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool is_ctrl(SDL_Keycode key) {
    return key == SDLK_LCTRL || key == SDLK_RCTRL;
}

}  // namespace

// `ui` may be null, and the calls to it are guarded for that. The reference size has to be in the
// mapping before the first event, because pointer positions are converted through it.
EventMapper::EventMapper(InputService& input, UiService* ui, EventMapperOptions options)
    : input_(input), ui_(ui), options_(options) {
    mapping_.reference_size = input.settings().screen_size;
}

// The mapper owns the controllers opened in on_pad_added, so it must go before SDL's controller
// subsystem is shut down.
EventMapper::~EventMapper() {
    for (auto& [id, pad] : gamepads_)
        SDL_GameControllerClose(pad);
}

// Passes game input straight on to the input service and the interface; the return value carries
// only what the window itself must act on.
WindowCommand EventMapper::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowCommand::kQuit;
        case SDL_WINDOWEVENT:
            // Once the focus is gone, the releases of held keys may go to another window, and the
            // game would see them held for good.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                set_window_size(
                    {static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
            // A pointer that leaves the window no longer hovers over anything, but a finger that
            // is holding the interface keeps its press.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && ui_ && !ui_finger_down_)
                ui_->pointer_cancelled();
            return WindowCommand::kNone;
        case SDL_KEYDOWN:
            // Repeats of a held key are dropped. F1, F3 and F12 do not reach the game: their press
            // returns here, and on_key ignores a release whose press it did not see.
            if (event.key.repeat == 0) {
                if (event.key.keysym.sym == SDLK_F1) return WindowCommand::kToggleInspector;
                if (event.key.keysym.sym == SDLK_F3) return WindowCommand::kToggleStats;
                if (event.key.keysym.sym == SDLK_F12) return WindowCommand::kScreenshot;
                on_key(event.key, true);
            }
            return WindowCommand::kNone;
        case SDL_KEYUP:
            on_key(event.key, false);
            return WindowCommand::kNone;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; those touches arrive as finger events
            // too and would count twice.
            if (event.motion.which != SDL_TOUCH_MOUSEID) on_mouse_motion(event.motion);
            return WindowCommand::kNone;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID)
                on_mouse_button(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            return WindowCommand::kNone;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID && !options_.mouse_is_finger) {
                gamepad_told_ = false;
                const float notches = static_cast<float>(event.wheel.y);
                if (notches != 0.0f)
                    input_.scroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            }
            return WindowCommand::kNone;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            on_finger(event.tfinger);
            return WindowCommand::kNone;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL gives a device index when a controller is added but an instance id when one is
            // removed, which is why on_pad_added looks the id up.
            on_pad_added(event.cdevice.which);
            return WindowCommand::kNone;
        case SDL_CONTROLLERDEVICEREMOVED:
            on_pad_removed(event.cdevice.which);
            return WindowCommand::kNone;
        case SDL_CONTROLLERAXISMOTION:
            on_stick(event.caxis);
            return WindowCommand::kNone;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            on_pad_button(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
            return WindowCommand::kNone;
        default:
            return WindowCommand::kNone;
    }
}

void EventMapper::on_key(const SDL_KeyboardEvent& key, bool down) {
    gamepad_told_ = false;
    // Pressing or letting go of Ctrl in the middle of a drag adds or lifts the second finger at
    // once.
    if (is_ctrl(key.keysym.sym)) {
        ctrl_held_ = down;
        if (mouse_finger_down_) {
            if (down)
                mirror_finger_begin();
            else
                finger_up({kMouseFingers, kMouseMirror});
        }
    }
    // With the mouse as a finger, Ctrl is the second finger's key, not the game's.
    if (is_ctrl(key.keysym.sym) && options_.mouse_is_finger) return;
    const std::optional<KeyCode> code = key_code_for(key.keysym.sym);
    if (!code) return;
    const int value = static_cast<int>(*code);
    if (down) {
        // The set lets one press and one release through for each hold. If W is held as the focus
        // goes, release_all releases it, and the key-up that comes later finds nothing to erase
        // and is ignored.
        if (keys_held_.insert(value).second) input_.press_key(*code);
    } else if (keys_held_.erase(value) > 0) {
        input_.release_key(*code);
    }
}

void EventMapper::on_mouse_motion(const SDL_MouseMotionEvent& motion) {
    gamepad_told_ = false;
    const Vector2 screen = to_screen(static_cast<float>(motion.x), static_cast<float>(motion.y));
    if (options_.mouse_is_finger) {
        // A finger that is not down has no position, so moves without the button pressed are
        // dropped.
        if (!mouse_finger_down_) return;
        finger_moved({kMouseFingers, kMouseFirst}, screen);
        if (fingers_.count({kMouseFingers, kMouseMirror}) > 0)
            finger_moved({kMouseFingers, kMouseMirror}, mirrored(screen));
        return;
    }
    // Motion counts in pixels of the reference screen, so turning by mouse feels the same in a
    // window of any size.
    const float scale = view::ScreenMapping{mapping_.window_size, UiScreen{}.reference}.scale();
    // SDL's y grows downwards and the game's upwards, hence the minus. At a scale of 1.5, a move
    // of 30 pixels right and 15 down becomes 20 and -10.
    input_.move_mouse({static_cast<float>(motion.xrel) / scale, -static_cast<float>(motion.yrel) / scale});
    // A locked pointer has no place on the screen: only the motion above counts, and the interface
    // hears nothing.
    if (pointer_locked_) return;
    input_.set_mouse_position(screen);
    if (ui_) ui_->pointer_moved(screen);
}

// Either drives the mouse as a finger, with the left button alone, or passes real buttons on, of
// which only the left reaches the interface.
void EventMapper::on_mouse_button(const SDL_MouseButtonEvent& button, bool down) {
    gamepad_told_ = false;
    const Vector2 screen = to_screen(static_cast<float>(button.x), static_cast<float>(button.y));
    if (options_.mouse_is_finger) {
        if (button.button != SDL_BUTTON_LEFT) return;
        if (down && !mouse_finger_down_) {
            mouse_finger_down_ = true;
            mouse_finger_start_ = screen;
            finger_down({kMouseFingers, kMouseFirst}, screen);
            if (ctrl_held_) mirror_finger_begin();
        } else if (!down && mouse_finger_down_) {
            // finger_up reports the last stored point, so the finger is first moved to where the
            // button was let go. Lifting the mirror finger does nothing when there is none.
            finger_moved({kMouseFingers, kMouseFirst}, screen);
            finger_up({kMouseFingers, kMouseMirror});
            finger_up({kMouseFingers, kMouseFirst});
            mouse_finger_down_ = false;
        }
        return;
    }
    const int game_button = game_mouse_button(button.button);
    if (game_button < 0) return;
    if (down) {
        // A press of a button already held, or a release of one that is not, goes no further.
        if (!mouse_buttons_held_.insert(game_button).second) return;
        // The position is set before the press, so the game finds the click where it happened.
        if (!pointer_locked_) input_.set_mouse_position(screen);
        input_.press_mouse_button(game_button);
    } else {
        if (mouse_buttons_held_.erase(game_button) == 0) return;
        input_.release_mouse_button(game_button);
    }
    if (ui_ && game_button == 0 && !pointer_locked_) {
        if (down)
            ui_->pointer_down(screen);
        else
            ui_->pointer_up(screen);
    }
}

void EventMapper::on_finger(const SDL_TouchFingerEvent& finger) {
    // These are fingers SDL makes out of the mouse, whose own events are already handled.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as shares of the window: (0.25, 0.5) in a window of 800 x 600 is
    // the point (200, 300).
    const Vector2 window_point{finger.x * mapping_.window_size.x, finger.y * mapping_.window_size.y};
    const Vector2 screen = mapping_.window_to_screen(window_point);
    const FingerKey key{static_cast<std::int64_t>(finger.touchId),
                        static_cast<std::int64_t>(finger.fingerId)};
    if (finger.type == SDL_FINGERDOWN)
        finger_down(key, screen);
    else if (finger.type == SDL_FINGERMOTION)
        finger_moved(key, screen);
    else {
        // The lifting event has a position of its own, stored first because finger_up takes no
        // point.
        finger_moved(key, screen);
        finger_up(key);
    }
}

// Starts a touch and returns its id. Returns the id it already has if the finger is down, and -1
// for a finger that holds a zone.
int EventMapper::finger_down(FingerKey key, Vector2 screen_point) {
    if (auto found = fingers_.find(key); found != fingers_.end()) return found->second.id;
    if (control_fingers_.count(key) > 0) return -1;
    gamepad_told_ = false;
    // Where a finger lands decides its kind until it is lifted: one that starts in a zone holds
    // axes and does not become a touch, even if it slides out.
    if (zone_at(screen_point)) {
        input_.used_device(InputDevice::kTouch);
        control_fingers_[key] = screen_point;
        update_held_axes();
        return -1;
    }
    int id = 0;
    // Finds the lowest free id by trying again after each clash: with 0 and 2 in use, 0 is taken,
    // 1 is free, and the new touch gets 1.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [other, finger] : fingers_)
            if (finger.id == id) taken = true;
        if (taken) ++id;
    }
    fingers_[key] = {id, screen_point};
    input_.begin_touch(id, screen_point);
    // The interface follows one finger at a time. When that one lifts, a finger already down does
    // not take over; the next to land does.
    if (ui_ && !ui_finger_down_) {
        ui_finger_ = key;
        ui_finger_down_ = true;
        ui_->pointer_down(screen_point);
    }
    return id;
}

void EventMapper::finger_moved(FingerKey key, Vector2 screen_point) {
    if (auto control = control_fingers_.find(key); control != control_fingers_.end()) {
        control->second = screen_point;
        update_held_axes();
        return;
    }
    const auto found = fingers_.find(key);
    if (found == fingers_.end()) return;
    // An event that leaves the point unchanged is not passed on as a move.
    if (found->second.at == screen_point) return;
    found->second.at = screen_point;
    input_.move_touch(found->second.id, screen_point);
    if (ui_ && ui_finger_down_ && ui_finger_ == key) ui_->pointer_moved(screen_point);
}

void EventMapper::finger_up(FingerKey key) {
    if (control_fingers_.erase(key) > 0) {
        update_held_axes();
        return;
    }
    const auto found = fingers_.find(key);
    if (found == fingers_.end()) return;
    // Copied before the erase, which makes `found` invalid; pointer_up still needs it.
    const Vector2 at = found->second.at;
    input_.end_touch(found->second.id);
    fingers_.erase(found);
    if (ui_ && ui_finger_down_ && ui_finger_ == key) {
        ui_finger_down_ = false;
        ui_->pointer_up(at);
    }
}

// Fingers already holding are judged again by the new zones, so an axis whose zone has gone is
// released at once.
void EventMapper::set_hold_zones(std::vector<TouchHoldZone> zones) {
    zones_ = std::move(zones);
    update_held_axes();
}

// Where zones overlap, the first in the list wins. The pointer is into `zones_` and does not
// outlast the next set_hold_zones.
const TouchHoldZone* EventMapper::zone_at(Vector2 screen_point) const {
    for (const TouchHoldZone& zone : zones_)
        if (zone.rect.contains(screen_point)) return &zone;
    return nullptr;
}

// Works out afresh what the control fingers ask for, then sends only what differs from
// `held_axes_`. Two fingers on zones of +1 for one axis add up to 2 and are clamped to 1; one on
// +1 and one on -1 give 0, which releases the axis.
void EventMapper::update_held_axes() {
    std::map<std::string, float> wanted;
    for (const auto& [key, at] : control_fingers_)
        if (const TouchHoldZone* zone = zone_at(at)) wanted[zone->axis] += zone->value;
    for (auto& [axis, value] : wanted)
        value = std::clamp(value, -1.0f, 1.0f);
    for (const auto& [axis, value] : held_axes_)
        if (wanted.count(axis) == 0 || wanted[axis] == 0.0f) input_.release_axis(axis);
    for (const auto& [axis, value] : wanted) {
        if (value == 0.0f) continue;
        const auto held = held_axes_.find(axis);
        if (held == held_axes_.end() || held->second != value) input_.set_axis(axis, value);
    }
    // Only axes that are really held are remembered, so that the next call does not release an
    // axis a second time.
    std::erase_if(wanted, [](const auto& entry) { return entry.second == 0.0f; });
    held_axes_ = std::move(wanted);
}

// Does nothing when the first finger is not a touch, as when it holds a zone. If the mirror finger
// is already down, finger_down leaves it as it is.
void EventMapper::mirror_finger_begin() {
    const auto first = fingers_.find({kMouseFingers, kMouseFirst});
    if (first == fingers_.end()) return;
    finger_down({kMouseFingers, kMouseMirror}, mirrored(first->second.at));
}

void EventMapper::on_pad_added(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // A controller can be announced twice. SDL counts how often it is opened, so this close gives
    // back only the second opening and the stored handle stays valid.
    if (gamepads_.count(id) > 0) {
        SDL_GameControllerClose(pad);
        return;
    }
    gamepads_[id] = pad;
}

void EventMapper::on_pad_removed(SDL_JoystickID id) {
    const auto found = gamepads_.find(id);
    if (found == gamepads_.end()) return;
    SDL_GameControllerClose(found->second);
    gamepads_.erase(found);
    // Stick values are kept once, for the pad that changed them last; only when that pad goes are
    // they set to zero and their axes released.
    if (stick_owner_ == id) {
        stick_x_ = stick_y_ = look_x_ = look_y_ = gas_ = brake_ = 0.0f;
        update_pad_axes();
        stick_owner_ = -1;
    }
    // Button holds are not kept per pad, so the loss of any pad in the list lets go of both.
    if (jump_held_) {
        input_.release_button(kJumpButton);
        jump_held_ = false;
    }
    if (reset_held_) {
        input_.release_button(kResetButton);
        reset_held_ = false;
    }
}

// Picks the value the axis belongs to, brings the reading into -1..1 without the dead zone, and
// sends the axes on only if it changed.
void EventMapper::on_stick(const SDL_ControllerAxisEvent& axis) {
    float* held = nullptr;
    switch (axis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            held = &stick_x_;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            held = &stick_y_;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            held = &look_x_;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            held = &look_y_;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            held = &gas_;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            held = &brake_;
            break;
        default:
            return;
    }
    // SDL's range is -32768..32767, so the lowest reading would fall just below -1.
    float value = std::max(-1.0f, static_cast<float>(axis.value) / 32767.0f);
    // Beyond the dead zone the stick's travel is spread over the whole 0..1 again.
    const float zone = std::clamp(options_.stick_dead_zone, 0.0f, 0.95f);
    // With a dead zone of 0.2, a reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and -0.6 gives -0.5.
    // The zone's cap of 0.95 keeps the divisor above zero.
    const float magnitude = std::fabs(value);
    value = magnitude <= zone ? 0.0f : std::copysign((magnitude - zone) / (1.0f - zone), value);
    // SDL counts down as positive.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY || axis.axis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
    // Jitter inside the dead zone ends here, so a pad lying idle does not become the sticks'
    // owner.
    if (value == *held) return;
    *held = value;
    // A stick that comes back to rest is not taken as use of the gamepad.
    if (value != 0.0f) tell_gamepad_used();
    stick_owner_ = axis.which;
    update_pad_axes();
}

void EventMapper::update_pad_axes() {
    // The left stick steers and drives; the right trigger adds throttle and the left one brakes.
    const float drive = std::clamp(stick_y_ + gas_ - brake_, -1.0f, 1.0f);
    // `drive` adds up before the clamp: a stick at 0.5 with the throttle at 0.8 gives 1, and both
    // triggers fully pressed cancel to 0.
    const std::pair<const char*, float> axes[] = {
        {kHorizontalAxis, stick_x_}, {kVerticalAxis, drive}, {kLookAxis, look_x_}, {kLookUpAxis, look_y_}};
    for (const auto& [name, value] : axes) {
        // The last value sent under each name. A new entry starts at 0, so an axis that has not
        // moved yet sends nothing.
        float& sent = pad_sent_[name];
        if (value == sent) continue;
        sent = value;
        if (value == 0.0f)
            input_.release_axis(name);
        else
            input_.set_axis(name, value);
    }
}

void EventMapper::on_pad_button(const SDL_ControllerButtonEvent& button, bool down) {
    bool* held = nullptr;
    const char* name = nullptr;
    if (button.button == SDL_CONTROLLER_BUTTON_A) {
        held = &jump_held_;
        name = kJumpButton;
    } else if (button.button == SDL_CONTROLLER_BUTTON_Y) {
        held = &reset_held_;
        name = kResetButton;
    }
    // Any button counts as use of the gamepad, also those without a game button.
    if (down) tell_gamepad_used();
    // The shared flag lets a button through once: a second pad pressing A while it is held adds no
    // press, and a release after release_all is ignored.
    if (!held || down == *held) return;
    *held = down;
    if (down)
        input_.press_button(name);
    else
        input_.release_button(name);
}

// Reports the gamepad once, then stays quiet until a key, the mouse or a finger clears the flag.
void EventMapper::tell_gamepad_used() {
    if (gamepad_told_) return;
    gamepad_told_ = true;
    input_.used_device(InputDevice::kGamepad);
}

// Brings the input service and the mapper's own records back to nothing held. Both must change
// together: a record left behind would swallow the next press or send a second release.
void EventMapper::release_all() {
    for (int key : keys_held_)
        input_.release_key(static_cast<KeyCode>(key));
    keys_held_.clear();
    for (int button : mouse_buttons_held_)
        input_.release_mouse_button(button);
    mouse_buttons_held_.clear();
    // Touches are cancelled, not ended, so the game can tell this from fingers being lifted.
    for (const auto& [key, finger] : fingers_)
        input_.cancel_touch(finger.id);
    fingers_.clear();
    control_fingers_.clear();
    // With no control fingers left, this releases each axis the zones held.
    update_held_axes();
    // The button may still be down; with this cleared, its later release is ignored and a new
    // press is needed to start a finger.
    mouse_finger_down_ = false;
    ctrl_held_ = false;
    ui_finger_down_ = false;
    if (ui_) ui_->pointer_cancelled();
    stick_x_ = stick_y_ = look_x_ = look_y_ = gas_ = brake_ = 0.0f;
    // Sends the zeroed values, which releases the pad axes in use. The controllers stay open, and
    // the next stick event that differs from zero sets its axis again.
    update_pad_axes();
    if (jump_held_) input_.release_button(kJumpButton);
    jump_held_ = false;
    if (reset_held_) input_.release_button(kResetButton);
    reset_held_ = false;
}

}  // namespace hw::window
