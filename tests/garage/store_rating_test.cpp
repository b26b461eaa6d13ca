// The store-rating link: the exact Android calls for each store, and the one log line that every
// failure ends in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/desktop_android.h"
#include "engine/android/install_android.h"
#include "engine/app/install_application.h"
#include "garage/intentmyket.h"
#include "recording_bridge.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::RecordingBridge;
using testing::TestWorld;

// Exercises the rating control against two models of the Android side: one that writes down calls
// as text and can fail at a chosen one, and a desktop model that decides which installed app takes
// an intent. The tests pick a store, call getRateToGame() and check the calls or started intents
// together with the log. The two call lists serve both the success test, which expects the whole
// list, and the failure test, which expects it only up to the failing step.
constexpr const char* kFailureLine = "bazaar or myket nasb nist!";

// Entries are compared one by one in order, so reordering calls in the control breaks the tests
// even if the effect is the same. The number after # names an object: the intent is #1, the parsed
// Uri #2 and the activity #3.
const std::vector<std::string> kMyketCalls = {
    "new android.content.Intent()",
    "static android.content.Intent.ACTION_VIEW",
    "call [#1 android.content.Intent].setAction(\"ACTION_VIEW-value\")",
    "static android.net.Uri.parse(\"myket://comment?id=com.example.racer\")",
    "call [#1 android.content.Intent].setData([#2 android.net.Uri])",
    "static org.harvelwind.player.HarvelwindPlayer.currentActivity",
    "call [#3 android.app.Activity].startActivity([#1 android.content.Intent])",
};

// One call longer than the Myket list, eight against seven, because of setPackage; the failure
// test therefore runs eight rounds for this store.
const std::vector<std::string> kBazaarCalls = {
    "new android.content.Intent()",
    "static android.content.Intent.ACTION_EDIT",
    "call [#1 android.content.Intent].setAction(\"ACTION_EDIT-value\")",
    "static android.net.Uri.parse(\"bazaar://details?id=com.example.racer\")",
    "call [#1 android.content.Intent].setData([#2 android.net.Uri])",
    "call [#1 android.content.Intent].setPackage(\"com.farsitel.bazaar\")",
    "static org.harvelwind.player.HarvelwindPlayer.currentActivity",
    "call [#3 android.app.Activity].startActivity([#1 android.content.Intent])",
};

/// A rating control in a world with a recording bridge and the package id "com.example.racer".
struct RatingFixture {
    explicit RatingFixture(whereRate store) {
        install_application(t.world, true, AppInfo{"com.example.racer", "https://social.example"});
        // The moved unique_ptr hands the bridge to the world, so the fixture keeps a plain pointer
        // that is good only as long as t lives. The downcast is valid because the object just
        // added is a RecordingBridge.
        bridge = &static_cast<RecordingBridge&>(
            t.world.add_service<AndroidBridge>(std::make_unique<RecordingBridge>()));
        control = &t.world.create_object("RateButton").add_script<intentmyket>();
        control->whereRateing = store;
    }
    TestWorld t;
    RecordingBridge* bridge = nullptr;
    intentmyket* control = nullptr;
};

TEST(StoreRating, EachStoreGetsItsIntentFromTheCurrentActivity) {
    struct Case {
        whereRate store;
        const std::vector<std::string>* calls;
    };
    for (const Case& c : {Case{whereRate::myket, &kMyketCalls}, Case{whereRate::bazar, &kBazaarCalls}}) {
        RatingFixture f(c.store);
        f.control->getRateToGame();
        EXPECT_EQ(f.bridge->calls, *c.calls) << enum_name(c.store);
        EXPECT_TRUE(f.t.log->lines().empty()) << enum_name(c.store);
    }
}

