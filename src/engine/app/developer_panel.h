#pragma once
// The developer panel switch: scenes keep their test controls (advert tests and the like) in a
// panel that stays off unless the settings file turns it on ([developer] panel = true).

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/world.h"

namespace hw {

/// Whether this run shows developer panels; set once from the settings when the world is made.
class DeveloperOptions final : public WorldService {
public:
    explicit DeveloperOptions(bool panel) : panel_(panel) {}
    /// True when the settings turned developer panels on.
    bool panel() const { return panel_; }

private:
    bool panel_ = false;
};

/// Shows its `panel` when the scene starts, if the settings turned developer panels on; leaves it
/// as the scene placed it (normally off) otherwise. An unset or removed panel is one warning.
class DeveloperPanel final : public Script {
public:
    ObjectRef panel;  ///< the panel of developer controls

    /// Switches the panel on when developer panels are enabled.
    void awake();

    template <class V>
    void fields(V& v) {
        v("panel", panel);
    }
};

/// Registers DeveloperPanel and adds the DeveloperOptions service with `panel` (the settings'
/// [developer] panel). Called once, while the world is set up.
void install_developer_panel(World& world, bool panel);

}  // namespace hw
