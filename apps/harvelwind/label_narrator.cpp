// Prints a label of the running scene once per second.

#include "label_narrator.h"

#include "platform/ui/text.h"

namespace hw {

void LabelNarrator::start() {
    invoke_repeating(&LabelNarrator::tell, 0.0f, 1.0f);
}

void LabelNarrator::tell() {
    GameObject* label = world().find(path);
    if (!label) return;
    if (auto* text = label->get_component<Text>()) world().log().info("now playing: " + text->text());
}

void narrate_label(World& world, std::string path) {
    auto scope = world.build_scope();
    world.create_object("Narrator").add_script<LabelNarrator>().path = std::move(path);
}

}  // namespace hw
