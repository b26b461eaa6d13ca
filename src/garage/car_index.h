#pragma once
// The stored car selection checked against one of the car lists of a scene.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log.h"

namespace hw::garage {

/// The index into a car list of `count` entries to use for the stored selection `stored`:
/// `stored` itself when it lies in 0..count-1; car 0 when it lies outside (a store written with a
/// longer car list, or edited by hand), with a warning the first time for this `warned` flag;
/// -1 with a warning when the list is empty. `owner` names the script in the warning. Called by
/// the scripts that index by "CarID"; each keeps its own flag for its lifetime.
int usable_car_index(Log& log, std::string_view owner, std::int32_t stored, std::size_t count, bool& warned);

}  // namespace hw::garage
