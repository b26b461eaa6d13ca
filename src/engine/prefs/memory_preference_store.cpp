/*
 * Keeps typed values in a hash map. The writers all funnel into set, which replaces a key's value
 * together with its type, and each typed reader asks the variant for its own alternative, so a
 * type mismatch gives the same 0 or empty text as a missing key.
 */
#include "engine/prefs/memory_preference_store.h"

#include <algorithm>
#include <utility>

namespace hw {

MemoryPreferenceStore::MemoryPreferenceStore(const std::vector<PreferenceEntry>& entries) {
    for (const auto& entry : entries)
        set(entry.key, entry.value);
}

std::int32_t MemoryPreferenceStore::get_int(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return 0;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : 0;
}

void MemoryPreferenceStore::set_int(std::string_view key, std::int32_t value) {
    set(key, value);
}

std::string MemoryPreferenceStore::get_string(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return {};
    const auto* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string{};
}

void MemoryPreferenceStore::set_string(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void MemoryPreferenceStore::set(std::string_view key, PreferenceValue value) {
    // The lookup takes the view as it is, so overwriting builds no key string; one is made when a
    // key is first inserted.
    const auto found = values_.find(key);
    if (found != values_.end()) {
        found->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

std::vector<PreferenceEntry> MemoryPreferenceStore::entries() const {
    std::vector<PreferenceEntry> list;
    list.reserve(values_.size());
    for (const auto& [key, value] : values_)
        list.push_back({key, value});
    // Hash order is arbitrary, hence the sort; keys are unique, so no ties arise.
    std::sort(list.begin(), list.end(),
              [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.key < b.key; });
    return list;
}

}  // namespace hw
