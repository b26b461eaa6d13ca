#pragma once
// The application of a desktop run: web addresses go to the system's opener.

#include <string>
#include <string_view>

#include "platform/application.h"

namespace hw {

/// Hands each accepted web address to the opener program (`xdg-open` by default) as its single
/// argument, started with fork and exec, never through a shell, and not waited for. Each address
/// is logged as "open url <address>"; a refused address, a missing opener or a failed start is
/// one warning. Installed by install_application.
class DesktopApplication final : public Application {
public:
    /// An application whose opener is `opener`: a program name looked up on PATH, or a path.
    DesktopApplication(World& world, AppInfo info, std::string opener = "xdg-open");

    void open_url(std::string_view url) override;

private:
    std::string opener_;
};

}  // namespace hw
