#pragma once
// The persistent key-value store that holds all of the player's progress.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hw {

/// A stored value: an integer or a text; the alternative held is the type the key is written with.
using PreferenceValue = std::variant<std::int32_t, std::string>;

/// One key and the value to store under it, for writing several keys at once.
struct PreferenceWrite {
    std::string key;
    PreferenceValue value;
};

/// Typed text keys to 32-bit integers or texts; an absent integer reads 0, an absent text "".
/// A key read with the other type than it was written with reads as absent. Every write is
/// visible to every later read at once; persistent backends make it durable before returning.
/// Used on the main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    /// Integer under `key`, or 0 when absent.
    virtual std::int32_t get_int(std::string_view key) const = 0;
    /// Stores `value` under `key` (replacing any value of either type).
    virtual void set_int(std::string_view key, std::int32_t value) = 0;
    /// Text under `key`, or "" when absent.
    virtual std::string get_string(std::string_view key) const = 0;
    /// Stores `value` under `key` (replacing any value of either type).
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    /// Stores every write in order as one change: a later read sees all of them, and a persistent
    /// backend makes them durable together, so a kill at any moment leaves either none or all of
    /// them. Returns false when they could not be made durable (they stay readable for the session).
    /// This default suits stores that keep nothing beyond the process.
    virtual bool set_many(const std::vector<PreferenceWrite>& writes) {
        for (const PreferenceWrite& write : writes) {
            if (const auto* number = std::get_if<std::int32_t>(&write.value))
                set_int(write.key, *number);
            else
                set_string(write.key, std::get<std::string>(write.value));
        }
        return true;
    }

    /// Keys whose latest write the store could not make durable (a full disk), sorted; their values
    /// are still read back for this session. Empty for stores that keep nothing on disk by design.
    virtual std::vector<std::string> unsaved_keys() const { return {}; }
    /// Tries again to save every unsaved key; true when none is left unsaved.
    virtual bool retry_unsaved() { return true; }
};

}  // namespace hw
