// Reading and validating the settings file with toml++.

#include "engine/settings/settings.h"

#include <toml++/toml.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace hw {

namespace {

// Turns settings text into a Settings value and a list of error messages. load_settings passes a
// whole file and parse_settings a fragment; both end in parse, which differs between them only in
// how it treats missing sections. Once the syntax is accepted, each value is checked on its own: a
// bad one adds a message and keeps its default, so one run can report several problems. The order
// matters in read_quality, where the level names must be settled before the level indices are
// checked against them. The ad and garage readers get the raw text, not the parsed table.
std::string where(const std::string& origin, const toml::node* node) {
    if (!node) return origin;
    const auto& source = node->source();
    return origin + ":" + std::to_string(source.begin.line) + ":" + std::to_string(source.begin.column);
}

// An absent key, or a section that is not a table, gives a null node and leaves `out` at its
// default without a message. value<double>() also takes whole numbers, so max_frame_delta = 1 is
// as good as 1.0.
void read_float(const toml::table& table, const char* section, const char* key, float& out, float minimum,
                float maximum, const std::string& origin, std::vector<std::string>& errors) {
    const toml::node* node = table[section][key].node();
    if (!node) return;
    std::optional<double> value = node->value<double>();
    // TOML can spell nan and inf. NaN compares false with both bounds and would pass the range
    // tests alone, so finiteness is tested first.
    if (!value || !std::isfinite(*value) || *value < minimum || *value > maximum) {
        errors.push_back(where(origin, node) + ": " + section + "." + key + ": expected a number from " +
                         std::to_string(minimum) + " to " + std::to_string(maximum));
        return;
    }
    out = static_cast<float>(*value);
}

void read_int(const toml::table& table, const char* section, const char* key, int& out, int minimum,
              int maximum, const std::string& origin, std::vector<std::string>& errors) {
    const toml::node* node = table[section][key].node();
    if (!node) return;
    // value_exact does no conversion: 60.0 is refused instead of being cut to 60. The range is
    // checked in 64 bits, so the cast to int below cannot overflow.
    std::optional<std::int64_t> value = node->value_exact<std::int64_t>();
    if (!value || *value < minimum || *value > maximum) {
        errors.push_back(where(origin, node) + ": " + section + "." + key +
                         ": expected a whole number from " + std::to_string(minimum) + " to " +
                         std::to_string(maximum));
        return;
    }
    out = static_cast<int>(*value);
}

/// At least this many quality levels: the game's quality buttons select levels 0 to 3.
constexpr std::size_t kMinQualityLevels = 4;

// Reads the names first because the highest permitted level follows from whichever list is in
// force afterwards.
void read_quality(const toml::table& table, QualityLevels& quality, const std::string& origin,
                  std::vector<std::string>& errors) {
    if (const toml::node* node = table["quality"]["names"].node()) {
        const toml::array* list = node->as_array();
        if (!list || list->size() < kMinQualityLevels) {
            errors.push_back(where(origin, node) + ": quality.names: expected a list of at least " +
                             std::to_string(kMinQualityLevels) + " level names");
        } else {
            std::vector<std::string> names;
            std::set<std::string> seen;
            // The list is taken whole or not at all. Dropping just the bad entry would shift the
            // later ones: with an empty name at index 1, level 2 would become level 1. The loop
            // still runs to the end, so each bad entry gets its message.
            bool ok = true;
            for (std::size_t i = 0; i < list->size(); ++i) {
                const toml::node& item = *list->get(i);
                std::optional<std::string> name = item.value<std::string>();
                if (!name || name->empty()) {
                    errors.push_back(where(origin, &item) + ": quality.names[" + std::to_string(i) +
                                     "]: expected a non-empty level name");
                    ok = false;
                } else if (!seen.insert(*name).second) {
                    errors.push_back(where(origin, &item) + ": quality.names[" + std::to_string(i) +
                                     "]: level \"" + *name + "\" is listed twice");
                    ok = false;
                } else {
                    names.push_back(*name);
                }
            }
            if (ok) quality.names = std::move(names);
        }
    }
    // With four names `last` is 3, so default_level = 4 is refused. After a rejected list this
    // counts the names that were there before.
    const int last = static_cast<int>(quality.names.size()) - 1;
    read_int(table, "quality", "default_level", quality.default_level, 0, last, origin, errors);
    read_int(table, "quality", "browser_default_level", quality.browser_default_level, 0, last, origin,
             errors);
    if (const toml::node* node = table["quality"]["adaptive"].node()) {
        // Only a TOML boolean counts; 1 or "true" in quotes is an error.
        if (const auto value = node->value_exact<bool>())
            quality.adaptive = *value;
        else
            errors.push_back(where(origin, node) + ": quality.adaptive: expected true or false");
    }
    read_int(table, "quality", "target_fps", quality.target_fps, 20, 240, origin, errors);
}

}  // namespace