TEST(StoreRating, AFailureAtAnyStepEndsInOneLogLine) {
    struct Case {
        whereRate store;
        const std::vector<std::string>* calls;
    };
    for (const Case& c : {Case{whereRate::myket, &kMyketCalls}, Case{whereRate::bazar, &kBazaarCalls}}) {
        // Steps count from 1, and each round needs a fresh fixture because calls and log lines
        // pile up in the old one.
        for (int step = 1; step <= static_cast<int>(c.calls->size()); ++step) {
            RatingFixture f(c.store);
            f.bridge->fail_at = step;
            EXPECT_NO_THROW(f.control->getRateToGame());
            // The failing call is itself recorded: with step 3 the list ends at setAction, and
            // setData must not follow.
            const std::vector<std::string> expected(c.calls->begin(), c.calls->begin() + step);
            EXPECT_EQ(f.bridge->calls, expected)
                << enum_name(c.store) << " step " << step << ": nothing after";
            EXPECT_EQ(f.t.log->texts(), std::vector<std::string>{kFailureLine}) << enum_name(c.store);
        }
    }
}

TEST(StoreRating, AnUnknownStoreValueDoesNothing) {
    // The value 2 is neither of the stores used above. The empty log tells an ignored value from a
    // failed attempt.
    RatingFixture f(static_cast<whereRate>(2));
    f.control->getRateToGame();
    EXPECT_TRUE(f.bridge->calls.empty());
    EXPECT_TRUE(f.t.log->lines().empty());
}

TEST(StoreRating, AWorldWithoutBridgeOrApplicationLogsTheFailureLine) {
    TestWorld t;
    intentmyket& control = t.world.create_object("RateButton").add_script<intentmyket>();
    EXPECT_NO_THROW(control.getRateToGame());
    // The first attempt had neither application nor bridge; this one has the application but still
    // no bridge. Both add a line, hence two at the end.
    install_application(t.world, true);
    EXPECT_NO_THROW(control.getRateToGame());
    EXPECT_EQ(t.log->texts(), (std::vector<std::string>{kFailureLine, kFailureLine}));
}

TEST(StoreRating, OnTheDesktopModelTheStoreAppMustBeInstalled) {
    struct Case {
        whereRate store;
        std::vector<std::string> installed;
        const char* taken_by;  ///< nullptr: no app takes it
    };
    // Having only the other store's app is as bad as having none. Where both are installed, the
    // wanted one stands second, so simply taking the first app would fail the case.
    const Case cases[] = {
        {whereRate::bazar, {}, nullptr},
        {whereRate::myket, {}, nullptr},
        {whereRate::bazar, {"ir.mservices.market"}, nullptr},
        {whereRate::myket, {"com.farsitel.bazaar"}, nullptr},
        {whereRate::bazar, {"ir.mservices.market", "com.farsitel.bazaar"}, "com.farsitel.bazaar"},
        {whereRate::myket, {"com.farsitel.bazaar", "ir.mservices.market"}, "ir.mservices.market"},
    };
    for (const Case& c : cases) {
        TestWorld t;
        // No AppInfo is passed, so the Uris expected below carry the default package id.
        install_application(t.world, true);
        auto& model = static_cast<DesktopAndroid&>(install_android(t.world, c.installed));
        intentmyket& control = t.world.create_object("RateButton").add_script<intentmyket>();
        control.whereRateing = c.store;
        control.getRateToGame();
        const std::string label =
            std::string(enum_name(c.store)) + " with " + std::to_string(c.installed.size());
        if (!c.taken_by) {
            EXPECT_EQ(t.log->texts(), std::vector<std::string>{kFailureLine}) << label;
            EXPECT_TRUE(model.started_intents().empty()) << label;
            continue;
        }
        // Has to stop the test on a mismatch, because the next line indexes element 0.
        ASSERT_EQ(model.started_intents().size(), 1u) << label;
        const StartedIntent& started = model.started_intents()[0];
        EXPECT_EQ(started.taken_by, c.taken_by) << label;
        if (c.store == whereRate::bazar) {
            EXPECT_EQ(started.action, "android.intent.action.EDIT");
            EXPECT_EQ(started.data, "bazaar://details?id=com.drostak.Harvelwind");
            EXPECT_EQ(started.package, "com.farsitel.bazaar");
        } else {
            EXPECT_EQ(started.action, "android.intent.action.VIEW");
            EXPECT_EQ(started.data, "myket://comment?id=com.drostak.Harvelwind");
            EXPECT_EQ(started.package, "");
        }
        EXPECT_FALSE(t.log->contains(kFailureLine)) << label;
    }
}

}  // namespace
}  // namespace hw
