// The simulated ad network: answers on a real-time clock, seeded and reproducible, and its own log.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/InterstitialSceneme.h"
#include "ads/MyRewardedScen.h"
#include "ads/ad_test_world.h"
#include "flow/FirstScene.h"

namespace hw {
namespace {

using testing::test_ad_ids;
using testing::TestWorld;

/// A settings block with fixed timings: every answer comes 0.5 s after its call.
AdSettings fixed_settings() {
    // Equal latency bounds leave the delay no room to vary, and the rates of 0 and 1 fix fills,
    // failures and skips in advance, so a test can count the frames to an answer.
    AdSettings settings;
    settings.ids = test_ad_ids();
    settings.simulation.fill_rate = 1.0;
    settings.simulation.failure_rate = 0.0;
    settings.simulation.skip_rate = 0.0;
    settings.simulation.latency_min = 0.5f;
    settings.simulation.latency_max = 0.5f;
    settings.simulation.interstitial_seconds = 3.0f;
    settings.simulation.video_seconds = 5.0f;
    return settings;
}

/// Owner of native banner work in these tests.
class Owner final : public Script {};

/// A simulated network in a test world, with the answers it gave noted with their real time.
struct Simulated {
    explicit Simulated(const AdSettings& settings = fixed_settings()) : ads(install_ads(t.world, settings)) {}

    // Declared before ads because members are built in declaration order, and install_ads needs
    // this world to exist already.
    TestWorld t;
    SimulatedAdNetwork& ads;
    // Both lists grow together in note, so entry i of one belongs to entry i of the other. A test
    // that reads times must not clear answers alone.
    std::vector<std::string> answers;
    std::vector<double> times;

