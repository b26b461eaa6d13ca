#pragma once
// The garage's settings: the social page address ([garage]) and the store apps the desktop
// Android model treats as installed ([android]).

#include <string>
#include <string_view>
#include <vector>

namespace hw {

/// Values of the [garage] and [android] sections of the settings file.
struct GarageSettings {
    /// [garage] social_page: the web address the social reward opens (http or https).
    std::string social_page_url = "https://www.instagram.com/drostak.games/";
    /// [android] installed_store_apps: package ids of the store apps that count as installed on a
    /// desktop run; each must be a store app the model knows. None by default.
    std::vector<std::string> installed_store_apps;
};

/// Reads the [garage] and [android] sections of the settings text `text` into `out`, appending a
/// message per malformed value to `errors` (each names the key and what was expected). Values
/// absent from the text keep their defaults. A text that does not parse adds nothing: the
/// caller reports that.
void read_garage_settings(std::string_view text, const std::string& origin, GarageSettings& out,
                          std::vector<std::string>& errors);

}  // namespace hw
