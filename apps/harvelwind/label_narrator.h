#pragma once
// Prints a label of the running scene once per second, for headless runs of screens that only
// show text (the music screen's now-playing line).

#include <string>

#include "platform/world.h"

namespace hw {

/// Writes the text of the label at `path` ("Canvas/NowPlaying") to the log once per second of
/// game time; a missing label is skipped silently (the screen may not have it).
class LabelNarrator final : public Script {
public:
    std::string path;

    void start();
    void tell();
};

/// Adds a narrator for the label at `path` to the current scene.
void narrate_label(World& world, std::string path);

}  // namespace hw
