#pragma once
// The preference store that lives in memory only: for tests, and the fallback when the file cannot be used.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/preference_store.h"

namespace hw {

/// One key of a store with its typed value, as listed for tooling.
struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    friend bool operator==(const PreferenceEntry&, const PreferenceEntry&) = default;
};

/// Preference store held in a hash map; nothing survives the object. Keeps per key the type it was
/// last written with, so a read with the other type reads as absent. Reads do not allocate for
/// integers. Main thread only, like every store.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    /// An empty store.
    MemoryPreferenceStore() = default;
    /// A store holding `entries` (a later entry with the same key wins).
    explicit MemoryPreferenceStore(const std::vector<PreferenceEntry>& entries);

    std::int32_t get_int(std::string_view key) const override;
    void set_int(std::string_view key, std::int32_t value) override;
    std::string get_string(std::string_view key) const override;
    void set_string(std::string_view key, std::string_view value) override;

    /// Stores `value` under `key` with the value's own type.
    void set(std::string_view key, PreferenceValue value);
    /// Every key with its type and value, sorted by key (byte order); for tooling, not for the game.
    std::vector<PreferenceEntry> entries() const;
    /// Number of keys held.
    std::size_t size() const { return values_.size(); }

private:
    /// Hashes std::string and std::string_view alike so lookups by view need no temporary string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace hw
