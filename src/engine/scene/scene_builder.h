#pragma once
// Creates the objects of a checked scene model in a world: objects, components and scripts in
// file order first, then every value, so that references may point forward.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/field_reader.h"
#include "engine/scene/scene_assets.h"
#include "engine/scene/scene_model.h"
#include "platform/world.h"

namespace hw {

/// Builds models into one world. Call inside a build scope (a scene load has one) so that no
/// awake runs before every value is in. Templates a scene refers to are built into template
/// space on first use (or taken from the world when it has them already). One builder serves
/// one load.
class SceneBuilder final : public ReadContext {
public:
    SceneBuilder(SceneLibrary& library, const SceneAssets& assets, World& world, ProblemList& problems);
    ~SceneBuilder() override;

    /// Creates the scene's objects and applies its sky. False when a problem was found; what
    /// was created stays for the caller to remove (see created_templates for template space).
    bool build_scene(const SceneModel& model);
    /// Template roots this builder created, for removal after a failed load.
    const std::vector<ObjectRef>& created_templates() const { return created_templates_; }

    /// Records a problem in the file being read.
    void problem(std::size_t offset, const std::string& path, std::string message) override;
    /// The layer names of the library.
    const LayerNames& layer_names() const override { return library_.layers(); }
    /// Finds an object reference in the scope of the entry being read.
    void resolve_object(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                        ObjectRef& out) override;
    /// Finds a component reference (the first component of the field's type).
    void resolve_component(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                           const ComponentRefField& out) override;
    /// Finds a material in the world's Assets, then in the bundled library.
    void resolve_material(const std::string& name, const JsonValue& at, const std::string& path,
                          std::shared_ptr<Material>& out) override;
    /// Finds an audio clip.
    void resolve_clip(const std::string& name, const JsonValue& at, const std::string& path,
                      std::shared_ptr<const AudioClip>& out) override;
    /// Finds the object of a bound call and checks it carries the script.
    bool resolve_call_target(const std::string& call_path, const JsonValue& object_at,
                             const ScriptType* script, const JsonValue* script_at, ObjectRef& out) override;

private:
    struct PendingComponent {
        const ComponentEntry* entry;
        Component* component;
    };
    struct PendingScript {
        const ScriptEntry* entry;
        Script* script;
    };
    struct Pending {
        std::vector<PendingComponent> components;
        std::vector<PendingScript> scripts;
    };

    void build(const SceneModel& model, bool template_space);
    void create(const ObjectNode& node, GameObject* parent, bool template_space, Pending& pending);
    void fill(const Pending& pending);
    void read_settings(const ComponentEntry& entry, Component& component);
    GameObject* target_object(const RefSpec& ref_spec, const JsonValue& at, const std::string& path);
    GameObject* template_object(const std::string& name, const JsonValue& at, const std::string& path);
    std::shared_ptr<Material> material(const std::string& name);

    SceneLibrary& library_;
    const SceneAssets& assets_;
    World& world_;
    ProblemList& problems_;
    const SceneFile* file_ = nullptr;
    const SceneScope* scope_ = nullptr;
    std::unordered_map<const ObjectNode*, GameObject*> built_;
    std::map<std::string, std::unique_ptr<SceneModel>> template_models_;
    std::map<std::string, std::shared_ptr<Material>> own_materials_;
    std::vector<ObjectRef> created_templates_;
    std::size_t problem_count_ = 0;
};

}  // namespace hw
