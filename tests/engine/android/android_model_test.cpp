// The desktop model of the Android classes: what it answers, and the Java errors a device would
// give instead.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/android/desktop_android.h"
#include "engine/android/install_android.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kUri = "android.net.Uri";

/// The Java class of the error `call` raises, or "" when it raises none.
std::string java_error_of(const std::function<void()>& call) {
    // Only AndroidError is translated; another kind of exception passes through and fails the
    // calling test.
    try {
        call();
    } catch (const AndroidError& error) {
        return error.java_class();
    }
    return {};
}

/// An intent with `action`, the link `link` and, unless empty, `package`.
AndroidObject make_intent(AndroidBridge& bridge, std::string_view action_field, const std::string& link,
                          const std::string& package) {
    // `action_field` is the name of a constant on the Intent class, such as ACTION_VIEW, and its
    // text is looked up before being passed to setAction.
    AndroidObject intent = bridge.new_object(kIntent);
    bridge.call(intent, "setAction", {bridge.get_static_text(kIntent, action_field)});
    // setData needs a Uri object, so the link is parsed first; handing it the plain text raises
    // NoSuchMethodError.
    bridge.call(intent, "setData", {bridge.call_static_object(kUri, "parse", {link})});
    // Without a package the intent is open to whichever installed app accepts its link and action;
    // with one, other apps are ruled out.
    if (!package.empty()) bridge.call(intent, "setPackage", {package});
    return intent;
}

TEST(AndroidModel, AnswersTheClassesTheGameUses) {
    TestWorld t;
    AndroidBridge& bridge = install_android(t.world);
    EXPECT_EQ(bridge.get_static_text(kIntent, "ACTION_VIEW"), "android.intent.action.VIEW");
    EXPECT_EQ(bridge.get_static_text(kIntent, "ACTION_EDIT"), "android.intent.action.EDIT");
    AndroidObject intent = bridge.new_object(kIntent);
    EXPECT_EQ(intent.class_name(), "android.content.Intent");
    // call_object hands back the setter's result, and comparing it with `intent` checks that it
    // refers to the same object, not to a copy.
    EXPECT_EQ(bridge.call_object(intent, "setPackage", {std::string("x")}), intent)
        << "setters return the intent";
    AndroidObject uri = bridge.call_static_object(kUri, "parse", {std::string("bazaar://details?id=a")});
    EXPECT_EQ(uri.class_name(), "android.net.Uri");
    AndroidObject activity = bridge.get_static_object(AndroidBridge::kPlayerClass, "currentActivity");
    EXPECT_EQ(activity.class_name(), "android.app.Activity");
    EXPECT_EQ(bridge.get_static_object(AndroidBridge::kPlayerClass, "currentActivity"), activity)
        << "one activity for the whole run";
}

