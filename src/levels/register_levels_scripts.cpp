/*
 * Ties each script class of this folder to the name it is registered under. Thirteen headers are
 * included outright, so the build stops if one is absent. The others are tested with
 * __has_include, and each one found defines a macro that register_levels_scripts() checks before
 * adding the class. Include and registration therefore work in pairs, and a new optional script
 * needs both halves.
 */
#include "levels/register_levels_scripts.h"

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

// The level timers, health, pursuit and scene switches come in their own files; each is
// registered once its header is in the tree.
#if __has_include("levels/timer.h")
#include "levels/timer.h"
// The test runs when this file is compiled, so a header added later takes effect only once this
// file is compiled again.
#define HW_HAS_LEVELS_TIMER 1
#endif
#if __has_include("levels/timergame.h")
#include "levels/timergame.h"
#define HW_HAS_LEVELS_TIMERGAME 1
#endif
#if __has_include("levels/timercamera.h")
#include "levels/timercamera.h"
#define HW_HAS_LEVELS_TIMERCAMERA 1
#endif
#if __has_include("levels/timerflash.h")
#include "levels/timerflash.h"
#define HW_HAS_LEVELS_TIMERFLASH 1
#endif
#if __has_include("levels/Health.h")
#include "levels/Health.h"
// On a case-sensitive file system the path must match the file name exactly, capital H included;
// otherwise the test is false and the class is left out without an error.
#define HW_HAS_LEVELS_HEALTH 1
#endif
#if __has_include("levels/khon.h")
#include "levels/khon.h"
#define HW_HAS_LEVELS_KHON 1
#endif
#if __has_include("levels/mojrem.h")
#include "levels/mojrem.h"
#define HW_HAS_LEVELS_MOJREM 1
#endif
#if __has_include("levels/notsone.h")
#include "levels/notsone.h"
#define HW_HAS_LEVELS_NOTSONE 1
#endif
#if __has_include("levels/onandof.h")
#include "levels/onandof.h"
#define HW_HAS_LEVELS_ONANDOF 1
#endif
#if __has_include("levels/vmkfalse.h")
#include "levels/vmkfalse.h"
#define HW_HAS_LEVELS_VMKFALSE 1
#endif
#if __has_include("levels/trigersea.h")
#include "levels/trigersea.h"
#define HW_HAS_LEVELS_TRIGERSEA 1
#endif
#if __has_include("levels/LoadDemoScene.h")
#include "levels/LoadDemoScene.h"
#define HW_HAS_LEVELS_LOADDEMOSCENE 1
#endif
#if __has_include("levels/changsky.h")
#include "levels/changsky.h"
#define HW_HAS_LEVELS_CHANGSKY 1
#endif
#if __has_include("levels/falseinstart.h")
#include "levels/falseinstart.h"
#define HW_HAS_LEVELS_FALSEINSTART 1
#endif
#if __has_include("levels/Gizmo.h")
#include "levels/Gizmo.h"
#define HW_HAS_LEVELS_GIZMO 1
#endif

namespace hw {

// The name string and the template argument are written separately, so the compiler does not
// notice when they disagree; change both together.
void register_levels_scripts(ScriptRegistry& registry) {
    registry.add<levels>("levels");
    registry.add<gizmozes>("gizmozes");
    registry.add<checpoint>("checpoint");
    registry.add<checpointlevelsall>("checpointlevelsall");
    registry.add<checpointstart>("checpointstart");
    registry.add<dead>("dead");
    registry.add<finishing>("finishing");
    registry.add<coin>("coin");
    registry.add<GameController>("GameController");
    registry.add<levelsparkingGarage>("levelsparkingGarage");
    registry.add<levelsparkingGaragetow>("levelsparkingGaragetow");
    registry.add<levelsparkingscen>("levelsparkingscen");
    registry.add<finishingparking>("finishingparking");
#ifdef HW_HAS_LEVELS_TIMER
    // The macro must be spelled as in its #define above, because #ifdef on an unknown name is
    // simply false and would drop the class silently.
    registry.add<timer>("timer");
#endif
#ifdef HW_HAS_LEVELS_TIMERGAME
    registry.add<timergame>("timergame");
#endif
#ifdef HW_HAS_LEVELS_TIMERCAMERA
    registry.add<timercamera>("timercamera");
#endif
#ifdef HW_HAS_LEVELS_TIMERFLASH
    registry.add<timerflash>("timerflash");
#endif
#ifdef HW_HAS_LEVELS_HEALTH
    registry.add<Health>("Health");
#endif
#ifdef HW_HAS_LEVELS_KHON
    registry.add<khon>("khon");
#endif
#ifdef HW_HAS_LEVELS_MOJREM
    registry.add<mojrem>("mojrem");
#endif
#ifdef HW_HAS_LEVELS_NOTSONE
    registry.add<notsone>("notsone");
#endif
#ifdef HW_HAS_LEVELS_ONANDOF
    registry.add<onandof>("onandof");
#endif
#ifdef HW_HAS_LEVELS_VMKFALSE
    registry.add<vmkfalse>("vmkfalse");
#endif
#ifdef HW_HAS_LEVELS_TRIGERSEA
    registry.add<trigersea>("trigersea");
#endif
#ifdef HW_HAS_LEVELS_LOADDEMOSCENE
    registry.add<LoadDemoScene>("LoadDemoScene");
#endif
#ifdef HW_HAS_LEVELS_CHANGSKY
    registry.add<changsky>("changsky");
#endif
#ifdef HW_HAS_LEVELS_FALSEINSTART
    registry.add<falseinstart>("falseinstart");
#endif
#ifdef HW_HAS_LEVELS_GIZMO
    // A different class from gizmozes above, registered under its own name.
    registry.add<Gizmo>("Gizmo");
#endif
}

}  // namespace hw
