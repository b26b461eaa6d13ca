#pragma once
// Hides the sea-port objects (and, when flagged, one car) when the scene starts.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// When the scene starts: switches `carone` off when "car1" holds 1, then `seaportof` and
/// `seador` off.
class onandof final : public Script {
public:
    ObjectRef carone;     ///< hidden when "car1" holds 1
    ObjectRef seaportof;  ///< always hidden at start
    ObjectRef seador;     ///< always hidden at start

    /// When the scene starts: hides the objects.
    void start();

    template <class V>
    void fields(V& v) {
        v("carone", carone);
        v("seaportof", seaportof);
        v("seador", seador);
    }
};

}  // namespace hw
