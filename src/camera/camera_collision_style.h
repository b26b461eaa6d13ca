#pragma once
// How a follow camera deals with what stands between it and the followed object.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/enum_names.h"

namespace hw {

/// Collision handling of the follow cameras, stored as a 32-bit integer in scene files. Any other
/// stored value makes the camera do no collision handling at all.
enum class CameraCollisionStyle : std::int32_t {
    RPG = 0,      ///< line cast from the pivot toward the wanted point; a hit pulls the camera in front of it
    TopDown = 1,  ///< no pull-in; whatever lies between target and camera fades toward collisionAlpha
};

/// Scene-file names of the collision styles.
template <>
struct EnumNames<CameraCollisionStyle> {
    static constexpr std::array<std::pair<CameraCollisionStyle, std::string_view>, 2> values{
        {{CameraCollisionStyle::RPG, "RPG"}, {CameraCollisionStyle::TopDown, "TopDown"}}};
};

}  // namespace hw
