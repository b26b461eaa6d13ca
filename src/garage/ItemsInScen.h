#pragma once
// Resets the "nos" key when its scene starts.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Stores 0 under "nos" when its scene starts. Its two objects are kept for the scene author and
/// never switched.
class ItemsInScen final : public Script {
public:
    ObjectRef nos1;  ///< kept, never switched
    ObjectRef nos2;  ///< kept, never switched

    /// Stores 0 under "nos".
    void start();

    template <class V>
    void fields(V& v) {
        v("nos1", nos1);
        v("nos2", nos2);
    }
};

}  // namespace hw
