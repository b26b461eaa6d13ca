// The interstitial placements: their schedules on game time, the ids they remember and their log lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/InterstitialScene.h"
#include "ads/InterstitialSceneme.h"
#include "ads/ad_test_world.h"

namespace hw {
namespace {

using testing::AdTestWorld;
using testing::test_ad_ids;

// These tests drive two interstitial scripts against a scripted ad network: one requests on a
// timer and shows only when told, the other requests and shows on each tick. Time is advanced with
// run_for, or the scripts are called directly, and then requests and shows are answered by index.
// The checks read the recorded calls, the response id passed with each show and the log. The
// remembered id is the shared state: each class keeps its own within a world, across instances and
// scene changes, and separate worlds keep separate ids.
const std::string kZone = test_ad_ids().interstitial_zone;
const std::string kRequest = "RequestInterstitial(" + kZone + ")";

// Compares the complete call text, arguments included, so a request for another zone is not
// counted and neither is a show.
std::size_t count_calls(const ScriptedAdNetwork& ads, const std::string& call) {
    std::size_t n = 0;
    for (const auto& made : ads.calls())
        n += made == call ? 1 : 0;
    return n;
}

// The expected counts are totals since the start, not per tick. The time scale turns real seconds
// into game seconds: 80.1 real seconds at 0.05 are about 4 game seconds.
struct ScheduleCase {
    bool shows_itself;  // InterstitialSceneme rather than InterstitialScene
    float time_scale;
    float real_seconds;
    std::size_t requests;
    std::size_t shows;
};

// Ticks fall at 1, 4 and 7 game seconds, so 7.01 s gives three. The cases sit just before and just
// after a tick to catch a wrong delay or period. At scale 0 game time stands still and no tick
// comes, even after 120 real seconds.
TEST(InterstitialPlacements, RequestAndShowOnGameTimeOneSecondAfterStartThenEveryThree) {
    const ScheduleCase cases[] = {
        {false, 1.0f, 0.99f, 0, 0},
        {false, 1.0f, 1.01f, 1, 0},
        {false, 1.0f, 7.01f, 3, 0},
        {true, 1.0f, 0.99f, 0, 0},
        {true, 1.0f, 1.01f, 1, 1},
        {true, 1.0f, 7.01f, 3, 3},
        // at 0.05 the first call waits 20 s of real time and each 3 s period takes 60 s
        {true, 0.05f, 19.9f, 0, 0},
        {true, 0.05f, 20.1f, 1, 1},
        {true, 0.05f, 79.9f, 1, 1},
        {true, 0.05f, 80.1f, 2, 2},
        {false, 0.05f, 80.1f, 2, 0},
        {true, 0.0f, 120.0f, 0, 0},
        {false, 0.0f, 120.0f, 0, 0},
    };
    for (const auto& c : cases) {
        AdTestWorld w;
        // The scale is set before the script is added, so the first delay already runs at it.
        w.t.world.set_time_scale(c.time_scale);
        GameObject& holder = w.t.world.create_object("Ads");
        if (c.shows_itself)
            holder.add_script<InterstitialSceneme>();
        else
            holder.add_script<InterstitialScene>();
        w.t.world.run_for(c.real_seconds, 0.1f);
        EXPECT_EQ(count_calls(w.ads, kRequest), c.requests)
            << c.shows_itself << " at scale " << c.time_scale << " after " << c.real_seconds;
        // Shows are checked for both classes; for the one that does not show itself the expected
        // count stays 0.
        EXPECT_EQ(w.ads.shows().size(), c.shows)
            << c.shows_itself << " at scale " << c.time_scale << " after " << c.real_seconds;
    }
}

// Ticks come at about 1, 4 and 7 s. The one at 1 s requests and then shows at once, before an
// answer can have arrived, so it passes none. The one at 4 s uses the answer given in between.
TEST(InterstitialPlacements, SelfShowingPlacementShowsWithoutAnIdUntilTheFirstResponse) {
    AdTestWorld w;
    w.t.world.create_object("Ads").add_script<InterstitialSceneme>();
    w.t.world.run_for(1.01f, 0.02f);
    EXPECT_EQ(w.ads.calls(), (std::vector<std::string>{kRequest, "ShowInterstitial(none)"}));

    w.ads.fail_show(0, "nothing loaded");
    w.ads.respond(0, "first");
    w.frames();
    EXPECT_EQ(w.log(), (std::vector<std::string>{"onError nothing loaded", "on response first"}));

    w.t.world.run_for(3.0f, 0.02f);
    ASSERT_EQ(w.ads.shows().size(), 2u);
    EXPECT_EQ(w.ads.shows()[1].response_id, "first");

    // Request 1 was made by the tick at 4 s, the same tick that showed "first", so its answer can
    // only reach the show at 7 s.
    w.ads.respond(1, "second");
    w.t.world.run_for(3.0f, 0.02f);
    ASSERT_EQ(w.ads.shows().size(), 3u);
    EXPECT_EQ(w.ads.shows()[2].response_id, "second") << "each show uses the newest id";
}

// A callback and the single line it should write.
struct CallbackCase {
    const char* name;
    std::function<void(ScriptedAdNetwork&)> answer;
    std::string line;
};

// Covers both classes with the same table, so their log texts must stay identical. An empty
// message still writes its prefix, with the space after it.
TEST(InterstitialPlacements, EveryCallbackWritesItsOneLogLine) {
    const CallbackCase cases[] = {
        {"request onResponse", [](ScriptedAdNetwork& a) { a.respond(0, "3f2a-77"); }, "on response 3f2a-77"},
        {"request onError", [](ScriptedAdNetwork& a) { a.fail_request(0, "no fill"); }, "Error no fill"},
        {"show onOpened", [](ScriptedAdNetwork& a) { a.open(0, "zone-9"); }, "onOpenAd zone-9"},
        {"show onClosed", [](ScriptedAdNetwork& a) { a.close(0, "zone-9"); }, "onCloseAd zone-9"},
        {"show onError", [](ScriptedAdNetwork& a) { a.fail_show(0, "expired"); }, "onError expired"},
        {"empty message", [](ScriptedAdNetwork& a) { a.fail_show(0, ""); }, "onError "},
    };
    for (bool shows_itself : {false, true}) {
        for (const auto& c : cases) {
            AdTestWorld w;
            GameObject& holder = w.t.world.create_object("Ads");
            if (shows_itself) {
                auto& placement = holder.add_script<InterstitialSceneme>();
                // Request and show are called directly instead of waiting for the timer, so each
                // has index 0 and the answers in the table fit.
                placement.Request();
                placement.Show();
            } else {
                auto& placement = holder.add_script<InterstitialScene>();
                placement.Request();
                placement.Show();
            }
            c.answer(w.ads);
            w.frames();
            EXPECT_EQ(w.log(), std::vector<std::string>{c.line}) << c.name << (shows_itself ? " (me)" : "");
        }
    }
}

// A show without a remembered id is still passed on to the network rather than dropped.
TEST(InterstitialPlacements, ShowBeforeAnyResponseAsksWithoutAnId) {
    AdTestWorld w;
    w.t.world.create_object("Ads").add_script<InterstitialScene>().Show();
    EXPECT_EQ(w.ads.calls(), std::vector<std::string>{"ShowInterstitial(none)"});
}

TEST(InterstitialPlacements, EachClassRemembersItsOwnIdAcrossInstancesAndSceneLoads) {
    AdTestWorld w;
    w.t.world.set_build_list({"first", "second"});
    w.t.world.add_code_scene("first",
                             [](World& world) { world.create_object("A").add_script<InterstitialScene>(); });
    w.t.world.add_code_scene("second", [](World&) {});
    w.t.world.load_scene("first");
    w.frames();
    w.t.world.find("A")->get_component<InterstitialScene>()->Request();
    // The request is answered before the scene change, but the log is read only after it.
    w.ads.respond(0, "kept");
    w.t.world.load_scene("second");
    w.frames(2);
    // Confirms that the instance which made the request is gone, so an id found later cannot have
    // come from it.
    ASSERT_EQ(w.t.world.find("A"), nullptr);
    EXPECT_EQ(w.log(), std::vector<std::string>{"on response kept"}) << "the answer outlived its scene";

    w.t.world.create_object("B").add_script<InterstitialScene>().Show();
    // The other class shows in the same world straight after "kept" was used, and still passes
    // none.
    w.t.world.create_object("C").add_script<InterstitialSceneme>().Show();
    ASSERT_EQ(w.ads.shows().size(), 2u);
    EXPECT_EQ(w.ads.shows()[0].response_id, "kept");
    EXPECT_EQ(w.ads.shows()[1].response_id, std::nullopt) << "InterstitialSceneme keeps an id of its own";
}

TEST(InterstitialPlacements, EveryResponseReplacesTheRememberedId) {
    AdTestWorld w;
    auto& placement = w.t.world.create_object("Ads").add_script<InterstitialScene>();
    placement.Request();
    placement.Request();
    // The answers come in reverse order. The order of arrival decides, not the order of the
    // requests: "later" is stored first and "earlier" then replaces it.
    w.ads.respond(1, "later");
    w.ads.respond(0, "earlier");
    w.ads.fail_request(0, "a failure keeps the id");
    w.frames();
    placement.Show();
    EXPECT_EQ(w.ads.shows().back().response_id, "earlier") << "the id of the last answer is kept";
}

TEST(InterstitialPlacements, WorldsDoNotShareRememberedIds) {
    AdTestWorld one;
    // Both worlds exist at the same time, so an id kept in a plain static variable would leak from
    // one into the other and fail the check.
    AdTestWorld two;
    one.t.world.create_object("Ads").add_script<InterstitialScene>().Request();
    one.ads.respond(0, "only-in-one");
    one.frames();
    two.t.world.create_object("Ads").add_script<InterstitialScene>().Show();
    EXPECT_EQ(two.ads.shows().back().response_id, std::nullopt);
}

}  // namespace
}  // namespace hw
