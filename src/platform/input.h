#pragma once
// What the scripts read of the player's input: named axes and buttons, keys, the mouse, the
// pointer lock and touches. One snapshot per frame: every read within a frame (its update and
// every fixed step of it) sees the same values.

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/enum_names.h"
#include "platform/math/vector2.h"
#include "platform/world.h"

namespace hw {

/// Key codes as the game stores them: printable keys are their lowercase ASCII code, the others
/// follow the classic desktop numbering (arrows 273-276, Home 278, End 279, shifts 303/304).
/// Any code in 0..kKeyCodeCount-1 may be used, named here or not.
enum class KeyCode : int {
    kNone = 0,
    kBackspace = 8,
    kTab = 9,
    kReturn = 13,
    kEscape = 27,
    kSpace = 32,
    kDigit0 = 48,
    kDigit1 = 49,
    kDigit2 = 50,
    kDigit3 = 51,
    kDigit4 = 52,
    kDigit5 = 53,
    kDigit6 = 54,
    kDigit7 = 55,
    kDigit8 = 56,
    kDigit9 = 57,
    kA = 97,
    kB = 98,
    kC = 99,
    kD = 100,
    kE = 101,
    kF = 102,
    kG = 103,
    kH = 104,
    kI = 105,
    kJ = 106,
    kK = 107,
    kL = 108,
    kM = 109,
    kN = 110,
    kO = 111,
    kP = 112,
    kQ = 113,
    kR = 114,
    kS = 115,
    kT = 116,
    kU = 117,
    kV = 118,
    kW = 119,
    kX = 120,
    kY = 121,
    kZ = 122,
    kDelete = 127,
    kUpArrow = 273,
    kDownArrow = 274,
    kRightArrow = 275,
    kLeftArrow = 276,
    kInsert = 277,
    kHome = 278,
    kEnd = 279,
    kPageUp = 280,
    kPageDown = 281,
    kF1 = 282,
    kF2 = 283,
    kF3 = 284,
    kF4 = 285,
    kF5 = 286,
    kF6 = 287,
    kF7 = 288,
    kF8 = 289,
    kF9 = 290,
    kF10 = 291,
    kF11 = 292,
    kF12 = 293,
    kRightShift = 303,
    kLeftShift = 304,
    kRightControl = 305,
    kLeftControl = 306,
    kRightAlt = 307,
    kLeftAlt = 308,
};

/// Key names for scene files and input timelines: the constant's name without its k ("Home",
/// "LeftShift", "R", "Digit1").
template <>
struct EnumNames<KeyCode> {
    static constexpr std::array<std::pair<KeyCode, std::string_view>, 70> values{
        {{KeyCode::kNone, "None"},
         {KeyCode::kBackspace, "Backspace"},
         {KeyCode::kTab, "Tab"},
         {KeyCode::kReturn, "Return"},
         {KeyCode::kEscape, "Escape"},
         {KeyCode::kSpace, "Space"},
         {KeyCode::kDigit0, "Digit0"},
         {KeyCode::kDigit1, "Digit1"},
         {KeyCode::kDigit2, "Digit2"},
         {KeyCode::kDigit3, "Digit3"},
         {KeyCode::kDigit4, "Digit4"},
         {KeyCode::kDigit5, "Digit5"},
         {KeyCode::kDigit6, "Digit6"},
         {KeyCode::kDigit7, "Digit7"},
         {KeyCode::kDigit8, "Digit8"},
         {KeyCode::kDigit9, "Digit9"},
         {KeyCode::kA, "A"},
         {KeyCode::kB, "B"},
         {KeyCode::kC, "C"},
         {KeyCode::kD, "D"},
         {KeyCode::kE, "E"},
         {KeyCode::kF, "F"},
         {KeyCode::kG, "G"},
         {KeyCode::kH, "H"},
         {KeyCode::kI, "I"},
         {KeyCode::kJ, "J"},
         {KeyCode::kK, "K"},
         {KeyCode::kL, "L"},
         {KeyCode::kM, "M"},
         {KeyCode::kN, "N"},
         {KeyCode::kO, "O"},
         {KeyCode::kP, "P"},
         {KeyCode::kQ, "Q"},
         {KeyCode::kR, "R"},
         {KeyCode::kS, "S"},
         {KeyCode::kT, "T"},
         {KeyCode::kU, "U"},
         {KeyCode::kV, "V"},
         {KeyCode::kW, "W"},
         {KeyCode::kX, "X"},
         {KeyCode::kY, "Y"},
         {KeyCode::kZ, "Z"},
         {KeyCode::kDelete, "Delete"},
         {KeyCode::kUpArrow, "UpArrow"},
         {KeyCode::kDownArrow, "DownArrow"},
         {KeyCode::kRightArrow, "RightArrow"},
         {KeyCode::kLeftArrow, "LeftArrow"},
         {KeyCode::kInsert, "Insert"},
         {KeyCode::kHome, "Home"},
         {KeyCode::kEnd, "End"},
         {KeyCode::kPageUp, "PageUp"},
         {KeyCode::kPageDown, "PageDown"},
         {KeyCode::kF1, "F1"},
         {KeyCode::kF2, "F2"},
         {KeyCode::kF3, "F3"},
         {KeyCode::kF4, "F4"},
         {KeyCode::kF5, "F5"},
         {KeyCode::kF6, "F6"},
         {KeyCode::kF7, "F7"},
         {KeyCode::kF8, "F8"},
         {KeyCode::kF9, "F9"},
         {KeyCode::kF10, "F10"},
         {KeyCode::kF11, "F11"},
         {KeyCode::kF12, "F12"},
         {KeyCode::kRightShift, "RightShift"},
         {KeyCode::kLeftShift, "LeftShift"},
         {KeyCode::kRightControl, "RightControl"},
         {KeyCode::kLeftControl, "LeftControl"},
         {KeyCode::kRightAlt, "RightAlt"},
         {KeyCode::kLeftAlt, "LeftAlt"}}};
};

/// Key codes run from 0 to kKeyCodeCount - 1; reads of other codes warn and give false.
inline constexpr int kKeyCodeCount = 512;
/// Mouse buttons are 0 (left), 1 (right) and 2 (middle).
inline constexpr int kMouseButtonCount = 3;

/// Where a touch is in its life, as seen by one frame.
enum class TouchPhase {
    kBegan,       ///< the finger landed in this frame
    kMoved,       ///< the finger moved since the previous frame
    kStationary,  ///< the finger is down and did not move since the previous frame
    kEnded,       ///< the finger was lifted in this frame (last frame the touch is listed)
    kCancelled,   ///< the system took the touch away in this frame (last frame it is listed)
};

/// One finger on the screen in this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int finger_id = -1;                         ///< stable while the finger stays down
    TouchPhase phase = TouchPhase::kCancelled;  ///< phase in this frame
    Vector2 position;                           ///< where the finger is now
    Vector2 delta_position;                     ///< movement since the previous frame (0 when began)
};

