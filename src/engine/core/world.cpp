// World construction, objects, indexes, services and hook dispatch.

#include "platform/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/world_state.h"
#include "engine/prefs/memory_preference_store.h"

namespace hw {

// Runs the World's bookkeeping: it owns objects through handle slots, indexes scene objects by
// name and tag, spreads activation down the tree, calls script hooks and takes objects out.
// Creation, attachment and activation feed the awake and start queues, and a build scope holds
// awakes back until the outermost scope closes. Hooks go through run_guarded(), so an exception
// ends in the log and not in the caller. Removal has two stages: remove_now() unlinks an object
// and ends its handles, and bury_removed() frees the memory later. Hooks and services can call
// back in at nearly every step, which is why many loops work on copies, swapped queues or indexes.
const char* hook_name(Hook hook) {
    switch (hook) {
        case Hook::kAwake:
            return "awake";
        case Hook::kStart:
            return "start";
        case Hook::kUpdate:
            return "update";
        case Hook::kFixedUpdate:
            return "fixed_update";
        case Hook::kTriggerEnter:
            return "on_trigger_enter";
        case Hook::kTriggerStay:
            return "on_trigger_stay";
        case Hook::kTriggerExit:
            return "on_trigger_exit";
        case Hook::kCollisionEnter:
            return "on_collision_enter";
        case Hook::kControllerColliderHit:
            return "on_controller_collider_hit";
        case Hook::kDrawGizmos:
            return "on_draw_gizmos";
        case Hook::kScheduledCall:
            return "scheduled call";
        case Hook::kSequence:
            return "sequence";
        case Hook::kCallback:
            return "callback";
    }
    return "hook";
}

World::World() : World(TimeSettings{}, nullptr) {}

World::World(TimeSettings settings, std::unique_ptr<PreferenceStore> prefs)
    : settings_(settings), prefs_(std::move(prefs)), state_(std::make_unique<State>()) {
    // prefs_ is non-null from here on; set_prefs() and replace_prefs() keep it so by turning null
    // away.
    if (!prefs_) prefs_ = std::make_unique<MemoryPreferenceStore>();
    // Written as a negated comparison so that NaN is caught along with zero and negative steps.
    if (!(settings_.fixed_delta > 0.0f) || !std::isfinite(settings_.fixed_delta))
        settings_.fixed_delta = 0.02f;
    if (settings_.max_fixed_steps_per_frame < 1) settings_.max_fixed_steps_per_frame = 1;
    if (!(settings_.max_delta > 0.0f)) settings_.max_delta = 1.0f / 3.0f;
    if (settings_.async_load_frames < 0) settings_.async_load_frames = 0;
    state_->code_scenes = std::make_shared<CodeSceneSource>();
    // The same source is held twice: by its own type for direct use, and in the list with the
    // other scene sources.
    state_->scene_sources.push_back(state_->code_scenes);
}

World::~World() {
    // Objects go first and services last, because remove_now() calls every service for each object
    // it takes out.
    unload_scene_objects();
    // A copy, since remove_now() erases each root from template_roots during the loop.
    std::vector<GameObject*> roots = state_->template_roots;
    for (GameObject* root : roots)
        remove_now(*root);
    bury_removed();
    for (auto& slot : state_->sequences)
        if (slot.handle) slot.handle.destroy();
    state_->update_list.clear();
    state_->fixed_list.clear();
    state_->owned.clear();
    // Aliases are plain pointers to services, so they are dropped before the services themselves.
    state_->service_aliases.clear();
    state_->services.clear();
}

void World::set_time_scale(float scale) {
    // Zero is accepted; negative, infinite and NaN scales leave the current one in place.
    if (!std::isfinite(scale) || scale < 0.0f) {
        log_.warning("time scale " + std::to_string(scale) + " refused: it must be a finite number >= 0");
        return;
    }
    if (scale == time_scale_) return;
    const float before = time_scale_;
    // Stored before the services are told, so one that reads the world's scale in its callback
    // sees the new value.
    time_scale_ = scale;
    for (auto& [type, service] : state_->services)
        service->on_time_scale_changed(*this, before, scale);
}

void World::set_prefs(std::unique_ptr<PreferenceStore> prefs) {
    if (prefs) prefs_ = std::move(prefs);
}

std::unique_ptr<PreferenceStore> World::replace_prefs(std::unique_ptr<PreferenceStore> prefs) {
    if (!prefs) return nullptr;
    // After the swap the parameter holds the former store, which passes to the caller. A null
    // argument changes nothing and returns null.
    std::swap(prefs_, prefs);
    return prefs;
}

void World::add_service_erased(std::type_index type, std::unique_ptr<WorldService> service) {
    state_->services.emplace_back(type, std::move(service));
}

void World::add_service_alias(std::type_index type, WorldService& service) {
    state_->service_aliases.emplace_back(type, &service);
}

// Searches owned services before aliases, each in the order added, so the first entry for a type
// wins and a later one doesn't replace it.
WorldService* World::find_service(std::type_index type) const {
    for (auto& [key, service] : state_->services)
        if (key == type) return service.get();
    for (auto& [key, service] : state_->service_aliases)
        if (key == type) return service;
    return nullptr;
}

void World::post(std::function<void()> call) {
    // The lock covers just the append, so another thread can hand in a call; the call itself
    // doesn't run here.
    std::lock_guard lock(state_->posted_mutex);
    state_->posted.push_back(std::move(call));
}

// --- objects ---------------------------------------------------------------------------------

namespace {

/// A stamp no world of the process has used.
std::uint64_t fresh_stamp() {
    // One counter for the whole process, so a stamp saved from one world can't equal a later stamp
    // of another. Relaxed order is enough because only uniqueness matters.
    static std::atomic<std::uint64_t> next_stamp{1};
    return next_stamp.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void World::touch_hierarchy() {
    hierarchy_version_ = fresh_stamp();
}

void World::touch_switches() {
    switch_version_ = fresh_stamp();
}

// Creates the object and files it under its handle slot: the same index addresses the handle table
// and the owned list. Scene objects also enter the name and tag indexes; templates do not, so
// find() can't return them.
GameObject& World::make_object(std::string name, bool template_space) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name), template_space));
    GameObject& ref = *object;
    touch_hierarchy();
    std::uint32_t index = object_handles_.add(&ref);
    ref.handle_ = HandleId{&object_handles_, index, object_handles_.generation(index)};
    // Grows with each object, so appending below keeps the root lists and index lists in creation
    // order, which later sorted inserts rely on.
    ref.creation_index_ = state_->next_creation_index++;
    if (state_->owned.size() <= index) state_->owned.resize(index + 1);
    state_->owned[index] = std::move(object);
    if (template_space) {
        state_->template_roots.push_back(&ref);
    } else {
        state_->scene_roots.push_back(&ref);
        state_->by_name[ref.name_].push_back(&ref);
        state_->by_tag[ref.tag_].push_back(&ref);
        // Set directly, with no activation pass: a new object has no parent and no components to
        // tell.
        ref.active_in_hierarchy_ = true;
    }
    return ref;
}

