#pragma once
// The Android store apps the desktop model knows: which links and actions each one takes.

#include <array>
#include <string_view>

namespace hw {

/// Action text of android.content.Intent.ACTION_VIEW.
inline constexpr std::string_view kActionView = "android.intent.action.VIEW";
/// Action text of android.content.Intent.ACTION_EDIT.
inline constexpr std::string_view kActionEdit = "android.intent.action.EDIT";

/// One store app: its package id, the link scheme its activities take and the intent actions
/// they answer.
struct StoreApp {
    std::string_view package;
    std::string_view scheme;
    std::array<std::string_view, 2> actions;  ///< "" marks an unused entry
};

/// Every store app the model knows: Bazaar ("bazaar:" links, view and edit) and Myket
/// ("myket:" links, view).
inline constexpr std::array<StoreApp, 2> kKnownStoreApps{{
    {"com.farsitel.bazaar", "bazaar", {kActionView, kActionEdit}},
    {"ir.mservices.market", "myket", {kActionView, ""}},
}};

/// The known store app with package id `package`, or nullptr.
constexpr const StoreApp* find_store_app(std::string_view package) {
    for (const StoreApp& app : kKnownStoreApps)
        if (app.package == package) return &app;
    return nullptr;
}

}  // namespace hw
