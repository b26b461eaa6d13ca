// The flow folder's registry entries: scene files find every class under its own name.

#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "flow/LoadController.h"
#include "flow/SoundSettingsPanel.h"
#include "flow/mainemenu.h"
#include "flow/menugame.h"
#include "flow/moveAnimation.h"
#include "flow/register_flow_scripts.h"
#include "flow/timnim.h"
#include "flow/timone.h"
#include "platform/script_registry.h"

#if __has_include("flow/FirstScene.h")
#include "flow/FirstScene.h"
#endif

namespace hw {
namespace {

// Fills a new registry through register_flow_scripts and compares it with a hand-written table of
// names and C++ types. The two sizes have to match, so a class registered without a row here fails
// the test just as a row without a registered class does.
TEST(RegisterFlowScripts, EveryClassIsFoundUnderItsOwnName) {
    struct Entry {
        const char* name;
        std::type_index type;
    };
    std::vector<Entry> entries = {
        {"LoadController", typeid(LoadController)},
        {"moveAnimation", typeid(moveAnimation)},
        {"SoundSettingsPanel", typeid(SoundSettingsPanel)},
        {"mainemenu", typeid(mainemenu)},
        {"menugame", typeid(menugame)},
        {"timnim", typeid(timnim)},
        {"timone", typeid(timone)},
    };
#if __has_include("flow/FirstScene.h")
    // The row depends on the same header check as the include, so the expected count follows the
    // build: 7 entries without FirstScene, 8 with it.
    entries.push_back({"FirstScene", typeid(FirstScene)});
#endif
    ScriptRegistry registry;
    register_flow_scripts(registry);
    EXPECT_EQ(registry.by_name().size(), entries.size());
    for (const auto& entry : entries) {
        const ScriptType* type = registry.find(entry.name);
        ASSERT_NE(type, nullptr) << entry.name;
        EXPECT_EQ(std::type_index(type->type), entry.type) << entry.name;
    }
}

}  // namespace
}  // namespace hw