GameObject& World::create_object(std::string name) {
    return make_object(std::move(name), false);
}

GameObject& World::create_template(std::string name) {
    return make_object(std::move(name), true);
}

GameObject* World::find_template(std::string_view name) const {
    for (GameObject* root : state_->template_roots)
        if (root->name_ == name) return root;
    return nullptr;
}

std::size_t World::object_count() const {
    // Templates share the handle table with scene objects, so they are counted too.
    return object_handles_.live_count();
}

std::vector<GameObject*> World::scene_roots() const {
    return state_->scene_roots;
}

static void index_erase(ObjectIndex& index, const std::string& key, GameObject* object) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    // Drops the key with its last object, so names no longer in use don't pile up in the index.
    if (list.empty()) index.erase(it);
}

void World::on_renamed(GameObject& object, const std::string& old_name) {
    touch_hierarchy();
    if (object.template_space_) return;
    index_erase(state_->by_name, old_name, &object);
    auto& list = state_->by_name[object.name_];
    list.push_back(&object);
    // Restores creation order, so lookups still favour the oldest object. If objects 3 and 7 are
    // called "Car" and object 5 is renamed to it, the list becomes 3, 5, 7.
    std::stable_sort(list.begin(), list.end(),
                     [](GameObject* a, GameObject* b) { return a->creation_index_ < b->creation_index_; });
}

void World::on_retagged(GameObject& object, const std::string& old_tag) {
    touch_hierarchy();
    if (object.template_space_) return;
    index_erase(state_->by_tag, old_tag, &object);
    auto& list = state_->by_tag[object.tag_];
    list.push_back(&object);
    std::stable_sort(list.begin(), list.end(),
                     [](GameObject* a, GameObject* b) { return a->creation_index_ < b->creation_index_; });
}

