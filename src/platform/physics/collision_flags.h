#pragma once
// Which sides of a character mover's capsule touched something during one move.

#include <cstdint>

namespace hw {

/// Sides of the capsule that touched a solid collider during CharacterController::move: kBelow for
/// contacts on the lower cap (ground), kAbove on the upper cap (ceiling), kSides on the body between.
enum class CollisionFlags : std::uint8_t {
    kNone = 0,
    kSides = 1,
    kAbove = 2,
    kBelow = 4,
};

/// Union of two sets of sides.
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
/// Sides in both sets.
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// Adds sides in place.
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when `flags` holds every side of `side`.
constexpr bool has(CollisionFlags flags, CollisionFlags side) {
    return side != CollisionFlags::kNone && (flags & side) == side;
}

}  // namespace hw
