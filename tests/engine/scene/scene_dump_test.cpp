// Dumps: a loaded scene written back in the scene format loads into the same world; only what
// differs from the defaults is written; what the format cannot hold is reported.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/component_kinds.h"
#include "engine/scene/field_writer.h"
#include "engine/scene/scene_dump.h"
#include "platform/physics/box_collider.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

// Checks that a dumped scene is complete, minimal and stable. A scene is loaded from files held in
// memory, dumped, stored beside the originals and loaded into a second world; both worlds are then
// turned into JSON descriptions and compared as text. Other tests compare a dump byte for byte
// with a stored file or a literal, and check the reports for things the format cannot express.
// Rotations are left out of the descriptions and compared with a tolerance.
const std::string kSceneFiles = std::string(HARVELWIND_SOURCE_DIR) + "/tests/engine/scene/scene_files";

/// Names references by the path of their target (and templates by name), for comparing worlds.
class PathContext final : public WriteContext {
public:
    const LayerNames& layer_names() const override { return layers_; }
    // A reference that was set but whose target is gone is told apart from one never set. The root
    // is compared by identity with the template of the same name, because a scene object may share
    // that name: the template Coin gives "template:Coin", a scene object Coin gives just "Coin".
    JsonValue object_ref(const ObjectRef& ref, const std::string&) override {
        if (!ref.get()) return JsonValue::of_string(ref.is_set() ? "(removed)" : "(unset)");
        return JsonValue::of_string(
            (ref->world().find_template(ref->root().name()) == &ref->root() ? "template:" : "") +
            ref->path());
    }
    // Named by the object that owns the component, so two components on one object read the same
    // here.
    JsonValue component_ref(const ComponentRefField& ref, const std::string& path) override {
        Component* target = ref.get();
        return target ? object_ref(ObjectRef(&target->game_object()), path) : JsonValue::of_string("(unset)");
    }
    // Only the name and the red channel stand for the material; a difference in another channel
    // would not show in the comparison.
    JsonValue material(const std::shared_ptr<Material>& material, const std::string&) override {
        if (!material) return JsonValue::of_string("(none)");
        JsonValue described = JsonValue::array();
        described.push(JsonValue::of_string(material->name()));
        described.push(JsonValue::of_float(material->color().r));
        return described;
    }
    JsonValue clip(const std::shared_ptr<const AudioClip>& clip, const std::string&) override {
        return JsonValue::of_string(clip ? clip->name : "(none)");
    }
    // Every value met while describing a world should be writable, so a refusal fails the test at
    // once instead of leaving a gap that both descriptions would share.
    void unwritable(const std::string& path, std::string why) override {
        ADD_FAILURE() << path << ": " << why;
    }

private:
    LayerNames layers_;
};

/// Everything about one object tree that a scene file can set, as JSON.
JsonValue describe(GameObject& object) {
    // Rotation is deliberately absent: the result is compared as exact text, and rotations()
    // gathers the quaternions for a comparison with tolerance.
    PathContext context;
    JsonValue entry = JsonValue::object();
    entry.add("name", JsonValue::of_string(object.name()));
    entry.add("tag", JsonValue::of_string(object.tag()));
    entry.add("layer", JsonValue::of_int(object.layer()));
    entry.add("active", JsonValue::of_bool(object.active_self()));
    Vector3 position = object.local_position();
    Vector3 scale = object.local_scale();
    // One writer serves both vectors. Its result is moved out after the first visit, before the
    // second visit fills it again.
    ValueWriter place("", context);
    place.visit({}, position);
    entry.add("position", std::move(place.result()));
    place.visit({}, scale);
    entry.add("scale", std::move(place.result()));
    // A reference into entry; the parts are all filled in before entry gets its next key.
    JsonValue& parts = entry.add("parts", JsonValue::array());
    for (const auto& component : object.components()) {
        JsonValue& part = parts.push(JsonValue::object());
        MemberWriter writer("", context);
        // Scripts are also components, so they are picked out first: they are named by their
        // registered type and have an enabled flag, while other components are looked up by kind.
        if (auto* script = dynamic_cast<Script*>(component.get())) {
            part.add("script", JsonValue::of_string(script->script_type().name));
            part.add("enabled", JsonValue::of_bool(script->enabled()));
            script->script_type().visit_fields(*script, writer);
        } else {
            const ComponentKind* kind = component_kind_of(*component);
            part.add("component", JsonValue::of_string(kind ? std::string(kind->name) : "?"));
            // An unknown kind keeps its place in the list as "?" with no values visited, so the
            // number and order of parts still count in the comparison.
            if (kind) kind->settings_of(*component)->visit(writer);
        }
        part.add("values", std::move(writer.result()));
    }
    JsonValue& children = entry.add("children", JsonValue::array());
    for (GameObject* child : object.children())
        children.push(describe(*child));
    return entry;
}

