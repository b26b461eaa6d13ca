// Compiling scene and template files into object trees: the keys of each object, placement,
// component and script classes, children, and templates placed in a file.

#include "engine/scene/scene_model.h"

#include <algorithm>

#include "engine/scene/field_reader.h"
#include "engine/scene/scene_file_cache.h"

namespace hw {

namespace {

// Compiles parsed scene and template files into trees of ObjectNode, without creating live
// objects. SceneLibrary loads files through its own cache and an optional shared one; a
// SceneCompiler made for one model then walks the JSON, expands placed templates where they stand
// and collects problems instead of stopping at the first. Nodes, entries and scopes hold raw
// pointers into the parsed files and to each other, so the model keeps those files and scopes
// alive. On the finished tree, find_in_scope resolves slash-separated paths through name indexes
// built on first use.
const std::vector<const ObjectNode*>& named(const NameIndex& index, std::string_view name) {
    static const std::vector<const ObjectNode*> kNone;
    auto it = index.by_name.find(std::string(name));
    return it == index.by_name.end() ? kNone : it->second;
}

}  // namespace

std::vector<const ObjectNode*> find_in_scope(const SceneScope& scope, std::string_view path) {
    // Built on the first lookup and not updated after it, so no root may be added or renamed once
    // the scope has been searched.
    if (!scope.root_index.built) {
        // In its own scope a template's root answers to the template's name, even where the
        // placing entry renamed it. With template "Crate" placed as "Box", a path in the
        // template's scope starts with "Crate" and one in the placing file's scope with "Box".
        for (const ObjectNode* root : scope.roots)
            scope.root_index.by_name[root->own_scope == &scope ? root->template_name : root->name].push_back(
                root);
        scope.root_index.built = true;
    }
    // Holds every node that matches the path so far. Names may repeat, so the result can have
    // several nodes, and what that means is left to the caller.
    std::vector<const ObjectNode*> current;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // An empty part matches nothing, so "", "/Lid" and "Crate/" give an empty result. For
        // "Crate/" the slash is at 5, start becomes 6, and the text left from there is empty.
        if (part.empty()) return {};
        std::vector<const ObjectNode*> next;
        if (first) {
            next = named(scope.root_index, part);
        } else {
            for (const ObjectNode* node : current) {
                // Children are indexed just for the nodes a search passes through, and like the
                // roots they must not change afterwards.
                if (!node->child_index.built) {
                    for (const auto& child : node->children)
                        node->child_index.by_name[child->name].push_back(child.get());
                    node->child_index.built = true;
                }
                const auto& children = named(node->child_index, part);
                next.insert(next.end(), children.begin(), children.end());
            }
        }
        current = std::move(next);
        first = false;
        if (current.empty() || slash == std::string_view::npos) return current;
        start = slash + 1;
    }
}

SceneLibrary::SceneLibrary(const ContentFiles& files, const ScriptRegistry& registry,
                           const LayerNames& layers, JsonLimits json_limits, SceneLimits scene_limits)
    : files_(files),
      registry_(registry),
      layers_(layers),
      json_limits_(json_limits),
      scene_limits_(scene_limits) {}

std::shared_ptr<const SceneFile> SceneLibrary::file(const std::string& relative, ProblemList& problems) {
    // Looks first among this library's parses, then in the shared cache, then on disk. Later
    // requests get the same parse, so two placements of a template agree even if the file changes
    // in between. After malformed JSON the result is non-null but has no root, so callers have to
    // test both.
    if (auto it = cache_.find(relative); it != cache_.end()) return it->second;
    // Taken before the bytes are read. If the file changes in between, the parse is stored under
    // the older version and the next lookup by version misses; in the other order, old bytes could
    // be kept under the new version.
    const std::string version = shared_ ? files_.version(relative) : std::string();
    if (shared_) {
        if (std::shared_ptr<const SceneFile> known = shared_->find(relative, version)) {
            cache_[relative] = known;
            return known;
        }
    }
    std::string error;
    const std::string name = files_.display_name(relative);
    std::optional<std::string> bytes = files_.read(relative, json_limits_.max_bytes, error);
    // A failed read is not cached, so each request tries again and reports again.
    if (!bytes) {
        problems.add(SceneProblem{name, false, {}, 0, "", error});
        return nullptr;
    }
    auto parsed_file = std::make_shared<SceneFile>(name, std::move(*bytes));
    JsonParseResult parsed = parse_json(parsed_file->text, json_limits_);
    if (parsed.ok()) {
        parsed_file->root = std::move(parsed.value);
    } else {
        problems.add(SceneProblem{name, true, parsed_file->lines.position(parsed.error_offset),
                                  parsed.error_offset, "", "malformed JSON: " + parsed.error});
    }
    // A malformed file is remembered here too, so a template placed ten times reports its syntax
    // error once. The shared cache is given an empty version in that case, which makes it drop its
    // entry instead of keeping the broken parse.
    cache_[relative] = parsed_file;
    if (shared_) shared_->keep(relative, parsed_file->root ? version : std::string(), parsed_file);
    return parsed_file;
}

