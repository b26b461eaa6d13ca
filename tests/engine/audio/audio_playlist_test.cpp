// The music playlist manager: the scene's instance, track selection, playing on through the
// playlist, position and length, and refused requests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/install_audio.h"
#include "platform/audio/music_playlist_manager.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Builds clips that carry a name and a length but no samples, and drives MusicPlaylistManager
// scripts with them in a TestWorld. PlaylistFixture installs the audio service first, then adds
// managers with their playlists. A test selects tracks by call or lets frames play them out, and
// reads the outcome from the manager, from the AudioSource it drives and from the world's log.
// Time moves only when a test steps the world, so the frame at which a track changes can be stated
// exactly.
std::vector<std::shared_ptr<const AudioClip>> placeholders(const std::vector<float>& lengths) {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // Names count from 0, as track numbers do: the size is read before the clip is added, so the
    // first is "track 0".
    for (float length : lengths)
        clips.push_back(
            std::make_shared<AudioClip>(AudioClip{"track " + std::to_string(clips.size()), length}));
    return clips;
}

/// A world with the audio service; managers made on objects of their own.
struct PlaylistFixture {
    // Comes before any manager is added, because instance() throws in a world without the audio
    // service.
    PlaylistFixture() { install_audio(t.world); }
    MusicPlaylistManager& add_manager(const std::string& name, const std::vector<float>& lengths,
                                      bool play_on_start = false) {
        // Held until the return, so the playlist and play_on_start are filled in while the scope
        // is still open.
        auto scope = t.world.build_scope();
        auto& manager = t.world.create_object(name).add_script<MusicPlaylistManager>();
        manager.clips = placeholders(lengths);
        manager.play_on_start = play_on_start;
        return manager;
    }
    // Owns the objects behind the references add_manager returns; they must not be used after the
    // fixture is gone.
    TestWorld t;
};

TEST(MusicPlaylist, TheSceneInstanceIsFoundOnFirstRequestThenKept) {
    PlaylistFixture f;
    EXPECT_THROW(MusicPlaylistManager::instance(f.t.world), MissingReference);
    auto& first = f.add_manager("First", {1.0f});
    // With the first manager inactive, the second is the only one the lookup may find.
    // Reactivating the first later makes two candidates, which tells a kept result from a repeated
    // search.
    first.game_object().set_active(false);
    auto& second = f.add_manager("Second", {1.0f});
    EXPECT_EQ(&MusicPlaylistManager::instance(f.t.world), &second) << "an inactive manager is not found";
    first.game_object().set_active(true);
    EXPECT_EQ(&MusicPlaylistManager::instance(f.t.world), &second) << "the found manager is kept";
    f.t.world.destroy(second.game_object().ref());
    // A frame passes between the destroy and the lookup, so the test does not require the kept
    // manager to be dropped within the same frame.
    f.t.frames(1);
    EXPECT_EQ(&MusicPlaylistManager::instance(f.t.world), &first) << "a removed manager is looked up again";
}

TEST(MusicPlaylist, WithoutAnAudioServiceThereIsNoInstance) {
    TestWorld t;
    // The manager is present and active, which leaves the missing service as the only reason for
    // the throw.
    t.world.create_object("Music").add_script<MusicPlaylistManager>();
    EXPECT_THROW(MusicPlaylistManager::instance(t.world), MissingReference);
}

TEST(MusicPlaylist, ScenesNameItMusicPlaylistManager) {
    PlaylistFixture f;
    const ScriptType* type = f.t.world.scripts().find("MusicPlaylistManager");
    // Stops the test on a failed lookup, since the next line dereferences the result.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->type, std::type_index(typeid(MusicPlaylistManager)));
}

TEST(MusicPlaylist, PlayNextAndPreviousSelectAndWrap) {
    PlaylistFixture f;
    auto& manager = f.add_manager("Music", {10.0f, 20.0f, 30.0f});
    // One frame with play_on_start off must leave the selection at -1, no track.
    f.t.frames(1);
    EXPECT_EQ(manager.current_track(), -1);
    struct Step {
        void (MusicPlaylistManager::*operation)();
        int track;
    };
    // Run in order on one manager, each step starting from the track the last one left. From -1,
    // next gives 0, 1, 2 and wraps to 0; previous wraps back to 2, then gives 1; stop keeps 1
    // selected, so play resumes that track rather than the first.
    const Step steps[] = {
        {&MusicPlaylistManager::next, 0},     {&MusicPlaylistManager::next, 1},
        {&MusicPlaylistManager::next, 2},     {&MusicPlaylistManager::next, 0},
        {&MusicPlaylistManager::previous, 2}, {&MusicPlaylistManager::previous, 1},
        {&MusicPlaylistManager::stop, 1},     {&MusicPlaylistManager::play, 1},
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        (manager.*step.operation)();
        EXPECT_EQ(manager.current_track(), step.track);
        // The source must hold the selected clip even after stop. The cast is sound because the
        // table has no negative track.
        EXPECT_EQ(manager.audio_source().clip(), manager.playlist()[static_cast<std::size_t>(step.track)]);
    }
    EXPECT_TRUE(manager.audio_source().is_playing());
    EXPECT_EQ(f.t.log->count(LogLevel::kWarning), 0u);

    // Starting from -1 is a case of its own: subtracting one would give -2, not the last track, 1
    // of 0 to 1.
    auto& fresh = f.add_manager("Other", {10.0f, 20.0f});
    f.t.frames(1);
    fresh.previous();
    EXPECT_EQ(fresh.current_track(), 1) << "previous with nothing selected takes the last track";
}

