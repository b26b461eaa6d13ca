/*
 * Finds the concrete store behind the interface by its dynamic type and turns its entries into
 * text, with keys left bare where that stays unambiguous.
 */
#include "engine/prefs/preference_listing.h"

#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/tracing_preference_store.h"
#include "engine/scene/json_document.h"

namespace hw {

std::optional<std::vector<PreferenceEntry>> list_preferences(const PreferenceStore& store) {
    // The recursion peels one wrapper per call until a store that holds entries is reached.
    if (const auto* tracing = dynamic_cast<const TracingPreferenceStore*>(&store))
        return list_preferences(tracing->inner());
    if (const auto* sqlite = dynamic_cast<const SqlitePreferenceStore*>(&store)) return sqlite->entries();
    if (const auto* memory = dynamic_cast<const MemoryPreferenceStore*>(&store)) return memory->entries();
    return std::nullopt;
}

std::string quote_text(std::string_view text) {
    return json_quote(text);
}

namespace {

bool plain_key(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 keys stay bare; as a signed char they would be
        // negative and fail the 0x20 test. '=' is refused because it separates key and value in a
        // listing line.
        if (byte <= 0x20 || byte == 0x7f || c == '"' || c == '\\' || c == '=') return false;
    }
    return true;
}

}  // namespace

std::string format_preference_key(std::string_view key) {
    return plain_key(key) ? std::string(key) : quote_text(key);
}

std::string format_preference_value(const PreferenceValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return quote_text(std::get<std::string>(value));
}

std::string format_preference_entry(const PreferenceEntry& entry) {
    return format_preference_key(entry.key) + " = " + format_preference_value(entry.value);
}

}  // namespace hw
