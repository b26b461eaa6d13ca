#pragma once
// Private state of a World: dispatch lists, indexes, scheduler and scene bookkeeping.

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/timer_heap.h"
#include "platform/world.h"

namespace hw {

/// String-keyed map with heterogeneous lookup by string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using ObjectIndex = std::unordered_map<std::string, std::vector<GameObject*>, TextHash, std::equal_to<>>;

/// Builds scenes registered as C++ functions.
class CodeSceneSource final : public SceneSource {
public:
    bool has_scene(std::string_view name) const override { return scenes_.count(std::string(name)) != 0; }
    bool build_scene(World& world, std::string_view name) override {
        auto it = scenes_.find(std::string(name));
        if (it == scenes_.end()) return false;
        it->second(world);
        return true;
    }
    /// Registers (or replaces) the builder of scene `name`.
    void add(std::string name, std::function<void(World&)> build) {
        scenes_[std::move(name)] = std::move(build);
    }

private:
    std::unordered_map<std::string, std::function<void(World&)>> scenes_;
};

/// Timers due within a microsecond of the clock count as due, so frames of 0.02 f add up to 4 s.
inline constexpr double kTimeEpsilon = 1e-6;

/// The timer heap packs payload indices into 24 bits.
inline constexpr std::size_t kMaxPendingTimers = std::size_t{1} << 24;

struct World::State {
    /// One script in a per-hook dispatch list.
    struct HookEntry {
        Script* script;
        void (*call)(Script&);
        std::uint32_t slot;  // the script's component handle index, into `ready`
    };
    /// What a timer does when it comes due.
    struct TimerPayload {
        enum class Kind : std::uint8_t { kFree, kInvoke, kResume, kDestroy } kind = Kind::kFree;
        HandleId target;
        std::uint32_t sequence_generation = 0;
        float period = 0.0f;
        bool repeating = false;
        ScheduledMember member;
        std::uint64_t fired_frame = 0;  // the frame the repeating call last fired in
        int fired_in_frame = 0;         // how often it fired in that frame
        bool cap_reported = false;      // its catch-up cap was reported
    };
    /// A running timed sequence.
    struct SequenceSlot {
        Sequence::Handle handle;
        std::uint32_t generation = 1;
        HandleId owner;
        GameObject* object = nullptr;
        bool running = false;
        bool cancelled = false;
    };
    /// A timer requested while the scheduled-call step runs: merged after it.
    struct DeferredTimer {
        double due;
        std::uint64_t order;
        std::uint32_t payload;
    };

    std::vector<HookEntry> update_list;
    std::vector<std::uint8_t> ready;      // by component handle index: frame hooks may run
    std::vector<std::uint8_t> is_script;  // by component handle index: the component is a Script
    std::vector<HookEntry> fixed_list;
    // Scripts that may start at the next start step: queued when they become active and enabled
    // while not started, so scripts that stay inactive cost the start step nothing. A script
    // enters the update and fixed lists (kept in creation order) when it starts.
    std::vector<HandleId> pending_start;
    std::vector<std::uint8_t> start_queued;  // by component handle index: in pending_start
    std::vector<HookEntry> starting_updates;
    std::vector<HookEntry> starting_fixed;
    std::vector<HandleId> pending_awake;
    int build_depth = 0;

    std::vector<std::unique_ptr<GameObject>> owned;      // indexed by object handle index
    std::vector<std::unique_ptr<GameObject>> graveyard;  // removed, freed once the lists are compacted
    std::vector<GameObject*> scene_roots;
    std::vector<GameObject*> template_roots;
    ObjectIndex by_name;
    ObjectIndex by_tag;
    std::vector<ObjectRef> removal_queue;
    bool unloading_scene = false;  // every scene object goes: indexes are cleared once, not per object
    std::uint64_t next_creation_index = 1;

    TimerHeap timers;
    std::vector<TimerPayload> payloads;
    std::vector<std::uint32_t> free_payloads;
    std::uint64_t next_timer_order = 1;
    bool in_scheduled_step = false;
    std::vector<DeferredTimer> deferred_timers;
    /// A sequence waiting for the frame after `frame` (the frame in which it asked).
    struct NextFrameResume {
        std::uint64_t frame;
        DeferredTimer timer;
    };
    std::vector<NextFrameResume> next_frame_resumes;

    std::vector<SequenceSlot> sequences;
    std::vector<std::uint32_t> free_sequences;

    std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services;
    /// The same services under their own types (not owned, never called through this list).
    std::vector<std::pair<std::type_index, WorldService*>> service_aliases;
    std::shared_ptr<CodeSceneSource> code_scenes;
    std::vector<std::shared_ptr<SceneSource>> scene_sources;
    int pending_scene = -1;
    std::vector<std::shared_ptr<SceneLoadState>> async_loads;

    std::mutex posted_mutex;
    std::vector<std::function<void()>> posted;

    /// The component as a Script, or nullptr: answered from the flag set when it was attached, so
    /// the physics events' walk over an object's components needs no dynamic_cast.
    Script* script_in(Component& component, std::uint32_t slot) const {
        return slot < is_script.size() && is_script[slot] ? static_cast<Script*>(&component) : nullptr;
    }
    /// Marks the script in component slot `slot` as queued to start; false when it already was.
    bool queue_start(std::uint32_t slot) {
        if (start_queued.size() <= slot) start_queued.resize(slot + 1, 0);
        if (start_queued[slot]) return false;
        start_queued[slot] = 1;
        return true;
    }
    /// Takes a free payload slot.
    std::uint32_t new_payload() {
        if (!free_payloads.empty()) {
            std::uint32_t index = free_payloads.back();
            free_payloads.pop_back();
            return index;
        }
        if (payloads.size() >= kMaxPendingTimers) throw std::length_error("too many pending timers");
        payloads.emplace_back();
        return static_cast<std::uint32_t>(payloads.size() - 1);
    }
    /// Returns a payload slot to the pool.
    void free_payload(std::uint32_t index) {
        payloads[index].kind = TimerPayload::Kind::kFree;
        free_payloads.push_back(index);
    }
};

}  // namespace hw
