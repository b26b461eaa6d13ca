// The page's log: each level of the game's log reaches the browser console's method of that level
// (not all of them console.warn), and the player is told in the page of what went wrong.

#include "browser_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hw {
namespace {

TEST(BrowserLog, EachLevelGoesToItsOwnConsoleMethodAndTroubleIsToldInThePage) {
    std::vector<std::string> console;
    std::vector<std::string> told;
    Log log;
    log.add_sink(std::make_shared<web::BrowserLogSink>(
        [&](std::string_view method, std::string_view text) {
            console.push_back(std::string(method) + ": " + std::string(text));
        },
        [&](std::string_view text) { told.emplace_back(text); }));
    log.info("scene \"garage\" loaded");
    log.warning("ads: no fill");
    log.error("preference store \"/progress/progress.db\" was damaged");
    EXPECT_EQ(console,
              (std::vector<std::string>{"info: scene \"garage\" loaded", "warn: ads: no fill",
                                        "error: preference store \"/progress/progress.db\" was damaged"}));
    EXPECT_EQ(told, (std::vector<std::string>{"ads: no fill",
                                              "preference store \"/progress/progress.db\" was damaged"}));

    std::vector<std::string> quiet;
    web::BrowserLogSink console_only(
        [&](std::string_view method, std::string_view) { quiet.emplace_back(method); });
    console_only.write(LogLevel::kError, "no page notice asked for");
    EXPECT_EQ(quiet, std::vector<std::string>{"error"});
}

}  // namespace
}  // namespace hw
