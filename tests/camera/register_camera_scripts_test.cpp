// The cameras as scene files see them: class names, field names in declared order, style names.

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "camera/MobileSimpleRpgCamera.h"
#include "camera/SimpleRpgCamera.h"
#include "camera/camera_collision_style.h"
#include "camera/register_camera_scripts.h"
#include "platform/script_registry.h"

namespace hw {
namespace {

// Pins down the names by which scene data reaches the two cameras: classes through ScriptRegistry,
// fields through each camera's fields(), and collision styles through enum_name and
// enum_from_name. FieldNames is a visitor that fields() calls with a name and a reference for each
// field. It keeps the names in call order, so one vector comparison checks spelling, order and
// completeness together.
struct FieldNames {
    std::vector<std::string> names;
    // A template because the fields differ in type. The reference goes unused, since the names
    // alone are compared.
    template <class F>
    void operator()(const char* name, F&) {
        names.emplace_back(name);
    }
};

TEST(RegisterCameraScripts, BothCamerasAreFoundUnderTheirClassNames) {
    ScriptRegistry registry;
    register_camera_scripts(registry);
    const std::pair<const char*, std::type_index> expected[] = {
        {"SimpleRpgCamera", typeid(SimpleRpgCamera)},
        {"MobileSimpleRpgCamera", typeid(MobileSimpleRpgCamera)},
    };
    // Catches a surplus registration, which the loop below would not notice because it looks up
    // the expected names only.
    EXPECT_EQ(registry.by_name().size(), std::size(expected));
    for (const auto& [name, type] : expected) {
        const ScriptType* found = registry.find(name);
        // Must stop the test on failure, because the following lines dereference the result.
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->type, type) << name;
        EXPECT_NE(found->start, nullptr) << name;
        EXPECT_NE(found->update, nullptr) << name;
        EXPECT_NE(found->fixed_update, nullptr) << name;
    }
}

TEST(RegisterCameraScripts, FieldsAreListedUnderTheSceneNamesInDeclaredOrder) {
    const std::vector<std::string> shared_head = {"target",         "collisionLayers",    "collisionStyle",
                                                  "collisionAlpha", "collisionFadeSpeed", "allowRotation"};
    const std::vector<std::string> shared_middle = {
        "invertX",         "invertY",         "stayBehindTarget", "targetOffset",  "rotateObjects",
        "objectsToRotate", "fadeObjects",     "fadeDistance",     "objectsToFade", "originRotation",
        "returnToOrigin",  "returnSmoothing", "distance",         "minDistance",   "maxDistance",
        "sensitivity",     "zoomSpeed",       "zoomSmoothing"};

    // The desktop camera has the touch camera's fields plus lockCursor after allowRotation and
    // three zoom fields before minAngle: 30 names against 26.
    std::vector<std::string> desktop = shared_head;
    desktop.push_back("lockCursor");
    desktop.insert(desktop.end(), shared_middle.begin(), shared_middle.end());
    desktop.insert(desktop.end(), {"zoomInAlt", "zoomOutAlt", "zoomAltDelay", "minAngle", "maxAngle"});
    std::vector<std::string> touch = shared_head;
    touch.insert(touch.end(), shared_middle.begin(), shared_middle.end());
    touch.insert(touch.end(), {"minAngle", "maxAngle"});

    SimpleRpgCamera desktop_camera;
    FieldNames desktop_names;
    desktop_camera.fields(desktop_names);
    EXPECT_EQ(desktop_names.names, desktop);
    MobileSimpleRpgCamera touch_camera;
    FieldNames touch_names;
    touch_camera.fields(touch_names);
    EXPECT_EQ(touch_names.names, touch);
}

TEST(RegisterCameraScripts, CollisionStylesAreNamedAsInSceneFiles) {
    EXPECT_EQ(enum_name(CameraCollisionStyle::RPG), "RPG");
    EXPECT_EQ(enum_name(CameraCollisionStyle::TopDown), "TopDown");
    EXPECT_EQ(enum_from_name<CameraCollisionStyle>("TopDown"), CameraCollisionStyle::TopDown);
    // The number is checked as well as the name, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(CameraCollisionStyle::TopDown), 1);
    // The lookup is case-sensitive, and an unknown name gives an empty optional instead of falling
    // back to some style.
    EXPECT_FALSE(enum_from_name<CameraCollisionStyle>("Topdown").has_value());
}

}  // namespace
}  // namespace hw