/// The local rotations of a tree, depth first.
void rotations(GameObject& object, std::vector<Quaternion>& out) {
    out.push_back(object.local_rotation());
    for (GameObject* child : object.children())
        rotations(*child, out);
}

/// Content files of the scene_files folder in memory, so a dump can be added beside them.
std::shared_ptr<MemoryContentFiles> scene_files_in_memory() {
    auto memory = std::make_shared<MemoryContentFiles>();
    DiskContentFiles disk(kSceneFiles);
    // The three folders are copied file by file under their relative paths. Each read is limited
    // to 1 << 20, or 1048576, bytes and its result is used directly, so every listed file must be
    // readable within that size.
    for (const char* folder : {"scenes", "templates", "audio"})
        for (const std::string& name : disk.list(folder)) {
            std::string error;
            memory->put(std::string(folder) + "/" + name,
                        *disk.read(std::string(folder) + "/" + name, 1 << 20, error));
        }
    std::string error;
    // This file lies beside the folders, not in one of them, so the loop does not reach it. The
    // golden dump lies there too and is not copied.
    memory->put("materials.json", *disk.read("materials.json", 1 << 20, error));
    return memory;
}

/// A world with the test scripts and the render services, loaded with scene `name` of `files`
/// (inside a build scope, as the dump command does).
struct LoadedWorld {
    LoadedWorld(std::shared_ptr<const ContentFiles> files, const std::string& name) {
        register_test_scripts(t.world.scripts());
        install_render(t.world);
        source = std::make_shared<FileSceneSource>(std::move(files));
        // The scope lasts to the end of the constructor, so the build is closed before any test
        // reads or dumps the world.
        auto scope = t.world.build_scope();
        problems = source->build_into(t.world, name).lines();
    }
    // A problem while dumping fails the calling test but the text is still returned, so the caller
    // can go on to show it.
    std::string dump() {
        ProblemList dump_problems;
        std::string text = dump_scene_text(t.world, LayerNames{}, dump_problems);
        EXPECT_TRUE(dump_problems.empty()) << ::testing::PrintToString(dump_problems.lines());
        return text;
    }

    testing::TestWorld t;
    std::shared_ptr<FileSceneSource> source;
    std::vector<std::string> problems;
};

// A value lost or altered by the dump shows up as a difference between the worlds, without this
// test knowing the format's spelling.
TEST(SceneDump, LoadingTheDumpGivesTheSameWorld) {
    auto files = scene_files_in_memory();
    LoadedWorld original(files, "showroom");
    ASSERT_TRUE(original.problems.empty()) << ::testing::PrintToString(original.problems);
    const std::string dumped = original.dump();
    // The file store is shared with the first world's source, and the second load finds the same
    // templates, materials and sounds beside the dump.
    files->put("scenes/dumped.json", dumped);
    LoadedWorld reloaded(files, "dumped");
    ASSERT_TRUE(reloaded.problems.empty()) << ::testing::PrintToString(reloaded.problems) << dumped;

    const auto before = original.t.world.scene_roots();
    const auto after = reloaded.t.world.scene_roots();
    // The loop indexes both lists by the same number, so a different count has to stop the test
    // here.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(write_json(describe(*after[i])), write_json(describe(*before[i]))) << before[i]->name();
        std::vector<Quaternion> a;
        std::vector<Quaternion> b;
        rotations(*before[i], a);
        rotations(*after[i], b);
        ASSERT_EQ(a.size(), b.size());
        // Quaternions pass through decimal text and may come back slightly changed, hence the
        // tolerance of 1e-4.
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(approximately_equal(a[k], b[k], 1e-4f)) << before[i]->name() << " #" << k;
    }
    GameObject* showcase = after[1];
    // The descriptions compare references only by path. These lines compare pointers, which proves
    // that the references were resolved to objects of the reloaded world itself.
    const Probe& probe = *showcase->get_component<Probe>();
    EXPECT_EQ(probe.other.get(), reloaded.t.world.find("Hero"));
    EXPECT_EQ(probe.caption.get(), reloaded.t.world.find("Canvas/Coins")->get_component<Text>());
    EXPECT_EQ(probe.others[1].get(), reloaded.t.world.find_template("Coin"));
    EXPECT_FALSE(showcase->get_components<Announcer>()[0]->enabled());
    // The sky belongs to no object, so describe() cannot cover it.
    EXPECT_EQ(reloaded.t.world.service<RenderSettings>()->skybox()->name(), "Sky dusk");
}