bool SceneLibrary::template_exists(std::string_view name) const {
    // The name is checked before a path is made from it, so a refused name does not reach the file
    // lookup.
    return is_safe_content_name(name) && files_.exists(template_path(name));
}

namespace {

// A key missing from this list is reported as unknown. Whoever teaches the compiler to read a new
// key of an object has to add it here as well.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",      "layer",   "active",
                                            "position", "rotation", "scale",   "components",
                                            "scripts",  "children", "template"};

// For example, path "objects[0]", list "children" and index 2 give "objects[0].children[2]".
std::string index_path(const std::string& path, const char* list, std::size_t index) {
    return path + "." + list + "[" + std::to_string(index) + "]";
}

}  // namespace

/// Compiles one file (and the templates it places) into a SceneModel; reads placement values
/// itself, so it is also the ReadContext for them.
class SceneCompiler final : public ReadContext {
public:
    SceneCompiler(SceneLibrary& library, SceneModel& model, ProblemList& problems)
        : library_(library), model_(model), problems_(problems) {}

    void compile_scene(const SceneFile& file) {
        const JsonValue& root = *file.root;
        current_ = &file;
        SceneScope& scope = new_scope(file);
        const JsonValue* objects = root.find("objects");
        if (!root.is_object() || !objects) {
            problem(root.offset, "", "a scene file holds an object with an \"objects\" list");
            return;
        }
        for (const auto& member : root.members) {
            if (member.key == "sky") {
                // Points into the parsed file, which the model holds on to. The value itself is
                // not checked here.
                model_.sky = &member.value;
            } else if (member.key != "objects") {
                problem(member.key_offset, member.key,
                        "unknown key \"" + member.key + "\" (a scene has \"objects\" and \"sky\")");
            }
        }
        if (!objects->is_array()) {
            problem(objects->offset, "objects", "expected a list of objects, got " + describe_json(*objects));
            return;
        }
        std::vector<std::string> stack;
        // A refused entry is skipped, so the index in a path counts entries of the file and can
        // run ahead of the position in model_.roots.
        for (std::size_t i = 0; i < objects->items.size(); ++i) {
            const std::string path = "objects[" + std::to_string(i) + "]";
            if (auto node = compile_object(objects->items[i], path, file, scope, stack)) {
                // The raw pointer is taken before ownership moves to the model; the node itself
                // stays where it is.
                scope.roots.push_back(node.get());
                model_.roots.push_back(std::move(node));
            }
        }
    }

    void compile_template(std::string_view name, const SceneFile& file) {
        model_.template_name = std::string(name);
        // Starts empty and lets expand_file push the name, so a template that places itself is
        // caught as a cycle.
        std::vector<std::string> stack;
        if (auto node = expand_file(name, file, stack)) model_.roots.push_back(std::move(node));
    }

    // --- ReadContext for placement values --------------------------------------------------
    void problem(std::size_t offset, const std::string& path, std::string message) override {
        problems_.add(SceneProblem{current_->name, true, current_->lines.position(offset), offset, path,
                                   std::move(message)});
    }
    const LayerNames& layer_names() const override { return library_.layers(); }
    // ReadContext asks for these four, but the values read through the compiler are flags and the
    // position, rotation and scale, which hold no references or assets.
    void resolve_object(const RefSpec&, const JsonValue&, const std::string&, ObjectRef&) override {}
    void resolve_component(const RefSpec&, const JsonValue&, const std::string&,
                           const ComponentRefField&) override {}
    void resolve_material(const std::string&, const JsonValue&, const std::string&,
                          std::shared_ptr<Material>&) override {}
    void resolve_clip(const std::string&, const JsonValue&, const std::string&,
                      std::shared_ptr<const AudioClip>&) override {}

private:
    SceneScope& new_scope(const SceneFile& file) {
        // Each scope is allocated on its own because entries keep its address: nested expansions
        // can make the vector grow without moving a scope.
        model_.scopes.push_back(std::make_unique<SceneScope>());
        model_.scopes.back()->file = &file;
        return *model_.scopes.back();
    }