/// The kind of device the player used last.
enum class InputDevice {
    kKeyboard,  ///< keys, mouse buttons, pointer motion or the wheel
    kGamepad,   ///< a gamepad's sticks, triggers or buttons
    kTouch,     ///< a finger on the screen (the game's touches or the on-screen controls)
};

/// The player's input as of the current frame. A world service: reach it with input(world).
/// Reads are cheap and never change state; bad names or indices log a warning and read as
/// nothing pressed / zero.
class Input : public WorldService {
public:
    /// Value of a named axis this frame: "Horizontal", "Vertical" (-1..1, eased toward the keys
    /// held), "Mouse X", "Mouse Y" (pointer motion of the frame, scaled), "Mouse ScrollWheel"
    /// (wheel notches of the frame, scaled; positive away from the player). Unknown name: 0.
    virtual float get_axis(std::string_view name) const = 0;
    /// The axis without easing: -1, 0 or 1 for key axes, the same as get_axis for the others.
    virtual float get_axis_raw(std::string_view name) const = 0;
    /// True while the named button ("Jump", "Fire1", ...) is held.
    virtual bool get_button(std::string_view name) const = 0;
    /// True in the frame one of the button's inputs went down.
    virtual bool get_button_down(std::string_view name) const = 0;
    /// True in the frame the button was let go (and none of its inputs is held any more).
    virtual bool get_button_up(std::string_view name) const = 0;

    /// True while the key is held.
    virtual bool get_key(KeyCode key) const = 0;
    /// True in the frame the key went down (also when it was let go again within that frame).
    virtual bool get_key_down(KeyCode key) const = 0;
    /// True in the frame the key was let go.
    virtual bool get_key_up(KeyCode key) const = 0;

    /// True while mouse button 0 (left), 1 (right) or 2 (middle) is held.
    virtual bool get_mouse_button(int button) const = 0;
    /// True in the frame the mouse button went down.
    virtual bool get_mouse_button_down(int button) const = 0;
    /// True in the frame the mouse button was let go.
    virtual bool get_mouse_button_up(int button) const = 0;
    /// Pointer position in screen pixels, origin bottom-left; the screen centre while locked.
    virtual Vector2 mouse_position() const = 0;

    /// True while the pointer is locked (held at the screen centre; motion still feeds the axes).
    virtual bool cursor_locked() const = 0;
    /// Locks or frees the pointer; takes effect at once for every later read.
    virtual void set_cursor_locked(bool locked) = 0;
    /// True when the pointer is drawn: its own visible flag and not locked.
    virtual bool cursor_visible() const = 0;
    /// Shows or hides the pointer (a locked pointer stays hidden until unlocked).
    virtual void set_cursor_visible(bool visible) = 0;

    /// Number of touches listed this frame (ended and cancelled ones included, for their last frame).
    virtual int touch_count() const = 0;
    /// Touch `index` (0 is the finger that has been down longest); an index outside
    /// 0..touch_count()-1 logs a warning and gives a default Touch (finger -1, cancelled).
    virtual Touch touch(int index) const = 0;

    /// The device the player used last, as of this frame (the keyboard until another is used).
    virtual InputDevice last_device() const { return InputDevice::kKeyboard; }
};

/// The world's input service; throws (caught at the hook boundary and logged) when none is installed.
inline Input& input(World& world) {
    Input* service = world.service<Input>();
    if (!service) throw std::runtime_error("no input service in this world");
    return *service;
}

}  // namespace hw
