/*
 * Ties each script type to a text name in the registry passed in and holds no state itself, so
 * another script needs its own add call.
 */
#include "character/register_character_scripts.h"

#include "character/MobileSimpleRpgPlayerController.h"
#include "character/SimpleRpgAnimator.h"
#include "character/SimpleRpgPlayerController.h"

namespace hw {

void register_character_scripts(ScriptRegistry& registry) {
    registry.add<SimpleRpgAnimator>("SimpleRpgAnimator");
    registry.add<SimpleRpgPlayerController>("SimpleRpgPlayerController");
    registry.add<MobileSimpleRpgPlayerController>("MobileSimpleRpgPlayerController");
}

}  // namespace hw
