// The levels folder's registry entries: scene files find every class under its own name, also
// the classes whose files land later.

#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "levels/GameController.h"
#include "levels/checpoint.h"
#include "levels/checpointlevelsall.h"
#include "levels/checpointstart.h"
#include "levels/coin.h"
#include "levels/dead.h"
#include "levels/finishing.h"
#include "levels/finishingparking.h"
#include "levels/gizmozes.h"
#include "levels/levels.h"
#include "levels/levelsparkingGarage.h"
#include "levels/levelsparkingGaragetow.h"
#include "levels/levelsparkingscen.h"
#include "levels/register_levels_scripts.h"
#include "platform/script_registry.h"

#if __has_include("levels/timer.h")
#include "levels/timer.h"
#endif
#if __has_include("levels/timergame.h")
#include "levels/timergame.h"
#endif
#if __has_include("levels/timercamera.h")
#include "levels/timercamera.h"
#endif
#if __has_include("levels/timerflash.h")
#include "levels/timerflash.h"
#endif
#if __has_include("levels/Health.h")
#include "levels/Health.h"
#endif
#if __has_include("levels/khon.h")
#include "levels/khon.h"
#endif
#if __has_include("levels/mojrem.h")
#include "levels/mojrem.h"
#endif
#if __has_include("levels/notsone.h")
#include "levels/notsone.h"
#endif
#if __has_include("levels/onandof.h")
#include "levels/onandof.h"
#endif
#if __has_include("levels/vmkfalse.h")
#include "levels/vmkfalse.h"
#endif
#if __has_include("levels/trigersea.h")
#include "levels/trigersea.h"
#endif
#if __has_include("levels/LoadDemoScene.h")
#include "levels/LoadDemoScene.h"
#endif
#if __has_include("levels/changsky.h")
#include "levels/changsky.h"
#endif
#if __has_include("levels/falseinstart.h")
#include "levels/falseinstart.h"
#endif
#if __has_include("levels/Gizmo.h")
#include "levels/Gizmo.h"
#endif

