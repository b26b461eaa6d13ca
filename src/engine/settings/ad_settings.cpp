// Reading and validating the ad settings with toml++.

#include "engine/settings/ad_settings.h"

#include <toml++/toml.h>
#include <cmath>
#include <optional>

namespace hw {

namespace {

// Turns the [ads] table of a TOML text into checked ids and simulation values, and reports each
// problem as a message that starts with the most exact position known. read_ad_settings parses the
// text and drives the rest: ids are collected in a local AdIds, compared with each other and then
// moved out, while simulation values are written straight over the defaults in the caller's
// struct. A problem with one key does not stop the reading of the next, so one pass can gather
// several messages. A reader that rejects a value leaves its destination as it was.
std::string where(const std::string& origin, const toml::node* node) {
    if (!node) return origin;
    const auto& source = node->source();
    return origin + ":" + std::to_string(source.begin.line) + ":" + std::to_string(source.begin.column);
}

/// What an id must look like: its length, its alphabet and how a message names them.
struct IdShape {
    std::size_t length;
    bool (*allowed)(char);
    const char* expected;  ///< "70 lowercase letters (a to z)"
    const char* alphabet;  ///< "a to z", for the message about a stray character
};

// Explicit ranges keep the test independent of the locale; uppercase letters and bytes outside
// ASCII fail.
bool is_lower_letter(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_lower_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

constexpr IdShape kKeyShape{kApplicationKeyLength, is_lower_letter, "70 lowercase letters (a to z)",
                            "a to z"};
constexpr IdShape kZoneShape{kZoneIdLength, is_lower_hex, "24 lowercase hexadecimal digits (0 to 9, a to f)",
                             "0 to 9 and a to f"};

// Every id is required once the section exists, so a missing key is an error here, unlike the
// optional simulation values. On failure `out` stays as passed in, which for the caller's fresh
// AdIds means empty.
void read_id(const toml::table& ads, const char* key, const IdShape& shape, std::string& out,
             const std::string& origin, const toml::node* section, std::vector<std::string>& errors) {
    const std::string name = std::string("ads.") + key;
    const toml::node* node = ads[key].node();
    std::optional<std::string> value = node ? node->value_exact<std::string>() : std::nullopt;
    if (!value) {
        // A missing key has no position of its own, so the message points at the [ads] section
        // instead.
        errors.push_back(where(origin, node ? node : section) + ": " + name + ": expected a text of " +
                         shape.expected);
        return;
    }
    // The alphabet is checked before the length, so a text that fails both gets only the message
    // about the character. The position is counted from 1: a zone id with a "G" at index 4 is
    // reported at position 5. The character itself is left out of the message because ids must not
    // be echoed.
    for (std::size_t i = 0; i < value->size(); ++i) {
        if (!shape.allowed((*value)[i])) {
            errors.push_back(where(origin, node) + ": " + name + ": expected " + shape.expected +
                             ", found a character other than " + shape.alphabet + " at position " +
                             std::to_string(i + 1));
            return;
        }
    }
    if (value->size() != shape.length) {
        errors.push_back(where(origin, node) + ": " + name + ": expected " + shape.expected + ", found " +
                         std::to_string(value->size()) + " characters");
        return;
    }
    out = std::move(*value);
}

// An absent key keeps the default already in `out`.
void read_rate(const toml::table& simulation, const char* key, double& out, const std::string& origin,
               std::vector<std::string>& errors) {
    const toml::node* node = simulation[key].node();
    if (!node) return;
    std::optional<double> value = node->value<double>();
    // TOML has literals for nan and inf. A nan compares false with both bounds and would pass the
    // range tests, so isfinite has to reject it.
    if (!value || !std::isfinite(*value) || *value < 0.0 || *value > 1.0) {
        errors.push_back(where(origin, node) + ": ads.simulation." + key + ": expected a share from 0 to 1");
        return;
    }
    out = *value;
}

void read_seconds(const toml::table& simulation, const char* key, float& out, float minimum,
                  const std::string& origin, std::vector<std::string>& errors) {
    constexpr float kMaximum = 600.0f;
    const toml::node* node = simulation[key].node();
    if (!node) return;
    // value<double> also takes a TOML integer, so both 3 and 3.0 are read as three seconds.
    std::optional<double> value = node->value<double>();
    if (!value || !std::isfinite(*value) || *value < minimum || *value > kMaximum) {
        errors.push_back(where(origin, node) + ": ads.simulation." + key + ": expected seconds from " +
                         std::to_string(minimum) + " to " + std::to_string(kMaximum));
        return;
    }
    out = static_cast<float>(*value);
}

void read_simulation(const toml::table& simulation, SimulatedAdSettings& out, const std::string& origin,
                     std::vector<std::string>& errors) {
    read_rate(simulation, "fill_rate", out.fill_rate, origin, errors);
    read_rate(simulation, "start_failure_rate", out.start_failure_rate, origin, errors);
    read_rate(simulation, "failure_rate", out.failure_rate, origin, errors);
    read_rate(simulation, "skip_rate", out.skip_rate, origin, errors);
    read_seconds(simulation, "latency_min", out.latency_min, 0.0f, origin, errors);
    read_seconds(simulation, "latency_max", out.latency_max, 0.0f, origin, errors);
    read_seconds(simulation, "interstitial_seconds", out.interstitial_seconds, 0.1f, origin, errors);
    read_seconds(simulation, "video_seconds", out.video_seconds, 0.1f, origin, errors);
    // Runs after both reads because it compares the values in force, defaults included. With
    // latency_min = 2.0 and no latency_max, the default 1.5 is below 2.0 and the error appears; as
    // latency_max has no node then, the message carries only the file name.
    if (out.latency_max < out.latency_min)
        errors.push_back(where(origin, simulation["latency_max"].node()) +
                         ": ads.simulation.latency_max: expected at least ads.simulation.latency_min");
    if (const toml::node* node = simulation["seed"].node()) {
        std::optional<std::int64_t> seed = node->value_exact<std::int64_t>();
        // TOML integers are signed. A negative one must be stopped before the cast below, which
        // would wrap -1 to the largest 64-bit value.
        if (!seed || *seed < 0)
            errors.push_back(where(origin, node) + ": ads.simulation.seed: expected a whole number >= 0");
        else
            out.seed = static_cast<std::uint64_t>(*seed);
    }
}

/// Each placement needs a zone of its own: the network tells the advert formats apart by zone.
void check_distinct_zones(const toml::table& ads, const AdIds& ids, const std::string& origin,
                          std::vector<std::string>& errors) {
    // Pointers into `ids` avoid copying the texts, so `ids` must stay alive and unmoved during the
    // check.
    const std::pair<const char*, const std::string*> zones[] = {
        {"interstitial_zone", &ids.interstitial_zone},
        {"rewarded_zone", &ids.rewarded_zone},
        {"standard_banner_zone", &ids.standard_banner_zone},
        {"native_banner_zone", &ids.native_banner_zone},
    };
    for (std::size_t i = 1; i < std::size(zones); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // Ids that were missing or malformed are empty and already reported; without this test
            // two of them would also count as equal.
            if (zones[i].second->empty() || *zones[i].second != *zones[j].second) continue;
            errors.push_back(where(origin, ads[zones[i].first].node()) + ": ads." + zones[i].first +
                             ": the same zone as ads." + zones[j].first +
                             "; every placement needs a zone of its own");
            // One message per zone is enough. If the first three zones are equal, the second and
            // the third are each reported against the first, and the third is not reported again
            // against the second.
            break;
        }
    }
}

}  // namespace

void read_ad_settings(std::string_view text, const std::string& origin, AdSettings& out,
                      std::vector<std::string>& errors) {
    toml::table table;
    try {
        table = toml::parse(text, origin);
    } catch (const toml::parse_error&) {
        return;
    }
    const toml::node* section = table["ads"].node();
    // A missing section is no error: `out` keeps what it held.
    if (!section) return;
    const toml::table* ads = section->as_table();
    if (!ads) {
        errors.push_back(where(origin, section) + ": ads: expected a section of ad network settings");
        return;
    }
    AdIds ids;
    read_id(*ads, "application_key", kKeyShape, ids.application_key, origin, section, errors);
    read_id(*ads, "interstitial_zone", kZoneShape, ids.interstitial_zone, origin, section, errors);
    read_id(*ads, "rewarded_zone", kZoneShape, ids.rewarded_zone, origin, section, errors);
    read_id(*ads, "standard_banner_zone", kZoneShape, ids.standard_banner_zone, origin, section, errors);
    read_id(*ads, "native_banner_zone", kZoneShape, ids.native_banner_zone, origin, section, errors);
    // Must come before the move on the next line, which empties the strings being compared.
    check_distinct_zones(*ads, ids, origin, errors);
    out.ids = std::move(ids);
    if (const toml::node* simulation = (*ads)["simulation"].node()) {
        if (const toml::table* values = simulation->as_table())
            read_simulation(*values, out.simulation, origin, errors);
        else
            errors.push_back(where(origin, simulation) +
                             ": ads.simulation: expected a section of simulated network settings");
    }
}

}  // namespace hw
