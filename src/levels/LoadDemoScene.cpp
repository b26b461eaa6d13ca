/*
 * Hands scene changes to the world and keeps the intro flag in the preferences, where the next
 * scene can read it.
 */
#include "levels/LoadDemoScene.h"

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void LoadDemoScene::LoadScene(std::string_view scene_name) {
    world().load_scene(scene_name);
}

void LoadDemoScene::scenchangtrue() {
    progress::set_int_flag(world().prefs(), progress::kSkipCameraIntroKey, true);
}

}  // namespace hw
