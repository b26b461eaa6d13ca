#pragma once
// The game's settings file (content/settings.toml): build list, frame loop, identity, quality levels.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/ad_settings.h"
#include "engine/settings/garage_settings.h"
#include "platform/render/quality_settings.h"
#include "platform/world.h"

namespace hw {

/// Everything read from the settings file. Later services add their own sections.
struct Settings {
    std::vector<std::string> build_list;  ///< scene names by build index
    TimeSettings time;                    ///< fixed step, catch-up cap, background-load pace
    std::string package_id = "com.drostak.Harvelwind";
    QualityLevels quality;         ///< graphics quality levels and the one in force at start
    AdSettings ads;                ///< the ad network's key and zones, and the simulated network
    GarageSettings garage;         ///< social page address and the store apps counted as installed
    bool developer_panel = false;  ///< [developer] panel: show the scenes' developer panels
};

/// Outcome of reading a settings file: the values, or every problem found (each names the
/// key and what was expected).
struct SettingsResult {
    Settings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Longest package name the stores accept.
inline constexpr std::size_t kMaxPackageNameLength = 255;

/// True when `text` is an app package name as the stores take it: at least two parts joined by
/// dots, each an ASCII letter or _ followed by letters, digits or _, at most 255 bytes in all.
/// Store links join it unescaped, so nothing else may reach them.
bool is_package_name(std::string_view text);

/// The sections a game's settings file must have, with what they hold: [scenes] (the build list)
/// and [ads] (the ad network's application key and zone ids, which have no built-in values). Every
/// other section may be absent and then keeps its defaults: [game], [time], [quality], [garage],
/// [android], [ads.simulation], [developer].
struct NeededSection {
    const char* name;
    const char* holds;
};
/// The needed sections, in the order their absence is reported.
const std::vector<NeededSection>& needed_settings_sections();

/// Reads and validates the game's settings file at start-up: a missing needed section is an error
/// naming it (one per section). Never throws; an unreadable file is one error.
SettingsResult load_settings(const std::filesystem::path& path);
/// Reads and validates settings from text (for tests: a fragment may leave sections out; only
/// the build list is required); `origin` names the source in messages.
SettingsResult parse_settings(std::string_view text, const std::string& origin);

}  // namespace hw
