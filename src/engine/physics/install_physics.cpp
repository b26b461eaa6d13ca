// Puts a Bullet physics world into a World.

#include "engine/physics/install_physics.h"

#include <memory>

#include "engine/physics/bullet_physics.h"

namespace hw {

Physics& install_physics(World& world) {
    if (Physics* existing = world.service<Physics>()) {
        world.log().warning("install_physics: this world already has a physics world");
        return *existing;
    }
    BulletPhysics& physics = world.add_service<Physics>(std::make_unique<BulletPhysics>(world));
    physics.adopt_scene();
    return physics;
}

}  // namespace hw
