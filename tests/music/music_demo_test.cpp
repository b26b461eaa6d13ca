// The headless music screen with the bundled piece: the now-playing line ticks once a second of
// real time, at any time scale, and the visualizer moves with the music.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "music/MusicVisulizer.h"
#include "music/NowPlaying.h"
#include "music/register_music_scripts.h"
#include "support/music_demo.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Loads the music scene, steps it frame by frame and checks what the screen shows: the now-playing
// text, the length bar and the big circle's width. The scene is added first, then listed in the
// build list, then loaded by name. A frame is 1/64 s, which a float holds exactly, so 64 frames
// add up to one second without rounding and a tick can be pinned to a single frame.
constexpr float kFrame = 1.0f / 64.0f;
constexpr int kFramesPerSecond = 64;
const std::string kPiece = HARVELWIND_SOURCE_DIR "/content/audio/harvelwind-drive.wav";

TEST(MusicDemo, TheNowPlayingLineTicksOnceASecondWhileTheCirclesMove) {
    // At scale 0 game time stands still, so the same expectations hold in both passes just if
    // text, bar and circle follow real time.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        TestWorld t;
        register_music_scripts(t.world.scripts());
        add_music_scene<MusicVisulizer, NowPlaying>(t.world, kPiece);
        t.world.set_build_list({"music"});
        t.world.load_scene("music");
        t.world.set_time_scale(scale);

        // A text is stored when it differs from the last one, together with its frame, so 192
        // frames shrink to three entries.
        std::vector<std::string> lines;
        std::vector<int> change_frames;
        float widest = 0.0f;
        for (int frame = 1; frame <= 3 * kFramesPerSecond; ++frame) {
            t.world.step(kFrame);
            const std::string line = t.world.find("Canvas/NowPlaying")->get_component<Text>()->text();
            if (lines.empty() || lines.back() != line) {
                lines.push_back(line);
                change_frames.push_back(frame);
            }
            widest = std::max(widest, t.world.find("BigCircle")->local_scale().x);
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"1.  harvelwind-drive (00:00/00:12)",
                                                   "1.  harvelwind-drive (00:01/00:12)",
                                                   "1.  harvelwind-drive (00:02/00:12)"}));
        // Frame n shows the position after n - 1 frames: 64/64 = 1 s appears at frame 65, 2 s at
        // frame 129, and the bar ends at 191/64 = 2.984375 s.
        EXPECT_EQ(change_frames, (std::vector<int>{1, 1 + kFramesPerSecond, 1 + 2 * kFramesPerSecond}));
        const Slider* bar = t.world.find("Canvas/MusicLength")->get_component<Slider>();
        EXPECT_FLOAT_EQ(bar->max_value(), 12.0f);
        EXPECT_NEAR(bar->value(), (3 * kFramesPerSecond - 1) * kFrame, 1e-4f);
        EXPECT_GT(widest, 1.01f) << "the hi-hat's noise reaches bin 62";
        EXPECT_TRUE(t.log->texts(LogLevel::kWarning).empty());
        EXPECT_TRUE(t.log->texts(LogLevel::kError).empty());
    }
}

TEST(MusicDemo, AMissingPieceLeavesTheScreenShowingDashes) {
    TestWorld t;
    add_music_scene<MusicVisulizer, NowPlaying>(t.world,
                                                HARVELWIND_SOURCE_DIR "/content/audio/no-such-piece.wav");
    t.world.set_build_list({"music"});
    t.world.load_scene("music");
    // Three frames against one expected error: the failed load is reported once, not again on each
    // frame.
    t.frames(3, kFrame);
    EXPECT_EQ(t.world.find("Canvas/NowPlaying")->get_component<Text>()->text(), "-----------------");
    EXPECT_EQ(t.log->count(LogLevel::kError), 1u);
}

}  // namespace
}  // namespace hw
