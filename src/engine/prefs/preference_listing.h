#pragma once
// Tooling views of a preference store: listing its keys and writing keys and values as text.
// The game never lists keys; the command line and the trace do.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "platform/preference_store.h"

namespace hw {

/// Every key of `store` with its type and value in key order (byte order), for the engine's own
/// stores (memory, SQLite, and a tracing wrapper around either); nullopt for any other store.
std::optional<std::vector<PreferenceEntry>> list_preferences(const PreferenceStore& store);

/// A key as written in listings and traces: as it is when it is a non-empty run of printable
/// characters without spaces, '"', '\\' or '='; else quoted like a text.
std::string format_preference_key(std::string_view key);

/// `text` as a JSON string: in double quotes, '"' and '\\' escaped, control bytes and DEL as
/// \n, \t, \r or \u00NN.
std::string quote_text(std::string_view text);

/// A value as written in listings and traces: an integer in decimal, a text quoted by
/// quote_text.
std::string format_preference_value(const PreferenceValue& value);

/// One listing line: `key = value`.
std::string format_preference_entry(const PreferenceEntry& entry);

}  // namespace hw
