#pragma once
// One warning line about a refused setting of an engine component.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/world.h"

namespace hw {

/// Writes `<kind> on "<object>": <what>` as a warning to the component's world log.
inline void warn_component(const Component& component, std::string_view kind, const std::string& what) {
    std::string line(kind);
    line += " on \"";
    line += component.game_object().name();
    line += "\": ";
    line += what;
    component.world().log().warning(line);
}

}  // namespace hw
