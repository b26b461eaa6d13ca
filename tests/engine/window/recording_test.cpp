// Whole play sessions with the window: recordings are the same on every run and carry sound, the
// last frame is saved, touch controls are chosen, and without a display the game plays headless.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/prefs/open_preference_store.h"
#include "harness/play_session.h"
#include "window_fixture.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string and not as an error, so two missing files
// would compare equal. Callers check existence, size or content as well.
std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// A temporary folder with a playthrough file, removed at the end.
struct Session : ::testing::Test {
    void SetUp() override {
        testing::use_offscreen_drivers();
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/harvelwind-window-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    /// Options for a session on a fresh store, playing `route` (one command per line) at 320x180.
    PlayOptions options(const std::string& route, const std::string& scene) {
        // The counter gives each call its own route file, so a test can prepare two sessions
        // without the second overwriting the first one's route.
        const fs::path file = folder / ("route-" + std::to_string(++routes) + ".txt");
        // The stream is a temporary that closes at the end of this statement, so the route is
        // fully on disk before run_play reads it.
        std::ofstream(file) << route;
        PlayOptions play;
        play.content_dir = HARVELWIND_SOURCE_DIR "/content";
        play.fresh = true;
        play.quiet = true;
        play.scene = scene;
        play.playthrough = file.string();
        play.window.width = 320;
        play.window.height = 180;
        return play;
    }

    fs::path folder;
    int routes = 0;
};

TEST_F(Session, RecordingIsTheSameOnEveryRunAndHasTheSound) {
    // The music screen plays its track at once; the route drags nothing and only waits.
    PlayOptions first = options("wait 0.5\n", "music");
    first.window.record_dir = (folder / "first").string();
    // The copy keeps the same route file and settings and changes only the output folder, so any
    // difference between the recordings comes from the run itself.
    PlayOptions second = first;
    second.window.record_dir = (folder / "second").string();
    ::testing::internal::CaptureStdout();
    const int first_status = run_play(first);
    const int second_status = run_play(second);
    // The capture ends before the first assertion, so a failure can print what both sessions
    // wrote.
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(first_status, 0) << output;
    ASSERT_EQ(second_status, 0) << output;

    int frames = 0;
    for (const auto& entry : fs::directory_iterator(first.window.record_dir)) {
        const std::string name = entry.path().filename().string();
        // Only names starting with "frame-" count as pictures. The sound file in the same folder
        // is compared separately below.
        if (name.rfind("frame-", 0) != 0) continue;
        ++frames;
        const fs::path twin = fs::path(second.window.record_dir) / name;
        // Without this check a missing twin would read as empty and be reported as a picture that
        // differs.
        ASSERT_TRUE(fs::exists(twin)) << name;
        EXPECT_EQ(read_file(entry.path()), read_file(twin)) << name << " differs between the runs";
    }
    // The start frame and 30 frames of 1/60 s.
    EXPECT_EQ(frames, 31);
    EXPECT_TRUE(fs::exists(fs::path(first.window.record_dir) / "frame-000001.png"));
    EXPECT_TRUE(fs::exists(fs::path(first.window.record_dir) / "frame-000031.png"));

    const std::string wav = read_file(fs::path(first.window.record_dir) / "audio.wav");
    EXPECT_EQ(wav, read_file(fs::path(second.window.record_dir) / "audio.wav"));
    // Half a second is 22050 sample frames of 4 bytes, 88200 in all, plus the 44-byte header. The
    // start frame adds a picture but no sound, so 31 pictures go with 30 frames' worth of sound.
    ASSERT_EQ(wav.size(), 44u + 22050u * 4u) << "half a second of 44.1 kHz stereo";
    // Silence is all zero bytes, so a single non-zero byte after the header is enough to show
    // there is sound.
    bool sound = false;
    for (std::size_t at = 44; at < wav.size() && !sound; ++at)
        sound = wav[at] != 0;
    EXPECT_TRUE(sound) << "the music track is in the recording";
}

/// RMS of both channels of the 16-bit stereo WAV `wav` from `from` to `to` seconds, full scale 1.
double wav_rms(const std::string& wav, double from, double to) {
    // A WAV stores the low byte first. The casts to unsigned char keep a negative char from
    // spreading its sign over the high byte. The last cast brings the sign back: bytes 00 80 make
    // 32768, which becomes -32768.
    const auto sample = [&](std::size_t i) {
        const auto lo = static_cast<unsigned char>(wav[44 + i * 2]);
        const auto hi = static_cast<unsigned char>(wav[44 + i * 2 + 1]);
        return static_cast<std::int16_t>(lo | (hi << 8));
    };
    // Seconds become whole sample frames first and are then doubled, so the range always starts on
    // a left value: 1.0 s is index 88200. The times must not be negative, and the string must hold
    // at least the 44-byte header.
    const auto first = static_cast<std::size_t>(from * 44100.0) * 2;
    // The end is cut to what the file holds, so rounding in the caller's duration cannot read past
    // the data.
    const auto last = std::min(static_cast<std::size_t>(to * 44100.0) * 2, (wav.size() - 44) / 2);
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i)
        sum += static_cast<double>(sample(i)) * sample(i);
    // An empty range gives 0 and avoids dividing by zero. Dividing by 32768 makes the lowest
    // 16-bit value exactly full scale.
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) / 32768.0 : 0.0;
}

