// Scene-file settings of the interface widgets.

#include <limits>
#include <utility>
#include <vector>

#include "engine/scene/component_fields.h"
#include "engine/scene/component_kind_impl.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw::scene_kinds {

namespace {

using detail::dispatch_field;

/// Anchors are checked against each other and the size against them, so the rectangle keeps a
/// record of its own.
struct RectSettings final : ComponentSettings {
    Vector2 size{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
    std::vector<float> anchor_min;  // empty: placed by the parent's pivot
    std::vector<float> anchor_max;  // empty: the same as anchor_min
    bool safe_area = true;

    // Anchors are recorded in their shortest form. A point anchor at (0.5, 0.5) gives anchor_min
    // [0.5, 0.5] and an empty anchor_max; a span from (0, 0) to (1, 0) fills both lists. apply()
    // reads both forms back to the same anchors.
    void load(const RectTransform& r) {
        size = r.size();
        pivot = r.pivot();
        // Both lists are emptied first, since the branch below fills them only when there is
        // something to store. Without this, a record loaded twice could keep the anchors of the
        // earlier rectangle.
        anchor_min.clear();
        anchor_max.clear();
        if (r.has_anchors()) {
            anchor_min = {r.anchor_min().x, r.anchor_min().y};
            if (r.anchor_max().x != r.anchor_min().x || r.anchor_max().y != r.anchor_min().y)
                anchor_max = {r.anchor_max().x, r.anchor_max().y};
        }
        safe_area = r.safe_area();
    }
    void apply(RectTransform& r) const {
        // Only a list of exactly two numbers counts as an anchor. An empty one clears the anchors
        // the component may already have, so applying a record without anchors also undoes earlier
        // ones. When anchor_max is empty, min serves for both corners.
        if (anchor_min.size() == 2) {
            const Vector2 min{anchor_min[0], anchor_min[1]};
            r.set_anchors(min, anchor_max.size() == 2 ? Vector2{anchor_max[0], anchor_max[1]} : min);
        } else {
            r.clear_anchors();
        }
        // The size follows the anchors because its permitted range depends on them: a negative
        // side is valid only on an axis the anchors stretch.
        r.set_size(size);
        r.set_pivot(pivot);
        r.set_safe_area(safe_area);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "size", size);
        dispatch_field(v, "pivot", pivot);
        dispatch_field(v, "anchor_min", anchor_min);
        dispatch_field(v, "anchor_max", anchor_max);
        dispatch_field(v, "safe_area", safe_area);
    }
    // Reports at most one problem per setting, in the order anchor_min, anchor_max, size, pivot.
    SettingProblems check() const override {
        SettingProblems problems;
        // The length is tested before the elements are read, so lists of any length can be passed.
        // Both ends of the range count, and a NaN fails the comparisons.
        const auto unit_pair = [](const std::vector<float>& a) {
            return a.size() == 2 && a[0] >= 0.0f && a[0] <= 1.0f && a[1] >= 0.0f && a[1] <= 1.0f;
        };
        // Looks at the length alone, so a pair outside 0 to 1 still counts as anchored. That is
        // why the comparison of the two corners below asks unit_pair(anchor_min) again.
        const bool anchored = anchor_min.size() == 2;
        if (!anchor_min.empty() && !unit_pair(anchor_min))
            problems.emplace_back("anchor_min", "must be [x, y] with each coordinate between 0 and 1");
        // The order of this chain matters. The last branch reads anchor_max[0] and anchor_max[1],
        // which is sound only because the first has already caught every list that is not a valid
        // pair.
        if (!anchor_max.empty() && !unit_pair(anchor_max))
            problems.emplace_back("anchor_max", "must be [x, y] with each coordinate between 0 and 1");
        else if (!anchor_max.empty() && !anchored)
            problems.emplace_back("anchor_max", "needs anchor_min beside it");
        else if (anchored && unit_pair(anchor_min) && !anchor_max.empty() &&
                 (anchor_max[0] < anchor_min[0] || anchor_max[1] < anchor_min[1]))
            problems.emplace_back("anchor_max", "must not lie left of or below anchor_min");
        // An axis is stretched when its two anchor coordinates differ. With anchor_min [0, 0] and
        // anchor_max [1, 0] only x is stretched, so a size of (-20, 30) passes, while (30, -5) is
        // refused for its height.
        const bool stretch_x = anchored && anchor_max.size() == 2 && anchor_max[0] != anchor_min[0];
        const bool stretch_y = anchored && anchor_max.size() == 2 && anchor_max[1] != anchor_min[1];
        if ((size.x < 0.0f && !stretch_x) || (size.y < 0.0f && !stretch_y))
            problems.emplace_back("size",
                                  "width and height must be 0 or more (less only on a stretched axis)");
        if (pivot.x < 0.0f || pivot.x > 1.0f || pivot.y < 0.0f || pivot.y > 1.0f)
            problems.emplace_back("pivot", "each coordinate must lie between 0 and 1");
        return problems;
    }
};

// Each table: key, how to get and set it, its rules.
constexpr auto kCanvasScaler = std::make_tuple(
    setting<Vector2, CanvasScaler>(
        "reference_resolution", &CanvasScaler::reference_resolution, &CanvasScaler::set_reference_resolution,
        Holds<Vector2>{[](const Vector2& size) { return size.x >= 1.0f && size.y >= 1.0f; },
                       "each side must be at least 1"}),
    setting<float, CanvasScaler>("match", &CanvasScaler::match, &CanvasScaler::set_match, Within{0.0f, 1.0f}),
    setting<bool, CanvasScaler>("landscape", &CanvasScaler::landscape, &CanvasScaler::set_landscape));

// Only the font size has a rule: 1 is the smallest value accepted. Text and color are taken as
// they come, including an empty text.
constexpr auto kText = std::make_tuple(
    setting<std::string, Text>("text", &Text::text, &Text::set_text),
    setting<int, Text>("font_size", &Text::font_size, &Text::set_font_size,
                       Holds<int>{[](const int& points) { return points >= 1; }, "must be at least 1"}),
    setting<Color, Text>("color", &Text::color, &Text::set_color));

// The fill amount is a share of the whole, from 0 to 1. The sprite is held as a string, so the
// table itself does not check whether such a sprite exists.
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
    // The tint is a template argument rather than a captured value, so both lambdas stay free of
    // captures and the setting can be part of a constexpr table.
    return setting<Color, Button>(
        key, [](const Button& b) { return b.colors().*Tint; },
        [](Button& b, Color color) {
            // The colours are set as a whole group, so the current group is copied, one tint
            // replaced and the group put back. The other tints survive, and the four settings can
            // therefore be applied in any order.
            ButtonColors colors = b.colors();
            colors.*Tint = color;
            b.set_colors(colors);
        });
}

