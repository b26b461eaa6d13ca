// Checking a compiled scene: values, references, assets, templates and required components.

#include "engine/scene/scene_checker.h"

#include "engine/scene/bound_calls.h"
#include "engine/scene/mesh_names.h"
#include "engine/scene/scale_checks.h"
#include "platform/render/assets.h"

namespace hw {

namespace {

/// Collects the names of the fields it is visited with.
class FieldNames final : public FieldVisitor {
public:
    // Each overload copies the name and leaves the value alone, so this visit changes nothing in
    // the script. The names are copied into strings because a string_view does not keep its text
    // alive.
    void visit(std::string_view n, bool&) override { names.emplace_back(n); }
    void visit(std::string_view n, int&) override { names.emplace_back(n); }
    void visit(std::string_view n, float&) override { names.emplace_back(n); }
    void visit(std::string_view n, std::string&) override { names.emplace_back(n); }
    void visit(std::string_view n, Vector2&) override { names.emplace_back(n); }
    void visit(std::string_view n, Vector3&) override { names.emplace_back(n); }
    void visit(std::string_view n, Quaternion&) override { names.emplace_back(n); }
    void visit(std::string_view n, Color&) override { names.emplace_back(n); }
    void visit(std::string_view n, LayerMask&) override { names.emplace_back(n); }
    void visit(std::string_view n, Gradient&) override { names.emplace_back(n); }
    void visit(std::string_view n, ObjectRef&) override { names.emplace_back(n); }
    void visit(std::string_view n, const ComponentRefField&) override { names.emplace_back(n); }
    void visit(std::string_view n, const EnumField&) override { names.emplace_back(n); }
    void visit(std::string_view n, std::shared_ptr<Material>&) override { names.emplace_back(n); }
    void visit(std::string_view n, std::shared_ptr<const AudioClip>&) override { names.emplace_back(n); }
    void visit(std::string_view n, FieldList&) override { names.emplace_back(n); }
    // Fields of a type that has no overload are collected too, so check_script can still spot a
    // reserved name on one of them.
    void visit_unsupported(std::string_view n, std::string_view) override { names.emplace_back(n); }

