#pragma once
// The world: every object, script, service and clock of one running game. Scripts reach it
// through Component::world(); the app and tests own it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/handles.h"
#include "platform/log.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/preference_store.h"
#include "platform/scene_load.h"
#include "platform/script.h"
#include "platform/script_registry.h"
#include "platform/sequence.h"

namespace hw {

class World;

/// Builds a scene into a world by name: code-built scenes now, scene files later. Registered
/// with World::add_scene_source; asked in registration order.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// True when this source can build the scene `name`.
    virtual bool has_scene(std::string_view name) const = 0;
    /// Creates the scene's objects in `world` (inside a build, so awake waits for the whole
    /// scene). Returns false after logging when the scene cannot be built; the world then
    /// removes whatever was created and logs that the load failed.
    virtual bool build_scene(World& world, std::string_view name) = 0;
    /// Checks the scene before the current one is unloaded; false (after logging the problems)
    /// cancels the load and keeps the current scene.
    virtual bool check_scene(World& /*world*/, std::string_view /*name*/) { return true; }
};

/// An engine service living beside the scripts (physics, input, audio, ads). Owned by the World;
/// called on the main thread at fixed points of the frame.
class WorldService {
public:
    virtual ~WorldService() = default;
    /// Frame step 3, after the main-thread queue ran: take input snapshots and the like.
    virtual void on_frame_begin(World&) {}
    /// After each fixed step's fixed_update hooks: step physics and deliver its events.
    virtual void on_fixed_step(World&, float /*fixed_delta*/) {}
    /// End of each frame, after removals.
    virtual void on_frame_end(World&) {}
    /// An object's active-in-hierarchy state changed (after the change).
    virtual void on_object_active_changed(GameObject&, bool /*active*/) {}
    /// An object is about to be removed (its components are still there).
    virtual void on_object_removed(GameObject&) {}
    /// A scene load was applied: the old scene is gone, World::scene_name() and scene_index()
    /// name the new one, its objects exist and their awake() ran; start() has not run yet.
    /// Called once per applied load (also when the scene failed to build and stays empty).
    virtual void on_scene_loaded(World&) {}
    /// set_time_scale accepted a value different from the current one (after the change).
    virtual void on_time_scale_changed(World&, float /*before*/, float /*after*/) {}
    /// set_active changed a scene object's own active flag (after the change and after the
    /// on_object_active_changed cascade). Once per switched object, not for its children;
    /// not for templates, nor while a build scope is open (objects being built are set up,
    /// not switched). A switch undone by a hook during the cascade reports only the final state.
    virtual void on_object_switched(GameObject&, bool /*active*/) {}
};

/// Settings of the frame loop.
struct TimeSettings {
    float fixed_delta = 0.02f;           ///< seconds of game time per fixed step
    int max_fixed_steps_per_frame = 20;  ///< catch-up cap; the rest of the accumulator is dropped
    float max_delta = 1.0f / 3.0f;       ///< cap on one frame's unscaled delta, seconds
    int async_load_frames = 3;           ///< frames a background load takes to reach 0.9 (0: at once)
};

/// One running game. Not copyable. Every structural change made while the runtime walks its
/// lists is queued or applied so that the walk stays valid: removal waits for the end of the
/// frame, scripts created during update start in the next frame, scene loads apply at the start
/// of the next frame.
class World final : private SequenceHost {
public:
    /// A world with an in-memory preference store and no log sinks.
    World();
    /// A world with the given settings and preference store (nullptr: in-memory).
    World(TimeSettings settings, std::unique_ptr<PreferenceStore> prefs);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- frame loop -----------------------------------------------------------------------
    /// Runs one frame of `real_dt` seconds of real time (negative or NaN is taken as 0).
    void step(float real_dt);
    /// Runs frames of `real_dt` until `seconds` of real time have passed.
    void run_for(float seconds, float real_dt);
    /// Number of frames run so far.
    std::uint64_t frame_count() const { return frame_count_; }

    // --- time -----------------------------------------------------------------------------
    /// Seconds of game time of the current hook: the frame's delta in frame hooks and scheduled
    /// calls, the fixed step in fixed hooks and physics events.
    float delta_time() const { return in_fixed_step_ ? settings_.fixed_delta : delta_; }
    /// This frame's real delta after the 1/3 s cap, unaffected by the time scale.
    float unscaled_delta_time() const { return unscaled_delta_; }
    /// Seconds of game time per fixed step.
    float fixed_delta_time() const { return settings_.fixed_delta; }
    /// Game time since the world started, seconds.
    double time() const { return game_time_; }
    /// Real time since the world started (sum of capped frame deltas), seconds.
    double unscaled_time() const { return unscaled_time_; }
    /// The global time scale (1 normal, 0 stopped); kept across scene loads.
    float time_scale() const { return time_scale_; }
    /// Sets the time scale; a negative, NaN or infinite value is refused with a warning.
    void set_time_scale(float scale);

