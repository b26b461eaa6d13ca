#pragma once
// The driving heads-up display: speed, coins, the way to the next checkpoint, split times, hit
// flashes, the finish time and a first-drive controls hint; raises the course's driving events.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drive_events.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/script.h"

namespace hw {

/// Placed once on the playing screen of a driving scene. Every frame it reads the player's car
/// (the active object tagged "Player" with a Rigidbody) and the scene's course triggers and sets
/// its labels: `speed` "NN km/h", `coins` the balance with the last gain, `way` the next trigger
/// with its distance, `arrow` (a world object) floated ahead of the car and turned toward that
/// trigger, and `beacon` (a world object) stood on it. When a start, checkpoint or finish is taken
/// it raises the matching DriveEvents event and shows the stage time on `split` (and the finish
/// time and coins on `finishTime`); a Hit event from the car flashes `hit`; `timeOut` shown while
/// a stage runs raises TimeOut. `CloseBriefing` hides every panel of `briefings`. The first drive
/// ever shows `hint`, the controls of the device in use, and names another device's controls as
/// soon as the player takes that one up.
class DriveHud final : public Script {
public:
    ObjectRef speed;                   ///< Text: the car's speed
    ObjectRef coins;                   ///< Text: the coin balance and the last gain
    ObjectRef way;                     ///< Text: the next trigger and its distance
    ObjectRef arrow;                   ///< world object turned toward the next trigger
    ObjectRef beacon;                  ///< world object stood on the next trigger
    ObjectRef split;                   ///< Text: the stage time at the trigger just taken
    ObjectRef hit;                     ///< Text: the flash of a hit and the speed it cost
    ObjectRef hint;                    ///< Text: the controls hint of the first drive
    ObjectRef finishTime;              ///< Text on the finish panel: stage time and coins paid
    ObjectRef timeOut;                 ///< the panel the mission clock shows when it runs out
    std::vector<ObjectRef> briefings;  ///< mission briefing panels closed by CloseBriefing
    float arrowAhead = 10.0f;          ///< metres ahead of the car the arrow floats
    float arrowHeight = 3.4f;          ///< metres above the car's origin
    float flashSeconds = 2.5f;         ///< real seconds a split or hit flash stays
    float hintSeconds =
        10.0f;  ///< real seconds the controls hint stays, counted while the playing screen shows

    void start();
    void update();
    /// Hides every active briefing panel (bound to the briefing's start button).
    void CloseBriefing();

    /// The compass bearing the arrow points along, degrees 0..360 (0 when it is hidden).
    float arrow_bearing() const { return arrow_bearing_; }
    /// Seconds of game time since the running stage's start was taken (0 when none runs).
    float stage_time() const { return stage_time_; }

    template <class O>
    static void operations(O& o) {
        o("CloseBriefing", &DriveHud::CloseBriefing);
    }

    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("coins", coins);
        v("way", way);
        v("arrow", arrow);
        v("beacon", beacon);
        v("split", split);
        v("hit", hit);
        v("hint", hint);
        v("finishTime", finishTime);
        v("timeOut", timeOut);
        v("briefings", briefings);
        v("arrowAhead", arrowAhead);
        v("arrowHeight", arrowHeight);
        v("flashSeconds", flashSeconds);
        v("hintSeconds", hintSeconds);
    }

private:
    void watch_course(GameObject* car);
    void guide(GameObject* car);
    void show_coins();
    void show_hint();
    void flash(ObjectRef& label, std::string text, float& left);
    void raise(DriveEvent event);
    void on_drive_event(const DriveEvent& event);

    std::vector<ObjectRef> triggers_;  ///< every course trigger of the scene
    std::vector<bool> was_active_;     ///< each trigger's state at the previous frame
    /// The world's hierarchy and switch stamps when the triggers were last looked at: while both
    /// stay, no trigger was taken.
    std::uint64_t watched_hierarchy_ = 0;
    std::uint64_t watched_switches_ = 0;
    std::string stage_;  ///< path of the running stage ("" none)
    float stage_time_ = 0.0f;
    bool running_ = false;
    bool timed_out_ = false;
    float arrow_bearing_ = 0.0f;
    float split_left_ = 0.0f;
    float hit_left_ = 0.0f;
    float hint_left_ = 0.0f;
    float gain_left_ = 0.0f;
    std::int32_t coins_seen_ = 0;
    std::int32_t last_gain_ = 0;
    int shown_speed_ = -1;
    InputDevice hint_device_ = InputDevice::kKeyboard;  ///< the device the hint names
    bool hint_told_ = false;                            ///< the store knows the hint has been seen
};

}  // namespace hw