    std::vector<std::string> names;
};

}  // namespace

std::string template_text(const std::string& name) {
    return "template \"" + name + "\"";
}

// Keeps references to the library, the assets and the problem list, so these must outlive the
// checker, as must a world that is passed in.
SceneChecker::SceneChecker(SceneLibrary& library, const SceneAssets& assets, const World* world,
                           ProblemList& problems)
    : library_(library), assets_(assets), world_(world), problems_(problems) {}

SceneChecker::~SceneChecker() = default;

// Reading the model queues the templates it names, and these are drained afterwards. At that point
// file_ and scope_ may move on to other files without disturbing the reading of this model.
void SceneChecker::check(const SceneModel& model) {
    check_model(model);
    drain_templates();
}

// Queues the name without testing it, unlike need_template, so the caller has to make sure first
// that it can name a template. A name that was queued before is not checked a second time.
void SceneChecker::check_template(const std::string& name) {
    if (queued_.insert(name).second) pending_.push_back(name);
    drain_templates();
}

// Checking one template may push more names, so this loops until the list is empty. It ends even
// for templates that name each other: if A names B and B names A, A is already in queued_ when B
// is read and is not pushed again.
void SceneChecker::drain_templates() {
    while (!pending_.empty()) {
        // Copied rather than referenced, because pop_back destroys the string in the vector.
        const std::string name = pending_.back();
        pending_.pop_back();
        // resolve_component may have compiled this template already. Using the stored model avoids
        // a second compile, which would report its problems again.
        auto it = templates_.find(name);
        if (it == templates_.end())
            it = templates_.emplace(name, library_.compile_template(name, problems_)).first;
        // A null model stays in the map, so that template is skipped here and not compiled again
        // later.
        if (it->second) check_model(*it->second);
    }
}

void SceneChecker::check_model(const SceneModel& model) {
    if (model.sky && model.file) {
        // The sky belongs to the model and not to an entry, so file_ has to be set here for its
        // problems to get the right file and position. The pointer does not own the file: whatever
        // reads values from another model must set it again first, as check_component and
        // check_script do.
        file_ = model.file.get();
        const JsonValue& sky = *model.sky;
        // An empty string fails this test and is not null either, so it ends in the branch below
        // and is reported as a wrong value.
        if (sky.is_string() && !sky.text.empty()) {
            std::shared_ptr<Material> ignored;
            resolve_material(sky.text, sky, "sky", ignored);
        } else if (!sky.is_null()) {
            problem(sky.offset, "sky", "expected a material name or null, got " + describe_json(sky));
        }
    }
    for (const auto& root : model.roots)
        check_node(*root);
    check_scales(model, problems_);
}

// Walks the tree depth first: the components and scripts of an object, then its children. Scripts
// get the whole node as well, because their required components are looked up among everything it
// carries.
void SceneChecker::check_node(const ObjectNode& node) {
    for (const ComponentEntry& entry : node.components)
        check_component(entry);
    for (const ScriptEntry& entry : node.scripts)
        check_script(entry, node);
    for (const auto& child : node.children)
        check_node(*child);
}

// Reads the entry into a settings record made from the kind's prototype, so no component is
// created. file_ and scope_ must be set before reading, because the reader calls back into problem
// and the resolve methods, which use them.
void SceneChecker::check_component(const ComponentEntry& entry) {
    file_ = entry.file;
    scope_ = entry.scope;
    std::unique_ptr<ComponentSettings> settings = entry.kind->settings_of(*entry.kind->prototype);
    MemberReader reader(*entry.json, entry.path, *this);
    settings->visit(reader);
    // Bound calls are not part of the settings record and are read separately under their own key.
    // That key must then be passed to report_unknown along with "class", or a valid list of calls
    // would be reported as an unknown member.
    if (entry.kind->calls) {
        const std::string_view key = entry.kind->calls->key;
        if (const JsonValue* calls = entry.json->find(key))
            read_bound_calls(*calls, entry.path + "." + std::string(key), library_.registry(), *this);
        reader.report_unknown({"class", key}, entry.kind->name);
    } else {
        reader.report_unknown({"class"}, entry.kind->name);
    }
    // These checks need the values just read, so they come after the visit. A setting can fail
    // without being written in the file; it then has no position of its own and is reported at the
    // start of the entry.
    for (const auto& [name, message] : settings->check()) {
        const JsonValue* member = entry.json->find(name);
        problem(member ? member->offset : entry.json->offset, entry.path + "." + name, message);
    }
    if (check_mesh_names_) check_mesh_name(entry, library_.files(), *this);
}

void SceneChecker::check_script(const ScriptEntry& entry, const ObjectNode& node) {
    file_ = entry.file;
    scope_ = entry.scope;
    // A new script is made for each entry instead of using script_prototype, because reading
    // writes the file's values into it and the shared prototype must not pick them up.
    std::unique_ptr<Script> script = entry.type->make_script();
    FieldNames fields;
    entry.type->visit_fields(*script, fields);
    // The names come from the script type and not from the JSON, so the clash is reported even
    // when the entry does not write the member. One key cannot serve both the entry and a field.
    for (const std::string& name : fields.names)
        if (name == "class" || name == "enabled")
            problem(entry.json->offset, entry.path,
                    entry.type->name + " declares a field named \"" + name +
                        "\", which scene files keep for the script entry itself");
    MemberReader reader(*entry.json, entry.path, *this);
    entry.type->visit_fields(*script, reader);
    reader.report_unknown({"class", "enabled"}, entry.type->name);
    if (entry.type->required_components.empty()) return;
    // Takes in the whole object, scripts included, so a requirement may be met by another script
    // or by an entry that stands later in the file.
    const std::vector<const Component*> carried = prototypes_of(node);
    for (const RequiredComponent& required : entry.type->required_components) {
        bool found = false;
        for (const Component* component : carried)
            found = found || required.satisfied_by(*component);
        if (!found)
            problem(entry.json->offset, entry.path,
                    entry.type->name + " needs a " + component_type_name(required.type, library_.registry()) +
                        " on its object \"" + node.name + "\"");
    }
}

// Before a file has been set, the problem goes under the name "scene" with a default position, and
// the second member of the record is false to mark that the position means nothing.
void SceneChecker::problem(std::size_t offset, const std::string& path, std::string message) {
    const std::string file = file_ ? file_->name : std::string("scene");
    const TextPosition at = file_ ? file_->lines.position(offset) : TextPosition{};
    problems_.add(SceneProblem{file, file_ != nullptr, at, offset, path, std::move(message)});
}

// A null result means the caller should stop quietly, since a missing or ambiguous name has been
// reported here. With two objects at the path "Gate/Door", the message says that 2 objects have
// that path. Without a scope there is nowhere to search, and nothing is reported.
const ObjectNode* SceneChecker::single_target(const std::string& name, const JsonValue& at,
                                              const std::string& path) {
    if (!scope_) return nullptr;
    const std::vector<const ObjectNode*> found = find_in_scope(*scope_, name);
    if (found.empty()) {
        problem(at.offset, path, "no object named \"" + name + "\"");
        return nullptr;
    }
    if (found.size() > 1) {
        problem(at.offset, path, std::to_string(found.size()) + " objects have the path \"" + name + "\"");
        return nullptr;
    }
    return found.front();
}

// The name is tested first because it becomes part of a file path. True means that the template
// exists, not that its contents passed: those are checked later by drain_templates.
bool SceneChecker::need_template(const std::string& name, const JsonValue& at, const std::string& path) {
    if (!is_safe_content_name(name)) {
        problem(at.offset, path, "\"" + name + "\" cannot name a template");
        return false;
    }
    // A template the world already has takes precedence over the file, which is then not queued
    // for checking.
    if (world_ && world_->find_template(name)) return true;
    if (!library_.template_exists(name)) {
        problem(at.offset, path,
                "no template named \"" + name + "\" (no file " + SceneLibrary::template_path(name) + ")");
        return false;
    }
    if (queued_.insert(name).second) pending_.push_back(name);
    return true;
}

// Keeps one script per type, made on first use. The scripts live on the heap, so references handed
// out earlier stay valid when the map grows.
const Script& SceneChecker::script_prototype(const ScriptType& type) {
    auto it = script_prototypes_.find(&type);
    if (it == script_prototypes_.end()) it = script_prototypes_.emplace(&type, type.make_script()).first;
    return *it->second;
}

// The pointers belong to the component kinds and to script_prototypes_. They serve to match types;
// values written in the scene file are not in them.
std::vector<const Component*> SceneChecker::prototypes_of(const ObjectNode& node) {
    std::vector<const Component*> carried;
    for (const ComponentEntry& entry : node.components)
        carried.push_back(entry.kind->prototype.get());
    for (const ScriptEntry& entry : node.scripts)
        carried.push_back(&script_prototype(*entry.type));
    return carried;
}

// The output reference is left untouched, as there is no object to point it at. Both helpers
// report their own failures, so their results can be ignored; other kinds of reference pass
// without a check.
void SceneChecker::resolve_object(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                                  ObjectRef&) {
    if (ref_spec.kind == RefSpec::Kind::kPath)
        single_target(ref_spec.name, at, path);
    else if (ref_spec.kind == RefSpec::Kind::kTemplate)
        need_template(ref_spec.name, at, path);
}

void SceneChecker::resolve_component(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                                     const ComponentRefField& out) {
    const std::string wanted = component_type_name(out.target_type(), library_.registry());
    if (ref_spec.kind == RefSpec::Kind::kPath) {
        const ObjectNode* node = single_target(ref_spec.name, at, path);
        if (!node) return;
        for (const Component* component : prototypes_of(*node))
            if (out.accepts(*component)) return;
        problem(at.offset, path, "\"" + ref_spec.name + "\" has no " + wanted);
        return;
    }
    if (ref_spec.kind != RefSpec::Kind::kTemplate || !need_template(ref_spec.name, at, path)) return;
    // Follows the same precedence as need_template, world first and then file, so the components
    // examined are those of the template that was accepted.
    if (const GameObject* existing = world_ ? world_->find_template(ref_spec.name) : nullptr) {
        for (const auto& component : existing->components())
            if (out.accepts(*component)) return;
    } else {
        auto it = templates_.find(ref_spec.name);
        // The template may still be waiting in pending_, but its root is needed now. Storing the
        // model lets drain_templates reuse it, so its compile problems enter the list once.
        if (it == templates_.end()) {
            ProblemList reported_later;
            it = templates_.emplace(ref_spec.name, library_.compile_template(ref_spec.name, reported_later))
                     .first;
            problems_.merge(reported_later);
        }
        // With no model or no root there is nothing to search, so no missing component is reported
        // on top.
        if (!it->second || it->second->roots.empty()) return;
        for (const Component* component : prototypes_of(*it->second->roots.front()))
            if (out.accepts(*component)) return;
    }
    problem(at.offset, path, template_text(ref_spec.name) + " has no " + wanted + " on its root object");
}

// Without a script, finding the one object is enough. With one, the types are compared by
// identity, so a script of a related type does not match. The error points at the script member
// when there is one, otherwise at the object name.
bool SceneChecker::resolve_call_target(const std::string& call_path, const JsonValue& object_at,
                                       const ScriptType* script, const JsonValue* script_at, ObjectRef&) {
    const ObjectNode* node = single_target(object_at.text, object_at, call_path + ".object");
    if (!node) return false;
    if (!script) return true;
    for (const ScriptEntry& entry : node->scripts)
        if (entry.type == script) return true;
    problem(script_at ? script_at->offset : object_at.offset, call_path + ".script",
            "\"" + object_at.text + "\" has no " + script->name);
    return false;
}

// Either source may be absent. With neither a world service nor a bundled library, any name is
// reported as missing.
void SceneChecker::resolve_material(const std::string& name, const JsonValue& at, const std::string& path,
                                    std::shared_ptr<Material>&) {
    const Assets* assets = world_ ? world_->service<Assets>() : nullptr;
    if (assets && assets->material(name)) return;
    if (assets_.materials && assets_.materials->find(name)) return;
    problem(at.offset, path, "no material named \"" + name + "\"");
}

void SceneChecker::resolve_clip(const std::string& name, const JsonValue& at, const std::string& path,
                                std::shared_ptr<const AudioClip>&) {
    // An empty text from clip_problem means the clip is fine. When that function is not set, any
    // clip name counts as missing.
    std::string why =
        assets_.clip_problem ? assets_.clip_problem(world_, name) : "no audio clip named \"" + name + "\"";
    if (!why.empty()) problem(at.offset, path, std::move(why));
}

}  // namespace hw