// The list of click calls is not a setting here. It is reached through the CallBinding that
// add_ui_kinds attaches to the Button entry.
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

// Fills the caller's list in the order of the calls below. RectTransform uses make_kind with its
// own record; the other widgets are built from the tables above.
void add_ui_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_kind<RectTransform, RectSettings>("RectTransform"));
    kinds.push_back(make_table_kind<CanvasScaler, kCanvasScaler>("CanvasScaler"));
    kinds.push_back(make_table_kind<Text, kText>("Text"));
    kinds.push_back(make_table_kind<Image, kImage>("Image"));
    kinds.push_back(make_table_kind<RawImage, kRawImage>("RawImage"));
    // Static because the Button entry keeps only a pointer to it, and entries live as long as the
    // program. A plain local would leave that pointer dangling once this function returns.
    static const CallBinding kOnClick{
        "on_click",
        [](const Component& c) -> const std::vector<ButtonCall>& {
            // The written return type keeps this a reference; a deduced one would be a vector by
            // value, and the lambda would no longer fit the function pointer in CallBinding. The
            // cast is unchecked, so the caller must pass a Button.
            return static_cast<const Button&>(c).calls();
        },
        [](Component& c, std::vector<ButtonCall> calls) {
            // Replaces the whole list instead of adding to it. Calls that should stay must be part
            // of the new list.
            static_cast<Button&>(c).set_calls(std::move(calls));
        },
    };
    // Built as a local first, so the binding is in place before the entry is moved into the list.
    // The other kinds here leave calls null, which marks them as having no calls to bind.
    ComponentKind button = make_table_kind<Button, kButton>("Button");
    button.calls = &kOnClick;
    kinds.push_back(std::move(button));
    kinds.push_back(make_table_kind<Slider, kSlider>("Slider"));
}

}  // namespace hw::scene_kinds
