// Registration of the vehicle package's scripts.

#include "engine/vehicle/install_vehicles.h"

#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hw {

void install_vehicles(World& world) {
    world.scripts().add<VehicleController>("VehicleController");
    world.scripts().add<VehicleCamera>("VehicleCamera");
}

}  // namespace hw
