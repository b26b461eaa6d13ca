// The banner placements: their calls, status labels, log lines and the native banner's parts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/NativeBannerScene.h"
#include "ads/StandardBannerScene.h"
#include "ads/ad_test_world.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace hw {
namespace {

using testing::AdTestWorld;
using testing::set_field;
using testing::test_ad_ids;

// These tests run the real banner scripts in a small world against a scripted ad network that
// records each call. A fixture builds the labels and other objects, wires them into the script by
// field name, and gives them old values so that a change is visible. A test then calls the script,
// answers a request or a show by its index, runs frames, and compares labels, log lines and
// recorded calls. The response id links the steps: an answer to a request supplies it and a later
// show passes it on. The last tests unload the scene before the answer arrives.
const std::string kStandardZone = test_ad_ids().standard_banner_zone;
const std::string kNativeZone = test_ad_ids().native_banner_zone;
const std::string kLoading = "(Loading Ad...)";
// One bullet character marks the ad status once a response has arrived; opening the ad clears it
// again.
const std::string kBullet = "\u2022";

// Each label sits on an object of its own. The starting text matters: an "old ..." value that
// survives proves the script left the label alone, which an empty start could not tell apart from
// a label that was cleared.
Ref<Text> label(AdTestWorld& w, const std::string& name, const std::string& text) {
    return w.t.world.create_object(name).add_component<Text>(text);
}

// The world owns the script and the objects, so the raw script pointer is good only while the
// scene that holds them is loaded.
struct StandardBanner {
    Ref<Text> load_status;
    Ref<Text> ad_status;
    StandardBannerScene* script = nullptr;

    explicit StandardBanner(AdTestWorld& w) {
        load_status = label(w, "Load status", "old load");
        ad_status = label(w, "Ad status", "old ad");
        script = &w.t.world.create_object("Banner").add_script<StandardBannerScene>();
        // Fields are set through their names as strings, so renaming one in the script means
        // changing the string here too; the compiler does not link the two.
        set_field(*script, "loadStatus", load_status);
        set_field(*script, "adStatus", ad_status);
    }
};

// Like the standard banner's fixture, but with a picture and three content texts, all given old
// values so that each one filled by the loaded content can be told from one that was skipped.
struct NativeBanner {
    Ref<RawImage> image;
    Ref<Text> headline, call_to_action, body, ad_status, load_status;
    NativeBannerScene* script = nullptr;

