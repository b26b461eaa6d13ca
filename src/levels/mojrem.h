#pragma once
// The pursuit switch: touching it makes the player wanted, across scene loads.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// When the player enters the trigger on its object the player becomes wanted: "mojremcar" is
/// stored as 1 and the wanted notice, the police and the stars come on while `notfalse` goes off.
/// Every scene start restores that display from "mojremcar" (only the value 1 means wanted);
/// mojremazad ends the pursuit.
class mojrem final : public Script {
public:
    ObjectRef not_;      ///< the wanted notice (scene field "not", a reserved word in C++)
    ObjectRef stars;     ///< the wanted stars
    ObjectRef poliss;    ///< the police objects
    ObjectRef notfalse;  ///< the object shown while not wanted

    /// When the scene starts: shows or hides the pursuit as stored.
    void start();
    /// A collider entered the trigger: the player becomes wanted; other colliders are ignored.
    void on_trigger_enter(Collider& other);
    /// Ends the pursuit: notice, police and stars off, `notfalse` on, "mojremcar" stored as 0. For
    /// the scene's controls and events; no script calls it.
    void mojremazad();

    /// The operation a control may bind to.
    template <class O>
    static void operations(O& o) {
        o("mojremazad", &mojrem::mojremazad);
    }

    template <class V>
    void fields(V& v) {
        v("not", not_);
        v("stars", stars);
        v("poliss", poliss);
        v("notfalse", notfalse);
    }

private:
    void show_pursuit();
    /// Gives every police car under `poliss` its looping siren and starts it.
    void sound_sirens();
};

}  // namespace hw
