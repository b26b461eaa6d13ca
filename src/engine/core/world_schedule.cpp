// Scheduled calls of script members, timed sequences and delayed removals.

#include <cmath>
#include <string>

#include "engine/core/world_state.h"
#include "platform/world.h"

namespace hw {

void Script::schedule_member(const ScheduledMember& member, float delay, float period, bool repeating) {
    world().schedule_member(*this, member, delay, period, repeating);
}

void Script::start_sequence(Sequence sequence) {
    world().start_sequence(*this, std::move(sequence));
}

void Script::set_enabled(bool enabled) {
    enabled_ = enabled;
    world().script_enabled_changed(*this);
}

void World::schedule_member(Script& script, const ScheduledMember& member, float delay, float period,
                            bool repeating) {
    const char* what = repeating ? "invoke_repeating" : "invoke";
    if (!std::isfinite(delay) || delay < 0.0f) {
        log_.warning(std::string(what) + " on " + script.script_type().name + ": delay " +
                     std::to_string(delay) + " refused: it must be a finite number >= 0");
        return;
    }
    if (repeating && (!std::isfinite(period) || period <= 0.0f)) {
        log_.warning(std::string(what) + " on " + script.script_type().name + ": period " +
                     std::to_string(period) + " refused: it must be a finite number > 0");
        return;
    }
    std::uint32_t payload = state_->new_payload();
    auto& entry = state_->payloads[payload];
    entry.kind = State::TimerPayload::Kind::kInvoke;
    entry.target = script.handle_id();
    entry.member = member;
    entry.period = period;
    entry.repeating = repeating;
    double due = game_time_ + delay;
    std::uint64_t order = state_->next_timer_order++;
    if (state_->in_scheduled_step)
        state_->deferred_timers.push_back({due, order, payload});
    else
        state_->timers.push(due, order, payload);
}

void World::start_sequence(Script& script, Sequence sequence) {
    if (!sequence.valid()) return;
    GameObject& object = script.game_object();
    if (!object.active_in_hierarchy_ || object.removed_) {
        log_.warning(script.script_type().name + " on \"" + object.name_ +
                     "\": a sequence cannot start on an inactive object");
        return;
    }
    std::uint32_t id;
    if (!state_->free_sequences.empty()) {
        id = state_->free_sequences.back();
        state_->free_sequences.pop_back();
    } else {
        state_->sequences.emplace_back();
        id = static_cast<std::uint32_t>(state_->sequences.size() - 1);
    }
    Sequence::Handle handle = sequence.release();
    handle.promise().host = this;
    handle.promise().id = id;
    {
        auto& slot = state_->sequences[id];
        slot.handle = handle;
        slot.owner = script.handle_id();
        slot.object = &object;
        slot.running = false;
        slot.cancelled = false;
    }
    object.sequences_.push_back(id);
    resume_sequence(id);
}

void World::resume_sequence(std::uint32_t id) {
    Sequence::Handle handle = state_->sequences[id].handle;
    if (!handle) return;
    state_->sequences[id].running = true;
    handle.resume();
    auto& slot = state_->sequences[id];
    slot.running = false;
    if (!handle.done() && !slot.cancelled) return;
    if (std::exception_ptr error = handle.promise().error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            what = caught.what();
        } catch (...) {
        }
        if (auto* script = static_cast<Script*>(static_cast<Component*>(slot.owner.get())))
            log_hook_error(*script, Hook::kSequence, what.c_str());
        else
            log_.error("sequence: " + what);
    }
    if (!slot.cancelled && slot.object) {
        auto& ids = slot.object->sequences_;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) {
                ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    handle.destroy();
    slot.handle = {};
    slot.object = nullptr;
    slot.cancelled = false;
    ++slot.generation;
    state_->free_sequences.push_back(id);
}

void World::resume_after(std::uint32_t id, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        log_.warning("wait_seconds(" + std::to_string(seconds) + ") refused: waiting 0 s instead");
        seconds = 0.0f;
    }
    std::uint32_t payload = state_->new_payload();
    auto& entry = state_->payloads[payload];
    entry.kind = State::TimerPayload::Kind::kResume;
    entry.target = HandleId{nullptr, id, 0};
    entry.sequence_generation = state_->sequences[id].generation;
    double due = game_time_ + seconds;
    std::uint64_t order = state_->next_timer_order++;
    if (state_->in_scheduled_step)
        state_->deferred_timers.push_back({due, order, payload});
    else
        state_->timers.push(due, order, payload);
}

void World::resume_next_frame(std::uint32_t id) {
    std::uint32_t payload = state_->new_payload();
    auto& entry = state_->payloads[payload];
    entry.kind = State::TimerPayload::Kind::kResume;
    entry.target = HandleId{nullptr, id, 0};
    entry.sequence_generation = state_->sequences[id].generation;
    state_->next_frame_resumes.push_back({game_time_, state_->next_timer_order++, payload});
}

void World::end_sequences(GameObject& object) {
    std::vector<std::uint32_t> ids;
    ids.swap(object.sequences_);
    for (std::uint32_t id : ids) {
        auto& slot = state_->sequences[id];
        if (!slot.handle) continue;
        if (slot.running) {
            slot.cancelled = true;
            continue;
        }
        slot.handle.destroy();
        slot.handle = {};
        slot.object = nullptr;
        ++slot.generation;
        state_->free_sequences.push_back(id);
    }
}

}  // namespace hw