TEST_F(Session, ARecordedDriveHasTheEngineAtIdleAndLouderAtFullThrottle) {
    // The last two commands fix the timing that is measured below: the recording ends with 2.5 s
    // of throttle, after 1.5 s with no key held. The notice is clicked only if it shows, so the
    // route works either way.
    PlayOptions drive = options(
        "wait-until active Canvas/Asli --timeout 60\n"
        "wait-until inactive Canvas/Countdown --timeout 10\n"
        "if active Notice/Panel click \"Got it\"\n"
        "wait 1.5\n"
        "hold W 2.5\n",
        "DemoGlobalMap");
    // A store that arrived through the scene change: the map skips its 30 s intro flight.
    drive.fresh = false;
    drive.prefs_path = (folder / "progress.db").string();
    {
        Log log;
        // The value has to be in the store before run_play opens the same path, and the session
        // must not be a fresh one, or the value would not count.
        open_preference_store(drive.prefs_path, log)->set_int("scenchang", 1);
    }
    drive.window.width = 160;
    drive.window.height = 90;
    drive.window.record_dir = (folder / "drive").string();
    ::testing::internal::CaptureStdout();
    const int status = run_play(drive);
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << output;
    const std::string wav = read_file(fs::path(drive.window.record_dir) / "audio.wav");
    // Four bytes make a stereo frame and 44100 frames a second, so 176400 bytes of data are one
    // second.
    const double end = static_cast<double>(wav.size() - 44) / 4.0 / 44100.0;
    // Measured back from the end, the idle stretch runs from 4.0 s to 2.5 s. This window stays 0.2
    // s and 0.3 s inside it, so neither the route's earlier steps nor the throttle get in.
    const double idle = wav_rms(wav, end - 3.8, end - 2.8);
    // The key has been held for 1.7 s when this window starts, so the engine has had time to rev
    // up.
    const double full = wav_rms(wav, end - 0.8, end);
    RecordProperty("idle_rms", std::to_string(idle));
    RecordProperty("full_throttle_rms", std::to_string(full));
    // This floor also gives the next check its meaning: with an idle level of 0, any level at all
    // would be "1.5 times louder". 0.003 of full scale is about 98 steps of a 16-bit sample.
    EXPECT_GE(idle, 0.003) << "the engine is heard at idle";
    EXPECT_GE(full, 1.5 * idle) << "and louder at full throttle";
}

TEST_F(Session, ScreenshotIsTheLastFrameAsPng) {
    PlayOptions play = options("wait 0.1\n", "");
    // The test does not create the "shots" folder, so saving the picture has to do it.
    play.window.screenshot = (folder / "shots" / "last.png").string();
    ::testing::internal::CaptureStdout();
    const int status = run_play(play);
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << output;
    const std::string png = read_file(play.window.screenshot);
    // The checks below index bytes up to 23, so the size is asserted first.
    ASSERT_GT(png.size(), 100u);
    // A PNG starts with the byte 0x89 and then the letters, hence the offset of 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height of the IHDR chunk, big-endian at bytes 16..23.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // 320 is stored as the bytes 0, 0, 1, 64, which is 256 + 64.
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 180u);
    EXPECT_NE(output.find("-- last frame saved to " + play.window.screenshot), std::string::npos) << output;
}

