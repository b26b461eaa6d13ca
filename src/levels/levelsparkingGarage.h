#pragma once
// The main parking-level menu: locks, buying every level at once, starting a level.

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// When the menu starts: hides the lock of every parking level 2 to 10 whose key holds "On",
/// hides `lockAll` when every level was bought ("lockAll" holds "1"), and binds the buttons.
/// `BbyCoin` buys every level for 100000 coins (or shows `notmany` when the balance is short);
/// `b1` .. `b10` store the chosen level and load "park-levels". Lives with the menu's scene.
class levelsparkingGarage final : public Script {
public:
    ObjectRef loading;    ///< cover shown while the parking scene loads
    ObjectRef locknot;    ///< hidden by both outcomes of the buy-all
    ObjectRef notmany;    ///< notice that the coins do not suffice
    ObjectRef lockAll;    ///< the lock shown until all levels are bought
    ObjectRef lock2;      ///< lock over parking level 2
    ObjectRef lock3;      ///< lock over parking level 3
    ObjectRef lock4;      ///< lock over parking level 4
    ObjectRef lock5;      ///< lock over parking level 5
    ObjectRef lock6;      ///< lock over parking level 6
    ObjectRef lock7;      ///< lock over parking level 7
    ObjectRef lock8;      ///< lock over parking level 8
    ObjectRef lock9;      ///< lock over parking level 9
    ObjectRef lock10;     ///< lock over parking level 10
    Ref<Button> b1;       ///< starts parking level 1
    Ref<Button> b2;       ///< starts parking level 2
    Ref<Button> b3;       ///< starts parking level 3
    Ref<Button> b4;       ///< starts parking level 4
    Ref<Button> b5;       ///< starts parking level 5
    Ref<Button> b6;       ///< starts parking level 6
    Ref<Button> b7;       ///< starts parking level 7
    Ref<Button> b8;       ///< starts parking level 8
    Ref<Button> b9;       ///< starts parking level 9
    Ref<Button> b10;      ///< starts parking level 10
    Ref<Button> BbyCoin;  ///< buys all levels for 100000 coins

    /// Scene start: locks, then the click handlers.
    void start();

    template <class V>
    void fields(V& v) {
        v("loading", loading);
        v("locknot", locknot);
        v("notmany", notmany);
        v("lockAll", lockAll);
        v("lock2", lock2);
        v("lock3", lock3);
        v("lock4", lock4);
        v("lock5", lock5);
        v("lock6", lock6);
        v("lock7", lock7);
        v("lock8", lock8);
        v("lock9", lock9);
        v("lock10", lock10);
        v("b1", b1);
        v("b2", b2);
        v("b3", b3);
        v("b4", b4);
        v("b5", b5);
        v("b6", b6);
        v("b7", b7);
        v("b8", b8);
        v("b9", b9);
        v("b10", b10);
        v("BbyCoin", BbyCoin);
    }

private:
    void buy_all();
};

}  // namespace hw
