// The colour control: paints the material of the selected car and nothing else.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "garage/ColorChanger.h"
#include "platform/render/material.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Calls SetColor on a ColorChanger with three separate white materials and a list of three
// colours, then checks what was painted, logged or thrown. The car choice lives in the world's
// preferences, so a test picks the car with select_car before it paints. colours() reads all the
// materials back, so paint landing on the wrong car shows up as well as paint that is missing. It
// dereferences each material and must not be called once one of them is null.
struct ColourFixture {
    ColourFixture() {
        changer = &t.world.create_object("Colours").add_script<ColorChanger>();
        changer->CarColor = {Color::kRed, Color{0.2f, 0.4f, 0.6f, 1.0f}, Color::kBlack};
        for (int i = 0; i < 3; ++i)
            changer->CarMaterial.push_back(std::make_shared<Material>("body" + std::to_string(i)));
    }
    std::vector<Color> colours() const {
        std::vector<Color> out;
        for (const auto& material : changer->CarMaterial)
            out.push_back(material->color());
        return out;
    }
    TestWorld t;
    ColorChanger* changer = nullptr;
};

TEST(ColorChanger, PaintsTheMaterialOfTheSelectedCar) {
    ColourFixture f;
    progress::select_car(f.t.world.prefs(), 2);
    f.changer->SetColor(1);
    EXPECT_EQ(f.colours(), (std::vector<Color>{Color::kWhite, Color::kWhite, Color{0.2f, 0.4f, 0.6f, 1.0f}}));

    // The second paint uses the same fixture, so material 2 must still hold the colour from the
    // first call: painting one car resets no other.
    progress::select_car(f.t.world.prefs(), 0);
    f.changer->SetColor(2);
    EXPECT_EQ(f.colours(), (std::vector<Color>{Color::kBlack, Color::kWhite, Color{0.2f, 0.4f, 0.6f, 1.0f}}));
    EXPECT_EQ(progress::selected_car(f.t.world.prefs()), 0) << "the colour changes no stored value";
    EXPECT_TRUE(f.t.log->lines().empty());
}

TEST(ColorChanger, AColourNumberOutsideTheListChangesNothing) {
    // The valid numbers are 0 to 2, so -1 lies just below the list and 3 is the first one past its
    // end.
    for (int id : {-1, 3, 99}) {
        ColourFixture f;
        f.changer->SetColor(id);
        EXPECT_EQ(f.colours(), (std::vector<Color>(3, Color::kWhite))) << id;
        EXPECT_EQ(f.t.log->texts(LogLevel::kWarning),
                  std::vector<std::string>{"ColorChanger: colour " + std::to_string(id) +
                                           " is not in the list of 3 colours"});
    }
}

TEST(ColorChanger, AnUnsetMaterialIsAMissingReference) {
    ColourFixture f;
    f.changer->CarMaterial[0] = nullptr;
    EXPECT_THROW(f.changer->SetColor(0), MissingReference);
}

}  // namespace
}  // namespace hw