// Compares segments from the last one upwards and accepts only when the first segment is a root.
// "Level/Car" matches a Car under the root Level, but not one under World/Level.
static bool matches_path(const GameObject& object, std::string_view path) {
    const GameObject* current = &object;
    while (true) {
        std::size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // The parent is null here when the path has more segments than the object has ancestors.
        if (!current || current->name() != last) return false;
        if (slash == std::string_view::npos) return current->parent() == nullptr;
        path = path.substr(0, slash);
        current = current->parent();
    }
}

// Looks up the last segment in the name index, then checks the rest of the path for each
// candidate. A bare name matches at any depth, while a name with a slash must be the full path
// from a root. The oldest active match wins.
GameObject* World::find(std::string_view name) const {
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    auto it = state_->by_name.find(last);
    if (it == state_->by_name.end()) return nullptr;
    for (GameObject* object : it->second) {
        if (!object->active_in_hierarchy_ || object->removed_) continue;
        if (slash == std::string_view::npos || matches_path(*object, name)) return object;
    }
    return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    auto it = state_->by_tag.find(tag);
    if (it == state_->by_tag.end()) return nullptr;
    for (GameObject* object : it->second)
        if (object->active_in_hierarchy_ && !object->removed_) return object;
    return nullptr;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> found;
    auto it = state_->by_tag.find(tag);
    if (it == state_->by_tag.end()) return found;
    for (GameObject* object : it->second)
        if (object->active_in_hierarchy_ && !object->removed_) found.push_back(object);
    return found;
}

void World::destroy(const ObjectRef& object) {
    GameObject* target = object.get();
    if (!target) {
        // A reference that was never set is ignored quietly; only one whose object has gone is
        // worth a warning.
        if (object.is_set()) log_.warning("destroy: the object was already removed");
        return;
    }
    // A second request for the same object does nothing, so it is queued once.
    if (target->removal_pending_) return;
    target->removal_pending_ = true;
    touch_hierarchy();
    // Only queued: the object keeps its handle, hooks and index entries until run_removals()
    // reaches it.
    state_->removal_queue.push_back(object);
}

void World::destroy(const ObjectRef& object, float delay) {
    if (!std::isfinite(delay) || delay < 0.0f) {
        log_.warning("destroy: delay " + std::to_string(delay) + " refused: it must be a finite number >= 0");
        return;
    }
    GameObject* target = object.get();
    if (!target) {
        if (object.is_set()) log_.warning("destroy: the object was already removed");
        return;
    }
    std::uint32_t payload = state_->new_payload();
    auto& entry = state_->payloads[payload];
    entry.kind = State::TimerPayload::Kind::kDestroy;
    // Holds the handle, not the pointer, because the object may be gone before the timer is due.
    entry.target = target->handle_;
    double due = game_time_ + delay;
    // Drawn at once even if the timer is deferred, so timers due at the same moment keep the order
    // of the calls.
    std::uint64_t order = state_->next_timer_order++;
    if (state_->in_scheduled_step)
        state_->deferred_timers.push_back({due, order, payload});
    else
        state_->timers.push(due, order, payload);
}

// --- components and activation ---------------------------------------------------------------

void World::on_component_attached(Component& component) {
    touch_hierarchy();
    std::uint32_t index = component_handles_.add(&component);
    component.handle_ = HandleId{&component_handles_, index, component_handles_.generation(index)};
    auto* script = dynamic_cast<Script*>(&component);
    // Remembers per slot whether the component is a script. It is written for non-scripts too,
    // since a reused slot could still hold the mark of an earlier one.
    if (state_->is_script.size() <= index) state_->is_script.resize(index + 1, 0);
    state_->is_script[index] = script ? 1 : 0;
    if (script) on_script_attached(*script);
    component.on_attached();
}

