/*
 * Ties each flow script class to the name string it is looked up by. FirstScene is optional: its
 * include and its registration both depend on its header being found at build time.
 */
#include "flow/register_flow_scripts.h"

#include "flow/LoadController.h"
#include "flow/mainemenu.h"
#include "flow/menugame.h"
#include "flow/SoundSettingsPanel.h"
#include "flow/moveAnimation.h"
#include "flow/timnim.h"
#include "flow/timone.h"

#if __has_include("flow/FirstScene.h")
#include "flow/FirstScene.h"
#define HW_HAS_FIRST_SCENE 1
#endif

namespace hw {

void register_flow_scripts(ScriptRegistry& registry) {
#ifdef HW_HAS_FIRST_SCENE
    // Without the header this name stays unregistered, while the others are unaffected.
    registry.add<FirstScene>("FirstScene");
#endif
    registry.add<LoadController>("LoadController");
    registry.add<moveAnimation>("moveAnimation");
    registry.add<SoundSettingsPanel>("SoundSettingsPanel");
    registry.add<mainemenu>("mainemenu");
    registry.add<menugame>("menugame");
    registry.add<timnim>("timnim");
    registry.add<timone>("timone");
}

}  // namespace hw
