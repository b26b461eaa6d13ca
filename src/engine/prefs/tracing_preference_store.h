#pragma once
// A preference store that reports every write to a callback after the store it wraps took it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "platform/preference_store.h"

namespace hw {

/// Called after each write with the key and the value written (with the type it was written as).
using PreferenceWriteObserver = std::function<void(std::string_view key, const PreferenceValue& value)>;

/// Wraps a store: reads and writes go to it unchanged; after each write has returned from the
/// wrapped store (so it is exactly as durable as without the wrapper) the observer is told.
/// Every write is reported, also one that stores the value already there. An exception from the
/// observer reaches the writer, the write itself stays done. Main thread only, like every store.
class TracingPreferenceStore final : public PreferenceStore {
public:
    /// Wraps `inner` (nullptr: an empty memory store); an empty `observer` reports nothing.
    TracingPreferenceStore(std::unique_ptr<PreferenceStore> inner, PreferenceWriteObserver observer);

    std::int32_t get_int(std::string_view key) const override { return inner_->get_int(key); }
    void set_int(std::string_view key, std::int32_t value) override;
    std::string get_string(std::string_view key) const override { return inner_->get_string(key); }
    void set_string(std::string_view key, std::string_view value) override;
    /// Hands the writes to the wrapped store as one change, then reports each in order.
    bool set_many(const std::vector<PreferenceWrite>& writes) override;
    std::vector<std::string> unsaved_keys() const override { return inner_->unsaved_keys(); }
    bool retry_unsaved() override { return inner_->retry_unsaved(); }

    /// The wrapped store.
    PreferenceStore& inner() { return *inner_; }
    /// The wrapped store.
    const PreferenceStore& inner() const { return *inner_; }

private:
    std::unique_ptr<PreferenceStore> inner_;
    PreferenceWriteObserver observer_;
};

}  // namespace hw