    /// The root of template `name` from its file, with its own scope.
    std::unique_ptr<ObjectNode> expand_file(std::string_view name, const SceneFile& file,
                                            std::vector<std::string>& stack) {
        // problem() takes the file name and line table from current_, so it has to be the template
        // while its JSON is read and the placing file again afterwards.
        const SceneFile* before = current_;
        current_ = &file;
        std::unique_ptr<ObjectNode> node;
        const JsonValue& root = *file.root;
        const JsonValue* object = root.find("object");
        if (!root.is_object() || !object) {
            problem(root.offset, "", "a template file holds an object with one \"object\"");
        } else {
            for (const auto& member : root.members)
                if (member.key != "object")
                    problem(member.key_offset, member.key,
                            "unknown key \"" + member.key + "\" (a template has one \"object\")");
            SceneScope& scope = new_scope(file);
            // The name is on the stack just while its contents are compiled, so placing one
            // template twice side by side is no cycle.
            stack.emplace_back(name);
            node = compile_object(*object, "object", file, scope, stack, std::string(name));
            stack.pop_back();
            if (node) {
                // These two fields let find_in_scope recognise the node as the root of this scope
                // and look it up by the template's name, whatever the placing entry calls it.
                node->own_scope = &scope;
                node->template_name = std::string(name);
                scope.roots.push_back(node.get());
            }
        }
        current_ = before;
        return node;
    }

