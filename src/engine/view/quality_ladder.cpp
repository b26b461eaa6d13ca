/*
 * Derives a list of ever cheaper render profiles from a chosen one, and picks a position in such a
 * list from measured frame times. The list is built by applying a fixed series of reductions, each
 * on top of the last. The governor knows only the number of rungs, not their contents, so it must
 * be reset or remade whenever the list changes. Frame times collect per rung and are dropped on a
 * move, so a decision rests on the current rung alone.
 */
#include "engine/view/quality_ladder.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace hw::view {

namespace {

// Against a 60 fps budget of 16.67 ms, a median above 17.5 ms is too slow and one below 10 ms has
// plenty of room.
constexpr double kSlowFactor = 1.05;
constexpr double kRoomFactor = 0.6;
constexpr double kFirstWaitMs = 2000.0;
constexpr double kLongestWaitMs = 64000.0;
/// A rung left this soon after climbing onto it counts as a failed try.
constexpr double kFailedTryMs = 1500.0;
// A single long pause, such as a load, then adds at most 250 ms to the time on the rung and cannot
// by itself end a wait of 2000 ms.
constexpr double kLongestFrameMs = 250.0;

bool same(const QualityProfile& a, const QualityProfile& b) {
    return a.resolution_scale == b.resolution_scale && a.msaa_samples == b.msaa_samples &&
           a.shadow_size == b.shadow_size && a.shadow_taps == b.shadow_taps &&
           a.shadow_distance == b.shadow_distance && a.draw_distance == b.draw_distance &&
           a.min_view_size == b.min_view_size && a.min_caster_radius == b.min_caster_radius;
}

}  // namespace

std::vector<QualityProfile> quality_ladder(const QualityProfile& ceiling, float scale_cap) {
    // A non-finite cap counts as no cap, since clamp would pass a NaN through.
    const float cap = std::clamp(std::isfinite(scale_cap) ? scale_cap : 1.0f, kMinRenderScale, 1.0f);
    auto capped = [cap](float scale) { return std::clamp(std::min(scale, cap), kMinRenderScale, 1.0f); };
    std::vector<QualityProfile> ladder;
    QualityProfile top = ceiling;
    top.resolution_scale = capped(top.resolution_scale);
    ladder.push_back(top);
    const std::function<void(QualityProfile&)> steps[] = {
        [](QualityProfile& p) { p.msaa_samples = 0; },
        [](QualityProfile& p) { p.shadow_taps = std::min(p.shadow_taps, 1); },
        [](QualityProfile& p) {
            p.shadow_size = std::min(p.shadow_size, 1024);
            p.shadow_distance = std::min(p.shadow_distance, 40.0f);
            p.min_caster_radius = std::max(p.min_caster_radius, 0.3f);
        },
        [&](QualityProfile& p) { p.resolution_scale = capped(std::min(p.resolution_scale, 0.85f)); },
        [](QualityProfile& p) {
            p.shadow_size = std::min(p.shadow_size, 512);
            p.shadow_distance = std::min(p.shadow_distance, 30.0f);
            p.min_caster_radius = std::max(p.min_caster_radius, 0.6f);
        },
        [&](QualityProfile& p) { p.resolution_scale = capped(std::min(p.resolution_scale, 0.7f)); },
        [](QualityProfile& p) {
            p.draw_distance = std::min(p.draw_distance, 300.0f);
            p.min_view_size = std::max(p.min_view_size, 0.010f);
        },
        [](QualityProfile& p) {
            p.shadow_size = 0;
            p.shadow_taps = 0;
            p.shadow_distance = 0.0f;
        },
        [&](QualityProfile& p) { p.resolution_scale = capped(std::min(p.resolution_scale, 0.6f)); },
        [](QualityProfile& p) {
            p.draw_distance = std::min(p.draw_distance, 200.0f);
            p.min_view_size = std::max(p.min_view_size, 0.016f);
        },
        [&](QualityProfile& p) { p.resolution_scale = kMinRenderScale; },
    };
    // Steps only tighten, so one that the ceiling already satisfies changes nothing and adds no
    // rung: without multisampling in the ceiling, the first step is dropped.
    for (const auto& step : steps) {
        QualityProfile next = ladder.back();
        step(next);
        if (!same(next, ladder.back())) ladder.push_back(next);
    }
    return ladder;
}

FrameGovernor::FrameGovernor(int rungs, int target_fps)
    : budget_ms_(1000.0 / static_cast<double>(target_fps < 1 ? 60 : target_fps)) {
    reset(rungs);
}

void FrameGovernor::reset(int rungs) {
    rungs_ = std::max(1, rungs);
    rung_ = 0;
    last_move_up_ = false;
    on_rung_ms_ = 0.0;
    recent_.clear();
    wait_ms_.assign(static_cast<std::size_t>(rungs_), kFirstWaitMs);
}

double FrameGovernor::median() const {
    // Needs at least kWindow entries in recent_. With 12 frames it takes the seventh smallest, so
    // a few spikes do not move it.
    std::vector<double> sorted(recent_.end() - kWindow, recent_.end());
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    return sorted[kWindow / 2];
}

void FrameGovernor::move_to(int rung) {
    last_move_up_ = rung < rung_;
    rung_ = rung;
    ++changes_;
    on_rung_ms_ = 0.0;
    recent_.clear();
}

bool FrameGovernor::note_frame(double frame_ms) {
    if (!std::isfinite(frame_ms) || frame_ms < 0.0) return false;
    frame_ms = std::min(frame_ms, kLongestFrameMs);
    on_rung_ms_ += frame_ms;
    recent_.push_back(frame_ms);
    // Trims in bulk: past 48 entries only the newest 12 stay, which is what median() reads.
    if (recent_.size() > static_cast<std::size_t>(4 * kWindow))
        recent_.erase(recent_.begin(), recent_.end() - kWindow);
    if (recent_.size() < static_cast<std::size_t>(kWindow)) return false;
    const double typical = median();
    if (typical > budget_ms_ * kSlowFactor) {
        if (rung_ + 1 >= rungs_) return false;
        // The wait belongs to the rung that just failed, and the rung below reads the same entry
        // before climbing again. Repeated failures give 4000, 8000 and so on up to 64000 ms.
        if (last_move_up_ && on_rung_ms_ < kFailedTryMs) {
            double& wait = wait_ms_[static_cast<std::size_t>(rung_)];
            wait = std::min(wait * 2.0, kLongestWaitMs);
        }
        move_to(rung_ + 1);
        return true;
    }
    if (rung_ == 0) return false;
    double wait = wait_ms_[static_cast<std::size_t>(rung_ - 1)];
    // The first wait of 2000 ms becomes 500 ms here; the stored wait is left as it is.
    if (typical < budget_ms_ * kRoomFactor) wait *= 0.25;
    if (on_rung_ms_ < wait) return false;
    move_to(rung_ - 1);
    return true;
}

}  // namespace hw::view
