#pragma once
// A world with a scripted ad network and small helpers for the placement tests.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/ads/install_ads.h"
#include "support/test_world.h"

namespace hw::testing {

/// The ids of a made-up build.
inline AdIds test_ad_ids() {
    AdIds ids;
    ids.application_key = std::string(70, 'q');
    ids.interstitial_zone = "aaaaaaaaaaaaaaaaaaaaaaa1";
    ids.rewarded_zone = "bbbbbbbbbbbbbbbbbbbbbbb2";
    ids.standard_banner_zone = "ccccccccccccccccccccccc3";
    ids.native_banner_zone = "ddddddddddddddddddddddd4";
    return ids;
}

/// A test world whose ad network answers only when the test says.
struct AdTestWorld {
    TestWorld t;
    ScriptedAdNetwork& ads = install_scripted_ads(t.world, test_ad_ids());

    /// A root object named `name`, switched on or off.
    ObjectRef object(const std::string& name, bool active) {
        GameObject& made = t.world.create_object(name);
        made.set_active(active);
        return made;
    }
    /// Runs `count` frames of 0.02 s.
    void frames(int count = 1) { t.frames(count, 0.02f); }
    /// The captured log texts.
    std::vector<std::string> log() const { return t.log->texts(); }
};

/// Visitor behind set_field: assigns the one field of type V called `name`.
template <class V>
struct FieldSetter {
    std::string_view name;
    V& value;
    template <class F>
    void operator()(const char* field_name, F& field) {
        if constexpr (std::is_same_v<F, V>)
            if (name == field_name) field = value;
    }
};

/// Assigns the field `name` of `script` through its fields visitor, for fields the scene fills
/// that are not public. Does nothing when no field of that name and type exists.
template <class S, class V>
void set_field(S& script, std::string_view name, V value) {
    FieldSetter<V> setter{name, value};
    script.fields(setter);
}

}  // namespace hw::testing
