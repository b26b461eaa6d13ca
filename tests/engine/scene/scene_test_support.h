#pragma once
// Test-only scripts and a small harness for the scene-file tests: a world with a capturing log,
// content files in memory, and a FileSceneSource over them.

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/install_render.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace hw::scene_test {

/// A gear setting of the probe script.
enum class Gear { kPark, kDrive, kReverse };

}  // namespace hw::scene_test

template <>
struct hw::EnumNames<hw::scene_test::Gear> {
    static constexpr std::array<std::pair<hw::scene_test::Gear, std::string_view>, 3> values{
        {{hw::scene_test::Gear::kPark, "Park"},
         {hw::scene_test::Gear::kDrive, "Drive"},
         {hw::scene_test::Gear::kReverse, "Reverse"}}};
};

namespace hw::scene_test {

/// A script with one field of every type scene files hold, with defaults that are not zero.
class Probe final : public Script {
public:
    bool flag = true;
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Vector2 offset{1.0f, 2.0f};
    Vector3 target{0.0f, 1.0f, 0.0f};
    Quaternion turn;
    Color tint = Color::kWhite;
    LayerMask mask = LayerMask::everything();
    Gradient ramp;
    ObjectRef other;
    Ref<Text> caption;
    Ref<Probe> peer;
    Gear gear = Gear::kPark;
    std::shared_ptr<Material> look;
    std::shared_ptr<const AudioClip> sound;
    std::vector<int> numbers;
    std::vector<ObjectRef> others;
    std::vector<std::vector<float>> grid;
    std::vector<Gear> gears;

    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("offset", offset);
        v("target", target);
        v("turn", turn);
        v("tint", tint);
        v("mask", mask);
        v("ramp", ramp);
        v("other", other);
        v("caption", caption);
        v("peer", peer);
        v("gear", gear);
        v("look", look);
        v("sound", sound);
        v("numbers", numbers);
        v("others", others);
        v("grid", grid);
        v("gears", gears);
    }
};

/// Writes its `value` and what its reference reads to the log in awake, to show that every field
/// is in before any awake runs.
class Announcer final : public Script {
public:
    int value = 0;
    ObjectRef next;

    void awake() {
        world().log().info("awake " + game_object().name() + " " + std::to_string(value) + " next " +
                           (next ? next->name() : std::string("none")));
    }

    template <class V>
    void fields(V& v) {
        v("value", value);
        v("next", next);
    }
};

/// A walking script that needs a character mover on its object.
class Walker final : public Script {
public:
    using RequiredComponents = Requires<CharacterController>;
    float pace = 2.0f;

    template <class V>
    void fields(V& v) {
        v("pace", pace);
    }
};

/// A script with a field of a type scene files cannot hold.
class Odd final : public Script {
public:
    double precise = 0.5;
    int plain = 0;

    template <class V>
    void fields(V& v) {
        v("precise", precise);
        v("plain", plain);
    }
};

/// A script whose field takes the name scene files keep for the script's own switch.
class Switch final : public Script {
public:
    bool enabled_too = true;

    template <class V>
    void fields(V& v) {
        v("enabled", enabled_too);
    }
};

/// Registers the test scripts under their class names.
inline void register_test_scripts(ScriptRegistry& registry) {
    registry.add<Probe>("Probe");
    registry.add<Switch>("Switch");
    registry.add<Announcer>("Announcer");
    registry.add<Walker>("Walker");
    registry.add<Odd>("Odd");
}

/// The bytes of a short sound file that decodes (the horn of the test content).
inline std::string test_sound_bytes() {
    std::ifstream in(HARVELWIND_SOURCE_DIR "/tests/engine/scene/scene_files/audio/horn.wav",
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// A test world with the test scripts and the render services, and content files in memory
/// behind a FileSceneSource (made on first use, after the files are in).
struct SceneHarness {
    SceneHarness() {
        register_test_scripts(t.world.scripts());
        install_render(t.world);
    }

    /// Adds a content file ("scenes/a.json", "templates/Cone.json", "materials.json").
    void put(std::string relative, std::string text) { files->put(std::move(relative), std::move(text)); }
    /// Adds scenes/<name>.json.
    void scene(const std::string& name, std::string text) {
        put("scenes/" + name + ".json", std::move(text));
    }

    /// The scene source (made now if it does not exist yet; the files are read as they are then).
    FileSceneSource& source() {
        if (!source_) {
            source_ = std::make_shared<FileSceneSource>(files);
            t.world.add_scene_source(source_);
        }
        return *source_;
    }

    /// Loads `name` through the build list and runs one frame; true when it is now the scene.
    bool load(const std::string& name) {
        source();
        auto list = t.world.build_list();
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
        t.world.set_build_list(list);
        t.world.load_scene(name);
        t.frames(1);
        return t.world.scene_name() == name;
    }

    /// The problems loading `name` would report, as lines.
    std::vector<std::string> problems(const std::string& name) {
        return source().problems_of(t.world, name).lines();
    }

    /// The scene object at `path`, or nullptr (active or not).
    GameObject* object(std::string_view path) const {
        const std::size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        for (GameObject* candidate : t.world.scene_roots()) {
            if (candidate->name() != root) continue;
            if (slash == std::string_view::npos) return candidate;
            if (GameObject* found = candidate->find_child(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }

    testing::TestWorld t;
    std::shared_ptr<MemoryContentFiles> files = std::make_shared<MemoryContentFiles>();

private:
    std::shared_ptr<FileSceneSource> source_;
};

}  // namespace hw::scene_test