namespace hw {
namespace {

// The expected list follows the headers that exist in the build: thirteen classes are required,
// and each optional header found adds one more. With two optional headers present, the registry
// must hold exactly fifteen entries.
TEST(RegisterLevelsScripts, EveryClassIsFoundUnderItsOwnName) {
    struct Entry {
        const char* name;
        // A type_info object cannot be copied into a table, so the entry keeps a type_index, which
        // can be copied and compared.
        std::type_index type;
    };
    // These classes' headers are included unconditionally, so a missing one breaks the build. The
    // list is not const because the optional entries below are appended to it.
    std::vector<Entry> entries = {
        {"levels", typeid(levels)},
        {"gizmozes", typeid(gizmozes)},
        {"checpoint", typeid(checpoint)},
        {"checpointlevelsall", typeid(checpointlevelsall)},
        {"checpointstart", typeid(checpointstart)},
        {"dead", typeid(dead)},
        {"finishing", typeid(finishing)},
        {"coin", typeid(coin)},
        {"GameController", typeid(GameController)},
        {"levelsparkingGarage", typeid(levelsparkingGarage)},
        {"levelsparkingGaragetow", typeid(levelsparkingGaragetow)},
        {"levelsparkingscen", typeid(levelsparkingscen)},
        {"finishingparking", typeid(finishingparking)},
    };
#if __has_include("levels/timer.h")
    // The condition has to name the same header as the guarded include at the top, since typeid
    // needs the class to be declared. A new optional class needs both blocks.
    entries.push_back({"timer", typeid(timer)});
#endif
#if __has_include("levels/timergame.h")
    entries.push_back({"timergame", typeid(timergame)});
#endif
#if __has_include("levels/timercamera.h")
    entries.push_back({"timercamera", typeid(timercamera)});
#endif
#if __has_include("levels/timerflash.h")
    entries.push_back({"timerflash", typeid(timerflash)});
#endif
#if __has_include("levels/Health.h")
    entries.push_back({"Health", typeid(Health)});
#endif
#if __has_include("levels/khon.h")
    entries.push_back({"khon", typeid(khon)});
#endif
#if __has_include("levels/mojrem.h")
    entries.push_back({"mojrem", typeid(mojrem)});
#endif
#if __has_include("levels/notsone.h")
    entries.push_back({"notsone", typeid(notsone)});
#endif
#if __has_include("levels/onandof.h")
    entries.push_back({"onandof", typeid(onandof)});
#endif
#if __has_include("levels/vmkfalse.h")
    entries.push_back({"vmkfalse", typeid(vmkfalse)});
#endif
#if __has_include("levels/trigersea.h")
    entries.push_back({"trigersea", typeid(trigersea)});
#endif
#if __has_include("levels/LoadDemoScene.h")
    entries.push_back({"LoadDemoScene", typeid(LoadDemoScene)});
#endif
#if __has_include("levels/changsky.h")
    entries.push_back({"changsky", typeid(changsky)});
#endif
#if __has_include("levels/falseinstart.h")
    entries.push_back({"falseinstart", typeid(falseinstart)});
#endif
#if __has_include("levels/Gizmo.h")
    // When a header is added to the folder, its class must also be registered in
    // register_levels_scripts(), or the size check and the lookup below fail.
    entries.push_back({"Gizmo", typeid(Gizmo)});
#endif
    // A fresh registry holds nothing but what this one call adds, so its size can be compared
    // exactly.
    ScriptRegistry registry;
    register_levels_scripts(registry);
    // Catches a class that is registered but not listed here, which the loop below would miss. It
    // does not end the test, so the loop can still name a missing class.
    EXPECT_EQ(registry.by_name().size(), entries.size());
    for (const auto& entry : entries) {
        const ScriptType* type = registry.find(entry.name);
        // Must stop the test, because the next line reads through the pointer.
        ASSERT_NE(type, nullptr) << entry.name;
        // Finding the name is not enough: two registrations with their names swapped would pass
        // the lookup and fail here.
        EXPECT_EQ(std::type_index(type->type), entry.type) << entry.name;
    }
}

// Checks whether each hook is present, not what it does. A hook that is not registered leaves a
// null pointer.
TEST(RegisterLevelsScripts, TheTriggersDeclareTheHooksTheirSceneRolesNeed) {
    struct Case {
        const char* name;
        bool enter;
        bool stay;
        bool exit;
        bool start;
        bool awake;
    };
    // Covers the thirteen required classes; the optional ones have no row. The flags read enter,
    // stay, exit, start, awake, so checpointlevelsall has enter and exit while coin and finishing
    // have stay alone.
    const Case cases[] = {
        {"checpoint", false, true, false, false, false},
        {"checpointstart", false, true, false, false, false},
        {"checpointlevelsall", true, false, true, false, false},
        {"dead", true, false, false, false, false},
        {"finishing", false, true, false, false, false},
        {"coin", false, true, false, false, false},
        {"finishingparking", false, true, false, true, false},
        {"levelsparkingscen", false, false, false, false, true},
        {"levels", false, false, false, true, false},
        {"gizmozes", false, false, false, true, false},
        {"GameController", false, false, false, true, false},
        {"levelsparkingGarage", false, false, false, true, false},
        {"levelsparkingGaragetow", false, false, false, true, false},
    };
    ScriptRegistry registry;
    register_levels_scripts(registry);
    for (const Case& k : cases) {
        const ScriptType* type = registry.find(k.name);
        ASSERT_NE(type, nullptr) << k.name;
        // Comparing with the expected flag works both ways: a missing hook fails, and so does one
        // that the row does not list.
        EXPECT_EQ(type->trigger_enter != nullptr, k.enter) << k.name;
        EXPECT_EQ(type->trigger_stay != nullptr, k.stay) << k.name;
        EXPECT_EQ(type->trigger_exit != nullptr, k.exit) << k.name;
        EXPECT_EQ(type->start != nullptr, k.start) << k.name;
        EXPECT_EQ(type->awake != nullptr, k.awake) << k.name;
    }
}

}  // namespace
}  // namespace hw