/// The file's text, or "" when it cannot be read.
std::string read_text(const std::string& path) {
    // Binary mode keeps line endings as stored, which the exact comparison needs. If the file
    // cannot be opened, nothing is inserted and the text stays empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SceneDump, TheShowroomIsWrittenExactlyAsBefore) {
    const std::string golden_path = kSceneFiles + "/showroom.dump.json";
    const std::string golden = read_text(golden_path);
    // A missing golden file would otherwise look like a changed dump.
    ASSERT_FALSE(golden.empty()) << golden_path;
    LoadedWorld showroom(scene_files_in_memory(), "showroom");
    ASSERT_TRUE(showroom.problems.empty()) << ::testing::PrintToString(showroom.problems);
    const std::string dumped = showroom.dump();
    if (dumped != golden) {
        const std::string written = (std::filesystem::path(::testing::TempDir()) / "showroom.dump.json").string();
        std::ofstream(written, std::ios::binary) << dumped;
        ADD_FAILURE() << "the dump of scenes/showroom.json differs from " << golden_path
                      << "; it was written to " << written
                      << " (copy it over the golden file when the scene format changes on purpose)";
    }
}

// Position, scale, tag, layer and count are given with their default values and vanish from the
// dump. The empty mask stays, because the default mask is not empty. Fields follow an order of
// their own, not the source's: mask comes before other here, and layer before active. Layer 9 has
// no name, so it stays a number.
TEST(SceneDump, OnlyValuesThatDifferFromTheDefaultsAreWritten) {
    SceneHarness h;
    h.scene("small", R"({"objects": [
        {"name": "A", "position": [0, 0, 0], "scale": [1, 1, 1], "tag": "Untagged", "layer": "Default",
         "components": [{"class": "BoxCollider", "size": [1, 2, 1]}],
         "scripts": [{"class": "Probe", "count": 3, "label": "changed", "other": "A/B", "mask": []}],
         "children": [{"name": "B", "active": false, "layer": 9}]}]})");
    {
        auto scope = h.t.world.build_scope();
        ASSERT_TRUE(h.source().build_into(h.t.world, "small").empty());
    }
    ProblemList problems;
    EXPECT_EQ(dump_scene_text(h.t.world, LayerNames{}, problems),
              "{\n"
              "  \"objects\": [\n"
              "    {\n"
              "      \"name\": \"A\",\n"
              "      \"components\": [\n"
              "        {\"class\": \"BoxCollider\", \"size\": [1, 2, 1]}\n"
              "      ],\n"
              "      \"scripts\": [\n"
              "        {\"class\": \"Probe\", \"label\": \"changed\", \"mask\": [], \"other\": \"A/B\"}\n"
              "      ],\n"
              "      \"children\": [\n"
              "        {\"name\": \"B\", \"layer\": 9, \"active\": false}\n"
              "      ]\n"
              "    }\n"
              "  ]\n"
              "}\n");
    EXPECT_TRUE(problems.empty());
}

/// A component kind that scene files do not know.
class Beacon final : public Component {
public:
    std::unique_ptr<Component> clone(const CloneContext&) const override {
        return std::make_unique<Beacon>();
    }
};

// Four things go wrong on one object, yet the dump is still produced: each is reported with its
// path, and the rest of the object is written.
TEST(SceneDump, WhatTheFormatCannotHoldIsReported) {
    testing::TestWorld t;
    t.world.scripts().add<Probe>("Probe");
    GameObject& shape = t.world.create_template("Shape");
    GameObject& inner = t.world.create_template("Inner");
    // Once it has a parent, Inner is part of Shape and no longer a template root. A file can name
    // a template only as a whole, so a reference to Inner has no spelling.
    inner.set_parent(&shape, false);
    GameObject& twin_a = t.world.create_object("Twin");
    t.world.create_object("Twin");
    GameObject& holder = t.world.create_object("Holder");
    holder.add_component<Beacon>();
    Probe& probe = holder.add_script<Probe>();
    holder.add_script<Walker>();
    probe.other = twin_a;
    probe.others = {ObjectRef(&inner), ObjectRef(&shape)};
    ProblemList problems;
    const JsonValue dumped = dump_scene(t.world, LayerNames{}, problems);
    // Walker is not registered, so its report falls back on the type's raw name. Compilers spell
    // that differently, so it is computed here instead of written out.
    EXPECT_EQ(problems.lines(),
              (std::vector<std::string>{
                  "dump: objects[2]: a scene_test::(anonymous namespace)::Beacon has no place in scene "
                  "files; left out",
                  "dump: objects[2].scripts[0].other: 2 objects have the path \"Twin\"; written as that path",
                  "dump: objects[2].scripts[0].others[0]: the reference is to an object inside a template; "
                  "written as "
                  "null",
                  "dump: objects[2].scripts[1]: the script class " + std::string(typeid(Walker).name()) +
                      " is not registered under a name scene files can use"}));
    // The unwritable element becomes null instead of being dropped, so Shape keeps index 1 and the
    // list its length.
    const JsonValue* others = dumped.find("objects")->items[2].find("scripts")->items[0].find("others");
    ASSERT_NE(others, nullptr);
    EXPECT_TRUE(others->items[0].is_null());
    EXPECT_EQ(others->items[1].find("template")->text, "Shape");
}

}  // namespace
}  // namespace hw::scene_test