// Walks the text one dot-separated part at a time and stops at the first broken rule.
bool is_package_name(std::string_view text) {
    if (text.size() > kMaxPackageNameLength) return false;
    std::size_t parts = 0;
    std::size_t start = 0;
    for (;;) {
        // Without a further dot find returns npos, which min turns into the text's end, so the
        // last part needs no special case. For "com.example.game" the ends are 3, 11 and 16, and
        // 16 is the size, which stops the loop with three parts.
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        // Catches an empty text, a leading or trailing dot and two dots in a row. It must come
        // before part.front(), which is undefined on an empty view.
        if (part.empty()) return false;
        // Plain ranges keep the test to ASCII whatever the locale, so bytes of accented letters
        // fail.
        const auto letter = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        };
        if (!letter(part.front())) return false;
        for (char c : part)
            if (!letter(c) && !(c >= '0' && c <= '9')) return false;
        ++parts;
        if (end == text.size()) break;
        start = end + 1;
    }
    // A single name such as "game" has well-formed characters but only one part, so it is refused
    // here.
    return parts >= 2;
}

const std::vector<NeededSection>& needed_settings_sections() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<NeededSection> kNeeded = {
        {"scenes", "the build list of scenes"},
        {"ads", "the ad network's application key and zone ids"},
    };
    return kNeeded;
}

namespace {

/// Parses `text`; with `whole_file`, each needed section that is missing is an error too.
SettingsResult parse(std::string_view text, const std::string& origin, bool whole_file);

}  // namespace

SettingsResult parse_settings(std::string_view text, const std::string& origin) {
    return parse(text, origin, false);
}

namespace {

// A syntax error ends the work with one message and default settings. After any other error
// reading goes on, so `settings` may be partly filled while `errors` is not empty; callers must
// test ok() first.
SettingsResult parse(std::string_view text, const std::string& origin, bool whole_file) {
    SettingsResult result;
    toml::table table;
    try {
        // toml::parse reports bad syntax by throwing. The catch turns that into an ordinary error
        // entry with the parser's position.
        table = toml::parse(text, origin);
    } catch (const toml::parse_error& error) {
        const auto& at = error.source().begin;
        result.errors.push_back(origin + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                                ": " + std::string(error.description()));
        return result;
    }
    auto& errors = result.errors;
    Settings& s = result.settings;
    if (whole_file) {
        for (const NeededSection& needed : needed_settings_sections()) {
            if (table.contains(needed.name)) continue;
            errors.push_back(origin + ": the section [" + needed.name + "] is missing (it holds " +
                             needed.holds + "); the game cannot start without it");
        }
    }

    const toml::node* build = table["scenes"]["build"].node();
    if (!build) {
        // In a whole file a missing [scenes] was already reported above, so this stays silent to
        // avoid a second message. It still speaks when [scenes] exists without `build`, and for a
        // fragment in either case.
        if (!whole_file || table.contains("scenes"))
            errors.push_back(origin + ": scenes.build: expected a list of scene names");
    } else if (const toml::array* list = build->as_array()) {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::node& item = *list->get(i);
            std::optional<std::string> name = item.value<std::string>();
            if (!name || name->empty()) {
                errors.push_back(where(origin, &item) + ": scenes.build[" + std::to_string(i) +
                                 "]: expected a non-empty scene name");
                continue;
            }
            // The index in the message counts entries of the file's list, which can run ahead of
            // build_list once an entry has been skipped.
            if (!seen.insert(*name).second) {
                errors.push_back(where(origin, &item) + ": scenes.build[" + std::to_string(i) +
                                 "]: scene \"" + *name + "\" is listed twice");
                continue;
            }
            // A scene's build index is its position here, so the order of the file must be kept.
            s.build_list.push_back(*name);
        }
    } else {
        errors.push_back(where(origin, build) + ": scenes.build: expected a list of scene names");
    }

    read_float(table, "time", "fixed_step", s.time.fixed_delta, 0.001f, 1.0f, origin, errors);
    // At least one fixed step per frame is required, while async_load_frames below may be 0.
    read_int(table, "time", "max_fixed_steps_per_frame", s.time.max_fixed_steps_per_frame, 1, 1000, origin,
             errors);
    read_float(table, "time", "max_frame_delta", s.time.max_delta, 0.001f, 10.0f, origin, errors);
    read_int(table, "time", "async_load_frames", s.time.async_load_frames, 0, 10000, origin, errors);

    if (const toml::node* node = table["game"]["package_id"].node()) {
        std::optional<std::string> id = node->value<std::string>();
        // The null test comes first, since a value that is not a string leaves nothing to
        // dereference.
        if (!id || !is_package_name(*id))
            errors.push_back(where(origin, node) +
                             ": game.package_id: expected a package name (at least two dot-separated "
                             "parts, each a letter or _ followed by letters, digits or _, "
                             "like \"com.example.game\")");
        else
            s.package_id = *id;
    }
    read_quality(table, s.quality, origin, errors);
    // Both readers stay silent on text that does not parse. That case cannot reach them, because
    // the syntax error above has already returned.
    read_ad_settings(text, origin, s.ads, errors);
    read_garage_settings(text, origin, s.garage, errors);
    if (const toml::node* node = table["developer"]["panel"].node()) {
        if (std::optional<bool> panel = node->value_exact<bool>())
            s.developer_panel = *panel;
        else
            errors.push_back(where(origin, node) + ": developer.panel: expected true or false");
    }
    return result;
}

}  // namespace

SettingsResult load_settings(const std::filesystem::path& path) {
    // Binary mode hands the bytes to the parser without newline translation on any platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SettingsResult result;
        result.errors.push_back(path.string() + ": cannot read the settings file");
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file arrives as empty text, which is valid TOML, and is then refused for its
    // missing sections.
    return parse(text.str(), path.string(), true);
}

}  // namespace hw
