// The garage's scripts are known to scene files by their class names.

#include <gtest/gtest.h>

#include <typeindex>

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
#include "garage/register_garage_scripts.h"

namespace hw {
namespace {

// Fills an empty registry and compares it with a table of names and types. The size check catches
// a script registered beyond the table, the lookup a missing or misspelt name, and the type check
// a name tied to the wrong class. A newly registered script therefore needs a row here too.
TEST(RegisterGarageScripts, EveryScriptIsRegisteredUnderItsClassName) {
    ScriptRegistry registry;
    register_garage_scripts(registry);
    const std::pair<const char*, std::type_index> expected[] = {
        {"CarSelectNew", typeid(CarSelectNew)},   {"ColorChanger", typeid(ColorChanger)},
        {"createCar", typeid(createCar)},         {"garagemenu", typeid(garagemenu)},
        {"itemsingarage", typeid(itemsingarage)}, {"dorgarage", typeid(dorgarage)},
        {"ItemsInScen", typeid(ItemsInScen)},     {"falsintrescens", typeid(falsintrescens)},
        {"intentmyket", typeid(intentmyket)},     {"HR_GraphicsLevel", typeid(HR_GraphicsLevel)},
    };
    EXPECT_EQ(registry.by_name().size(), std::size(expected));
    for (const auto& [name, type] : expected) {
        const ScriptType* found = registry.find(name);
        // This one has to stop the test, because found is dereferenced on the next line.
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->type, type) << name;
    }
    // The door needs both entries: entering opens it and leaving closes it.
    EXPECT_NE(registry.find("dorgarage")->trigger_enter, nullptr);
    EXPECT_NE(registry.find("dorgarage")->trigger_exit, nullptr);
    EXPECT_NE(registry.find("createCar")->awake, nullptr) << "the level's car is made on creation";
}

}  // namespace
}  // namespace hw