    explicit NativeBanner(AdTestWorld& w) {
        image = w.t.world.create_object("Image").add_component<RawImage>();
        image->set_texture("old picture");
        headline = label(w, "Headline", "old headline");
        call_to_action = label(w, "Call to action", "old action");
        body = label(w, "Body", "old body");
        ad_status = label(w, "Ad status", "old ad");
        load_status = label(w, "Load status", "old load");
        script = &w.t.world.create_object("Native").add_script<NativeBannerScene>();
        set_field(*script, "adImage", image);
        set_field(*script, "adHeadline", headline);
        set_field(*script, "adCallToAction", call_to_action);
        set_field(*script, "adBody", body);
        set_field(*script, "adStatus", ad_status);
        set_field(*script, "loadStatus", load_status);
    }
};

TEST(StandardBanner, RequestShowsLoadingAndAsksForSizeOne) {
    AdTestWorld w;
    StandardBanner banner(w);
    banner.script->Request();
    EXPECT_EQ(banner.load_status->text(), kLoading);
    // A request touches the load label alone; the ad label waits for an answer.
    EXPECT_EQ(banner.ad_status->text(), "old ad");
    EXPECT_EQ(w.ads.calls(), std::vector<std::string>{"RequestStandardBanner(" + kStandardZone + ", 1)"});
}

// One callback with everything it should leave behind. The labels hold the final text, including
// text that the callback did not touch.
struct StatusCase {
    const char* name;
    std::function<void(ScriptedAdNetwork&)> answer;
    std::vector<std::string> lines;
    std::string load_status;
    std::string ad_status;
};

// The request callbacks clear the loading text, while the show callbacks leave it standing.
// Opening clears the ad label, and both kinds of error keep "old ad".
TEST(StandardBanner, CallbacksSetTheStatusLabelsAndLog) {
    const StatusCase cases[] = {
        {"request onResponse",
         [](ScriptedAdNetwork& a) { a.respond(0, "b-1"); },
         {"on response b-1"},
         "",
         kBullet},
        {"request onError",
         [](ScriptedAdNetwork& a) { a.fail_request(0, "no fill"); },
         {"Error no fill"},
         "",
         "old ad"},
        {"show onOpened", [](ScriptedAdNetwork& a) { a.open(0, "zb"); }, {"onOpenAd zb"}, kLoading, ""},
        {"show onError",
         [](ScriptedAdNetwork& a) { a.fail_show(0, "late"); },
         {"onError late"},
         kLoading,
         "old ad"},
    };
    for (const auto& c : cases) {
        AdTestWorld w;
        StandardBanner banner(w);
        banner.script->Request();
        // Both calls are made before the answer, so index 0 is valid for a request callback and
        // for a show callback alike.
        banner.script->Show();
        c.answer(w.ads);
        w.frames();
        // The whole log is compared, so an extra line fails the case as surely as a missing one.
        EXPECT_EQ(w.log(), c.lines) << c.name;
        EXPECT_EQ(banner.load_status->text(), c.load_status) << c.name;
        EXPECT_EQ(banner.ad_status->text(), c.ad_status) << c.name;
    }
}

// Follows the id through a banner's life. Before an answer, show and destroy pass none; after
// "b-7" arrives they pass that. Hide and display take no id, and destroy does not forget it, so
// the last show asks for "b-7" again.
TEST(StandardBanner, ShowHideDisplayAndDestroyUseTheRememberedId) {
    AdTestWorld w;
    StandardBanner banner(w);
    banner.script->Show();
    banner.script->Destroy();
    banner.script->Request();
    w.ads.respond(0, "b-7");
    w.frames();
    banner.script->Show();
    banner.script->Hide();
    banner.script->Display();
    banner.script->Destroy();
    banner.script->Show();
    EXPECT_EQ(w.ads.calls(), (std::vector<std::string>{
                                 "ShowStandardBanner(none, 2, 5)",
                                 "DestroyStandardBanner(none)",
                                 "RequestStandardBanner(" + kStandardZone + ", 1)",
                                 "ShowStandardBanner(b-7, 2, 5)",
                                 "HideStandardBanner()",
                                 "DisplayStandardBanner()",
                                 "DestroyStandardBanner(b-7)",
                                 "ShowStandardBanner(b-7, 2, 5)",
                             }))
        << "an id that was shown or destroyed is used again as it is";
}

// A second request does not cancel the first. Both answers are logged in order, and the later one,
// "second", is the id the next show uses.
TEST(StandardBanner, TwoRequestsBeforeTheFirstAnswerAreBothHandled) {
    AdTestWorld w;
    StandardBanner banner(w);
    banner.script->Request();
    banner.script->Request();
    w.ads.respond(0, "first");
    w.ads.respond(1, "second");
    w.frames();
    EXPECT_EQ(w.log(), (std::vector<std::string>{"on response first", "on response second"}));
    banner.script->Show();
    EXPECT_EQ(w.ads.shows().back().response_id, "second");
}

// The native script writes "On Response" where the standard one writes "on response"; the
// comparison is exact, so the capitals count.
TEST(NativeBanner, RequestCallbacksSetTheStatusLabelsAndLog) {
    const StatusCase cases[] = {
        {"onResponse", [](ScriptedAdNetwork& a) { a.respond(0, "n-1"); }, {"On Response n-1"}, "", kBullet},
        {"onError",
         [](ScriptedAdNetwork& a) { a.fail_request(0, "no fill"); },
         {"Error no fill"},
         "",
         "old ad"},
    };
    for (const auto& c : cases) {
        AdTestWorld w;
        NativeBanner banner(w);
        banner.script->Request();
        EXPECT_EQ(banner.load_status->text(), kLoading);
        EXPECT_EQ(w.ads.calls(), std::vector<std::string>{"RequestNativeBanner(" + kNativeZone + ")"});
        c.answer(w.ads);
        w.frames();
        EXPECT_EQ(w.log(), c.lines) << c.name;
        EXPECT_EQ(banner.load_status->text(), c.load_status) << c.name;
        EXPECT_EQ(banner.ad_status->text(), c.ad_status) << c.name;
    }
}

// Builds content in which each text and picture name is different, so a value put into the wrong
// element shows up. Only the landscape picture varies, because an empty one is a case of its own.
NativeBannerContent content(std::string landscape) {
    NativeBannerContent made;
    made.response_id = "n-2";
    // This zone comes back in the log line "onOpenAd zn".
    made.zone_id = "zn";
    made.ad_network = "Test";
    made.title = "Drive faster";
    made.description = "A car game";
    made.call_to_action_text = "Install";
    made.portrait_image = "portrait.png";
    made.landscape_image = std::move(landscape);
    made.icon_image = "icon.png";
    return made;
}

TEST(NativeBanner, ShowAsksWithTheRememberedIdAndItselfAsOwner) {
    AdTestWorld w;
    NativeBanner banner(w);
    banner.script->Show();
    banner.script->Request();
    w.ads.respond(0, "n-2");
    w.frames();
    banner.script->Show();
    // Stops the test here if a show is missing, since the lines below index both entries.
    ASSERT_EQ(w.ads.shows().size(), 2u);
    EXPECT_EQ(w.ads.shows()[0].response_id, std::nullopt);
    EXPECT_EQ(w.ads.shows()[1].response_id, "n-2");
    // The owner passed with the show is the script itself, compared by address.
    EXPECT_EQ(w.ads.shows()[1].owner.get(), banner.script);
}

TEST(NativeBanner, LoadedContentFillsTheElementsAndRegistersSixParts) {
    // The second round has no landscape picture although portrait and icon names are still filled
    // in, so falling back to either of them would fail the texture check.
    for (const std::string landscape : {"landscape.png", ""}) {
        AdTestWorld w;
        NativeBanner banner(w);
        // Puts the label in the state a response leaves, so the check for an empty text below
        // proves that loading cleared it.
        banner.ad_status->set_text(kBullet);
        banner.script->Show();
        w.ads.load_native(0, content(landscape));
        w.frames();
        EXPECT_EQ(w.log(), std::vector<std::string>{"onOpenAd zn"});
        EXPECT_EQ(banner.ad_status->text(), "");
        EXPECT_EQ(banner.headline->text(), "Drive faster");
        EXPECT_EQ(banner.call_to_action->text(), "Install");
        EXPECT_EQ(banner.body->text(), "A car game");
        // With an empty name the texture goes from "old picture" to empty; the old picture must
        // not stay under the new texts.
        EXPECT_EQ(banner.image->texture(), landscape) << "only the landscape picture is used, or none";
        // The order counts, because the vectors are compared element by element. The kBody part
        // appears three times: the body text and then both status labels are registered under it.
        const std::vector<NativePartRegistration> expected = {
            {NativeBannerPart::kImage, banner.image->game_object()},
            {NativeBannerPart::kHeadline, banner.headline->game_object()},
            {NativeBannerPart::kCallToAction, banner.call_to_action->game_object()},
            {NativeBannerPart::kBody, banner.body->game_object()},
            {NativeBannerPart::kBody, banner.ad_status->game_object()},
            {NativeBannerPart::kBody, banner.load_status->game_object()},
        };
        EXPECT_EQ(w.ads.registrations(), expected) << "landscape \"" << landscape << "\"";
    }
}

TEST(NativeBanner, ShowErrorIsLogged) {
    AdTestWorld w;
    NativeBanner banner(w);
    banner.script->Show();
    w.ads.fail_show(0, "no content");
    w.frames();
    EXPECT_EQ(w.log(), std::vector<std::string>{"onError no content"});
    // A failed show must leave the earlier content in place.
    EXPECT_EQ(banner.headline->text(), "old headline");
}

TEST(NativeBanner, ContentArrivingAfterTheSceneIsGoneIsLoggedAndRegistersNothing) {
    AdTestWorld w;
    w.t.world.set_build_list({"menu", "garage"});
    NativeBannerScene* script = nullptr;
    // The fixture is a temporary, but the objects it makes belong to the world, so the script
    // pointer stays usable after the lambda returns.
    w.t.world.add_code_scene("menu", [&](World&) { script = NativeBanner(w).script; });
    w.t.world.add_code_scene("garage", [](World&) {});
    w.t.world.load_scene("menu");
    w.frames();
    // The script is called only while "menu" is loaded; after the change to "garage" the pointer
    // is not used again.
    script->Request();
    script->Show();
    w.t.world.load_scene("garage");
    w.frames();
    w.ads.respond(0, "late");
    w.ads.load_native(0, content("landscape.png"));
    w.frames();
    EXPECT_EQ(w.log(), (std::vector<std::string>{"On Response late", "onOpenAd zn"}));
    // The log lines still come, but the elements went with the scene, so there is nothing to
    // register as a part.
    EXPECT_TRUE(w.ads.registrations().empty());
}

TEST(StandardBanner, AnswerAfterTheSceneIsGoneIsLoggedAndRemembered) {
    AdTestWorld w;
    w.t.world.set_build_list({"menu", "garage"});
    StandardBannerScene* script = nullptr;
    w.t.world.add_code_scene("menu", [&](World&) { script = StandardBanner(w).script; });
    w.t.world.add_code_scene("garage", [](World&) {});
    w.t.world.load_scene("menu");
    w.frames();
    script->Request();
    w.t.world.load_scene("garage");
    w.frames();
    w.ads.respond(0, "late");
    // The same request is answered twice, first with an id and then with a failure. Both are
    // logged, and the failure does not erase "late".
    w.ads.fail_request(0, "late failure");
    w.frames();
    EXPECT_EQ(w.log(), (std::vector<std::string>{"on response late", "Error late failure"}));
    // A new banner, built after the change of scene, shows with the id that the old one asked for,
    // so the id does not live in the script instance.
    StandardBanner next(w);
    next.script->Show();
    EXPECT_EQ(w.ads.shows().back().response_id, "late");
}

}  // namespace
}  // namespace hw
