#pragma once
// The mission grid: which stage of each of the ten missions is shown.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Shows, for each of the ten missions, the object of the furthest stage its stored keys reach,
/// once when the scene starts: "Level<i>" shows stage 2, "Level<i>l2" stage 3, "Level<i>l3"
/// (mission complete) none. A mission without any of its keys keeps the scene's state. Reads the
/// keys afresh in three passes, one per key, so the furthest key decides; writes no key.
class levels final : public Script {
public:
    ObjectRef m1;     ///< stage-1 object of mission 1
    ObjectRef m2;     ///< stage-1 object of mission 2
    ObjectRef m3;     ///< stage-1 object of mission 3
    ObjectRef m4;     ///< stage-1 object of mission 4
    ObjectRef m5;     ///< stage-1 object of mission 5
    ObjectRef m6;     ///< stage-1 object of mission 6
    ObjectRef m7;     ///< stage-1 object of mission 7
    ObjectRef m8;     ///< stage-1 object of mission 8
    ObjectRef m9;     ///< stage-1 object of mission 9
    ObjectRef m10;    ///< stage-1 object of mission 10
    ObjectRef m1l2;   ///< stage-2 object of mission 1
    ObjectRef m2l2;   ///< stage-2 object of mission 2
    ObjectRef m3l2;   ///< stage-2 object of mission 3
    ObjectRef m4l2;   ///< stage-2 object of mission 4
    ObjectRef m5l2;   ///< stage-2 object of mission 5
    ObjectRef m6l2;   ///< stage-2 object of mission 6
    ObjectRef m7l2;   ///< stage-2 object of mission 7
    ObjectRef m8l2;   ///< stage-2 object of mission 8
    ObjectRef m9l2;   ///< stage-2 object of mission 9
    ObjectRef m10l2;  ///< stage-2 object of mission 10
    ObjectRef m1l3;   ///< stage-3 object of mission 1
    ObjectRef m2l3;   ///< stage-3 object of mission 2
    ObjectRef m3l3;   ///< stage-3 object of mission 3
    ObjectRef m4l3;   ///< stage-3 object of mission 4
    ObjectRef m5l3;   ///< stage-3 object of mission 5
    ObjectRef m6l3;   ///< stage-3 object of mission 6
    ObjectRef m7l3;   ///< stage-3 object of mission 7
    ObjectRef m8l3;   ///< stage-3 object of mission 8
    ObjectRef m9l3;   ///< stage-3 object of mission 9
    ObjectRef m10l3;  ///< stage-3 object of mission 10

    /// Scene start: the three passes over missions 1 to 10.
    void start();

    template <class V>
    void fields(V& v) {
        v("m1", m1);
        v("m2", m2);
        v("m3", m3);
        v("m4", m4);
        v("m5", m5);
        v("m6", m6);
        v("m7", m7);
        v("m8", m8);
        v("m9", m9);
        v("m10", m10);
        v("m1l2", m1l2);
        v("m2l2", m2l2);
        v("m3l2", m3l2);
        v("m4l2", m4l2);
        v("m5l2", m5l2);
        v("m6l2", m6l2);
        v("m7l2", m7l2);
        v("m8l2", m8l2);
        v("m9l2", m9l2);
        v("m10l2", m10l2);
        v("m1l3", m1l3);
        v("m2l3", m2l3);
        v("m3l3", m3l3);
        v("m4l3", m4l3);
        v("m5l3", m5l3);
        v("m6l3", m6l3);
        v("m7l3", m7l3);
        v("m8l3", m8l3);
        v("m9l3", m9l3);
        v("m10l3", m10l3);
    }

private:
    void show_stages(int mission, bool first, bool second, bool third);
};

}  // namespace hw
