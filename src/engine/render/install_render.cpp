// The render services of a world.

#include "engine/render/install_render.h"

#include <memory>
#include <utility>

namespace hw {

// The quality argument counts only while the world has no QualitySettings; levels passed to a
// later call have no effect.
void install_render(World& world, QualityLevels quality) {
    if (!world.service<Assets>()) world.add_service(std::make_unique<Assets>());
    if (!world.service<RenderSettings>()) world.add_service(std::make_unique<RenderSettings>());
    if (!world.service<QualitySettings>())
        world.add_service(std::make_unique<QualitySettings>(world.log(), std::move(quality)));
}

}  // namespace hw