TEST(AndroidModel, UnknownNamesAndWrongArgumentsAreJavaErrors) {
    TestWorld t;
    // No store is named here, so the last case of the table fails although its method and argument
    // types are right.
    AndroidBridge& bridge = install_android(t.world);
    AndroidObject intent = bridge.new_object(kIntent);
    AndroidObject uri = bridge.call_static_object(kUri, "parse", {std::string("myket://comment?id=a")});
    AndroidObject activity = bridge.get_static_object(AndroidBridge::kPlayerClass, "currentActivity");
    struct Case {
        const char* name;
        // The call is stored and run later inside java_error_of, so its error is caught there. The
        // lambdas hold references to the locals above and must not outlive this test.
        std::function<void()> call;
        const char* error;
    };
    // Lookups depend on types as well as names: ACTION_VIEW exists as a text but not as an object
    // field, and setAction exists for a text but not for a Uri. The return type counts too:
    // startActivity works through `call`, while call_object expects an object back and finds no
    // such method.
    const Case cases[] = {
        {"unknown class", [&] { bridge.new_object("android.content.Intnet"); },
         "java.lang.ClassNotFoundException"},
        {"constructor arguments", [&] { bridge.new_object(kIntent, {std::string("a")}); },
         "java.lang.NoSuchMethodError"},
        {"no constructor", [&] { bridge.new_object(kUri); }, "java.lang.NoSuchMethodError"},
        {"unknown field", [&] { bridge.get_static_text(kIntent, "ACTION_RATE"); },
         "java.lang.NoSuchFieldError"},
        {"unknown static class", [&] { bridge.get_static_text("x.Y", "ACTION_VIEW"); },
         "java.lang.ClassNotFoundException"},
        {"object field", [&] { bridge.get_static_object(kIntent, "ACTION_VIEW"); },
         "java.lang.NoSuchFieldError"},
        {"parse without text", [&] { bridge.call_static_object(kUri, "parse", {}); },
         "java.lang.NoSuchMethodError"},
        {"setData with a text", [&] { bridge.call(intent, "setData", {std::string("bazaar://x")}); },
         "java.lang.NoSuchMethodError"},
        {"setAction with an object", [&] { bridge.call(intent, "setAction", {uri}); },
         "java.lang.NoSuchMethodError"},
        {"unknown method", [&] { bridge.call(intent, "addFlags", {std::string("1")}); },
         "java.lang.NoSuchMethodError"},
        {"null target", [&] { bridge.call(AndroidObject(), "setAction", {std::string("a")}); },
         "java.lang.NullPointerException"},
        {"startActivity of a link", [&] { bridge.call(activity, "startActivity", {uri}); },
         "java.lang.NoSuchMethodError"},
        {"startActivity for a result", [&] { bridge.call_object(activity, "startActivity", {intent}); },
         "java.lang.NoSuchMethodError"},
        {"no app installed", [&] { bridge.call(activity, "startActivity", {intent}); },
         "android.content.ActivityNotFoundException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(java_error_of(c.call), c.error) << c.name;
}

TEST(AndroidModel, AnInstalledStoreTakesOnlyItsOwnLinksAndActions) {
    struct Case {
        const char* name;
        const char* action;
        std::string link;
        std::string package;
        const char* taken_by;  ///< "" when nothing takes it
    };
    // Both stores are installed in each case, so an empty `taken_by` comes from the link, action
    // or package and not from a missing app. For example, the myket link is taken when no package
    // is set, but naming the bazaar package leaves no app that fits both.
    const Case cases[] = {
        {"bazaar edit for bazaar", "ACTION_EDIT", "bazaar://details?id=g", "com.farsitel.bazaar",
         "com.farsitel.bazaar"},
        {"bazaar view, any app", "ACTION_VIEW", "bazaar://details?id=g", "", "com.farsitel.bazaar"},
        {"scheme case", "ACTION_VIEW", "BAZAAR://details?id=g", "", "com.farsitel.bazaar"},
        {"myket view", "ACTION_VIEW", "myket://comment?id=g", "", "ir.mservices.market"},
        {"myket does not edit", "ACTION_EDIT", "myket://comment?id=g", "", ""},
        {"myket link for bazaar only", "ACTION_VIEW", "myket://comment?id=g", "com.farsitel.bazaar", ""},
        {"web link", "ACTION_VIEW", "https://example.com", "", ""},
        {"no scheme", "ACTION_VIEW", "details?id=g", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh world per case keeps the list of started intents from carrying over, so the
        // expected size is 0 or 1.
        TestWorld t;
        // The cast reaches started_intents(), which the test reads from the desktop model; it
        // relies on install_android having created a DesktopAndroid.
        auto& model = static_cast<DesktopAndroid&>(
            install_android(t.world, {"com.farsitel.bazaar", "ir.mservices.market"}));
        AndroidObject intent = make_intent(model, c.action, c.link, c.package);
        AndroidObject activity = model.get_static_object(AndroidBridge::kPlayerClass, "currentActivity");
        const std::string error = java_error_of([&] { model.call(activity, "startActivity", {intent}); });
        if (std::string_view(c.taken_by).empty()) {
            EXPECT_EQ(error, "android.content.ActivityNotFoundException") << c.name;
            EXPECT_TRUE(model.started_intents().empty()) << c.name;
        } else {
            EXPECT_EQ(error, "") << c.name;
            // The assertion stops the test before element 0 is read from an empty list.
            ASSERT_EQ(model.started_intents().size(), 1u) << c.name;
            EXPECT_EQ(model.started_intents()[0].taken_by, c.taken_by) << c.name;
        }
    }
}

TEST(AndroidModel, ReportsTheIntentItCouldNotStartAndLogsTheOneItDid) {
    TestWorld t;
    AndroidBridge& bridge = install_android(t.world, {"com.farsitel.bazaar"});
    AndroidObject activity = bridge.get_static_object(AndroidBridge::kPlayerClass, "currentActivity");
    AndroidObject myket = make_intent(bridge, "ACTION_VIEW", "myket://comment?id=g", "");
    // The error is caught here because java_error_of returns just the class name, and this test
    // also checks the message. With no package set, the intent's description has no pkg part.
    try {
        bridge.call(activity, "startActivity", {myket});
        ADD_FAILURE() << "no Myket installed";
    } catch (const AndroidError& error) {
        EXPECT_STREQ(error.what(),
                     "android.content.ActivityNotFoundException: No Activity found to handle Intent { "
                     "act=android.intent.action.VIEW dat=myket://comment?id=g }");
    }
    AndroidObject bazaar = make_intent(bridge, "ACTION_EDIT", "bazaar://details?id=g", "com.farsitel.bazaar");
    bridge.call(activity, "startActivity", {bazaar});
    // The whole log is compared, so this also shows that the failed start above wrote no line. The
    // action appears as its full text and not as the field name.
    EXPECT_EQ(
        t.log->texts(),
        std::vector<std::string>{"android: Intent { act=android.intent.action.EDIT dat=bazaar://details?id=g "
                                 "pkg=com.farsitel.bazaar } started in com.farsitel.bazaar"});
}

TEST(AndroidModel, UnknownInstalledAppsAreIgnoredWithAWarning) {
    TestWorld t;
    // One unknown name and one known name given twice: the list keeps a single entry, and the one
    // warning concerns the unknown name, so the repeat is dropped silently.
    auto& model = static_cast<DesktopAndroid&>(
        install_android(t.world, {"com.example.store", "ir.mservices.market", "ir.mservices.market"}));
    EXPECT_EQ(model.installed(), std::vector<std::string>{"ir.mservices.market"});
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{
                  "android model: \"com.example.store\" is not a store app the model knows; ignored"});
    // This call names no apps, yet the service must still be the bridge created above; a
    // replacement would leave references to the first one dangling.
    install_android(t.world);
    EXPECT_EQ(t.world.service<AndroidBridge>(), &model) << "a second install keeps the first bridge";
}

}  // namespace
}  // namespace hw
