// Registration of the drive folder's scripts.

#include "drive/register_drive_scripts.h"

#include "drive/CarImpacts.h"
#include "drive/CarReset.h"
#include "drive/DriveHud.h"
#include "drive/Minimap.h"

namespace hw {

// Adds the four drive script classes to the registry passed in, each under a string equal to its
// class name.
void register_drive_scripts(ScriptRegistry& registry) {
    registry.add<DriveHud>("DriveHud");
    registry.add<CarImpacts>("CarImpacts");
    registry.add<CarReset>("CarReset");
    registry.add<Minimap>("Minimap");
}

}  // namespace hw
