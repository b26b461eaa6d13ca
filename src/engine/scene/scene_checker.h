#pragma once
// Checks a compiled scene without building it: every field and setting value, every reference,
// asset and template, and the components each script needs.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/field_reader.h"
#include "engine/scene/scene_assets.h"
#include "engine/scene/scene_model.h"
#include "platform/world.h"

namespace hw {

/// Reads every value of a model into throw-away copies (detached scripts, settings records) and
/// reports what would go wrong. Templates the model names are compiled and checked too, once
/// each. `world` (may be null) supplies templates and materials that already exist. One checker
/// serves one check.
class SceneChecker final : public ReadContext {
public:
    SceneChecker(SceneLibrary& library, const SceneAssets& assets, const World* world, ProblemList& problems);
    ~SceneChecker() override;

    /// Checks `model` and every template it refers to or places.
    void check(const SceneModel& model);
    /// Checks template `name` by itself (its file and the templates it names).
    void check_template(const std::string& name);

    /// Also reports mesh renderers whose mesh is neither a primitive nor a model file (the check
    /// command does; loading does not, the window draws a placeholder for those).
    void set_check_mesh_names(bool on) { check_mesh_names_ = on; }

    /// Records a problem in the file being read.
    void problem(std::size_t offset, const std::string& path, std::string message) override;
    /// The layer names of the library.
    const LayerNames& layer_names() const override { return library_.layers(); }
    /// Checks an object reference in the scope of the entry being read.
    void resolve_object(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                        ObjectRef& out) override;
    /// Checks a component reference (the first component of the field's type).
    void resolve_component(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                           const ComponentRefField& out) override;
    /// Checks a material in the world's Assets, then in the bundled library.
    void resolve_material(const std::string& name, const JsonValue& at, const std::string& path,
                          std::shared_ptr<Material>& out) override;
    /// Checks an audio clip.
    void resolve_clip(const std::string& name, const JsonValue& at, const std::string& path,
                      std::shared_ptr<const AudioClip>& out) override;
    /// Checks that the object of a bound call is one object of the scope carrying the script.
    bool resolve_call_target(const std::string& call_path, const JsonValue& object_at,
                             const ScriptType* script, const JsonValue* script_at, ObjectRef& out) override;

private:
    void check_model(const SceneModel& model);
    void check_node(const ObjectNode& node);
    void check_component(const ComponentEntry& entry);
    void check_script(const ScriptEntry& entry, const ObjectNode& node);
    void drain_templates();
    /// The one object `path` names in the current scope, or nullptr after a problem.
    const ObjectNode* single_target(const std::string& name, const JsonValue& at, const std::string& path);
    /// True when template `name` exists (in the world or as a file); queues its file for checking.
    bool need_template(const std::string& name, const JsonValue& at, const std::string& path);
    /// The detached components and scripts that `node` will carry, in attach order.
    std::vector<const Component*> prototypes_of(const ObjectNode& node);
    const Script& script_prototype(const ScriptType& type);

    SceneLibrary& library_;
    const SceneAssets& assets_;
    const World* world_;
    ProblemList& problems_;
    const SceneFile* file_ = nullptr;
    const SceneScope* scope_ = nullptr;
    bool check_mesh_names_ = false;
    std::map<std::string, std::unique_ptr<SceneModel>> templates_;
    std::set<std::string> queued_;
    std::vector<std::string> pending_;
    std::map<const ScriptType*, std::unique_ptr<Script>> script_prototypes_;
};

/// The text of a template reference ("template \"Cone\"") for messages.
std::string template_text(const std::string& name);

}  // namespace hw
