#pragma once
// The application of headless and test runs: web addresses are recorded and logged, never opened.

#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"

namespace hw {

/// Records every web address the game asks to open and logs it as "open url <address> (headless)";
/// refused addresses get a warning and are not recorded. Installed by install_application.
class HeadlessApplication final : public Application {
public:
    using Application::Application;

    void open_url(std::string_view url) override;
    /// The addresses accepted so far, in order.
    const std::vector<std::string>& opened_urls() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace hw