    // --- objects --------------------------------------------------------------------------
    /// Creates an empty active root object in the current scene.
    GameObject& create_object(std::string name);
    /// Creates an empty object in template space (never awake, never found, never updated);
    /// templates outlive scene loads and are copied with instantiate.
    GameObject& create_template(std::string name);
    /// Template root named `name`, or nullptr.
    GameObject* find_template(std::string_view name) const;
    /// Copies the object tree of `original` (a template or a scene object) into the current
    /// scene at a world placement; references inside the copy point into the copy. Active
    /// scripts of the copy are awake before this returns. A missing original throws
    /// MissingReference.
    GameObject& instantiate(const ObjectRef& original, Vector3 position, Quaternion rotation);
    /// Copies `original` keeping its own placement.
    GameObject& instantiate(const ObjectRef& original);
    /// Removes `object` with its children at the end of this frame. A missing or already
    /// removed object gets a warning and nothing else.
    void destroy(const ObjectRef& object);
    /// Removes `object` after `delay` seconds of game time (negative or NaN refused).
    void destroy(const ObjectRef& object, float delay);
    /// First active scene object named `name` in creation order, or nullptr. A name with '/'
    /// is a path from a root ("Canvas/Finish").
    GameObject* find(std::string_view name) const;
    /// First active scene object tagged `tag`, or nullptr. Looks only at objects of that tag.
    GameObject* find_with_tag(std::string_view tag) const;
    /// Every active scene object tagged `tag`, in creation order.
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    /// Every scene root object in creation order (active or not).
    std::vector<GameObject*> scene_roots() const;
    /// Number of live objects (scene and templates).
    std::size_t object_count() const;
    /// A stamp that changes whenever an object is created, marked for removal or removed,
    /// renamed, retagged, moved to another layer, re-parented or given a component, and at no other time (not
    /// when an object is switched on or off, nor when it moves). Stamps are unique in the process, so a cache
    /// kept beside a world under its stamp cannot take another world's objects for this one's.
    std::uint64_t hierarchy_version() const { return hierarchy_version_; }
    /// A stamp that changes whenever an object's own active flag is switched (set_active with a
    /// new value); with hierarchy_version it tells that no object was switched, created or removed
    /// since a look. Unique in the process like hierarchy_version.
    std::uint64_t switch_version() const { return switch_version_; }

    // --- building -------------------------------------------------------------------------
    /// While a build scope lives, awake() of newly created active scripts waits until the
    /// outermost scope ends, so fields can be filled first. Scene loads and copies use one.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        ~BuildScope();

    private:
        World& world_;
    };
    /// Opens a build scope.
    [[nodiscard]] BuildScope build_scope() { return BuildScope(*this); }

    // --- scenes ---------------------------------------------------------------------------
    /// Sets the build list: scene names by index.
    void set_build_list(std::vector<std::string> scene_names);
    /// The build list.
    const std::vector<std::string>& build_list() const { return build_list_; }
    /// Adds a source that can build scenes by name.
    void add_scene_source(std::shared_ptr<SceneSource> source);
    /// Registers a scene built by C++ code under `name` (a convenience SceneSource).
    void add_code_scene(std::string name, std::function<void(World&)> build);
    /// Replaces all current scenes with the scene `name` at the start of the next frame. An
    /// unknown name logs an error and changes nothing.
    void load_scene(std::string_view name);
    /// Same by build index; an index outside the build list logs an error.
    void load_scene(int build_index);
    /// Loads the current scene again by its build index.
    void reload_scene();
    /// Starts a background load of `name`; see AsyncSceneLoad.
    AsyncSceneLoad load_scene_async(std::string_view name);
    /// Name of the current scene ("" before the first load).
    const std::string& scene_name() const { return scene_name_; }
    /// Build index of the current scene (-1 before the first load).
    int scene_index() const { return scene_index_; }
    /// Counts scene loads applied so far.
    std::uint64_t scene_load_count() const { return scene_load_count_; }

    // --- services -------------------------------------------------------------------------
    /// The log every script writes to.
    Log& log() { return log_; }
    /// The preference store.
    PreferenceStore& prefs() { return *prefs_; }
    /// Replaces the preference store.
    void set_prefs(std::unique_ptr<PreferenceStore> prefs);
    /// Replaces the preference store and hands back the one it held, so a wrapper can take it
    /// over; a nullptr `prefs` changes nothing and returns nullptr. Call it before scripts run:
    /// a reference to the old store taken earlier then points at the returned object.
    std::unique_ptr<PreferenceStore> replace_prefs(std::unique_ptr<PreferenceStore> prefs);
    /// The script classes this world knows.
    ScriptRegistry& scripts() { return registry_; }
    /// Adds a service under its interface I (`add_service<Input>(std::make_unique<InputService>(...))`,
    /// or under its own type when no interface is named); the world owns it and calls it in the
    /// order added. Scripts find it by the interface, `service<I>()`; the engine finds the same
    /// object by its own type, `service<T>()`, and never down-casts the interface.
    template <class I = void, class T>
    T& add_service(std::unique_ptr<T> service) {
        using Key = std::conditional_t<std::is_void_v<I>, T, I>;
        static_assert(std::is_base_of_v<Key, T>, "a service is added under an interface it implements");
        T& ref = *service;
        add_service_erased(typeid(Key), std::move(service));
        if constexpr (!std::is_same_v<Key, T>) add_service_alias(typeid(T), ref);
        return ref;
    }
    /// The service of type T, or nullptr.
    template <class T>
    T* service() const {
        return static_cast<T*>(find_service(typeid(T)));
    }
    /// Queues `call` to run on the main thread in frame step 3; safe from any thread.
    void post(std::function<void()> call);
    /// Asks the app to stop after the current frame.
    void request_quit() { quit_requested_ = true; }
    /// True once a quit was requested.
    bool quit_requested() const { return quit_requested_; }

    // --- hook dispatch for services -------------------------------------------------------
    /// Delivers a trigger event to every script of `object` that declares it (if active).
    void send_trigger(GameObject& object, Hook hook, Collider& other);
    /// Delivers a collision-enter event to every script of `object` that declares it.
    void send_collision_enter(GameObject& object, Collision& collision);
    /// Delivers one mover contact to every script of `object` that declares the hook.
    void send_controller_hit(GameObject& object, ControllerColliderHit& hit);
    /// Calls on_draw_gizmos of every script of every active scene object.
    void draw_gizmos(Gizmos& gizmos);
    /// Runs `call` as a hook of `script`: exceptions are caught and logged as one error line
    /// naming the script, its object and the hook. Returns false when it threw.
    bool run_guarded(Script& script, Hook hook, const std::function<void()>& call);

    /// Table behind every ObjectRef of this world.
    const HandleTable& object_handles() const { return object_handles_; }