    void note(const std::string& what) {
        answers.push_back(what);
        times.push_back(t.world.unscaled_time());
    }
    // Makes the call and returns; nothing is noted until the caller runs frames past the latency.
    // The callbacks keep this, so a Simulated has to stay in place while answers are pending.
    void start() {
        ads.StartNetwork(
            test_ad_ids().application_key, [this](const std::string& name) { note("onSuccess " + name); },
            [this](const AdInitError& error) { note("onFailure " + error.to_string()); });
    }
    // Brings the network up for tests about something else: 40 frames of 0.02 s are 0.8 s, past
    // the 0.5 s latency, and the notes taken so far are then dropped. It does not check that the
    // start succeeded.
    void started() {
        start();
        t.frames(40, 0.02f);
        answers.clear();
        times.clear();
    }
    // The name is captured by value because the returned callback runs frames later, when the
    // caller's temporary string is gone.
    AdNetwork::ResponseCallback on(const std::string& name) {
        return [this, name](const AdResponse& response) { note(name + " " + response.response_id); };
    }
    AdNetwork::RequestErrorCallback request_error() {
        return [this](const AdRequestError& error) { note("request error " + error.message); };
    }
    AdNetwork::ShowErrorCallback show_error() {
        return [this](const AdShowError& error) { note("show error " + error.message); };
    }
    /// Requests a rewarded video and returns its id once it has loaded.
    std::string loaded_video() {
        // The lambda writes into this local, so the answer must come within the 0.8 s run below;
        // settings used with this helper need a latency under that. A load leaves no note, while a
        // refusal is noted and returns an empty id.
        std::string id;
        ads.RequestRewarded(
            test_ad_ids().rewarded_zone, [&id](const AdResponse& r) { id = r.response_id; }, request_error());
        t.frames(40, 0.02f);
        return id;
    }
    // No frames run here, so several shows can be made before the network answers the first of
    // them.
    void show(const std::optional<std::string>& id) {
        ads.ShowRewarded(id, on("opened"), on("rewarded"), on("closed"), show_error());
    }
};

TEST(SimulatedAdNetwork, StartsWithTheGamesKeyAfterItsLatency) {
    Simulated s;
    s.start();
    EXPECT_EQ(s.ads.start_state(), SimulatedAdNetwork::StartState::kStarting);
    // 24 frames reach 0.48 s, just short of the latency; the four further frames reach 0.56 s,
    // which leaves room for an answer that arrives a frame late.
    s.t.frames(24, 0.02f);
    EXPECT_TRUE(s.answers.empty()) << "0.48 s: not yet";
    s.t.frames(4, 0.02f);
    EXPECT_EQ(s.answers, std::vector<std::string>{"onSuccess Simulated"});
    EXPECT_EQ(s.ads.start_state(), SimulatedAdNetwork::StartState::kStarted);
}

TEST(SimulatedAdNetwork, StartFailsForAnotherKeyNoKeyOrASimulatedFault) {
    struct Case {
        const char* name;
        std::string configured_key;
        std::string given_key;
        double failure_rate;
        std::string answer;
    };
    const std::string key = test_ad_ids().application_key;
    const Case cases[] = {
        {"another key", key, std::string(70, 'z'), 0.0,
         "onFailure the application key is not this game's (failing networks: Simulated)"},
        {"no key configured", "", key, 0.0,
         "onFailure no application key is configured for this build (failing networks: Simulated)"},
        {"fault", key, key, 1.0,
         "onFailure the simulated network did not come up (failing networks: Simulated)"},
    };
    for (const auto& c : cases) {
        AdSettings settings = fixed_settings();
        // The keys are set separately so that each can be wrong alone. With nothing configured,
        // the given key is the right one, and the answer still names the missing configuration
        // rather than a mismatch.
        settings.ids.application_key = c.configured_key;
        // The start has a failure rate of its own; failure_rate stays 0 here and decides shows.
        settings.simulation.start_failure_rate = c.failure_rate;
        Simulated s(settings);
        // Calls the network directly because start() passes the test key and could not hand over
        // given_key.
        s.ads.StartNetwork(
            c.given_key, [&s](const std::string& name) { s.note("onSuccess " + name); },
            [&s](const AdInitError& error) { s.note("onFailure " + error.to_string()); });
        s.t.frames(40, 0.02f);
        EXPECT_EQ(s.answers, std::vector<std::string>{c.answer}) << c.name;
        EXPECT_EQ(s.ads.start_state(), SimulatedAdNetwork::StartState::kFailed) << c.name;
    }
}

TEST(SimulatedAdNetwork, RequestsBeforeTheStartOrForAnotherZoneAreRefused) {
    Simulated s;
    s.ads.RequestRewarded(test_ad_ids().rewarded_zone, s.on("loaded"), s.request_error());
    // Two frames are 0.04 s, far below the 0.5 s latency: a refused request is answered almost at
    // once and does not wait as a filled one does.
    s.t.frames(2, 0.02f);
    EXPECT_EQ(s.answers, std::vector<std::string>{"request error the ad network is not started"});
    // Starting also clears the refusal noted above, so the last check sees just the two that
    // follow, in the order of their calls.
    s.started();
    s.ads.RequestRewarded(test_ad_ids().interstitial_zone, s.on("loaded"), s.request_error());
    s.ads.RequestStandardBanner(test_ad_ids().standard_banner_zone, 9, s.on("loaded"), s.request_error());
    s.t.frames(2, 0.02f);
    EXPECT_EQ(s.answers,
              (std::vector<std::string>{"request error the zone is not this game's rewarded video zone",
                                        "request error unknown banner size code 9"}));
}

TEST(SimulatedAdNetwork, RequestsAnswerWithFreshIdsOrNoFill) {
    Simulated s;
    s.started();
    for (int i = 0; i < 3; ++i)
        s.ads.RequestInterstitial(test_ad_ids().interstitial_zone, s.on("loaded"), s.request_error());
    s.t.frames(40, 0.02f);
    ASSERT_EQ(s.answers.size(), 3u);
    // Sorted as a copy, since unique finds just neighbouring duplicates and answers[0] is still
    // read in its own place below. unique returns the end iterator when it removed nothing.
    std::vector<std::string> ids = s.answers;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "every response id is new";
    EXPECT_EQ(s.answers[0].size(), std::string("loaded ").size() + 36) << s.answers[0];

    AdSettings empty = fixed_settings();
    empty.simulation.fill_rate = 0.0;
    Simulated dry(empty);
    // The start succeeds even with a fill rate of 0; the rate decides requests, and an unfilled
    // one ends in the error callback.
    dry.started();
    dry.ads.RequestRewarded(test_ad_ids().rewarded_zone, dry.on("loaded"), dry.request_error());
    dry.t.frames(40, 0.02f);
    EXPECT_EQ(dry.answers, std::vector<std::string>{"request error no advert to fill the request"});
}

TEST(SimulatedAdNetwork, LatencyAndVideosRunOnRealTimeEvenWhenTimeIsStopped) {
    Simulated s;
    s.started();
    // Stopped after the start, so the request and the show both run with game time standing still,
    // while each frame still moves the unscaled clock by 0.02 s.
    s.t.world.set_time_scale(0.0f);
    const double game_time = s.t.world.time();
    const std::string id = s.loaded_video();
    ASSERT_FALSE(id.empty()) << "the request was answered while the time scale was 0";
    const double shown_at = s.t.world.unscaled_time();
    s.show(id);
    s.t.frames(400, 0.02f);
    ASSERT_EQ(s.answers, (std::vector<std::string>{"opened " + id, "rewarded " + id, "closed " + id}));
    // each answer reaches the game in the frame after the one in which it fell due
    const double due[] = {0.5, 5.5, 6.0};
    // The due times add up from the show: 0.5 s of latency to open, 5 s of video to the reward at
    // 5.5 s, and 0.5 s more to the close at 6.0 s. The 0.05 s allowance is two and a half frames.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(s.times[i] - shown_at, due[i]) << s.answers[i];
        EXPECT_LE(s.times[i] - shown_at, due[i] + 0.05) << s.answers[i];
    }
    EXPECT_DOUBLE_EQ(s.t.world.time(), game_time) << "no game time passed";
}

TEST(SimulatedAdNetwork, AVideoClosedBeforeItsEndPaysNothing) {
    AdSettings settings = fixed_settings();
    settings.simulation.skip_rate = 1.0;
    Simulated s(settings);
    s.started();
    const std::string id = s.loaded_video();
    s.show(id);
    // Eight seconds outlast the full 5 s video, so a reward that came late would be caught too.
    s.t.frames(400, 0.02f);
    EXPECT_EQ(s.answers, (std::vector<std::string>{"opened " + id, "closed " + id}));
}

TEST(SimulatedAdNetwork, ShowsAreRefusedForMissingUsedOrForeignIdsAndWhileAnotherIsOpen) {
    Simulated s;
    s.started();
    const std::string id = s.loaded_video();
    const std::string other = s.loaded_video();
    std::string interstitial;
    s.ads.RequestInterstitial(
        test_ad_ids().interstitial_zone, [&](const AdResponse& r) { interstitial = r.response_id; },
        s.request_error());
    s.t.frames(40, 0.02f);
    s.show(std::nullopt);
    s.show("no-such-id");
    s.show(interstitial);
    // This show is accepted and counts as showing at once, although its "opened" is not due for
    // 0.5 s; that is why the next call is refused. It has no note yet after two frames, hence four
    // errors for five calls.
    s.show(id);
    s.show(other);
    s.t.frames(2, 0.02f);
    EXPECT_EQ(s.answers, (std::vector<std::string>{
                             "show error no advert is loaded: the show has no response id",
                             "show error no advert is loaded under this response id",
                             "show error the response id was loaded for another kind of advert",
                             "show error another advert is already showing",
                         }));
    // Eight seconds let the first video run to its close at about 6 s. Its id then stays known as
    // used, so showing it again is refused as already shown, not as unknown.
    s.t.frames(400, 0.02f);
    s.answers.clear();
    s.show(id);
    s.t.frames(2, 0.02f);
    EXPECT_EQ(s.answers,
              std::vector<std::string>{"show error the advert under this response id was already shown"});
}

TEST(SimulatedAdNetwork, AFailedShowAnswersWithAnErrorAfterItsLatency) {
    AdSettings settings = fixed_settings();
    // A failure rate of 1 spoils the show but neither the start nor the load, so an id is still
    // available below.
    settings.simulation.failure_rate = 1.0;
    Simulated s(settings);
    s.started();
    const std::string id = s.loaded_video();
    s.show(id);
    // 20 frames are 0.4 s. A refusal would have been noted by now, but a show that was accepted
    // and then fails takes the full latency first.
    s.t.frames(20, 0.02f);
    EXPECT_TRUE(s.answers.empty());
    s.t.frames(20, 0.02f);
    EXPECT_EQ(s.answers, std::vector<std::string>{"show error the advert failed to play"});
}

TEST(SimulatedAdNetwork, ShowsBeforeTheStartAreRefused) {
    Simulated s;
    // No advert was loaded under "x", yet the answer names the missing start: that condition is
    // reported ahead of the unknown id.
    s.ads.ShowInterstitial("x", s.on("opened"), s.on("closed"), s.show_error());
    s.t.frames(2, 0.02f);
    EXPECT_EQ(s.answers, std::vector<std::string>{"show error the ad network is not started"});
}

TEST(SimulatedAdNetwork, StandardBannerShowsHidesDisplaysAndIsDestroyed) {
    Simulated s;
    s.started();
    std::string id;
    s.ads.RequestStandardBanner(
        test_ad_ids().standard_banner_zone, 1, [&](const AdResponse& r) { id = r.response_id; },
        s.request_error());
    s.t.frames(40, 0.02f);
    // The size code 1 was settled by the request; the show adds horizontal gravity 2 and vertical
    // gravity 5.
    s.ads.ShowStandardBanner(id, 2, 5, s.on("opened"), s.show_error());
    EXPECT_FALSE(s.ads.banner()) << "not before the network answers";
    s.t.frames(40, 0.02f);
    ASSERT_TRUE(s.ads.banner());
    EXPECT_EQ(s.answers, std::vector<std::string>{"opened " + id});
    EXPECT_EQ(s.ads.banner()->size_code, 1);
    EXPECT_EQ(s.ads.banner()->horizontal_gravity, 2);
    EXPECT_EQ(s.ads.banner()->vertical_gravity, 5);
    EXPECT_TRUE(s.ads.banner()->visible);
    // Hiding and displaying take effect without a frame and change the visible flag while the
    // banner itself stays in place.
    s.ads.HideStandardBanner();
    EXPECT_FALSE(s.ads.banner()->visible);
    s.ads.DisplayStandardBanner();
    EXPECT_TRUE(s.ads.banner()->visible);
    // Destroying removes the banner at once but does not free its id, so the next show with it is
    // refused as already shown.
    s.ads.DestroyStandardBanner(id);
    EXPECT_FALSE(s.ads.banner());
    s.ads.ShowStandardBanner(id, 2, 5, s.on("opened"), s.show_error());
    s.ads.ShowStandardBanner(std::nullopt, 9, 5, s.on("opened"), s.show_error());
    s.t.frames(2, 0.02f);
    EXPECT_EQ(s.answers, (std::vector<std::string>{
                             "opened " + id, "show error the advert under this response id was already shown",
                             "show error no advert is loaded: the show has no response id"}));
}

TEST(SimulatedAdNetwork, NativeContentCarriesTextsAndPicturesAndItsPartsTakeTaps) {
    Simulated s;
    s.started();
    std::string id;
    s.ads.RequestNativeBanner(
        test_ad_ids().native_banner_zone, [&](const AdResponse& r) { id = r.response_id; },
        s.request_error());
    s.t.frames(40, 0.02f);
    auto& owner = s.t.world.create_object("Native").add_script<Owner>();
    std::optional<NativeBannerContent> loaded;
    s.ads.ShowNativeBanner(
        id, owner, [&](const NativeBannerContent& c) { loaded = c; }, s.show_error());
    s.t.frames(40, 0.02f);
    // Stops the test if no content came, because the lines below read through the optional.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->response_id, id);
    EXPECT_EQ(loaded->zone_id, test_ad_ids().native_banner_zone);
    EXPECT_EQ(loaded->ad_network, "Simulated");
    for (const std::string* text : {&loaded->title, &loaded->description, &loaded->call_to_action_text,
                                    &loaded->portrait_image, &loaded->landscape_image, &loaded->icon_image})
        EXPECT_FALSE(text->empty());

    ObjectRef headline = s.t.world.create_object("Headline");
    ObjectRef elsewhere = s.t.world.create_object("Elsewhere");
    // Registration ties the object to this response id, and tap then accepts it. The object that
    // was not registered gives false and adds nothing to the count, so two taps leave it at 1.
    loaded->RegisterHeadlinePart(headline);
    EXPECT_EQ(s.ads.native_parts(id),
              (std::vector<NativePartRegistration>{{NativeBannerPart::kHeadline, headline}}));
    EXPECT_TRUE(s.ads.tap(headline));
    EXPECT_FALSE(s.ads.tap(elsewhere));
    EXPECT_EQ(s.ads.native_taps(), 1);
}

TEST(SimulatedAdNetwork, NativeLoadingEndsWithItsOwner) {
    Simulated s;
    s.started();
    std::string id;
    s.ads.RequestNativeBanner(
        test_ad_ids().native_banner_zone, [&](const AdResponse& r) { id = r.response_id; },
        s.request_error());
    s.t.frames(40, 0.02f);
    GameObject& holder = s.t.world.create_object("Native");
    auto& owner = holder.add_script<Owner>();
    s.ads.ShowNativeBanner(
        id, owner, [&](const NativeBannerContent&) { s.note("loaded"); }, s.show_error());
    // Destroyed before a frame runs, while the answer is still 0.5 s away. Empty answers at the
    // end rule out a show error as well as a load.
    s.t.world.destroy(holder);
    s.t.frames(40, 0.02f);
    EXPECT_TRUE(s.answers.empty());
}

TEST(SimulatedAdNetwork, ItsOwnLogFollowsTheLevelTheGameSets) {
    // The lists grow with the level: 0 is silent, 1 has the unfilled request, 2 adds the start, 3
    // the calls and 4 the delay of each answer.
    struct Case {
        int level;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"ads: no rewarded video to fill the request"}},
        {2, {"ads: started", "ads: no rewarded video to fill the request"}},
        {3,
         {"ads: SetLogLevel(3)", "ads: StartNetwork", "ads: started", "ads: RequestRewarded(rewarded zone)",
          "ads: no rewarded video to fill the request"}},
        {4,
         {"ads: SetLogLevel(4)", "ads: StartNetwork", "ads: answer due in 0.500 s", "ads: started",
          "ads: RequestRewarded(rewarded zone)", "ads: answer due in 0.500 s",
          "ads: no rewarded video to fill the request"}},
    };
    for (const auto& c : cases) {
        AdSettings settings = fixed_settings();
        // With no fill, the request leads to a line that already shows at level 1.
        settings.simulation.fill_rate = 0.0;
        Simulated s(settings);
        // Set before the start so that the start's own lines are filtered too. From level 3 up
        // this call also logs itself.
        s.ads.SetLogLevel(c.level);
        s.start();
        s.t.frames(40, 0.02f);
        s.ads.RequestRewarded(test_ad_ids().rewarded_zone, s.on("loaded"), s.request_error());
        s.t.frames(40, 0.02f);
        // The comparison covers the whole log of the world, in order, so an extra line from
        // elsewhere would fail it.
        EXPECT_EQ(s.t.log->texts(), c.lines) << "level " << c.level;
    }
}

