// Reading the [garage] and [android] sections with toml++.

#include "engine/settings/garage_settings.h"

#include <toml++/toml.h>
#include <set>

#include "engine/android/store_apps.h"
#include "engine/app/web_address.h"

namespace hw {

namespace {

// Reads two optional values, a web address and a list of package ids, from a TOML text into
// GarageSettings. read_garage_settings parses the text and hands the same table to both readers,
// which work independently, so a problem in one does not hold back the other. Each reader writes
// its field only after its whole value has passed, so a rejected value leaves the default in place
// and adds at least one message.
std::string where(const std::string& origin, const toml::node& node) {
    const auto& source = node.source();
    return origin + ":" + std::to_string(source.begin.line) + ":" + std::to_string(source.begin.column);
}

std::string known_apps_text() {
    std::string text;
    for (const StoreApp& app : kKnownStoreApps) {
        if (!text.empty()) text += ", ";
        text += "\"" + std::string(app.package) + "\"";
    }
    return text;
}

void read_social_page(const toml::table& table, const std::string& origin, GarageSettings& out,
                      std::vector<std::string>& errors) {
    const toml::node* node = table["garage"]["social_page"].node();
    if (!node) return;
    std::optional<std::string> url = node->value<std::string>();
    // An empty problem text means the address is accepted. A value that is not a string never
    // reaches the address check and gets a reason of its own.
    const std::string problem = url ? web_address_problem(*url) : "not a text";
    if (!problem.empty()) {
        errors.push_back(where(origin, *node) + ": garage.social_page: expected an http or https address (" +
                         problem + ")");
        return;
    }
    out.social_page_url = *url;
}

void read_installed_apps(const toml::table& table, const std::string& origin, GarageSettings& out,
                         std::vector<std::string>& errors) {
    const toml::node* node = table["android"]["installed_store_apps"].node();
    if (!node) return;
    const toml::array* list = node->as_array();
    if (!list) {
        errors.push_back(where(origin, *node) +
                         ": android.installed_store_apps: expected a list of package ids");
        return;
    }
    // Entries are gathered here first, so that one bad entry cannot leave a half-filled list in
    // `out`.
    std::vector<std::string> apps;
    std::set<std::string> seen;
    bool ok = true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const toml::node& item = *list->get(i);
        const std::string key = "android.installed_store_apps[" + std::to_string(i) + "]";
        std::optional<std::string> package = item.value<std::string>();
        // The known-app test comes first, so an unknown id listed twice gives this message twice
        // and never the duplicate one.
        if (!package || !find_store_app(*package)) {
            errors.push_back(where(origin, item) + ": " + key + ": expected one of " + known_apps_text());
            ok = false;
        } else if (!seen.insert(*package).second) {
            errors.push_back(where(origin, item) + ": " + key + ": \"" + *package + "\" is listed twice");
            ok = false;
        } else {
            apps.push_back(*package);
        }
    }
    // All or nothing: an accepted list replaces the earlier one in file order, and an empty list
    // clears it.
    if (ok) out.installed_store_apps = std::move(apps);
}

}  // namespace

void read_garage_settings(std::string_view text, const std::string& origin, GarageSettings& out,
                          std::vector<std::string>& errors) {
    toml::table table;
    try {
        table = toml::parse(text, origin);
    } catch (const toml::parse_error&) {
        return;
    }
    read_social_page(table, origin, out, errors);
    read_installed_apps(table, origin, out, errors);
}

}  // namespace hw
