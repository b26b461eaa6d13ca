/*
 * Binds text names to script types in the registry, one entry per class. The strings are
 * independent of the C++ names: renaming a class does not change its string, while changing a
 * string breaks the scene files that still use the old one.
 */
#include "garage/register_garage_scripts.h"

#include "garage/CarSelectNew.h"
#include "garage/ColorChanger.h"
#include "garage/HR_GraphicsLevel.h"
#include "garage/ItemsInScen.h"
#include "garage/createCar.h"
#include "garage/dorgarage.h"
#include "garage/falsintrescens.h"
#include "garage/garagemenu.h"
#include "garage/intentmyket.h"
#include "garage/itemsingarage.h"

namespace hw {

void register_garage_scripts(ScriptRegistry& registry) {
    registry.add<CarSelectNew>("CarSelectNew");
    registry.add<ColorChanger>("ColorChanger");
    registry.add<createCar>("createCar");
    registry.add<garagemenu>("garagemenu");
    registry.add<itemsingarage>("itemsingarage");
    registry.add<dorgarage>("dorgarage");
    registry.add<ItemsInScen>("ItemsInScen");
    registry.add<falsintrescens>("falsintrescens");
    registry.add<intentmyket>("intentmyket");
    registry.add<HR_GraphicsLevel>("HR_GraphicsLevel");
}

}  // namespace hw
