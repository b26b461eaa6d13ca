#pragma once
// The second parking-level menu: starts levels 2 to 10, shows no locks.

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// When the menu starts, binds `b2` .. `b10`: each stores its level as the one to play and loads
/// "park-levels". Tests no key and no lock. Lives with the menu's scene.
class levelsparkingGaragetow final : public Script {
public:
    ObjectRef loading;  ///< cover shown while the parking scene loads
    Ref<Button> b2;     ///< starts parking level 2
    Ref<Button> b3;     ///< starts parking level 3
    Ref<Button> b4;     ///< starts parking level 4
    Ref<Button> b5;     ///< starts parking level 5
    Ref<Button> b6;     ///< starts parking level 6
    Ref<Button> b7;     ///< starts parking level 7
    Ref<Button> b8;     ///< starts parking level 8
    Ref<Button> b9;     ///< starts parking level 9
    Ref<Button> b10;    ///< starts parking level 10

    /// Scene start: the click handlers.
    void start();

    template <class V>
    void fields(V& v) {
        v("loading", loading);
        v("b2", b2);
        v("b3", b3);
        v("b4", b4);
        v("b5", b5);
        v("b6", b6);
        v("b7", b7);
        v("b8", b8);
        v("b9", b9);
        v("b10", b10);
    }
};

}  // namespace hw
