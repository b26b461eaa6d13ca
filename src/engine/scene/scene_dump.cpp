// The dump: objects, settings, components and script fields back to the scene format.

#include "engine/scene/scene_dump.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/scene/bound_calls.h"
#include "engine/scene/component_kinds.h"
#include "engine/scene/field_writer.h"
#include "platform/render/render_settings.h"
#include "platform/script.h"

namespace hw {

namespace {

// Turns the live objects of a world into JSON by walking down from each root and keeping what
// differs from a default. Dumper drives the walk and hands a DumpContext to the field writers,
// which call back to turn pointers into paths, template names and asset names. DumpContext indexes
// the scene objects once, on construction, so objects must not be added, removed or renamed
// between then and the end of the walk. What has no exact form in the format is reported through
// unwritable, and the walk goes on.
constexpr std::string_view kInstanceSuffix = " (Instance)";

/// Names references and assets as the scene file writes them.
class DumpContext final : public WriteContext {
public:
    DumpContext(World& world, const LayerNames& layers, ProblemList* problems)
        : world_(world), layers_(layers), problems_(problems) {
        // A reference can point to an object that is written later, so the whole scene is indexed
        // before the first one is resolved.
        for (GameObject* root : world.scene_roots())
            index(*root);
    }

    const LayerNames& layer_names() const override { return layers_; }

    // Tries three forms in order: a path for an object of the scene, a "template" entry for the
    // root of a template, and null for the rest. An empty reference gives null without a report.
    JsonValue object_ref(const ObjectRef& ref, const std::string& path) override {
        GameObject* target = ref.get();
        if (!target) return JsonValue::null_value();
        if (scene_objects_.count(target)) {
            const std::string target_path = target->path();
            // A shared path is still written, as the nearest form there is, but with a report: two
            // objects with one path give a count of 2. The target was indexed, so its path has a
            // count as long as nothing was renamed since.
            if (path_counts_[target_path] > 1)
                unwritable(path, std::to_string(path_counts_[target_path]) + " objects have the path \"" +
                                     target_path + "\"; written as that path");
            return JsonValue::of_string(target_path);
        }
        // The lookup has to return this very object. A parentless object that merely shares its
        // name with a template must not be written as that template.
        if (!target->parent() && world_.find_template(target->name()) == target) {
            JsonValue reference = JsonValue::object();
            reference.add("template", JsonValue::of_string(target->name()));
            return reference;
        }
        unwritable(path, "the reference is to an object inside a template; written as null");
        return JsonValue::null_value();
    }

    JsonValue component_ref(const ComponentRefField& ref, const std::string& path) override {
        Component* target = ref.get();
        if (!target) return JsonValue::null_value();
        // What gets written names the object and not the component, so the loop stops at the first
        // component the field accepts. If that is not the target, the difference is reported.
        for (const auto& component : target->game_object().components()) {
            if (!ref.accepts(*component)) continue;
            if (component.get() != target)
                unwritable(
                    path,
                    "the reference is to a later component of its type on its object; written as the first");
            break;
        }
        return object_ref(ObjectRef(&target->game_object()), path);
    }

    JsonValue material(const std::shared_ptr<Material>& material, const std::string& path) override {
        if (!material) return JsonValue::null_value();
        std::string name = material->name();
        // The strict comparison leaves a name made of the suffix alone as it is, so cutting never
        // leaves an empty name. "Wood (Instance)" has 15 characters and the suffix 11, so the
        // resize keeps the 4 of "Wood".
        if (name.size() > kInstanceSuffix.size() &&
            name.compare(name.size() - kInstanceSuffix.size(), kInstanceSuffix.size(), kInstanceSuffix) ==
                0) {
            name.resize(name.size() - kInstanceSuffix.size());
            unwritable(path, "the renderer's own copy of \"" + name + "\" is written as the shared material");
        }
        return JsonValue::of_string(name);
    }

