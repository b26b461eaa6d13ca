/*
 * Ties one button to one quality level through the world's QualitySettings service. A click only
 * sets the level; the highlight comes from the repeating Graphicchek, which reads the level back,
 * so several buttons agree without knowing each other. awake must run before the first check,
 * since it finds the button and saves the colour to restore.
 */
#include "garage/HR_GraphicsLevel.h"

#include <stdexcept>

#include "platform/render/quality_settings.h"
#include "platform/ui/image.h"
#include "platform/world.h"

namespace hw {

namespace {

QualitySettings& quality(World& world) {
    QualitySettings* service = world.service<QualitySettings>();
    if (!service) throw std::runtime_error("no quality settings in this world");
    return *service;
}

}  // namespace

void HR_GraphicsLevel::awake() {
    button = game_object().get_component<Button>();
    defButtonColor = face().color();
}

void HR_GraphicsLevel::start() {
    invoke_repeating(&HR_GraphicsLevel::Graphicchek, 1.0f, 3.0f);
}

void HR_GraphicsLevel::OnClick() {
    const int level = static_cast<int>(_graphicsLevel);
    if (level < 0 || level > 3) return;
    quality(world()).set_level(level, true);
}

void HR_GraphicsLevel::Graphicchek() {
    Image& image = face();
    // Restoring first clears an old highlight, so no record is needed of whether this button had
    // one.
    image.set_color(defButtonColor);
    const int current = quality(world()).current_level();
    const bool highlighted = (current == 0 && _graphicsLevel == graphicsLevel::Low) ||
                             (current == 1 && _graphicsLevel == graphicsLevel::Medium) ||
                             (current == 2 && _graphicsLevel == graphicsLevel::High);
    if (highlighted) image.set_color(kHighlight);
}

Image& HR_GraphicsLevel::face() const {
    Image* image = button->image();
    if (!image) throw MissingReference("the button on \"" + game_object().name() + "\" has no image");
    return *image;
}

}  // namespace hw