TEST(MusicPlaylist, PositionAndLengthFollowTheSource) {
    PlaylistFixture f;
    auto& manager = f.add_manager("Music", {10.0f, 20.0f});
    f.t.frames(1);
    EXPECT_FLOAT_EQ(manager.track_length(), 0.0f) << "no clip loaded yet";
    EXPECT_FLOAT_EQ(manager.playback_position(), 0.0f);
    manager.play_track(1);
    // Five frames of 0.1 s add up to 0.5 s; the tolerance covers the rounding of repeated float
    // additions.
    f.t.frames(5, 0.1f);
    EXPECT_FLOAT_EQ(manager.track_length(), 20.0f);
    EXPECT_NEAR(manager.playback_position(), 0.5f, 1e-5f);
    // Moved on the source behind the manager's back: the manager must report the source's time,
    // not a clock of its own.
    manager.audio_source().set_time(12.5f);
    EXPECT_FLOAT_EQ(manager.playback_position(), 12.5f);
}

TEST(MusicPlaylist, AnEndedTrackGivesWayToTheNextAndThePlaylistLoops) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        PlaylistFixture f;
        // At 0.125 s a step, track 0 lasts four steps and track 1 two. These fractions are exact
        // in binary, so no rounding can shift a change by a frame.
        auto& manager = f.add_manager("Music", {0.5f, 0.25f}, true);
        manager.loop_playlist = loop;
        std::vector<int> tracks;
        for (int frame = 0; frame < 8; ++frame) {
            f.t.world.step(0.125f);
            tracks.push_back(manager.current_track());
        }
        // Both runs agree for six steps. On the seventh the looping playlist returns to track 0,
        // while the other stops and keeps its last track selected.
        const std::vector<int> expected =
            loop ? std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0} : std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1};
        EXPECT_EQ(tracks, expected);
        EXPECT_EQ(manager.playing(), loop);
        EXPECT_EQ(manager.audio_source().is_playing(), loop);
    }
}

TEST(MusicPlaylist, AnEmptyTrackIsPassedAtOnce) {
    PlaylistFixture f;
    // The middle track has no length. It shows for a single step, the fifth, and track 2 follows
    // on the sixth, so a zero-length clip neither stalls the playlist nor is left out of the
    // sequence.
    auto& manager = f.add_manager("Music", {0.5f, 0.0f, 0.5f}, true);
    std::vector<int> tracks;
    for (int frame = 0; frame < 8; ++frame) {
        f.t.world.step(0.125f);
        tracks.push_back(manager.current_track());
    }
    EXPECT_EQ(tracks, (std::vector<int>{0, 0, 0, 0, 1, 2, 2, 2}));
}

TEST(MusicPlaylist, TheObjectsOwnSourceIsTakenOrAdded) {
    PlaylistFixture f;
    GameObject* with_source = nullptr;
    {
        auto scope = f.t.world.build_scope();
        with_source = &f.t.world.create_object("WithSource");
        // Added before the script, so the manager has a source to find on its own object.
        with_source->add_component<AudioSource>();
        with_source->add_script<MusicPlaylistManager>();
    }
    auto& bare = f.add_manager("Bare", {1.0f});
    EXPECT_EQ(&with_source->get_component<MusicPlaylistManager>()->audio_source(),
              with_source->get_component<AudioSource>());
    EXPECT_EQ(&bare.audio_source(), bare.game_object().get_component<AudioSource>());
    // The added source must be the only one; a second would leave it unclear which one plays.
    EXPECT_EQ(bare.game_object().get_components<AudioSource>().size(), 1u);
}

TEST(MusicPlaylist, RefusedRequestsWarnAndChangeNothing) {
    PlaylistFixture f;
    auto& empty = f.add_manager("Empty", {}, true);
    auto& music = f.add_manager("Music", {1.0f, 2.0f});
    // Lets play_on_start act on the empty playlist. That must stay silent in the log, whereas the
    // explicit requests below warn once each.
    f.t.frames(1);
    EXPECT_EQ(f.t.log->count(LogLevel::kWarning), 0u) << "an empty playlist does not start by itself";
    empty.play();
    empty.next();
    EXPECT_EQ(empty.current_track(), -1);
    music.play_track(1);
    // Two tracks make 2 the first number past the end, and -1 lies just below the start. Neither
    // may disturb track 1, selected before them.
    music.play_track(2);
    music.play_track(-1);
    EXPECT_EQ(music.current_track(), 1);
    EXPECT_EQ(f.t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{
                  "MusicPlaylistManager on \"Empty\": the playlist is empty, nothing to play",
                  "MusicPlaylistManager on \"Empty\": the playlist is empty, nothing to play",
                  "MusicPlaylistManager on \"Music\": track 2 refused: the playlist has tracks 0 to 1",
                  "MusicPlaylistManager on \"Music\": track -1 refused: the playlist has tracks 0 to 1",
              }));
    // Track 1 is selected and the list shrinks to one clip, so current_track() has to check the
    // number against the playlist as it stands now.
    music.clips.pop_back();
    EXPECT_EQ(music.current_track(), -1) << "a selected number the playlist no longer holds";
}

}  // namespace
}  // namespace hw
