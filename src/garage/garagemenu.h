#pragma once
// The garage's navigation buttons: three into the car shop, one back to the main menu.

#include "platform/audio/audio_source.h"
#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// Wires the garage's navigation buttons when its scene starts: `shope`, `shope2` and `shope3`
/// show the loading cover, play the click and load "shope"; `back` plays the click, shows the
/// cover and loads "maine menu".
class garagemenu final : public Script {
public:
    Ref<Button> shope;       ///< to the car shop
    Ref<Button> shope2;      ///< to the car shop
    Ref<Button> shope3;      ///< to the car shop
    Ref<Button> back;        ///< to the main menu
    ObjectRef loading;       ///< loading cover
    Ref<AudioSource> click;  ///< click sound

    /// Registers the four click handlers.
    void start();

    template <class V>
    void fields(V& v) {
        v("shope", shope);
        v("shope2", shope2);
        v("shope3", shope3);
        v("back", back);
        v("loading", loading);
        v("click", click);
    }

private:
    void to_shop();
    void to_main_menu();
};

}  // namespace hw
