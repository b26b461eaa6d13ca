#pragma once
// The trace of a play session for scene authors: one line per scene load, object switched on or
// off, time scale change and store write, in the order they happen.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/game_object.h"
#include "platform/world.h"

namespace hw {

/// Receives each trace line, without a line end.
using TraceLineSink = std::function<void(std::string_view line)>;

/// Prints scene loads, switches and time scale changes of one world as trace lines:
/// `trace: scene "garage" loaded (index 3)`, `trace: on "Canvas/Finish"`,
/// `trace: off "Mission 1/Checkpoint 2"`, `trace: time scale 1 -> 0.02`.
class TraceService final : public WorldService {
public:
    /// Lines go to `sink` (an empty sink drops them).
    explicit TraceService(TraceLineSink sink) : sink_(std::move(sink)) {}

    void on_scene_loaded(World& world) override;
    void on_time_scale_changed(World& world, float before, float after) override;
    void on_object_switched(GameObject& object, bool active) override;

private:
    void emit(const std::string& line) const;

    TraceLineSink sink_;
};

/// The object's path from its root, names joined by '/' ("Canvas/Finish").
std::string trace_path(const GameObject& object);

/// A time scale as the trace writes it: the shortest decimal that reads back as the same float.
std::string trace_number(float value);

/// Adds a TraceService writing to `sink`; returns it (owned by the world).
TraceService& add_trace_service(World& world, TraceLineSink sink);

/// Wraps the world's current preference store so that every write is a line
/// `trace: store AllScore = 1500` / `trace: store Level1 = "On"`, printed after the store took it;
/// a write the store could not save ends in ` (not saved)`.
/// Call once the world holds the store the game plays with (a later set_prefs drops the wrapper).
void trace_store_writes(World& world, TraceLineSink sink);

/// The whole trace: the service and the store wrapper, both writing to `sink`.
void install_trace(World& world, TraceLineSink sink);

/// The whole trace written to `out`, one line each, flushed after every line. `out` must outlive
/// the world.
void install_trace(World& world, std::FILE* out);

}  // namespace hw
