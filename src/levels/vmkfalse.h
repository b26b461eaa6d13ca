#pragma once
// Keeps the vehicle package's own camera out of the scene.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Every frame: when `vmkcamera` names no live object it looks up an active object tagged
/// "VmkCamera" and keeps it there; then asks for that object's removal. So a vehicle camera that
/// becomes active is gone within a frame; with none in the scene nothing happens.
class vmkfalse final : public Script {
public:
    ObjectRef vmkcamera;  ///< the vehicle camera to remove; looked up by tag when missing

    /// Every frame: finds and removes the vehicle camera.
    void update();

    template <class V>
    void fields(V& v) {
        v("vmkcamera", vmkcamera);
    }
};

}  // namespace hw
