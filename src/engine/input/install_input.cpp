// Registration of the input service.

#include "engine/input/install_input.h"

#include <memory>

namespace hw {

// Hands back the world's existing InputService with a warning, leaving the new settings unused, or
// else builds one and passes its ownership to the world.
InputService& install_input(World& world, InputSettings settings) {
    if (auto* existing = world.service<InputService>()) {
        world.log().warning("install_input: the world already has an input service; keeping it");
        return *existing;
    }
    auto service = std::make_unique<InputService>(world, std::move(settings));
    // Taken before the move, which leaves the pointer empty.
    InputService& ref = *service;
    world.add_service<Input>(std::move(service));
    return ref;
}

}  // namespace hw
