/*
 * Turns scene loads, object switches, time scale changes and store writes of a world into text
 * lines for a sink. The first three arrive as callbacks on a TraceService that the world owns,
 * while writes arrive through an observer in a store wrapped around the world's own. install_trace
 * sets up both with the same sink, and its FILE overload supplies a sink that prints. The wrapper
 * takes over the store present at that moment, so the game's store must be set first.
 */
#include "harness/trace.h"
#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>
#include <vector>

#include "engine/prefs/preference_listing.h"
#include "engine/prefs/tracing_preference_store.h"

namespace hw {

std::string trace_path(const GameObject& object) {
    std::vector<const GameObject*> chain;
    // Collects names from the object up to its root; the loop below reads them backwards to start
    // at the root.
    for (const GameObject* at = &object; at != nullptr; at = at->parent())
        chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

std::string trace_number(float value) {
    return format_number(value);
}

void TraceService::emit(const std::string& line) const {
    if (sink_) sink_(line);
}

void TraceService::on_scene_loaded(World& world) {
    emit("trace: scene " + quote_text(world.scene_name()) + " loaded (index " +
         std::to_string(world.scene_index()) + ")");
}

void TraceService::on_time_scale_changed(World&, float before, float after) {
    emit("trace: time scale " + trace_number(before) + " -> " + trace_number(after));
}

void TraceService::on_object_switched(GameObject& object, bool active) {
    emit(std::string(active ? "trace: on " : "trace: off ") + quote_text(trace_path(object)));
}

TraceService& add_trace_service(World& world, TraceLineSink sink) {
    return world.add_service(std::make_unique<TraceService>(std::move(sink)));
}

void trace_store_writes(World& world, TraceLineSink sink) {
    // Holds the world by reference and asks its current store, after the write, whether the key is
    // still unsaved. The world must therefore outlive the observer.
    auto observer = [sink = std::move(sink), &world](std::string_view key, const PreferenceValue& value) {
        if (!sink) return;
        const std::vector<std::string> unsaved = world.prefs().unsaved_keys();
        const bool saved = std::find(unsaved.begin(), unsaved.end(), key) == unsaved.end();
        sink("trace: store " + format_preference_key(key) + " = " + format_preference_value(value) +
             (saved ? "" : " (not saved)"));
    };
    // The wrapper needs to own the present store, so an empty in-memory store fills its place in
    // the world until the wrapper is ready.
    auto placeholder = std::make_unique<MemoryPreferenceStore>();
    std::unique_ptr<PreferenceStore> inner = world.replace_prefs(std::move(placeholder));
    world.set_prefs(std::make_unique<TracingPreferenceStore>(std::move(inner), std::move(observer)));
}

void install_trace(World& world, TraceLineSink sink) {
    // This call copies the sink and the next one moves it; in the other order the service would
    // get a moved-from sink.
    add_trace_service(world, sink);
    trace_store_writes(world, std::move(sink));
}

void install_trace(World& world, std::FILE* out) {
    install_trace(world, [out](std::string_view line) {
        if (out == nullptr) return;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    });
}

}  // namespace hw
