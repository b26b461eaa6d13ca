#pragma once
// A level's car spawner: puts the selected car at the spawn point.

#include <vector>

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Creates a copy of the car selected under "CarID" at the level's spawn point when its object is
/// created, before the level's scripts start. Ownership is not looked at.
class createCar final : public Script {
public:
    int Id = 0;                   ///< the car spawned; overwritten with the selection on creation
    std::vector<ObjectRef> Cars;  ///< car templates by car index
    ObjectRef point;              ///< the level's spawn point (position and rotation)

    /// Reads the selection and creates its car at the spawn point.
    void awake();

    template <class V>
    void fields(V& v) {
        v("Id", Id);
        v("Cars", Cars);
        v("point", point);
    }

private:
    bool warned_index_ = false;
};

}  // namespace hw
