// Building a checked scene model: objects and attachments first, values second.

#include "engine/scene/scene_builder.h"

#include "engine/scene/bound_calls.h"
#include "engine/scene/scale_checks.h"
#include "engine/scene/scene_checker.h"
#include "platform/render/assets.h"
#include "platform/render/render_settings.h"

namespace hw {

SceneBuilder::SceneBuilder(SceneLibrary& library, const SceneAssets& assets, World& world,
                           ProblemList& problems)
    : library_(library), assets_(assets), world_(world), problems_(problems) {}

SceneBuilder::~SceneBuilder() = default;

// Builds the objects, then the sky. The result is true only when this builder has counted no
// problem at all, those from templates and earlier calls included, since the count is not reset
// here.
bool SceneBuilder::build_scene(const SceneModel& model) {
    build(model, false);
    if (model.sky && model.file) {
        // fill() leaves file_ at the last entry it read; a problem with the sky must be placed in
        // the scene's own file.
        file_ = model.file.get();
        std::shared_ptr<Material> sky;
        if (model.sky->is_string()) resolve_material(model.sky->text, *model.sky, "sky", sky);
        if (RenderSettings* settings = world_.service<RenderSettings>())
            settings->set_skybox(sky);
        else
            world_.log().warning("scene sky: the world has no render settings; the sky was left out");
    }
    return problem_count_ == 0;
}

// Runs in two passes so that references can point forwards: create() makes the whole tree with its
// components, and fill() reads the values that can wait until the tree exists. template_object()
// calls this again in the middle of a fill, so the pending list is a local and each run fills just
// its own objects.
void SceneBuilder::build(const SceneModel& model, bool template_space) {
    for (const std::string& line : scale_warnings(model))
        world_.log().warning(line);
    Pending pending;
    for (const auto& root : model.roots)
        create(*root, nullptr, template_space, pending);
    fill(pending);
}

void SceneBuilder::create(const ObjectNode& node, GameObject* parent, bool template_space, Pending& pending) {
    GameObject& object = template_space ? world_.create_template(node.name) : world_.create_object(node.name);
    if (template_space && !parent) created_templates_.push_back(object.ref());
    // Keyed by the node's address, which target_object() looks up again, so the model must stay in
    // place while references are resolved.
    built_[&node] = &object;
    // Parent first, local transform after, so the position, rotation and scale from the file last
    // whatever set_parent() does to them.
    if (parent) object.set_parent(parent, false);
    if (!node.active) object.set_active(false);
    object.set_tag(node.tag);
    object.set_layer(node.layer);
    object.set_local_position(node.position);
    object.set_local_rotation(node.rotation);
    object.set_local_scale(node.scale);
    for (const ComponentEntry& entry : node.components) {
        std::unique_ptr<Component> component = entry.kind->create();
        // Such a kind has its settings read while the tree is still growing, so a path to an
        // object created later resolves to nothing. The other kinds wait for fill().
        if (entry.kind->apply_before_attach) {
            read_settings(entry, *component);
            object.attach(std::move(component));
        } else {
            Component& attached = object.attach(std::move(component));
            pending.components.push_back({&entry, &attached});
        }
    }
    for (const ScriptEntry& entry : node.scripts) {
        Component& attached = object.attach(entry.type->make_script());
        pending.scripts.push_back({&entry, static_cast<Script*>(&attached)});
    }
    for (const auto& child : node.children)
        create(*child, &object, template_space, pending);
}

// Components come before scripts across the whole model, so a script's fields are read after the
// pending component settings. file_ and scope_ are switched for each entry, because each carries
// its own.
void SceneBuilder::fill(const Pending& pending) {
    for (const PendingComponent& item : pending.components)
        read_settings(*item.entry, *item.component);
    for (const PendingScript& item : pending.scripts) {
        file_ = item.entry->file;
        scope_ = item.entry->scope;
        MemberReader reader(*item.entry->json, item.entry->path, *this);
        item.entry->type->visit_fields(*item.script, reader);
        if (!item.entry->enabled) item.script->set_enabled(false);
    }
}

// Takes the settings from the component, runs them through the JSON reader, and applies them only
// when check() refuses nothing. Bound calls are read either way, after the settings.
void SceneBuilder::read_settings(const ComponentEntry& entry, Component& component) {
    file_ = entry.file;
    scope_ = entry.scope;
    std::unique_ptr<ComponentSettings> settings = entry.kind->settings_of(component);
    MemberReader reader(*entry.json, entry.path, *this);
    settings->visit(reader);
    const auto refused = settings->check();
    for (const auto& [name, message] : refused) {
        // check() may refuse a member that the file does not give; the problem then points at the
        // whole entry.
        const JsonValue* member = entry.json->find(name);
        problem(member ? member->offset : entry.json->offset, entry.path + "." + name, message);
    }
    if (refused.empty()) entry.kind->apply(*settings, component);
    if (!entry.kind->calls) return;
    const std::string_view key = entry.kind->calls->key;
    if (const JsonValue* calls = entry.json->find(key))
        entry.kind->calls->set(component, read_bound_calls(*calls, entry.path + "." + std::string(key),
                                                           library_.registry(), *this));
}

void SceneBuilder::problem(std::size_t offset, const std::string& path, std::string message) {
    ++problem_count_;
    const std::string file = file_ ? file_->name : std::string("scene");
    const TextPosition at = file_ ? file_->lines.position(offset) : TextPosition{};
    problems_.add(SceneProblem{file, file_ != nullptr, at, offset, path, std::move(message)});
}

GameObject* SceneBuilder::template_object(const std::string& name, const JsonValue& at,
                                          const std::string& path) {
    if (GameObject* existing = world_.find_template(name)) return existing;
    if (!library_.template_exists(name)) {
        problem(at.offset, path,
                "no template named \"" + name + "\" (no file " + SceneLibrary::template_path(name) + ")");
        return nullptr;
    }
    auto it = template_models_.find(name);
    // The result is cached even when compiling gave no model, so its problems are merged once,
    // while each further reference still gets its own message below.
    if (it == template_models_.end()) {
        ProblemList found;
        it = template_models_.emplace(name, library_.compile_template(name, found)).first;
        // Counted by hand, because merging does not pass through problem(), and build_scene()
        // judges by the count.
        problem_count_ += found.size();
        problems_.merge(found);
    }
    if (!it->second || it->second->roots.empty()) {
        problem(at.offset, path, "no template named \"" + name + "\"");
        return nullptr;
    }
    // The nested build moves file_ and scope_ to the template's entries while an outer reader is
    // still in use. Without restoring them, the rest of the outer entry would report positions in
    // the wrong file and look up paths in the wrong scope.
    const SceneFile* file = file_;
    const SceneScope* scope = scope_;
    build(*it->second, true);
    file_ = file;
    scope_ = scope;
    return built_[it->second->roots.front().get()];
}

// A nullptr does not always come with a problem: a reference of another kind, an unset scope or an
// object not yet built gives nullptr silently. A path must match exactly one object; several
// matches are reported, not settled by order.
GameObject* SceneBuilder::target_object(const RefSpec& ref_spec, const JsonValue& at,
                                        const std::string& path) {
    if (ref_spec.kind == RefSpec::Kind::kTemplate) return template_object(ref_spec.name, at, path);
    if (ref_spec.kind != RefSpec::Kind::kPath || !scope_) return nullptr;
    const std::vector<const ObjectNode*> found = find_in_scope(*scope_, ref_spec.name);
    if (found.size() != 1) {
        problem(at.offset, path,
                found.empty()
                    ? "no object named \"" + ref_spec.name + "\""
                    : std::to_string(found.size()) + " objects have the path \"" + ref_spec.name + "\"");
        return nullptr;
    }
    auto it = built_.find(found.front());
    return it == built_.end() ? nullptr : it->second;
}

void SceneBuilder::resolve_object(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                                  ObjectRef& out) {
    if (GameObject* target = target_object(ref_spec, at, path)) out = ObjectRef(target);
}

// Takes the first component, in the target's own order, that the field accepts. A missing target
// has been dealt with in target_object(), so it adds no second message here.
void SceneBuilder::resolve_component(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                                     const ComponentRefField& out) {
    GameObject* target = target_object(ref_spec, at, path);
    if (!target) return;
    for (const auto& component : target->components())
        if (out.accepts(*component)) {
            out.set(component.get());
            return;
        }
    problem(
        at.offset, path,
        "\"" + ref_spec.name + "\" has no " + component_type_name(out.target_type(), library_.registry()));
}

// Sets `out` only when it returns true. With `script` given, the target must also carry a script
// whose type has that name; otherwise the problem points at the script value, or at the object
// when there is none.
bool SceneBuilder::resolve_call_target(const std::string& call_path, const JsonValue& object_at,
                                       const ScriptType* script, const JsonValue* script_at, ObjectRef& out) {
    GameObject* target =
        target_object(RefSpec{RefSpec::Kind::kPath, object_at.text}, object_at, call_path + ".object");
    if (!target) return false;
    if (script) {
        bool carried = false;
        for (const auto& component : target->components())
            if (auto* attached = dynamic_cast<const Script*>(component.get()))
                carried = carried || attached->script_type().name == script->name;
        if (!carried) {
            problem(script_at ? script_at->offset : object_at.offset, call_path + ".script",
                    "\"" + object_at.text + "\" has no " + script->name);
            return false;
        }
    }
    out = ObjectRef(target);
    return true;
}

// Looks in Assets, then among this builder's own copies, then in the bundled library. A copy made
// from the library is stored in one of the first two, so that later users of the name share one
// Material, with or without an Assets service.
std::shared_ptr<Material> SceneBuilder::material(const std::string& name) {
    Assets* assets = world_.service<Assets>();
    if (assets)
        if (std::shared_ptr<Material> shared = assets->material(name)) return shared;
    if (auto it = own_materials_.find(name); it != own_materials_.end()) return it->second;
    const Material* described = assets_.materials ? assets_.materials->find(name) : nullptr;
    if (!described) return nullptr;
    auto made = std::make_shared<Material>(*described);
    if (assets)
        assets->add_material(made);
    else
        own_materials_[name] = made;
    return made;
}

void SceneBuilder::resolve_material(const std::string& name, const JsonValue& at, const std::string& path,
                                    std::shared_ptr<Material>& out) {
    std::shared_ptr<Material> found = material(name);
    if (!found) return problem(at.offset, path, "no material named \"" + name + "\"");
    out = std::move(found);
}

// Asks for the clip anew at each reference, and replaces `out` only when one is found.
void SceneBuilder::resolve_clip(const std::string& name, const JsonValue& at, const std::string& path,
                                std::shared_ptr<const AudioClip>& out) {
    std::shared_ptr<const AudioClip> found = assets_.clip ? assets_.clip(world_, name) : nullptr;
    if (!found) return problem(at.offset, path, "no audio clip named \"" + name + "\"");
    out = std::move(found);
}

}  // namespace hw
