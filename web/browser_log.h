#pragma once
// The game's log in a browser tab: each level on the console method of the same name, and what the
// player must know (the progress store's trouble) told in the page too.

#include <functional>
#include <string_view>
#include <utility>

#include "platform/log.h"

namespace hw::web {

/// The browser console's method for a log line at `level`: "info", "warn" or "error". The game's
/// printed output (the C standard output) is what goes to console.log.
constexpr std::string_view console_method(LogLevel level) {
    switch (level) {
        case LogLevel::kInfo:
            return "info";
        case LogLevel::kWarning:
            return "warn";
        case LogLevel::kError:
            return "error";
    }
    return "info";
}

/// A log sink for the page: every line goes to `console(method, text)` with its level's method;
/// with `tell` set, warnings and errors also go to `tell(text)`, the page's notice to the player.
class BrowserLogSink final : public LogSink {
public:
    using Console = std::function<void(std::string_view method, std::string_view text)>;
    using Tell = std::function<void(std::string_view text)>;

    explicit BrowserLogSink(Console console, Tell tell = {})
        : console_(std::move(console)), tell_(std::move(tell)) {}

    void write(LogLevel level, std::string_view text) override {
        if (console_) console_(console_method(level), text);
        if (tell_ && level != LogLevel::kInfo) tell_(text);
    }

private:
    Console console_;
    Tell tell_;
};

}  // namespace hw::web
