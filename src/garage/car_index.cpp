/*
 * Turns a stored car number into one that can index a list. Both warnings share the caller's flag,
 * so only the first problem is logged.
 */
#include "garage/car_index.h"

#include <string>

namespace hw::garage {

int usable_car_index(Log& log, std::string_view owner, std::int32_t stored, std::size_t count, bool& warned) {
    if (count == 0) {
        if (!warned) log.warning(std::string(owner) + ": the car list is empty; there is no car to use");
        warned = true;
        return -1;
    }
    // With count 3, stored 2 is returned unchanged, while 3 and -1 fall through to car 0.
    if (stored >= 0 && static_cast<std::size_t>(stored) < count) return stored;
    if (!warned) {
        log.warning(std::string(owner) + ": stored car index " + std::to_string(stored) +
                    " is outside the list of " + std::to_string(count) + " cars; using car 0");
    }
    warned = true;
    return 0;
}

}  // namespace hw::garage
