// Scene-file settings of the interface widgets.

#include <limits>
#include <utility>

#include "engine/scene/component_fields.h"
#include "engine/scene/component_kind_impl.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw::scene_kinds {

namespace {

// Each table: key, how to get and set it, its rules.
constexpr auto kRect = std::make_tuple(
    setting<Vector2, RectTransform>(
        "size", &RectTransform::size, &RectTransform::set_size,
        Holds<Vector2>{[](const Vector2& size) { return size.x >= 0.0f && size.y >= 0.0f; },
                       "width and height must be 0 or more"}),
    setting<Vector2, RectTransform>("pivot", &RectTransform::pivot, &RectTransform::set_pivot,
                                    Holds<Vector2>{[](const Vector2& pivot) {
                                                       return !(pivot.x < 0.0f || pivot.x > 1.0f ||
                                                                pivot.y < 0.0f || pivot.y > 1.0f);
                                                   },
                                                   "each coordinate must lie between 0 and 1"}));

constexpr auto kText = std::make_tuple(
    setting<std::string, Text>("text", &Text::text, &Text::set_text),
    setting<int, Text>("font_size", &Text::font_size, &Text::set_font_size,
                       Holds<int>{[](const int& points) { return points >= 1; }, "must be at least 1"}),
    setting<Color, Text>("color", &Text::color, &Text::set_color));

constexpr auto kImage = std::make_tuple(
    setting<std::string, Image>("sprite", &Image::sprite, &Image::set_sprite),
    setting<Color, Image>("color", &Image::color, &Image::set_color),
    setting<float, Image>("fill_amount", &Image::fill_amount, &Image::set_fill_amount, Within{0.0f, 1.0f}));

constexpr auto kRawImage =
    std::make_tuple(setting<std::string, RawImage>("texture", &RawImage::texture, &RawImage::set_texture),
                    setting<Color, RawImage>("color", &RawImage::color, &RawImage::set_color));

/// One of a button's four tint colours as a setting of its own.
template <Color ButtonColors::*Tint>
constexpr auto button_tint(const char* key) {
    return setting<Color, Button>(
        key, [](const Button& b) { return b.colors().*Tint; },
        [](Button& b, Color color) {
            ButtonColors colors = b.colors();
            colors.*Tint = color;
            b.set_colors(colors);
        });
}

constexpr auto kButton = std::make_tuple(
    setting<bool, Button>("interactable", &Button::interactable, &Button::set_interactable),
    setting<Ref<Graphic>, Button>("target_graphic", &Button::target_graphic, &Button::set_target_graphic),
    button_tint<&ButtonColors::normal>("normal_color"),
    button_tint<&ButtonColors::highlighted>("highlighted_color"),
    button_tint<&ButtonColors::pressed>("pressed_color"),
    button_tint<&ButtonColors::disabled>("disabled_color"));

/// whole_numbers goes in first: the range and the value are rounded by it.
constexpr auto kSlider =
    std::make_tuple(setting<float, Slider>("min_value", &Slider::min_value, &Slider::set_min_value),
                    setting<float, Slider>("max_value", &Slider::max_value, &Slider::set_max_value),
                    setting<bool, Slider>("whole_numbers", &Slider::whole_numbers, &Slider::set_whole_numbers)
                        .applied(ApplyOrder::kFirst),
                    setting<float, Slider>("value", &Slider::value, &Slider::set_value),
                    setting<Ref<Graphic>, Slider>("fill", &Slider::fill, &Slider::set_fill));

}  // namespace

void add_ui_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_table_kind<RectTransform, kRect>("RectTransform"));
    kinds.push_back(make_table_kind<Text, kText>("Text"));
    kinds.push_back(make_table_kind<Image, kImage>("Image"));
    kinds.push_back(make_table_kind<RawImage, kRawImage>("RawImage"));
    static const CallBinding kOnClick{
        "on_click",
        [](const Component& c) -> const std::vector<ButtonCall>& {
            return static_cast<const Button&>(c).calls();
        },
        [](Component& c, std::vector<ButtonCall> calls) {
            static_cast<Button&>(c).set_calls(std::move(calls));
        },
    };
    ComponentKind button = make_table_kind<Button, kButton>("Button");
    button.calls = &kOnClick;
    kinds.push_back(std::move(button));
    kinds.push_back(make_table_kind<Slider, kSlider>("Slider"));
}

}  // namespace hw::scene_kinds
