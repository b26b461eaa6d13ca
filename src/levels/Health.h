#pragma once
// The player's health bar in a level.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/render/gradient.h"
#include "platform/script.h"
#include "platform/ui/slider.h"

namespace hw {

/// Loses 15 health for every collision with an object tagged "enemy", shows it on `Slider`
/// coloured from `Gradient`, and checks every second of game time: below zero the game is over
/// (game-over panel on, playing screen, level and timer off, time stopped); the bar is turned to
/// the camera's direction; one of the five health images is shown. Health exactly 0 is still alive,
/// and at exactly 80 the images stay as they were.
class Health final : public Script {
public:
    int MaxHealth = 100;     ///< health at the start of the level
    int CurrentHealth = 0;   ///< health now; set to MaxHealth at start, may go below zero
    Ref<hw::Slider> Slider;  ///< the bar
    hw::Gradient Gradient;   ///< the bar's colour over 0..1 of its range
    ObjectRef Camera;        ///< the camera whose direction the bar follows
    ObjectRef Gameover;      ///< the game-over panel
    ObjectRef Asli;          ///< the main playing screen
    ObjectRef level;         ///< the level's objects
    ObjectRef timer;         ///< the mission-clock object
    ObjectRef image1;        ///< shown above 80
    ObjectRef image2;        ///< shown from 60 to 79
    ObjectRef image3;        ///< shown from 30 to 59
    ObjectRef image4;        ///< shown from 10 to 29
    ObjectRef image5;        ///< shown below 10

    /// When the scene starts: full health, the bar filled and coloured, the check armed (1 s, then
    /// every 1 s of game time).
    void start();
    /// A collision began: costs 15 health when the other object is tagged "enemy".
    void on_collision_enter(Collision& collision);
    /// Takes `value` off the health (stopping at the integer limits), shows it on the bar and
    /// recolours the bar. Called by the collision handler and by scene controls.
    void Damage(int value);
    /// Sets the health to 100 (whatever MaxHealth is), shows it and recolours the bar. For scene
    /// controls.
    void Healthfull();
    /// The periodic check: game over below zero, the bar turned to the camera, the health image.
    /// Called by its own schedule every second of game time.
    void camerawivw();

    /// The operations offered to controls and other scripts.
    template <class O>
    static void operations(O& o) {
        o("Damage", &Health::Damage);
        o("Healthfull", &Health::Healthfull);
    }

    template <class V>
    void fields(V& v) {
        v("MaxHealth", MaxHealth);
        v("CurrentHealth", CurrentHealth);
        v("Slider", Slider);
        v("Gradient", Gradient);
        v("Camera", Camera);
        v("Gameover", Gameover);
        v("Asli", Asli);
        v("level", level);
        v("timer", timer);
        v("image1", image1);
        v("image2", image2);
        v("image3", image3);
        v("image4", image4);
        v("image5", image5);
    }

private:
    void show_health();
    void show_image(int index);
};

}  // namespace hw
