// The window options of `harvelwind play`.

#include <gtest/gtest.h>

#include "harness/window_play.h"

namespace hw {
namespace {

// Feeds a table of texts to parse_window_size and checks both the verdict and what is left behind:
// an accepted size lands in the options, a refused one leaves the width alone and puts a message
// naming --size into the error text.
TEST(WindowSize, ReadsWidthByHeightAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"1280x720", true, 1280, 720},
        {"320X180", true, 320, 180},
        {"1x1", true, 1, 1},
        {"16384x16384", true, 16384, 16384},
        {"16385x10", false, 0, 0},
        {"0x720", false, 0, 0},
        {"-5x10", false, 0, 0},
        {"1280", false, 0, 0},
        {"x720", false, 0, 0},
        {"1280x", false, 0, 0},
        {"1280x720x3", false, 0, 0},
        {" 1280x720", false, 0, 0},
        {"1280 x 720", false, 0, 0},
        {"1e3x720", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh options for each row keep an earlier size from hiding a missed write. The first
        // row equals the default width of 1280, so 320X180 is the first to prove the width is
        // stored.
        WindowPlayOptions options;
        std::string error;
        EXPECT_EQ(parse_window_size(c.text, options, error), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(options.width, c.width) << c.text;
            EXPECT_EQ(options.height, c.height) << c.text;
        } else {
            EXPECT_EQ(options.width, 1280) << "a refused size changes nothing: " << c.text;
            EXPECT_NE(error.find("--size"), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace hw