private:
    friend class GameObject;
    friend class Script;
    struct State;

    void resume_after(std::uint32_t id, float seconds) override;
    void resume_next_frame(std::uint32_t id) override;

    void add_service_erased(std::type_index type, std::unique_ptr<WorldService> service);
    void add_service_alias(std::type_index type, WorldService& service);
    WorldService* find_service(std::type_index type) const;
    GameObject& make_object(std::string name, bool template_space);
    void on_script_attached(Script& script);
    void on_component_attached(Component& component);
    void on_renamed(GameObject& object, const std::string& old_name);
    void on_retagged(GameObject& object, const std::string& old_tag);
    void on_hierarchy_changed(GameObject& object);
    void on_parent_changing(GameObject& object, GameObject* new_parent);
    void refresh_active(GameObject& object);
    /// Gives hierarchy_version a new stamp.
    void touch_hierarchy();
    /// Gives switch_version a new stamp.
    void touch_switches();
    void object_switched(GameObject& object, bool active);
    static void collect_activation_changes(GameObject& object,
                                           std::vector<std::pair<ObjectRef, bool>>& changed);
    void apply_activation(GameObject& object, bool active);
    void awake_script(Script& script);
    void set_ready(Script& script, bool ready);
    void queue_start(Script& script);
    void script_enabled_changed(Script& script);
    void schedule_member(Script& script, const ScheduledMember& member, float delay, float period,
                         bool repeating);
    void start_sequence(Script& script, Sequence sequence);
    void end_sequences(GameObject& object);
    void resume_sequence(std::uint32_t id);
    void end_build();
    void remove_now(GameObject& object);
    void apply_scene_load();
    void run_start_step();
    void run_fixed_steps();
    void run_update_step();
    void run_scheduled_step();
    void run_removals();
    void bury_removed();
    void unload_scene_objects();
    void log_hook_error(const Script& script, Hook hook, const char* what);
    void request_scene(int index);

    TimeSettings settings_;
    Log log_;
    std::unique_ptr<PreferenceStore> prefs_;
    ScriptRegistry registry_;
    HandleTable object_handles_;
    HandleTable component_handles_;
    std::unique_ptr<State> state_;
    std::vector<std::string> build_list_;
    std::string scene_name_;
    int scene_index_ = -1;
    std::uint64_t scene_load_count_ = 0;
    std::uint64_t hierarchy_version_ = 0;
    std::uint64_t switch_version_ = 0;
    std::uint64_t frame_count_ = 0;
    float time_scale_ = 1.0f;
    float delta_ = 0.0f;
    float unscaled_delta_ = 0.0f;
    double game_time_ = 0.0;
    double unscaled_time_ = 0.0;
    double fixed_accumulator_ = 0.0;
    bool in_fixed_step_ = false;
    bool quit_requested_ = false;
};

/// The world an object belongs to (inline so scripts pay nothing for the indirection).
inline World& Component::world() const {
    return owner_->world();
}

template <class T>
T& GameObject::add_script() {
    static_assert(std::is_base_of_v<Script, T>, "add_script takes a script class");
    const ScriptType& type = world_->scripts().type_of<T>();
    auto script = type.create();
    T& ref = static_cast<T&>(*script);
    static_cast<Script&>(ref).type_ = &type;
    attach(std::move(script));
    return ref;
}

}  // namespace hw