void World::on_script_attached(Script& script) {
    if (!script.type_) {
        // Returns before the ready table is grown for this slot, which is why set_ready() checks
        // the range.
        log_.error("a script was attached without its registry type; it gets no hooks");
        return;
    }
    const ScriptType& type = *script.type_;
    script.creation_index_ = state_->next_creation_index++;
    const std::uint32_t slot = script.handle_id().index;
    if (state_->ready.size() <= slot) state_->ready.resize(slot + 1, 0);
    // Slots are reused, so the flags of the script that held this one before are cleared.
    state_->ready[slot] = 0;
    if (state_->start_queued.size() > slot) state_->start_queued[slot] = 0;
    GameObject& object = script.game_object();
    // A type with no start hook counts as started right away; otherwise it could never become
    // ready.
    if (!type.needs_start())
        script.started_ = true;
    else if (object.active_in_hierarchy_ && script.enabled_)
        queue_start(script);
    // Awake depends on the object being active, not on the script being enabled. During a build it
    // waits, so it doesn't run while the build is still under way.
    if (object.active_in_hierarchy_) {
        if (state_->build_depth > 0)
            state_->pending_awake.push_back(script.handle_);
        else
            awake_script(script);
    }
    // Reads the state again after awake, which may have disabled the script or switched off its
    // object.
    set_ready(script, object.active_in_hierarchy_ && script.enabled_ && script.started_);
}

void World::queue_start(Script& script) {
    if (script.started_ || !script.type_ || !script.type_->needs_start()) return;
    // The slot's queued flag decides whether to append, so repeated enabling doesn't have to fill
    // pending_start with the same script.
    if (state_->queue_start(script.handle_id().index)) state_->pending_start.push_back(script.handle_);
}

void World::set_ready(Script& script, bool ready) {
    const std::uint32_t slot = script.handle_id().index;
    if (slot < state_->ready.size()) state_->ready[slot] = ready ? 1 : 0;
}

void World::awake_script(Script& script) {
    if (script.awoken_) return;
    // Set before the call, so an awake that switches its own object off and on isn't entered
    // twice. One that throws isn't tried again.
    script.awoken_ = true;
    if (script.type_->awake) run_guarded(script, Hook::kAwake, [&] { script.type_->awake(script); });
}

void World::script_enabled_changed(Script& script) {
    if (script.enabled_ && script.game_object().active_in_hierarchy_) queue_start(script);
    set_ready(script, script.game_object().active_in_hierarchy_ && script.enabled_ && script.started_);
}

// First half of an activation change: sets the flag throughout the subtree and notes what changed,
// without running a hook. Parents are settled before their children, which read the parent's flag.
void World::collect_activation_changes(GameObject& object, std::vector<std::pair<ObjectRef, bool>>& changed) {
    bool should = !object.template_space_ && !object.removed_ && object.active_self_ &&
                  (!object.parent_ || object.parent_->active_in_hierarchy_);
    if (should != object.active_in_hierarchy_) {
        object.active_in_hierarchy_ = should;
        // Keeps references, because the hooks that run later may remove objects on this list.
        changed.emplace_back(object.ref(), should);
    }
    for (GameObject* child : object.children_)
        collect_activation_changes(*child, changed);
}

void World::refresh_active(GameObject& object) {
    std::vector<std::pair<ObjectRef, bool>> changed;
    collect_activation_changes(object, changed);
    for (auto& [ref, active] : changed) {
        GameObject* target = ref.get();
        // A hook of an earlier entry may have removed this object or switched it back. If a
        // parent's awake turns a child off, the nested call handles that, and the child's waiting
        // "on" entry no longer matches and is skipped.
        if (target && target->active_in_hierarchy_ == active) apply_activation(*target, active);
    }
}

// Second half: awakes scripts not yet awoken, queues their start and sets readiness, then tells
// the components and finally the services.
void World::apply_activation(GameObject& object, bool active) {
    // Indexed with the size read each time, because awake may attach components and make the
    // vector reallocate.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* script = dynamic_cast<Script*>(object.components_[i].get());
        if (!script || !script->type_) continue;
        if (active && !script->awoken_) {
            if (state_->build_depth > 0)
                state_->pending_awake.push_back(script->handle_);
            else
                awake_script(*script);
        }
        if (active && script->enabled_) queue_start(*script);
        // Uses the object's current flag and not the argument, as an awake above may have changed
        // it.
        set_ready(*script, object.active_in_hierarchy_ && script->enabled_ && script->started_);
    }
    // Sequences end when the object goes inactive, so switching it on again doesn't resume them.
    if (!active) end_sequences(object);
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        object.components_[i]->on_active_changed(active);
    for (auto& [type, service] : state_->services)
        service->on_object_active_changed(object, active);
}

void World::object_switched(GameObject& object, bool active) {
    if (object.template_space_ || object.removed_ || state_->build_depth > 0) return;
    // A hook during refresh_active() may have set the switch back; that nested call made its own
    // report, so this outdated one is dropped.
    if (object.active_self_ != active) return;
    for (auto& [type, service] : state_->services)
        service->on_object_switched(object, active);
}

