#pragma once
// Every script class of the game, registered with a world: the gameplay folders' registration
// calls; a folder without one yet is left out.

#include "platform/script_registry.h"

#if __has_include("progress/register_progress_scripts.h")
#include "progress/register_progress_scripts.h"
#define HW_HAS_PROGRESS_SCRIPTS 1
#endif
#if __has_include("flow/register_flow_scripts.h")
#include "flow/register_flow_scripts.h"
#define HW_HAS_FLOW_SCRIPTS 1
#endif
#if __has_include("garage/register_garage_scripts.h")
#include "garage/register_garage_scripts.h"
#define HW_HAS_GARAGE_SCRIPTS 1
#endif
#if __has_include("levels/register_levels_scripts.h")
#include "levels/register_levels_scripts.h"
#define HW_HAS_LEVELS_SCRIPTS 1
#endif
#if __has_include("ads/register_ads_scripts.h")
#include "ads/register_ads_scripts.h"
#define HW_HAS_ADS_SCRIPTS 1
#endif
#if __has_include("character/register_character_scripts.h")
#include "character/register_character_scripts.h"
#define HW_HAS_CHARACTER_SCRIPTS 1
#endif
#if __has_include("camera/register_camera_scripts.h")
#include "camera/register_camera_scripts.h"
#define HW_HAS_CAMERA_SCRIPTS 1
#endif
#if __has_include("music/register_music_scripts.h")
#include "music/register_music_scripts.h"
#define HW_HAS_MUSIC_SCRIPTS 1
#endif
#if __has_include("drive/register_drive_scripts.h")
#include "drive/register_drive_scripts.h"
#define HW_HAS_DRIVE_SCRIPTS 1
#endif

namespace hw {

/// Calls the register_<folder>_scripts function of every gameplay folder that has one, so scene
/// files can name every script of the game. Used by the app and by the whole-game tests.
inline void register_game_scripts([[maybe_unused]] ScriptRegistry& registry) {
#ifdef HW_HAS_PROGRESS_SCRIPTS
    register_progress_scripts(registry);
#endif
#ifdef HW_HAS_FLOW_SCRIPTS
    register_flow_scripts(registry);
#endif
#ifdef HW_HAS_GARAGE_SCRIPTS
    register_garage_scripts(registry);
#endif
#ifdef HW_HAS_LEVELS_SCRIPTS
    register_levels_scripts(registry);
#endif
#ifdef HW_HAS_ADS_SCRIPTS
    register_ads_scripts(registry);
#endif
#ifdef HW_HAS_CHARACTER_SCRIPTS
    register_character_scripts(registry);
#endif
#ifdef HW_HAS_CAMERA_SCRIPTS
    register_camera_scripts(registry);
#endif
#ifdef HW_HAS_MUSIC_SCRIPTS
    register_music_scripts(registry);
#endif
#ifdef HW_HAS_DRIVE_SCRIPTS
    register_drive_scripts(registry);
#endif
}

}  // namespace hw
