#pragma once
// Every script class of the game, registered with a world: one call per gameplay folder of the
// build's script folder list (CMakeLists.txt) but progress/, which holds keys and no scripts. A folder
// that is missing or lacks its registration function stops the build here.

#include "ads/register_ads_scripts.h"
#include "camera/register_camera_scripts.h"
#include "character/register_character_scripts.h"
#include "drive/register_drive_scripts.h"
#include "flow/register_flow_scripts.h"
#include "garage/register_garage_scripts.h"
#include "levels/register_levels_scripts.h"
#include "music/register_music_scripts.h"
#include "platform/script_registry.h"
#include "records/register_records_scripts.h"

namespace hw {

/// Calls the register_<folder>_scripts function of every gameplay folder, so scene files can name
/// every script of the game. Used by the app, the harness, the soak, the page and the whole-game tests.
inline void register_game_scripts(ScriptRegistry& registry) {
    register_flow_scripts(registry);
    register_garage_scripts(registry);
    register_levels_scripts(registry);
    register_ads_scripts(registry);
    register_character_scripts(registry);
    register_camera_scripts(registry);
    register_music_scripts(registry);
    register_records_scripts(registry);
    register_drive_scripts(registry);
}

}  // namespace hw