    JsonValue clip(const std::shared_ptr<const AudioClip>& clip, const std::string&) override {
        return clip ? JsonValue::of_string(clip->name) : JsonValue::null_value();
    }

    // Drops the report when the context was built without a problem list. A dump has no source
    // text behind it, so the problem carries a JSON path and no line position.
    void unwritable(const std::string& path, std::string why) override {
        if (problems_) problems_->add(SceneProblem{"dump", false, {}, 0, path, std::move(why)});
    }

private:
    // The set answers whether a pointer belongs to the scene, the counts whether its path is
    // unique.
    void index(GameObject& object) {
        scene_objects_.insert(&object);
        ++path_counts_[object.path()];
        for (GameObject* child : object.children())
            index(*child);
    }

    World& world_;
    const LayerNames& layers_;
    ProblemList* problems_;
    std::unordered_set<const GameObject*> scene_objects_;
    std::unordered_map<std::string, int> path_counts_;
};

/// Adds to `entry` the members of `written` that differ from those of `defaults`.
void add_changed(JsonValue& entry, JsonValue& written, const JsonValue& defaults) {
    for (auto& member : written.members) {
        // A member the defaults lack is written too. Members are compared whole, so a nested value
        // that differs in one part is written with all its parts.
        const JsonValue* fallback = defaults.find(member.key);
        if (fallback && same_json(*fallback, member.value)) continue;
        // The value is moved out, so `written` is used up after the call.
        entry.add(member.key, std::move(member.value));
    }
}

// Passes the JSON path of the entry being written down through its calls, so that a report names
// the place in the output.
class Dumper {
public:
    Dumper(World& world, const LayerNames& layers, ProblemList& problems)
        : world_(world),
          layers_(layers),
          context_(world, layers, &problems),
          quiet_(world, layers, nullptr) {}

    JsonValue dump() {
        JsonValue scene = JsonValue::object();
        JsonValue& objects = scene.add("objects", JsonValue::array());
        const std::vector<GameObject*> roots = world_.scene_roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            objects.push(object(*roots[i], "objects[" + std::to_string(i) + "]"));
        // The key is absent both when the world has no render settings and when they have no
        // skybox.
        if (const RenderSettings* settings = world_.service<RenderSettings>())
            if (settings->skybox()) scene.add("sky", context_.material(settings->skybox(), "sky"));
        return scene;
    }

private:
    JsonValue object(GameObject& object, const std::string& path) {
        JsonValue entry = JsonValue::object();
        entry.add("name", JsonValue::of_string(object.name()));
        if (object.tag() != "Untagged") entry.add("tag", JsonValue::of_string(object.tag()));
        if (object.layer() != 0) {
            // A layer without a name falls back to its number, which the compiler of scene files
            // accepts from 0 to 31.
            const std::string_view layer = layers_.name(object.layer());
            entry.add("layer", layer.empty() ? JsonValue::of_int(object.layer())
                                             : JsonValue::of_string(std::string(layer)));
        }
        if (!object.active_self()) entry.add("active", JsonValue::of_bool(false));
        Vector3 position = object.local_position();
        Quaternion rotation = object.local_rotation();
        Vector3 scale = object.local_scale();
        if (position != Vector3::kZero) entry.add("position", written(path + ".position", position));
        if (rotation != Quaternion::kIdentity) entry.add("rotation", written(path + ".rotation", rotation));
        if (scale != Vector3::kOne) entry.add("scale", written(path + ".scale", scale));

        // Scripts are components of the object too, but the format gives them their own list.
        // Order is kept within each list; how the two were interleaved is not.
        JsonValue components = JsonValue::array();
        JsonValue scripts = JsonValue::array();
        for (const auto& component : object.components()) {
            if (auto* script = dynamic_cast<Script*>(component.get())) {
                // The index counts what the list holds so far. With one plain component followed
                // by two scripts, the second script gets "scripts[1]" although it is third on the
                // object.
                scripts.push(
                    script_entry(*script, path + ".scripts[" + std::to_string(scripts.items.size()) + "]"));
                continue;
            }
            const Component& plain = *component;
            const ComponentKind* kind = component_kind_of(plain);
            // A component that is left out takes no index, so the paths of later ones still match
            // the list as written.
            if (!kind) {
                context_.unwritable(path, "a " + component_type_name(typeid(plain), world_.scripts()) +
                                              " has no place in scene files; left out");
                continue;
            }
            components.push(component_entry(
                *kind, *component, path + ".components[" + std::to_string(components.items.size()) + "]"));
        }
        if (!components.items.empty()) entry.add("components", std::move(components));
        if (!scripts.items.empty()) entry.add("scripts", std::move(scripts));

        JsonValue children = JsonValue::array();
        for (GameObject* child : object.children())
            children.push(
                this->object(*child, path + ".children[" + std::to_string(children.items.size()) + "]"));
        if (!children.items.empty()) entry.add("children", std::move(children));
        return entry;
    }

