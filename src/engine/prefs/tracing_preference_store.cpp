/*
 * Passes each write to the wrapped store first and then hands the key and value to the observer,
 * if one is set. A write that throws is therefore not reported.
 */
#include "engine/prefs/tracing_preference_store.h"

#include <utility>

namespace hw {

// A null `inner` is replaced so the other methods can dereference `inner_` unchecked.
TracingPreferenceStore::TracingPreferenceStore(std::unique_ptr<PreferenceStore> inner,
                                               PreferenceWriteObserver observer)
    : inner_(inner ? std::move(inner) : std::make_unique<MemoryPreferenceStore>()),
      observer_(std::move(observer)) {}

void TracingPreferenceStore::set_int(std::string_view key, std::int32_t value) {
    inner_->set_int(key, value);
    if (observer_) observer_(key, PreferenceValue(value));
}

void TracingPreferenceStore::set_string(std::string_view key, std::string_view value) {
    inner_->set_string(key, value);
    if (observer_) observer_(key, PreferenceValue(std::string(value)));
}

bool TracingPreferenceStore::set_many(const std::vector<PreferenceWrite>& writes) {
    const bool durable = inner_->set_many(writes);
    // Reports every write even when `durable` is false.
    if (observer_)
        for (const PreferenceWrite& write : writes)
            observer_(write.key, write.value);
    return durable;
}

}  // namespace hw