void World::on_hierarchy_changed(GameObject& object) {
    touch_hierarchy();
    refresh_active(object);
}

// Keeps the root list right and runs while parent_ is still the old one. A move from one parent to
// another touches no list.
void World::on_parent_changing(GameObject& object, GameObject* new_parent) {
    auto& roots = object.template_space_ ? state_->template_roots : state_->scene_roots;
    if (!object.parent_ && new_parent) {
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    } else if (object.parent_ && !new_parent) {
        // A new root goes to its place by creation index, not to the end: 5 joins roots 2 and 9 as
        // 2, 5, 9.
        auto at = std::upper_bound(roots.begin(), roots.end(), &object, [](GameObject* a, GameObject* b) {
            return a->creation_index_ < b->creation_index_;
        });
        roots.insert(at, &object);
    }
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.state_->build_depth;
}

World::BuildScope::~BuildScope() {
    // Scopes nest; only the outermost one releases the waiting awakes.
    if (--world_.state_->build_depth == 0) world_.end_build();
}

void World::end_build() {
    std::vector<HandleId> pending;
    // Taken out before the loop, because an awake may open a build scope of its own and fill
    // pending_awake again.
    pending.swap(state_->pending_awake);
    for (const HandleId& id : pending) {
        auto* script = static_cast<Script*>(static_cast<Component*>(id.get()));
        // Skips scripts that were removed, already awoken or left inactive. An inactive one keeps
        // awoken_ false and gets its awake from apply_activation() when its object is switched on.
        if (!script || script->awoken_ || !script->game_object().active_in_hierarchy_) continue;
        awake_script(*script);
    }
}

// --- hook dispatch ---------------------------------------------------------------------------

void World::log_hook_error(const Script& script, Hook hook, const char* what) {
    // Builds lines such as: coin on "Gate" in start: bad value.
    std::string line = script.type_ ? script.type_->name : std::string("script");
    line += " on \"";
    line += script.game_object().name_;
    line += "\" in ";
    line += hook_name(hook);
    line += ": ";
    line += what;
    log_.error(line);
}

// Returns true if the call finished and false if it threw. The exception is logged and stops here,
// so the loops above it go on to the next script.
bool World::run_guarded(Script& script, Hook hook, const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        log_hook_error(script, hook, error.what());
    } catch (...) {
        log_hook_error(script, hook, "unknown exception");
    }
    return false;
}

void World::send_trigger(GameObject& object, Hook hook, Collider& other) {
    if (!object.active_in_hierarchy_ || object.removed_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* script = state_->script_in(*object.components_[i], object.components_[i]->handle_.index);
        // Activity is checked again for each component, since an earlier hook in this loop may
        // have switched the object off.
        if (!script || !script->type_ || !object.active_in_hierarchy_) continue;
        // Stays null if the type lacks the hook or another kind of hook is passed, and then
        // nothing is called.
        void (*call)(Script&, Collider&) = nullptr;
        if (hook == Hook::kTriggerEnter) call = script->type_->trigger_enter;
        if (hook == Hook::kTriggerStay) call = script->type_->trigger_stay;
        if (hook == Hook::kTriggerExit) call = script->type_->trigger_exit;
        if (call) run_guarded(*script, hook, [&] { call(*script, other); });
    }
}

void World::send_collision_enter(GameObject& object, Collision& collision) {
    if (!object.active_in_hierarchy_ || object.removed_) return;
    // The size is read on each turn, so a component attached by a hook is reached in the same
    // pass.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* script = state_->script_in(*object.components_[i], object.components_[i]->handle_.index);
        if (!script || !script->type_ || !script->type_->collision_enter) continue;
        run_guarded(*script, Hook::kCollisionEnter,
                    [&] { script->type_->collision_enter(*script, collision); });
    }
}

void World::send_controller_hit(GameObject& object, ControllerColliderHit& hit) {
    if (!object.active_in_hierarchy_ || object.removed_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* script = state_->script_in(*object.components_[i], object.components_[i]->handle_.index);
        if (!script || !script->type_ || !script->type_->controller_collider_hit) continue;
        run_guarded(*script, Hook::kControllerColliderHit,
                    [&] { script->type_->controller_collider_hit(*script, hit); });
    }
}