    /// The expansion of the template a file places with {"template": name}.
    std::unique_ptr<ObjectNode> expand(const JsonValue& value, const std::string& path,
                                       std::vector<std::string>& stack) {
        // The checks run in order: the name has to be valid before a path is made from it, and
        // cycles and depth are settled before the file is loaded.
        if (!value.is_string() || !is_safe_content_name(value.text)) {
            problem(value.offset, path, "expected a template name, got " + describe_json(value));
            return nullptr;
        }
        const std::string& name = value.text;
        if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
            // When A places B and B places A, the stack holds A and B, and the message reads "A ->
            // B -> A".
            std::string cycle;
            for (const std::string& entry : stack)
                cycle += entry + " -> ";
            problem(value.offset, path, "template cycle: " + cycle + name);
            return nullptr;
        }
        // The stack size is the number of templates already open. With a limit of 2, a scene may
        // place A (size 0) and A may place B (size 1), but a template placed in B is refused at
        // size 2.
        if (stack.size() >= library_.scene_limits_.max_template_depth) {
            problem(value.offset, path,
                    "templates nest more than " + std::to_string(library_.scene_limits_.max_template_depth) +
                        " deep");
            return nullptr;
        }
        if (!library_.template_exists(name)) {
            problem(value.offset, path,
                    "no template named \"" + name + "\" (no file " + SceneLibrary::template_path(name) + ")");
            return nullptr;
        }
        std::shared_ptr<const SceneFile> file = library_.file(SceneLibrary::template_path(name), problems_);
        // The library has already added the reason to the problems, so nothing more is reported
        // here.
        if (!file || !file->root) return nullptr;
        // The nodes of the expansion point into this file's JSON, so the model needs its own share
        // of it.
        model_.files.push_back(file);
        return expand_file(name, *file, stack);
    }

    bool count_object(const JsonValue& entry, const std::string& path) {
        // With a limit of 3, the third object passes at a count of 2 and the fourth is refused at
        // 3. The limit is reported once per model, however many entries are refused after that.
        if (model_.object_count >= library_.scene_limits_.max_objects) {
            if (!too_many_reported_)
                problem(entry.offset, path,
                        "the scene holds more than " + std::to_string(library_.scene_limits_.max_objects) +
                            " objects (templates included)");
            too_many_reported_ = true;
            return false;
        }
        ++model_.object_count;
        return true;
    }

    /// Compiles one object entry. `template_root` is the template's name when the entry is the
    /// root object of a template file.
    std::unique_ptr<ObjectNode> compile_object(const JsonValue& entry, const std::string& path,
                                               const SceneFile& file, const SceneScope& scope,
                                               std::vector<std::string>& stack,
                                               const std::string& template_root = {}) {
        // Null comes back for an entry that is no object or that goes over the object limit. Other
        // problems are added and the work goes on, so one run can report many of them.
        if (!entry.is_object()) {
            problem(entry.offset, path, "expected an object, got " + describe_json(entry));
            return nullptr;
        }
        for (const auto& member : entry.members)
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), member.key) ==
                std::end(kObjectKeys))
                problem(member.key_offset, path + "." + member.key, "unknown key \"" + member.key + "\"");

        std::unique_ptr<ObjectNode> node;
        const JsonValue* placed = entry.find("template");
        // The refused placement leaves `node` null, so the root is compiled as a plain object and
        // its other keys are still checked.
        if (placed && !template_root.empty()) {
            problem(placed->offset, path + ".template",
                    "a template's root object cannot place another template");
        } else if (placed) {
            node = expand(*placed, path + ".template", stack);
            current_ = &file;
        }
        // An expanded root was already counted and named by its own compile_object call, so
        // neither is required again below.
        const bool expanded = node != nullptr;
        // Also reached when a placement failed. The empty object made here lets the entry's
        // settings, components, scripts and children be checked anyway.
        if (!node) {
            if (!count_object(entry, path)) return nullptr;
            node = std::make_unique<ObjectNode>();
        }
        // From here on the placing entry describes the node, replacing the file, JSON and path set
        // while the template was compiled. Components, scripts and children from the template keep
        // their own.
        node->file = &file;
        node->json = &entry;
        node->path = path;

        const JsonValue* name = entry.find("name");
        if (!template_root.empty()) {
            node->name = template_root;
            if (name)
                problem(name->offset, path + ".name",
                        "a template's root object is named after its file (\"" + template_root + "\")");
        } else if (name) {
            // find_in_scope splits paths at '/' and matches no empty part, so an object with such
            // a name could not be reached by a path.
            if (!name->is_string() || name->text.empty() || name->text.find('/') != std::string::npos)
                problem(name->offset, path + ".name",
                        "expected a name without '/' that is not empty, got " + describe_json(*name));
            else
                node->name = name->text;
        } else if (!expanded) {
            if (!placed) problem(entry.offset, path, "an object needs a \"name\"");
            // After a failed placement the object takes the template's name, so a path that uses
            // this name still finds it.
            if (placed && placed->is_string()) node->name = placed->text;
        }
        // On an expanded node these calls add to the template: a setting in the entry replaces the
        // template's, a missing one leaves it, and components, scripts and children go after those
        // already there.
        read_settings(*node, entry, path);
        read_components(*node, entry, path, file, scope);
        read_scripts(*node, entry, path, file, scope);

        if (const JsonValue* children = entry.find("children")) {
            if (!children->is_array()) {
                problem(children->offset, path + ".children",
                        "expected a list of objects, got " + describe_json(*children));
            } else {
                for (std::size_t i = 0; i < children->items.size(); ++i) {
                    auto child = compile_object(children->items[i], index_path(path, "children", i), file,
                                                scope, stack);
                    if (!child) continue;
                    // A raw back pointer. It stays right when `node` is returned and moved, since
                    // only the unique_ptr moves and not the object.
                    child->parent = node.get();
                    node->children.push_back(std::move(child));
                }
            }
        }
        return node;
    }

    void read_settings(ObjectNode& node, const JsonValue& entry, const std::string& path) {
        if (const JsonValue* tag = entry.find("tag")) {
            // A bad value leaves the tag the node already had, be it the default or the
            // template's.
            if (!tag->is_string() || tag->text.empty())
                problem(tag->offset, path + ".tag",
                        "expected a tag that is not empty, got " + describe_json(*tag));
            else
                node.tag = tag->text;
        }
        if (const JsonValue* layer = entry.find("layer")) {
            if (layer->is_string()) {
                if (std::optional<int> found = library_.layers().find(layer->text))
                    node.layer = *found;
                else
                    problem(layer->offset, path + ".layer", "no layer named \"" + layer->text + "\"");
            } else if (layer->is_number() && layer->integer && layer->number >= 0 && layer->number <= 31) {
                // Reached with a whole number from 0 to 31, so the cast loses nothing: 2.5 fails
                // the integer test and 32 the range.
                node.layer = static_cast<int>(layer->number);
            } else {
                problem(layer->offset, path + ".layer",
                        "expected a layer name or a layer number from 0 to 31, got " + describe_json(*layer));
            }
        }
        // The compiler passes itself as the context, so a bad value is reported at its offset in
        // the current file.
        if (const JsonValue* active = entry.find("active"))
            ValueReader(*active, path + ".active", *this).visit({}, node.active);
        if (const JsonValue* position = entry.find("position"))
            ValueReader(*position, path + ".position", *this).visit({}, node.position);
        if (const JsonValue* rotation = entry.find("rotation"))
            ValueReader(*rotation, path + ".rotation", *this).visit({}, node.rotation);
        if (const JsonValue* scale = entry.find("scale"))
            ValueReader(*scale, path + ".scale", *this).visit({}, node.scale);
    }

    /// The "class" of a component or script entry, or nullptr after a problem.
    const JsonValue* entry_class(const JsonValue& item, const std::string& item_path) {
        if (!item.is_object()) {
            problem(item.offset, item_path,
                    "expected an object with a \"class\", got " + describe_json(item));
            return nullptr;
        }
        const JsonValue* name = item.find("class");
        if (!name) {
            problem(item.offset, item_path, "missing \"class\"");
            return nullptr;
        }
        if (!name->is_string()) {
            problem(name->offset, item_path + ".class", "expected a class name, got " + describe_json(*name));
            return nullptr;
        }
        return name;
    }

    const JsonValue* entry_list(const JsonValue& entry, const std::string& path, const char* key) {
        // A missing list gives nullptr without a report, since the key is optional; a value that
        // is no list gives nullptr with one.
        const JsonValue* list = entry.find(key);
        if (list && !list->is_array()) {
            problem(list->offset, path + "." + key, "expected a list, got " + describe_json(*list));
            return nullptr;
        }
        return list;
    }

    void read_components(ObjectNode& node, const JsonValue& entry, const std::string& path,
                         const SceneFile& file, const SceneScope& scope) {
        const JsonValue* list = entry_list(entry, path, "components");
        if (!list) return;
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            const std::string item_path = index_path(path, "components", i);
            const JsonValue* name = entry_class(list->items[i], item_path);
            // A bad item is dropped alone, and those after it keep the index they have in the
            // file.
            if (!name) continue;
            const ComponentKind* kind = find_component_kind(name->text);
            if (!kind) {
                problem(name->offset, item_path + ".class",
                        "no component class named \"" + name->text + "\"");
                continue;
            }
            // The item's settings are not read here. The entry carries the file and scope it was
            // written in, so on a placed template the template's own components have the
            // template's scope and added ones that of the placing file.
            node.components.push_back(ComponentEntry{kind, &list->items[i], &file, &scope, item_path});
        }
    }

    void read_scripts(ObjectNode& node, const JsonValue& entry, const std::string& path,
                      const SceneFile& file, const SceneScope& scope) {
        const JsonValue* list = entry_list(entry, path, "scripts");
        if (!list) return;
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            const std::string item_path = index_path(path, "scripts", i);
            const JsonValue* name = entry_class(list->items[i], item_path);
            if (!name) continue;
            const ScriptType* type = library_.registry().find(name->text);
            if (!type) {
                problem(name->offset, item_path + ".class", "no script class named \"" + name->text + "\"");
                continue;
            }
            // `enabled` starts as true and changes when the key is present. It has to be read
            // before the push, which stores a copy.
            ScriptEntry script{type, &list->items[i], &file, &scope, item_path, true};
            if (const JsonValue* enabled = list->items[i].find("enabled"))
                ValueReader(*enabled, item_path + ".enabled", *this).visit({}, script.enabled);
            node.scripts.push_back(script);
        }
    }

    SceneLibrary& library_;
    SceneModel& model_;
    ProblemList& problems_;
    // The file whose offsets problem() turns into line positions; it has to be set before the
    // first problem is added.
    const SceneFile* current_ = nullptr;
    bool too_many_reported_ = false;
};

std::unique_ptr<SceneModel> SceneLibrary::compile_scene(const std::string& relative, ProblemList& problems) {
    std::shared_ptr<const SceneFile> scene = file(relative, problems);
    if (!scene || !scene->root) return nullptr;
    auto model = std::make_unique<SceneModel>();
    model->file = scene;
    // The scene itself comes first; expand then adds one share for each placement, repeats
    // included.
    model->files.push_back(scene);
    SceneCompiler compiler(*this, *model, problems);
    compiler.compile_scene(*scene);
    // The model is returned even when problems were added, so a caller has to look at `problems`
    // before taking it as complete.
    return model;
}

std::unique_ptr<SceneModel> SceneLibrary::compile_template(std::string_view name, ProblemList& problems) {
    // A refused name gives nullptr with no problem added, unlike a file that cannot be read or
    // parsed.
    if (!is_safe_content_name(name)) return nullptr;
    std::shared_ptr<const SceneFile> source = file(template_path(name), problems);
    if (!source || !source->root) return nullptr;
    auto model = std::make_unique<SceneModel>();
    model->file = source;
    model->files.push_back(source);
    SceneCompiler compiler(*this, *model, problems);
    compiler.compile_template(name, *source);
    return model;
}

}  // namespace hw
