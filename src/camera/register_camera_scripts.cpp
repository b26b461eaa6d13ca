/*
 * Ties each follow camera class to the name string under which the registry holds it.
 */
#include "camera/register_camera_scripts.h"

#include "camera/MobileSimpleRpgCamera.h"
#include "camera/SimpleRpgCamera.h"

namespace hw {

void register_camera_scripts(ScriptRegistry& registry) {
    registry.add<SimpleRpgCamera>("SimpleRpgCamera");
    registry.add<MobileSimpleRpgCamera>("MobileSimpleRpgCamera");
}

}  // namespace hw
