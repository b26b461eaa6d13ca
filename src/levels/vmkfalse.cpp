#include "levels/vmkfalse.h"

#include <string_view>

#include "platform/world.h"

namespace hw {
namespace {

/// Tag of the vehicle package's camera object.
constexpr std::string_view kVehicleCameraTag = "VmkCamera";

}  // namespace

void vmkfalse::update() {
    if (!vmkcamera) vmkcamera = world().find_with_tag(kVehicleCameraTag);
    if (vmkcamera) world().destroy(vmkcamera);
}

}  // namespace hw
