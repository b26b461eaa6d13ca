#pragma once
// A scene or template file turned into a tree of objects to create: names, placement, the
// components and scripts of each object with the file values that fill them, and templates
// placed in the scene already expanded.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/component_kinds.h"
#include "engine/scene/content_files.h"
#include "engine/scene/json_document.h"
#include "engine/scene/layer_names.h"
#include "engine/scene/scene_problem.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/script_registry.h"

namespace hw {

/// One content file read and parsed. Not movable: the line index views the text.
struct SceneFile {
    SceneFile(std::string display_name, std::string bytes)
        : name(std::move(display_name)), text(std::move(bytes)), lines(text) {}
    SceneFile(const SceneFile&) = delete;
    SceneFile& operator=(const SceneFile&) = delete;

    std::string name;  ///< the name in messages: the path relative to the content folder
    std::string text;
    LineIndex lines;
    std::optional<JsonValue> root;  ///< empty when the text is not JSON
};

/// Limits on what one scene may create.
struct SceneLimits {
    std::size_t max_objects = 100'000;    ///< objects of a scene, expanded templates included
    std::size_t max_template_depth = 32;  ///< templates placed inside templates
};

struct SceneScope;
struct ObjectNode;

/// Objects by name, built on the first lookup once a model is complete (keeps lookups in a file
/// with many objects from going quadratic).
struct NameIndex {
    std::unordered_map<std::string, std::vector<const ObjectNode*>> by_name;
    bool built = false;
};

/// A component to create and the file value that sets it.
struct ComponentEntry {
    const ComponentKind* kind = nullptr;
    const JsonValue* json = nullptr;
    const SceneFile* file = nullptr;
    const SceneScope* scope = nullptr;  ///< where its references are looked up
    std::string path;                   ///< "objects[2].components[0]"
};

/// A script to create and the file value that fills its fields.
struct ScriptEntry {
    const ScriptType* type = nullptr;
    const JsonValue* json = nullptr;
    const SceneFile* file = nullptr;
    const SceneScope* scope = nullptr;
    std::string path;
    bool enabled = true;
};

/// One object to create.
struct ObjectNode {
    const SceneFile* file = nullptr;
    const JsonValue* json = nullptr;
    std::string path;  ///< "objects[2].children[1]"
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation = Quaternion::kIdentity;
    Vector3 scale = Vector3::kOne;
    std::vector<ComponentEntry> components;
    std::vector<ScriptEntry> scripts;
    std::vector<std::unique_ptr<ObjectNode>> children;
    ObjectNode* parent = nullptr;
    /// Set on the root of a template: the template's own scope, where the root goes by the
    /// template's name whatever the placing file renamed it to.
    const SceneScope* own_scope = nullptr;
    std::string template_name;
    mutable NameIndex child_index;  ///< children by name, for path lookups
};

/// The objects a path in one file starts from: the file's top-level objects, or a template's root.
struct SceneScope {
    const SceneFile* file = nullptr;
    std::vector<ObjectNode*> roots;
    mutable NameIndex root_index;  ///< roots by the name they go by in this scope
};

/// A compiled scene (or template) file.
struct SceneModel {
    std::shared_ptr<const SceneFile> file;
    std::vector<std::unique_ptr<ObjectNode>> roots;
    std::vector<std::unique_ptr<SceneScope>> scopes;
    std::vector<std::shared_ptr<const SceneFile>> files;  ///< every file the model points into
    const JsonValue* sky = nullptr;                       ///< the scene's "sky" value, when given
    std::size_t object_count = 0;
    std::string template_name;  ///< set for a template model
};

/// The objects `path` ("Canvas/Finish") names in `scope`: none, one, or several when names repeat.
std::vector<const ObjectNode*> find_in_scope(const SceneScope& scope, std::string_view path);

/// Reads content files and compiles them into models, reporting every problem it meets. Caches
/// the files it read; one library serves one check or one load.
class SceneFileCache;

class SceneLibrary {
public:
    /// A library over `files`; every argument outlives it.
    SceneLibrary(const ContentFiles& files, const ScriptRegistry& registry, const LayerNames& layers,
                 JsonLimits json_limits = {}, SceneLimits scene_limits = {});

    /// The relative path of scene `name` ("scenes/<name>.json").
    static std::string scene_path(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }
    /// The relative path of template `name` ("templates/<name>.json").
    static std::string template_path(std::string_view name) {
        return "templates/" + std::string(name) + ".json";
    }

    /// The parsed file at `relative`, or nullptr after adding why it cannot be had to `problems`.
    std::shared_ptr<const SceneFile> file(const std::string& relative, ProblemList& problems);
    /// Compiles the scene file at `relative`; nullptr when the file is unreadable or not JSON.
    std::unique_ptr<SceneModel> compile_scene(const std::string& relative, ProblemList& problems);
    /// Compiles template `name`; nullptr when it has no sound file.
    std::unique_ptr<SceneModel> compile_template(std::string_view name, ProblemList& problems);
    /// True when template `name` has a file (sound or not).
    bool template_exists(std::string_view name) const;

    /// The script classes files may name.
    const ScriptRegistry& registry() const { return registry_; }
    /// The layer names.
    const LayerNames& layers() const { return layers_; }
    /// The content files read.
    const ContentFiles& files() const { return files_; }
    /// Makes file() take parses from `cache` and keep new ones there (nullptr: parse privately);
    /// the cache outlives the library.
    void share_parses(SceneFileCache* cache) { shared_ = cache; }
    /// Every file read so far, by relative path, with its parse.
    const std::map<std::string, std::shared_ptr<const SceneFile>>& files_read() const { return cache_; }

private:
    friend class SceneCompiler;
    const ContentFiles& files_;
    const ScriptRegistry& registry_;
    const LayerNames& layers_;
    JsonLimits json_limits_;
    SceneLimits scene_limits_;
    std::map<std::string, std::shared_ptr<const SceneFile>> cache_;
    SceneFileCache* shared_ = nullptr;
};

}  // namespace hw
