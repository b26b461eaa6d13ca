#pragma once
// The level markers of the map: one object per unlocked level.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Once when the scene starts, walks levels 1 to 20 in order and, for each whose "Level<i>" key
/// holds "On", hides `gizmozasli` and shows that level's object and `time`. Level objects are
/// only ever switched on. The walk ends after level 4 when "Level4" is not "On", and after level
/// 12 when "Level12" is not "On"; levels behind such a stop are not looked at. Writes no key.
class gizmozes final : public Script {
public:
    ObjectRef g1;          ///< the object of level 1
    ObjectRef g2;          ///< the object of level 2
    ObjectRef g3;          ///< the object of level 3
    ObjectRef g4;          ///< the object of level 4
    ObjectRef g5;          ///< the object of level 5
    ObjectRef g6;          ///< the object of level 6
    ObjectRef g7;          ///< the object of level 7
    ObjectRef g8;          ///< the object of level 8
    ObjectRef g9;          ///< the object of level 9
    ObjectRef g10;         ///< the object of level 10
    ObjectRef g11;         ///< the object of level 11
    ObjectRef g12;         ///< the object of level 12
    ObjectRef g13;         ///< the object of level 13
    ObjectRef g14;         ///< the object of level 14
    ObjectRef g15;         ///< the object of level 15
    ObjectRef g16;         ///< the object of level 16
    ObjectRef g17;         ///< the object of level 17
    ObjectRef g18;         ///< the object of level 18
    ObjectRef g19;         ///< the object of level 19
    ObjectRef g20;         ///< the object of level 20
    ObjectRef gizmozasli;  ///< shown while no level is unlocked
    ObjectRef time;        ///< shown together with any level object

    /// Scene start: the walk over levels 1 to 20.
    void start();

    template <class V>
    void fields(V& v) {
        v("g1", g1);
        v("g2", g2);
        v("g3", g3);
        v("g4", g4);
        v("g5", g5);
        v("g6", g6);
        v("g7", g7);
        v("g8", g8);
        v("g9", g9);
        v("g10", g10);
        v("g11", g11);
        v("g12", g12);
        v("g13", g13);
        v("g14", g14);
        v("g15", g15);
        v("g16", g16);
        v("g17", g17);
        v("g18", g18);
        v("g19", g19);
        v("g20", g20);
        v("gizmozasli", gizmozasli);
        v("time", time);
    }
};

}  // namespace hw
