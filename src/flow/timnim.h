#pragma once
// A button that drops the game into slow motion.

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// Registers a click handler on `buttontimenim` when its scene starts; a click sets the time
/// scale to 0.05, which stays until another script sets it again.
class timnim final : public Script {
public:
    Ref<Button> buttontimenim;  ///< the slow-motion button

    /// Scene start: registers the slow-motion handler.
    void start();

    /// Lists the public fields for scene files, in declared order.
    template <class V>
    void fields(V& v) {
        v("buttontimenim", buttontimenim);
    }

private:
    void slow_motion();
};

}  // namespace hw
