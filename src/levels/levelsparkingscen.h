#pragma once
// The parking scene's level chooser.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// When its object is created (awake), switches the other nine parking levels off and then the
/// level stored under "parking" on, so the chosen level's scripts wake up with the others already
/// hidden; a stored value other than "1" .. "10" switches nothing. Acting in awake puts the chosen
/// level in place before any script of the scene starts, so scripts in the other nine levels never
/// start; built before the level objects, it also keeps their awake from running. Lives with the
/// "park-levels" scene.
class levelsparkingscen final : public Script {
public:
    ObjectRef l1;   ///< parking level 1
    ObjectRef l2;   ///< parking level 2
    ObjectRef l3;   ///< parking level 3
    ObjectRef l4;   ///< parking level 4
    ObjectRef l5;   ///< parking level 5
    ObjectRef l6;   ///< parking level 6
    ObjectRef l7;   ///< parking level 7
    ObjectRef l8;   ///< parking level 8
    ObjectRef l9;   ///< parking level 9
    ObjectRef l10;  ///< parking level 10

    /// Object creation: shows the chosen level only.
    void awake();

    template <class V>
    void fields(V& v) {
        v("l1", l1);
        v("l2", l2);
        v("l3", l3);
        v("l4", l4);
        v("l5", l5);
        v("l6", l6);
        v("l7", l7);
        v("l8", l8);
        v("l9", l9);
        v("l10", l10);
    }
};

}  // namespace hw