TEST_F(Session, TouchModeSwitchesTheOnFootSceneToItsTouchControls) {
    PlayOptions play = options("wait 0.1\n", "on-foot");
    // The line about the touch controls is looked for on stdout, so the session must not be quiet.
    play.quiet = false;
    play.window.touch = true;
    play.window.screenshot = (folder / "touch.png").string();
    ::testing::internal::CaptureStdout();
    const int status = run_play(play);
    const std::string output = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("touch controls: Touch layout/Touch hero, Touch layout/Touch camera on; Hero, Main "
                          "Camera off"),
              std::string::npos)
        << output;

    PlayOptions desktop = options("wait 0.1\n", "on-foot");
    // The desktop run is not quiet either. Otherwise the missing line would prove nothing about
    // the controls.
    desktop.quiet = false;
    desktop.window.screenshot = (folder / "desktop.png").string();
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(run_play(desktop), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("touch controls"), std::string::npos);
}

/// Restores an environment variable when the test ends.
struct SavedVariable {
    explicit SavedVariable(const char* variable) : name(variable) {
        // The value is copied because the text getenv points to may change with a later setenv. A
        // variable that was not set leaves `saved` empty, which is different from one set to an
        // empty text.
        if (const char* value = std::getenv(variable)) saved = value;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~SavedVariable() {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    // Only the pointer is kept, so the name has to outlive this object. The tests pass string
    // literals.
    const char* name;
    std::optional<std::string> saved;
};

TEST_F(Session, WithoutADisplayTheWindowSaysSoAndTheGamePlaysHeadless) {
    // The values are saved before the lines below remove them. With all three gone, neither a
    // chosen driver nor a display server is named in the environment.
    SavedVariable driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    PlayOptions play = options("click Start\nwait-until scene loading --timeout 5\n", "");
    play.window.window = true;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int status = run_play(play);
    const std::string output = ::testing::internal::GetCapturedStdout();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << output << errors;
    EXPECT_NE(
        errors.find("window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing headless"),
        std::string::npos)
        << errors;
    // This searches for a second "window: " after the first. If there is none at all, npos + 1
    // wraps to 0, and the search from the start finds nothing either.
    EXPECT_EQ(errors.find("window: ", errors.find("window: ") + 1), std::string::npos)
        << "one line: " << errors;
    EXPECT_NE(output.find("-- played"), std::string::npos) << output;
}

TEST_F(Session, WithoutADisplayAWindowsScreenshotIsDrawnOffscreenAndItsSecondsKept) {
    SavedVariable driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The route would wait 30 s, so only the limit of 0.5 s can end this session early. The 31
    // frames reported are the start frame and 30 frames of 1/60 s.
    PlayOptions play = options("wait 30\n", "");
    play.window.window = true;
    play.window.seconds = 0.5f;
    play.window.screenshot = (folder / "no-display.png").string();
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int status = run_play(play);
    const std::string output = ::testing::internal::GetCapturedStdout();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << output << errors;
    EXPECT_EQ(read_file(play.window.screenshot).substr(1, 3), "PNG") << output << errors;
    EXPECT_NE(
        errors.find("window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing headless, "
                    "drawing the files asked for offscreen"),
        std::string::npos)
        << errors;
    EXPECT_NE(output.find("-- played 0.5 s in 31 frames"), std::string::npos) << output;
    EXPECT_NE(output.find("-- stopped after --seconds 0.5"), std::string::npos) << output;
}

TEST_F(Session, AScreenshotThatCannotBeDrawnFailsBeforePlayingAndSaysWhy) {
    SavedVariable driver("SDL_VIDEODRIVER");
    // No video driver has this name, so SDL cannot start its video and no picture can be drawn,
    // offscreen or not.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // The outcome has to be the same whether a window was asked for or only the screenshot.
    for (const bool window : {false, true}) {
        PlayOptions play = options("wait 0.1\n", "");
        play.window.window = window;
        play.window.screenshot = (folder / "never.png").string();
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int status = run_play(play);
        const std::string output = ::testing::internal::GetCapturedStdout();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        // Status 2 and the missing "-- played" line together show that the session gave up before
        // its first frame, and did not play and then fail to save.
        EXPECT_EQ(status, 2) << output << errors;
        EXPECT_FALSE(fs::exists(play.window.screenshot));
        EXPECT_NE(output.find("play: no window to draw --screenshot in ("), std::string::npos) << output;
        EXPECT_EQ(output.find("-- played"), std::string::npos) << "nothing was played: " << output;
    }
}

}  // namespace
}  // namespace hw