void World::draw_gizmos(Gizmos& gizmos) {
    // Visits parents before children, in list order. The stack returns the last entry first, so
    // roots and children are pushed in reverse: for A, B it gets B, then A, and A is drawn first.
    std::vector<GameObject*> stack(state_->scene_roots.rbegin(), state_->scene_roots.rend());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        // Skips the whole branch, since nothing below an inactive object is active.
        if (!object->active_in_hierarchy_) continue;
        for (auto& component : object->components_) {
            auto* script = dynamic_cast<Script*>(component.get());
            if (script && script->type_ && script->type_->draw_gizmos)
                run_guarded(*script, Hook::kDrawGizmos, [&] { script->type_->draw_gizmos(*script, gizmos); });
        }
        for (auto it = object->children_.rbegin(); it != object->children_.rend(); ++it)
            stack.push_back(*it);
    }
}

// --- removal ---------------------------------------------------------------------------------

void World::remove_now(GameObject& object) {
    // Callbacks below may lead back here for the same object; the second entry ends at once.
    if (object.removed_) return;
    // Children go before their parent. Each erases itself from this list, so counting down keeps
    // the index valid.
    for (std::size_t i = object.children_.size(); i-- > 0;)
        remove_now(*object.children_[i]);
    bool was_active = object.active_in_hierarchy_;
    touch_hierarchy();
    // Set before the callbacks, so set_active(), set_parent() and destroy() on this object do
    // nothing from now on.
    object.removed_ = true;
    object.removal_pending_ = true;
    end_sequences(object);
    if (was_active) {
        object.active_in_hierarchy_ = false;
        for (auto& component : object.components_) {
            if (auto* script = dynamic_cast<Script*>(component.get())) set_ready(*script, false);
        }
    }
    // Components and services are told while the parent link, the handle and the index entries
    // still work.
    for (auto& component : object.components_)
        component->on_removed();
    for (auto& [type, service] : state_->services)
        service->on_object_removed(object);
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
        object.forget_pose();
    } else if (object.template_space_ || !state_->unloading_scene) {
        // Skipped for scene roots during an unload, where unload_scene_objects() clears the whole
        // list in one go.
        auto& roots = object.template_space_ ? state_->template_roots : state_->scene_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    }
    if (!object.template_space_ && !state_->unloading_scene) {
        index_erase(state_->by_name, object.name_, &object);
        index_erase(state_->by_tag, object.tag_, &object);
    }
    // From here references to the components and the object no longer resolve, though the memory
    // stays until bury_removed().
    for (auto& component : object.components_)
        component_handles_.remove(component->handle_.index);
    std::uint32_t index = object.handle_.index;
    object_handles_.remove(index);
    // Moved, not freed, because a hook of this very object may still be running further up the
    // stack.
    if (index < state_->owned.size()) state_->graveyard.push_back(std::move(state_->owned[index]));
}

void World::unload_scene_objects() {
    // A copy, so callbacks that change the root list don't disturb the loop.
    std::vector<GameObject*> roots = state_->scene_roots;
    state_->unloading_scene = true;
    for (GameObject* root : roots)
        remove_now(*root);
    state_->unloading_scene = false;
    state_->scene_roots.clear();
    state_->by_name.clear();
    state_->by_tag.clear();
    state_->removal_queue.clear();
    bury_removed();
}

void World::bury_removed() {
    if (state_->graveyard.empty()) return;
    // Reads through the script pointer, so both hook lists must be swept before the graveyard is
    // emptied.
    auto gone = [](const State::HookEntry& entry) { return entry.script->game_object().removed_; };
    state_->update_list.erase(std::remove_if(state_->update_list.begin(), state_->update_list.end(), gone),
                              state_->update_list.end());
    state_->fixed_list.erase(std::remove_if(state_->fixed_list.begin(), state_->fixed_list.end(), gone),
                             state_->fixed_list.end());
    std::vector<std::unique_ptr<GameObject>> graveyard;
    // Swapped out first, so anything a destructor does to the graveyard can't touch the vector
    // being cleared.
    graveyard.swap(state_->graveyard);
    graveyard.clear();
}

void World::run_removals() {
    // Repeats until the queue stays empty, since removal callbacks may call destroy() again and
    // those objects go in the same run.
    while (!state_->removal_queue.empty()) {
        std::vector<ObjectRef> queue;
        queue.swap(state_->removal_queue);
        for (const ObjectRef& ref : queue)
            if (GameObject* object = ref.get()) remove_now(*object);
    }
    bury_removed();
}

}  // namespace hw
