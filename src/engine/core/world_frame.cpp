// The frame loop: scene switch, time, main-thread queue, start, fixed steps, update,
// scheduled calls and removals, in that order.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world_state.h"
#include "platform/world.h"

namespace hw {

namespace {
// The update walk asks for the fields of the script this many entries ahead (where a script's own
// state begins, after the Script base), so that they are on the way while the scripts before it
// run.
constexpr std::size_t kPrefetchAhead = 16;
}  // namespace

void World::step(float real_dt) {
    // A NaN, infinite or negative time becomes 0, so the frame still runs all its steps but the
    // clocks stand still.
    if (!std::isfinite(real_dt) || real_dt < 0.0f) real_dt = 0.0f;
    ++frame_count_;

    // Comes before the clocks and hooks, so the rest of the frame already works on the new scene.
    apply_scene_load();

    // The cap applies to unscaled time as well: a frame of 0.5 s with max_delta 0.1 and a time
    // scale of 0.5 advances unscaled time by 0.1 and game time by 0.05.
    unscaled_delta_ = std::min(real_dt, settings_.max_delta);
    delta_ = unscaled_delta_ * time_scale_;
    unscaled_time_ += unscaled_delta_;
    game_time_ += delta_;

    // The queue is swapped out under the lock and run without it, so a callback can take the same
    // mutex without a deadlock. Calls added to the queue meanwhile wait for the next frame.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(state_->posted_mutex);
        posted.swap(state_->posted);
    }
    for (auto& call : posted) {
        try {
            call();
        } catch (const std::exception& error) {
            log_.error(std::string("main-thread callback: ") + error.what());
        } catch (...) {
            log_.error("main-thread callback: unknown exception");
        }
    }
    for (auto& [type, service] : state_->services)
        service->on_frame_begin(*this);

    run_start_step();
    run_fixed_steps();
    run_update_step();
    run_scheduled_step();
    run_removals();
    for (auto& [type, service] : state_->services)
        service->on_frame_end(*this);
}

void World::run_for(float seconds, float real_dt) {
    // Written as negated comparisons so that NaN is refused as well.
    if (!(real_dt > 0.0f) || !(seconds > 0.0f)) return;
    // The small subtraction absorbs rounding: 1 s at 0.02f divides to about 50.000001, which would
    // round up to 51 frames instead of 50.
    const auto frames = static_cast<std::uint64_t>(std::ceil(static_cast<double>(seconds) / real_dt - 1e-4));
    for (std::uint64_t i = 0; i < frames && !quit_requested_; ++i)
        step(real_dt);
}

// Drains the queue in batches until it stays empty, so scripts that a start hook queues are
// started in this same frame. The hook lists are extended only at the end, in creation order.
void World::run_start_step() {
    auto& pending = state_->pending_start;
    std::vector<HandleId> batch;
    while (!pending.empty()) {
        batch.clear();
        batch.swap(pending);
        // A handle whose script is gone counts as 0 and sorts to the front; the loop below skips
        // it.
        auto creation = [](HandleId id) {
            const auto* script = static_cast<const Script*>(static_cast<const Component*>(id.get()));
            return script ? script->creation_index_ : 0;
        };
        if (!std::is_sorted(batch.begin(), batch.end(),
                            [&](HandleId a, HandleId b) { return creation(a) < creation(b); }))
            std::stable_sort(batch.begin(), batch.end(),
                             [&](HandleId a, HandleId b) { return creation(a) < creation(b); });
        for (HandleId id : batch) {
            auto* script = static_cast<Script*>(static_cast<Component*>(id.get()));
            if (!script) continue;
            // Cleared before the checks, so a script skipped as inactive or disabled is no longer
            // marked as queued.
            state_->start_queued[id.index] = 0;
            GameObject& object = script->game_object();
            if (script->started_ || !object.active_in_hierarchy_ || !script->enabled_ || object.removed_)
                continue;
            // Set before the hook runs, so another queue entry for the same script, even one made
            // by its own start, is skipped.
            script->started_ = true;
            const ScriptType& type = *script->type_;
            if (type.update) state_->starting_updates.push_back({script, type.update, id.index});
            if (type.fixed_update) state_->starting_fixed.push_back({script, type.fixed_update, id.index});
            if (type.start) run_guarded(*script, Hook::kStart, [&] { type.start(*script); });
            // Worked out after start, because the hook may have disabled the script or deactivated
            // or removed its object.
            set_ready(*script, object.active_in_hierarchy_ && script->enabled_ && !object.removed_);
        }
    }
    auto merge_started = [](std::vector<State::HookEntry>& list, std::vector<State::HookEntry>& started) {
        if (started.empty()) return;
        auto created_before = [](const State::HookEntry& a, const State::HookEntry& b) {
            return a.script->creation_index_ < b.script->creation_index_;
        };
        std::stable_sort(started.begin(), started.end(), created_before);
        const auto old_size = static_cast<std::ptrdiff_t>(list.size());
        // Appending is enough when every new entry is younger than the old ones. Creation indexes
        // 1, 4 and a new 6 need no merge; a new 2 does, giving 1, 2, 4.
        const bool after_all = list.empty() || created_before(list.back(), started.front());
        list.insert(list.end(), started.begin(), started.end());
        if (!after_all) std::inplace_merge(list.begin(), list.begin() + old_size, list.end(), created_before);
        started.clear();
    };
    merge_started(state_->update_list, state_->starting_updates);
    merge_started(state_->fixed_list, state_->starting_fixed);
}

