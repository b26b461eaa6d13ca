// Registration of the vehicle package's scripts and the hub of driving events.

#include "engine/vehicle/install_vehicles.h"

#include <memory>

#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "platform/drive_events.h"

namespace hw {

void install_vehicles(World& world) {
    world.scripts().add<VehicleController>("VehicleController");
    world.scripts().add<VehicleCamera>("VehicleCamera");
    if (!world.service<DriveEvents>()) world.add_service(std::make_unique<DriveEvents>());
}

}  // namespace hw