    template <class T>
    JsonValue written(const std::string& path, T value) {
        ValueWriter writer(path, context_);
        writer.visit({}, value);
        return std::move(writer.result());
    }

    JsonValue component_entry(const ComponentKind& kind, const Component& component,
                              const std::string& path) {
        JsonValue entry = JsonValue::object();
        entry.add("class", JsonValue::of_string(std::string(kind.name)));
        // The same visitor runs over the component and over the prototype of its kind, so the
        // defaults come from an actual instance and need no separate table.
        std::unique_ptr<ComponentSettings> settings = kind.settings_of(component);
        std::unique_ptr<ComponentSettings> defaults = kind.settings_of(*kind.prototype);
        MemberWriter actual(path, context_);
        settings->visit(actual);
        // Uses the quiet context: a default that the format cannot express is no problem of this
        // scene.
        MemberWriter fallback(path, quiet_);
        defaults->visit(fallback);
        add_changed(entry, actual.result(), fallback.result());
        // Bound calls are not part of the settings and have no default to compare with. The key is
        // written when at least one call made it into the list.
        if (kind.calls && !kind.calls->get(component).empty()) {
            const std::string key(kind.calls->key);
            JsonValue calls = write_bound_calls(kind.calls->get(component), path + "." + key, context_);
            if (!calls.items.empty()) entry.add(key, std::move(calls));
        }
        return entry;
    }

    JsonValue script_entry(Script& script, const std::string& path) {
        const ScriptType& type = script.script_type();
        // Reports a script when the registry finds another type or none under its name, or when
        // the name is just the one from its type information. The entry is written all the same.
        if (world_.scripts().find(type.name) != &type || type.name == type.type.name())
            context_.unwritable(path, "the script class " + type.name +
                                          " is not registered under a name scene files can use");
        JsonValue entry = JsonValue::object();
        entry.add("class", JsonValue::of_string(type.name));
        if (!script.enabled()) entry.add("enabled", JsonValue::of_bool(false));
        MemberWriter actual(path, context_);
        type.visit_fields(script, actual);
        // A new script, not attached to any object here, supplies the defaults, so a field counts
        // as unchanged when it equals what construction gives it.
        std::unique_ptr<Script> fresh = type.make_script();
        MemberWriter fallback(path, quiet_);
        type.visit_fields(*fresh, fallback);
        add_changed(entry, actual.result(), fallback.result());
        return entry;
    }

    World& world_;
    const LayerNames& layers_;
    DumpContext context_;
    DumpContext quiet_;
};

}  // namespace

JsonValue dump_scene(World& world, const LayerNames& layers, ProblemList& problems) {
    // Each call makes a new Dumper, so the path index matches the world at the time of the call.
    return Dumper(world, layers, problems).dump();
}

std::string dump_scene_text(World& world, const LayerNames& layers, ProblemList& problems) {
    return write_json(dump_scene(world, layers, problems));
}

}  // namespace hw
