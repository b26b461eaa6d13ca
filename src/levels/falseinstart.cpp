#include "levels/falseinstart.h"

namespace hw {
namespace {

/// Seconds of game time before the first hiding.
constexpr float kFirstSeconds = 0.01f;
/// Seconds of game time between later hidings.
constexpr float kRepeatSeconds = 10000.0f;

}  // namespace

void falseinstart::start() {
    invoke_repeating(&falseinstart::falseobjects, kFirstSeconds, kRepeatSeconds);
}

void falseinstart::falseobjects() {
    forfalse->set_active(false);
}

}  // namespace hw
