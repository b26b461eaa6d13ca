// The now-playing line: track number from 1, minutes and seconds truncated, three-digit
// minutes, the dashes with no track, the slider's value set before its maximum, and a scene
// without a playlist manager.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/install_audio.h"
#include "music/NowPlaying.h"
#include "music/register_music_scripts.h"
#include "platform/audio/music_playlist_manager.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A playlist manager on "Music" (not playing by itself) and the display on "Canvas".
struct NowPlayingFixture {
    // With `with_manager` false the pointer stays null, which rules out `show`; the display is
    // still built and wired.
    explicit NowPlayingFixture(bool with_manager = true) {
        install_audio(t.world);
        register_music_scripts(t.world.scripts());
        // Awake is held back until the constructor returns, so `play_on_start` is already off, the
        // clips are listed and the display has its text and slider.
        auto scope = t.world.build_scope();
        if (with_manager) {
            manager = &t.world.create_object("Music").add_script<MusicPlaylistManager>();
            manager->play_on_start = false;
            // The first entry spells out std::pair so that the list's element type can be deduced;
            // the other entries are then converted to it.
            for (auto [name, length] : {std::pair{"Intro", 100.0f},
                                        {"Coast Road", 120.0f},
                                        {"Night Drive", 203.4f},
                                        {"Long Haul", 6000.0f}})
                manager->clips.push_back(std::make_shared<AudioClip>(AudioClip{name, length}));
        }
        GameObject& canvas = t.world.create_object("Canvas");
        text = &canvas.add_component<Text>();
        slider = &canvas.add_component<Slider>();
        auto& display = canvas.add_script<NowPlaying>();
        display.nowPlayingText = text;
        display.musicLength = slider;
    }
    /// Plays `track` from `position` seconds and runs one frame in which no time passes.
    void show(int track, float position) {
        // The track is chosen before the position is set, so the position applies to the new
        // track. The zero-length step then updates the display without moving playback on.
        manager->play_track(track);
        manager->audio_source().set_time(position);
        t.world.step(0.0f);
    }
    TestWorld t;
    MusicPlaylistManager* manager = nullptr;
    Text* text = nullptr;
    Slider* slider = nullptr;
};

TEST(NowPlaying, TheLineShowsNumberNamePositionAndLength) {
    struct Case {
        int track;
        float position;
        const char* line;
    };
    // Fractions are dropped from both times: 75.9 seconds reads 01:15, and the length of 203.4
    // seconds reads 03:23.
    const Case cases[] = {
        {2, 75.9f, "3.  Night Drive (01:15/03:23)"},
        {0, 59.99f, "1.  Intro (00:59/01:40)"},  // truncated, never rounded
        {0, 0.0f, "1.  Intro (00:00/01:40)"},
        {1, 119.999f, "2.  Coast Road (01:59/02:00)"},
        {3, 5999.9f, "4.  Long Haul (99:59/100:00)"},  // minutes go past 99, never to hours
        {3, 6000.0f, "4.  Long Haul (100:00/100:00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NowPlayingFixture f;
        f.show(c.track, c.position);
        EXPECT_EQ(f.text->text(), c.line);
        // A second update is needed before the slider is checked. In the first one the value is
        // still limited by the slider's old maximum of 1, and the track's length becomes the
        // maximum only afterwards.
        f.t.world.step(0.0f);
        EXPECT_FLOAT_EQ(f.slider->max_value(), f.manager->track_length());
        EXPECT_FLOAT_EQ(f.slider->value(), c.position);
    }
}

TEST(NowPlaying, WithNoTrackSelectedTheLineIsDashesAndTheSliderKeepsItsState) {
    NowPlayingFixture f;
    // The maximum has to be raised first; under the initial maximum of 1 the value 42 would be cut
    // down to 1.
    f.slider->set_max_value(50.0f);
    f.slider->set_value(42.0f);
    f.t.frames(2);
    EXPECT_EQ(f.text->text(), "-----------------");
    EXPECT_EQ(f.text->text().size(), 17u);
    EXPECT_FLOAT_EQ(f.slider->value(), 42.0f);
    EXPECT_FLOAT_EQ(f.slider->max_value(), 50.0f);

    f.show(1, 10.0f);
    // Track index 1 stays selected while the list shrinks to one entry, so the index now lies past
    // its end. The display must fall back to dashes without logging an error.
    f.manager->clips.resize(1);
    f.t.frames(1);
    EXPECT_EQ(f.text->text(), "-----------------") << "the selected number left the playlist";
    EXPECT_EQ(f.t.log->count(LogLevel::kError), 0u);
}

TEST(NowPlaying, TheSliderValueIsSetBeforeItsMaximum) {
    NowPlayingFixture f;
    // The value 90 meets the old maximum of 1 and is held there, and then the maximum becomes 100.
    // The next frame sets 90 again and this time it fits.
    f.show(0, 90.0f);
    EXPECT_FLOAT_EQ(f.slider->value(), 1.0f) << "the slider's first maximum is 1";
    f.t.world.step(0.0f);
    EXPECT_FLOAT_EQ(f.slider->value(), 90.0f);
    EXPECT_FLOAT_EQ(f.slider->max_value(), 100.0f);

    f.show(2, 150.0f);
    EXPECT_FLOAT_EQ(f.slider->value(), 100.0f) << "held at the previous track's length for one frame";
    EXPECT_FLOAT_EQ(f.slider->max_value(), 203.4f);
    f.t.world.step(0.0f);
    EXPECT_FLOAT_EQ(f.slider->value(), 150.0f);

    // Going from 203.4 to 100 seconds needs no second frame, because 30 lies below both the old
    // and the new maximum.
    f.show(0, 30.0f);
    EXPECT_FLOAT_EQ(f.slider->value(), 30.0f) << "a shorter track's position fits at once";
    EXPECT_FLOAT_EQ(f.slider->max_value(), 100.0f);
}

TEST(NowPlaying, TheLineFollowsPlaybackAndTrackChanges) {
    NowPlayingFixture f;
    f.manager->clips.resize(2);
    // The entry is replaced by a 1.5 second clip so that its end falls within the run. Its length
    // is truncated too and reads 00:01.
    f.manager->clips[0] = std::make_shared<AudioClip>(AudioClip{"Short", 1.5f});
    f.manager->play();
    std::vector<std::string> lines;
    // Twelve quarter-second steps make 3 seconds. The first track uses 1.5 of them, which leaves
    // the second enough time to reach 00:01 but not 00:02.
    for (int frame = 0; frame < 12; ++frame) {
        f.t.world.step(0.25f);
        if (lines.empty() || lines.back() != f.text->text()) lines.push_back(f.text->text());
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"1.  Short (00:00/00:01)", "1.  Short (00:01/00:01)",
                                        "2.  Coast Road (00:00/02:00)", "2.  Coast Road (00:01/02:00)"}));
}

TEST(NowPlaying, ASceneWithoutAPlaylistManagerLogsEachFrame) {
    NowPlayingFixture f(false);
    f.t.frames(2);
    EXPECT_EQ(f.t.log->texts(LogLevel::kError),
              std::vector<std::string>(
                  2, "NowPlaying on \"Canvas\" in update: no MusicPlaylistManager in the scene"));
    // The text keeps its initial empty string: without a manager the update does not even write
    // the dashes.
    EXPECT_EQ(f.text->text(), "");
}

}  // namespace
}  // namespace hw