/// A short game: the start-up scene, then a level with a self-showing interstitial and a
/// rewarded placement whose video the player asks for every 7 s of game time.
class Player final : public Script {
public:
    // The level scene assigns this straight after add_script. watch uses it without a check, so it
    // must be set before the first call at 2 s.
    Ref<MyRewardedScen> placement;
    void start() { invoke_repeating(&Player::watch, 2.0f, 7.0f); }
    void watch() { placement->Show(); }
};

// Each call builds a new world and replaces just the seed in a copy of the settings, so two runs
// can be compared line by line.
std::vector<std::string> play(std::uint64_t seed, const AdSettings& base) {
    AdSettings settings = base;
    settings.simulation.seed = seed;
    TestWorld t;
    install_ads(t.world, settings);
    t.world.set_build_list({"start", "level"});
    t.world.add_code_scene("start",
                           [](World& world) { world.create_object("First").add_script<FirstScene>(); });
    t.world.add_code_scene("level", [](World& world) {
        GameObject& ads = world.create_object("Ads");
        ads.add_script<InterstitialSceneme>();
        auto& rewarded = ads.add_script<MyRewardedScen>();
        for (const char* name : {"On", "Off", "Sucses", "Eroor"}) {
            ObjectRef object = world.create_object(name);
            if (std::string(name) == "On") rewarded.on = object;
            if (std::string(name) == "Off") rewarded.off = object;
            if (std::string(name) == "Sucses") rewarded.sucses = object;
            if (std::string(name) == "Eroor") rewarded.eroor = object;
        }
        world.create_object("Player").add_script<Player>().placement = rewarded;
    });
    t.world.load_scene("start");
    t.world.run_for(2.0f, 1.0f / 60.0f);
    t.world.find("First")->get_component<FirstScene>()->ChangeScenes("level");
    t.world.run_for(60.0f, 1.0f / 60.0f);
    std::vector<std::string> lines = t.log->texts();
    // The coin total is added so that two runs with equal log lines but different payouts would
    // not compare equal.
    lines.push_back("coins " + std::to_string(t.world.prefs().get_int("AllScore")));
    return lines;
}

TEST(SimulatedAdNetwork, AHeadlessRunWithTheSameSeedIsReproducible) {
    AdSettings settings;
    settings.ids = test_ad_ids();
    // Rates strictly between 0 and 1 leave these outcomes to the seeded draws; at 0 or 1 the seed
    // could not change them.
    settings.simulation.fill_rate = 0.7;
    settings.simulation.failure_rate = 0.2;
    settings.simulation.skip_rate = 0.3;
    const std::vector<std::string> first = play(7, settings);
    EXPECT_EQ(play(7, settings), first);
    // Another seed must give another run, or the equality above would also hold for a network that
    // ignored its seed. The length check below likewise keeps two nearly empty logs from passing
    // as reproducible.
    EXPECT_NE(play(8, settings), first);
    EXPECT_GT(first.size(), 40u) << "the run exercised the network";
    for (const auto& line : first)
        EXPECT_EQ(line.find(settings.ids.application_key), std::string::npos) << "the key is never logged";
}

}  // namespace
}  // namespace hw
