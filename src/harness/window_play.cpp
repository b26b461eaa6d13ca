// The play session's window: opening it, playing by hand, and the files written at the end.

#include "harness/window_play.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#if HARVELWIND_HAS_WINDOW
#include "engine/prefs/open_preference_store.h"
#include "engine/window/window_view.h"
#include "harness/realtime_pacer.h"
#endif

namespace hw {

// Leaves `options` untouched unless the whole text is valid.
bool parse_window_size(const std::string& text, WindowPlayOptions& options, std::string& error) {
    const std::size_t x = text.find_first_of("xX");
    int width = 0, height = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Needs a separator with something before it; the check also keeps the pointers below inside
    // the text.
    bool ok = x != std::string::npos && x > 0;
    if (ok) {
        // from_chars stops at the first character that is no digit, so the end pointers must match
        // as well: "1280x720p" reads 720 but stops at the "p" and is refused. An empty height, as
        // in "1280x", is an error of its own.
        auto [w_end, w_error] = std::from_chars(begin, begin + x, width);
        auto [h_end, h_error] = std::from_chars(begin + x + 1, end, height);
        ok = w_error == std::errc() && h_error == std::errc() && w_end == begin + x && h_end == end;
    }
    constexpr int kLargest = 16384;
    // from_chars accepts a minus sign, so the lower bound is what turns down "-5x720".
    if (!ok || width < 1 || height < 1 || width > kLargest || height > kLargest) {
        error =
            "--size: expected WIDTHxHEIGHT in pixels, each 1 to 16384 (like 1280x720), not \"" + text + "\"";
        return false;
    }
    options.width = width;
    options.height = height;
    return true;
}

#if HARVELWIND_HAS_WINDOW

namespace {

/// The window of a play session, over the engine's window view.
class ViewSession final : public WindowSession {
public:
    ViewSession(World& world, WindowPlayOptions options, std::unique_ptr<window::WindowView> view, bool quiet)
        : world_(world), options_(std::move(options)), view_(std::move(view)), quiet_(quiet) {}

    // Runs frames until the game quits, the window closes or the requested seconds have been
    // played. A live session is paced and uses measured frame times; otherwise each frame has the
    // fixed length and the loop runs unpaced.
    void play_by_hand(float frame) override {
        const bool paced = live();
        RealtimePacer pacer(frame, paced);
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        double played = 0.0;
        while (!world_.quit_requested() && !view_->closed()) {
            // `played` is a sum of many small steps, and the tolerance keeps rounding from adding
            // an extra frame at the end.
            if (options_.seconds && played >= static_cast<double>(*options_.seconds) - 1e-9) break;
            // Waits before the clock is read, so the measured time includes the sleep.
            pacer.wait();
            float dt = frame;
            if (paced) {
                // A person plays: the frame lasts as long as it really took (the world caps it).
                const Clock::time_point now = Clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
                // Falls back to the nominal length when the clock has not advanced between two
                // frames.
                if (!(dt > 0.0f)) dt = frame;
            }
            // Only frames for which run_frame returns true count towards the time limit.
            if (view_->run_frame(dt)) played += dt;
        }
    }

    // A window alone is live, but recording makes it fixed-step unless realtime is asked for.
    bool live() const override { return options_.realtime || (options_.window && !options_.recording()); }

    // The timing goes to stderr and stays out of the transcript. A screenshot that cannot be saved
    // makes the result false, but the recording is still reported.
    bool finish(Transcript& transcript) override {
        bool ok = true;
        if (!quiet_)
            std::fprintf(stderr, "window: first frame shown %.0f ms after the window began to open\n",
                         view_->first_frame_ms());
        if (!options_.screenshot.empty()) {
            std::string error;
            if (view_->save_frame(options_.screenshot, error)) {
                transcript.line("-- last frame saved to " + options_.screenshot);
            } else {
                transcript.line("screenshot: " + error);
                ok = false;
            }
        }
        if (options_.recording())
            transcript.line("-- recorded " + std::to_string(view_->frames_recorded()) +
                            " frames and audio.wav in " + options_.record_dir);
        return ok;
    }

private:
    World& world_;
    WindowPlayOptions options_;
    std::unique_ptr<window::WindowView> view_;
    bool quiet_;
};

}  // namespace

// An empty string means that a window can be tried. A non-empty SDL_VIDEODRIVER is enough even
// when no display is found, because SDL then uses the driver it names.
std::string no_window_reason() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (window::display_available() || (driver && *driver)) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

// Builds the view's configuration from the options and wraps the opened view in a session. The
// session refers to `world`, which must outlive it, but keeps its own copy of the options.
std::unique_ptr<WindowSession> open_window_session(World& world, const WindowPlayOptions& options,
                                                   const std::string& content_dir, bool quiet,
                                                   std::string& error) {
    window::ViewConfig config;
    config.window.width = options.width;
    config.window.height = options.height;
    config.window.fullscreen = options.fullscreen;
    config.window.gles = options.gles;
    // Files can be drawn without a display; playing by hand needs one.
    config.window.offscreen_without_display = !options.window || options.recording();
    // Only --window is for watching: files alone are drawn in a hidden window, as fast as it goes.
    config.window.hidden = !options.window;
    config.touch = options.touch;
    // The same condition as ViewSession::live(), repeated because the session does not exist yet.
    // Change both together, or sound and pacing will disagree.
    config.sound = options.realtime || (options.window && !options.recording());
    config.models_dir = (std::filesystem::path(content_dir) / "models").string();
    config.record_dir = options.record_dir;
    // Screenshots taken from the view go into a folder beside the default preference store, apart
    // from the single file named in `options.screenshot`.
    config.screenshot_dir = default_store_path().parent_path() / "screenshots";
    std::unique_ptr<window::WindowView> view = window::WindowView::open(world, config, error);
    if (!view) return nullptr;
    if (!quiet)
        std::fprintf(stderr, "window: %dx%d on %s\n", options.width, options.height,
                     view->describe().c_str());
    return std::make_unique<ViewSession>(world, options, std::move(view), quiet);
}

#else

std::string no_window_reason() {
    return "this build has no window (built with HARVELWIND_WINDOW=OFF)";
}

// Has the same signature as the version with a window, so callers need no conditional code; it
// returns nullptr with the reason in `error`.
std::unique_ptr<WindowSession> open_window_session(World&, const WindowPlayOptions&, const std::string&, bool,
                                                   std::string& error) {
    error = no_window_reason();
    return nullptr;
}

#endif

}  // namespace hw
