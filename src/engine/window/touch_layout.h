#pragma once
// A scene's controls on a touch screen: its touch variants of the on-foot controls, and on-screen
// pedals and steering for the player's car.

#include <array>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace hw::window {

/// Switches the loaded scene to its touch layout. A scene made for both kinds of device carries
/// both controls: the keyboard-and-mouse character and orbit camera (SimpleRpgPlayerController,
/// SimpleRpgCamera) active, their touch variants (MobileSimpleRpgPlayerController,
/// MobileSimpleRpgCamera) in a group switched off. For each pair the scene has both of, the
/// touch objects are switched on (with their switched-off parents) and the desktop ones off.
/// Returns one line saying what changed ("" when the scene has no touch controls). Call right
/// after a scene load is applied, before its scripts start.
std::string use_touch_layout(World& world);

/// A screen area that holds an input axis while a finger rests on it.
struct TouchHoldZone {
    std::string name;  ///< the control's name ("Accelerate", "Brake", "Left", "Right")
    ScreenRect rect;   ///< game screen pixels, origin bottom-left
    std::string axis;  ///< the axis held ("Vertical" or "Horizontal")
    float value = 0;   ///< the value held (-1 or 1)
};

/// On-screen driving controls for a touch screen: accelerate and brake on the right, steering
/// left and right on the left, drawn as interface images on a screen canvas of their own. A
/// scene that makes or holds a player car (a createCar or VehicleController script) gets them
/// when it loads; they show while an active player car (tagged "Player", with a
/// VehicleController) is in the scene and the game is not paused (time scale above 0). Owned by
/// the window view; its objects belong to the scene and go with it.
class TouchDrivePad {
public:
    /// The controls' places on the 1280 x 720 reference screen: above the bottom row of buttons
    /// of the map, the garage and the parking levels, below their side columns, beside the
    /// centred menus.
    static const std::array<TouchHoldZone, 4>& layout();

    /// Adds the controls to the scene just loaded when it drives a car; call after every load.
    /// Returns one line saying so, or "" when the scene has no car.
    std::string scene_loaded(World& world);
    /// Shows or hides the controls for this frame and gives the zones fingers can hold (none
    /// while hidden). Call once per frame, before the window's events are read.
    std::vector<TouchHoldZone> update(World& world);
    /// True while the controls are shown.
    bool shown() const { return shown_; }

private:
    ObjectRef root_;
    bool shown_ = false;
};

/// True when `world` has an active, not-removed player car: an object tagged "Player" carrying
/// a VehicleController.
bool player_car_present(World& world);

}  // namespace hw::window
