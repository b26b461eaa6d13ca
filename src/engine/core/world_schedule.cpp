// Scheduled calls of script members, timed sequences and delayed removals.

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/world_state.h"
#include "platform/world.h"

namespace hw {

namespace {

/// Seconds in the shortest form that reads back the same ("1e-07", "0.02").
std::string seconds_text(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

}  // namespace

void Script::schedule_member(const ScheduledMember& member, float delay, float period, bool repeating) {
    world().schedule_member(*this, member, delay, period, repeating);
}

void Script::start_sequence(Sequence sequence) {
    world().start_sequence(*this, std::move(sequence));
}

// The flag is stored first so that the world already sees the new value when it is told of the
// change.
void Script::set_enabled(bool enabled) {
    enabled_ = enabled;
    world().script_enabled_changed(*this);
}

void World::schedule_member(Script& script, const ScheduledMember& member, float delay, float period,
                            bool repeating) {
    const char* what = repeating ? "invoke_repeating" : "invoke";
    // A delay of 0 is allowed: the call runs in the next scheduled step, which is still in this
    // frame if that step has not begun.
    if (!std::isfinite(delay) || delay < 0.0f) {
        log_.warning(std::string(what) + " on " + script.script_type().name + ": delay " +
                     std::to_string(delay) + " refused: it must be a finite number >= 0");
        return;
    }
    // The period is checked for repeating calls alone; a single call ignores it.
    if (repeating && (!std::isfinite(period) || period <= 0.0f)) {
        log_.warning(std::string(what) + " on " + script.script_type().name + ": period " +
                     std::to_string(period) + " refused: it must be a finite number > 0");
        return;
    }
    // Raises short periods to one fixed step, which limits how many calls a frame can owe: a
    // period of 0.005 s with a step of 0.02 s becomes 0.02 s.
    if (repeating && period < settings_.fixed_delta) {
        log_.warning(std::string(what) + " on " + script.script_type().name + ": period " +
                     seconds_text(period) + " s is shorter than one fixed step; it repeats every " +
                     seconds_text(settings_.fixed_delta) + " s instead");
        period = settings_.fixed_delta;
    }
    std::uint32_t payload = state_->new_payload();
    auto& entry = state_->payloads[payload];
    entry.kind = State::TimerPayload::Kind::kInvoke;
    // The script is kept as a handle, not a pointer; run_scheduled_step resolves it when the call
    // comes due and drops the call if it yields null.
    entry.target = script.handle_id();
    entry.member = member;
    entry.period = period;
    entry.repeating = repeating;
    entry.fired_frame = 0;
    entry.fired_in_frame = 0;
    entry.cap_reported = false;
    double due = game_time_ + delay;
    std::uint64_t order = state_->next_timer_order++;
    // Timers made during the scheduled step wait until its loop is over. Otherwise a call that
    // schedules itself again with delay 0 would keep that loop running forever.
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
    // Reuses the slot of a finished sequence if there is one; the slot's generation tells the new
    // sequence from the old.
    if (!state_->free_sequences.empty()) {
        id = state_->free_sequences.back();
        state_->free_sequences.pop_back();
    } else {
        state_->sequences.emplace_back();
        id = static_cast<std::uint32_t>(state_->sequences.size() - 1);
    }
    // Ownership of the coroutine passes to the slot here; from now on resume_sequence or
    // end_sequences destroys it.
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
    // Listed on the object before the first resume, so end_sequences can find the sequence even if
    // its body ends its own object right away.
    object.sequences_.push_back(id);
    resume_sequence(id);
}

// Runs the coroutine to its next suspension point. If it has finished, or was cancelled while
// running, its error is reported and its slot released; otherwise it stays suspended until a timer
// resumes it.
void World::resume_sequence(std::uint32_t id) {
    Sequence::Handle handle = state_->sequences[id].handle;
    if (!handle) return;
    // Tells end_sequences that this coroutine is executing and must be marked as cancelled, not
    // destroyed under its own feet.
    state_->sequences[id].running = true;
    handle.resume();
    // Looked up again after the resume, because the body may have started other sequences and made
    // the container grow.
    auto& slot = state_->sequences[id];
    slot.running = false;
    if (!handle.done() && !slot.cancelled) return;
    // Read before the handle is destroyed, since the promise that holds the error lives in the
    // coroutine frame.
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
    // A cancelled sequence needs no removal here: end_sequences has already emptied the object's
    // list.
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
    // Makes timers that still name this slot stale: one that stored generation 3 no longer matches
    // once the slot is at 4, even after the slot is reused.
    ++slot.generation;
    state_->free_sequences.push_back(id);
}

void World::resume_after(std::uint32_t id, float seconds) {
    // A bad time is turned into 0 rather than dropped, because without a timer the sequence would
    // stay suspended.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        log_.warning("wait_seconds(" + std::to_string(seconds) + ") refused: waiting 0 s instead");
        seconds = 0.0f;
    }
    std::uint32_t payload = state_->new_payload();
    auto& entry = state_->payloads[payload];
    entry.kind = State::TimerPayload::Kind::kResume;
    // The handle serves just to carry the slot number here; its pointer is null, and whether the
    // sequence still exists is decided by the generation stored next to it.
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
    // Already due at the current game time, so it is the frame number that holds it back. That way
    // it also resumes in the next frame when game time stands still.
    state_->next_frame_resumes.push_back({frame_count_, {game_time_, state_->next_timer_order++, payload}});
}

void World::run_scheduled_step() {
    auto& waiting = state_->next_frame_resumes;
    std::size_t kept = 0;
    // Moves resumes from earlier frames to the heap and packs the rest to the front in place. One
    // requested in frame 7 stays through that frame's scheduled step and runs in frame 8.
    for (const auto& resume : waiting) {
        if (resume.frame < frame_count_)
            state_->timers.push(resume.timer.due, resume.timer.order, resume.timer.payload);
        else
            waiting[kept++] = resume;
    }
    waiting.resize(kept);

    state_->in_scheduled_step = true;
    const double now = game_time_ + kTimeEpsilon;
    const int cap = settings_.max_fixed_steps_per_frame;
    while (!state_->timers.empty() && state_->timers.top().due <= now) {
        TimerHeap::Entry top = state_->timers.top();
        State::TimerPayload& kept_payload = state_->payloads[top.payload];
        // A repeating call whose script is gone does not count as repeating, so it is popped below
        // and its payload freed.
        const bool repeats = kept_payload.kind == State::TimerPayload::Kind::kInvoke &&
                             kept_payload.repeating && kept_payload.target.get() != nullptr;
        if (repeats) {
            if (kept_payload.fired_frame != frame_count_) {
                kept_payload.fired_frame = frame_count_;
                kept_payload.fired_in_frame = 0;
            }
            // Past the cap, the remaining calls of this frame are skipped and the timer moves to
            // its first due time after now, keeping its rhythm. Due at 1.00 with period 0.02 and
            // now at 1.05, missed is 3 and the next call comes at 1.06.
            if (kept_payload.fired_in_frame == cap) {
                const double period = kept_payload.period;
                const double missed = std::floor((now - top.due) / period) + 1.0;
                state_->timers.replace_top(top.due + missed * period, state_->next_timer_order++,
                                           top.payload);
                // Warns once per timer, however many later frames hit the cap.
                if (!kept_payload.cap_reported) {
                    kept_payload.cap_reported = true;
                    auto* script = static_cast<Script*>(static_cast<Component*>(kept_payload.target.get()));
                    log_.warning("invoke_repeating on " + script->script_type().name + ": more than " +
                                 std::to_string(cap) + " calls came due in one frame; it ran " +
                                 std::to_string(cap) + " and skipped the rest");
                }
                continue;
            }
            ++kept_payload.fired_in_frame;
            // Re-armed before the call and counted from the due time, not from now, so lateness
            // does not add up: a call due at 1.00 with period 0.02 is next due at 1.02 even if now
            // is 1.03, and then runs again in this frame.
            state_->timers.replace_top(top.due + kept_payload.period, state_->next_timer_order++,
                                       top.payload);
        } else {
            state_->timers.pop();
        }
        // A copy, because the call may schedule more timers and add payloads, after which the
        // reference could be stale.
        State::TimerPayload payload = kept_payload;
        switch (payload.kind) {
            case State::TimerPayload::Kind::kInvoke: {
                auto* script = static_cast<Script*>(static_cast<Component*>(payload.target.get()));
                if (!script) break;
                try {
                    payload.member.thunk(*script, payload.member);
                } catch (const std::exception& error) {
                    log_hook_error(*script, Hook::kScheduledCall, error.what());
                } catch (...) {
                    log_hook_error(*script, Hook::kScheduledCall, "unknown exception");
                }
                // Skips the release at the end of the loop, since the re-armed timer still uses
                // this payload.
                if (repeats) continue;
                break;
            }
            case State::TimerPayload::Kind::kResume: {
                std::uint32_t id = payload.target.index;
                // Released before the resume, so the sequence's next wait can take the same
                // payload; the checks below use the copy.
                state_->free_payload(top.payload);
                if (id < state_->sequences.size() &&
                    state_->sequences[id].generation == payload.sequence_generation)
                    resume_sequence(id);
                continue;
            }
            case State::TimerPayload::Kind::kDestroy:
                destroy(ObjectRef(static_cast<GameObject*>(payload.target.get())));
                break;
            case State::TimerPayload::Kind::kFree:
                break;
        }
        state_->free_payload(top.payload);
    }
    state_->in_scheduled_step = false;
    // Joining the heap after the loop, these timers run in the next frame's scheduled step at the
    // earliest, even if already due.
    for (const auto& deferred : state_->deferred_timers)
        state_->timers.push(deferred.due, deferred.order, deferred.payload);
    state_->deferred_timers.clear();
}

void World::end_sequences(GameObject& object) {
    std::vector<std::uint32_t> ids;
    // The list is taken from the object first, so destructors that run as a coroutine frame is
    // destroyed find none of these ids on it.
    ids.swap(object.sequences_);
    for (std::uint32_t id : ids) {
        auto& slot = state_->sequences[id];
        if (!slot.handle) continue;
        // Reached when a sequence ends its own object. Destroying a coroutine while it executes is
        // undefined behaviour, so it is marked and resume_sequence releases the slot once control
        // returns there.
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