// Collects game time and spends it in whole steps: 0.05 s with a step of 0.02 s runs two and
// carries about 0.01 over to the next frame.
void World::run_fixed_steps() {
    fixed_accumulator_ += delta_;
    const double fixed = settings_.fixed_delta;
    int steps = 0;
    // The epsilon lets a step run when rounding left the accumulator a hair short. That can take
    // it slightly below zero, which the last line of the method resets.
    while (fixed_accumulator_ + kTimeEpsilon >= fixed) {
        if (steps == settings_.max_fixed_steps_per_frame) {
            // At the cap the whole steps still owed are dropped and just the fraction stays, so
            // one slow frame does not burden the following ones.
            fixed_accumulator_ = std::fmod(fixed_accumulator_, fixed);
            break;
        }
        fixed_accumulator_ -= fixed;
        ++steps;
        in_fixed_step_ = true;
        auto& list = state_->fixed_list;
        const auto& ready = state_->ready;
        for (std::size_t i = 0, count = list.size(); i < count; ++i) {
            // The entry is copied and the count taken up front, so the walk holds no reference
            // into the list while a hook runs. The ready flag is read right before each call, so
            // one cleared by an earlier hook counts in this same pass.
            State::HookEntry entry = list[i];
            if (!ready[entry.slot]) continue;
            try {
                entry.call(*entry.script);
            } catch (const std::exception& error) {
                log_hook_error(*entry.script, Hook::kFixedUpdate, error.what());
            } catch (...) {
                log_hook_error(*entry.script, Hook::kFixedUpdate, "unknown exception");
            }
        }
        for (auto& [type, service] : state_->services)
            service->on_fixed_step(*this, settings_.fixed_delta);
        in_fixed_step_ = false;
    }
    if (fixed_accumulator_ < 0.0) fixed_accumulator_ = 0.0;
}

void World::run_update_step() {
    auto& list = state_->update_list;
    const auto& ready = state_->ready;
    for (std::size_t i = 0, count = list.size(); i < count; ++i) {
        // The bound keeps the look-ahead from reading past the end of the list; the last entries
        // go without a prefetch.
        if (i + kPrefetchAhead < count)
            __builtin_prefetch(reinterpret_cast<const char*>(list[i + kPrefetchAhead].script) +
                               sizeof(Script));
        State::HookEntry entry = list[i];
        if (!ready[entry.slot]) continue;
        try {
            entry.call(*entry.script);
        } catch (const std::exception& error) {
            log_hook_error(*entry.script, Hook::kUpdate, error.what());
        } catch (...) {
            log_hook_error(*entry.script, Hook::kUpdate, "unknown exception");
        }
    }
}

}  // namespace hw
