/*
 * Turns button clicks into scene loads. The handlers are attached in start, so clicks do not reach
 * this script earlier, and both handlers request the new scene last, after the cover and the click
 * sound.
 */
#include "garage/garagemenu.h"

#include "platform/world.h"

namespace hw {

namespace {

/// The car shop scene.
constexpr std::string_view kShopScene = "shope";
/// The main menu scene.
constexpr std::string_view kMainMenuScene = "maine menu";

}  // namespace

void garagemenu::start() {
    shope->add_listener(*this, &garagemenu::to_shop);
    shope2->add_listener(*this, &garagemenu::to_shop);
    shope3->add_listener(*this, &garagemenu::to_shop);
    back->add_listener(*this, &garagemenu::to_main_menu);
}

void garagemenu::to_shop() {
    loading->set_active(true);
    click->play();
    world().load_scene(kShopScene);
}

void garagemenu::to_main_menu() {
    click->play();
    loading->set_active(true);
    world().load_scene(kMainMenuScene);
}

}  // namespace hw
