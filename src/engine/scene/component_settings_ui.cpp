// Scene-file settings of the interface widgets.

#include <limits>
#include <utility>
#include <vector>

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

struct RectSettings final : ComponentSettings {
    Vector2 size{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};
    std::vector<float> anchor_min;  // empty: placed by the parent's pivot
    std::vector<float> anchor_max;  // empty: the same as anchor_min
    bool safe_area = true;

    void load(const RectTransform& r) {
        size = r.size();
        pivot = r.pivot();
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
        if (anchor_min.size() == 2) {
            const Vector2 min{anchor_min[0], anchor_min[1]};
            r.set_anchors(min, anchor_max.size() == 2 ? Vector2{anchor_max[0], anchor_max[1]} : min);
        } else {
            r.clear_anchors();
        }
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
    SettingProblems check() const override {
        SettingProblems problems;
        const auto unit_pair = [](const std::vector<float>& a) {
            return a.size() == 2 && a[0] >= 0.0f && a[0] <= 1.0f && a[1] >= 0.0f && a[1] <= 1.0f;
        };
        const bool anchored = anchor_min.size() == 2;
        if (!anchor_min.empty() && !unit_pair(anchor_min))
            problems.emplace_back("anchor_min", "must be [x, y] with each coordinate between 0 and 1");
        if (!anchor_max.empty() && !unit_pair(anchor_max))
            problems.emplace_back("anchor_max", "must be [x, y] with each coordinate between 0 and 1");
        else if (!anchor_max.empty() && !anchored)
            problems.emplace_back("anchor_max", "needs anchor_min beside it");
        else if (anchored && unit_pair(anchor_min) && !anchor_max.empty() &&
                 (anchor_max[0] < anchor_min[0] || anchor_max[1] < anchor_min[1]))
            problems.emplace_back("anchor_max", "must not lie left of or below anchor_min");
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

struct CanvasScalerSettings final : ComponentSettings {
    Vector2 reference_resolution{1280.0f, 720.0f};
    float match = 0.5f;
    bool landscape = false;

    void load(const CanvasScaler& c) {
        reference_resolution = c.reference_resolution();
        match = c.match();
        landscape = c.landscape();
    }
    void apply(CanvasScaler& c) const {
        c.set_reference_resolution(reference_resolution);
        c.set_match(match);
        c.set_landscape(landscape);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "reference_resolution", reference_resolution);
        dispatch_field(v, "match", match);
        dispatch_field(v, "landscape", landscape);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        if (!(reference_resolution.x >= 1.0f && reference_resolution.y >= 1.0f))
            problems.emplace_back("reference_resolution", "each side must be at least 1");
        within(problems, "match", match, 0.0f, 1.0f);
        return problems;
    }
};

struct TextSettings final : ComponentSettings {
    std::string text;
    int font_size = 14;
    Color color = Color::kWhite;

    void load(const Text& t) {
        text = t.text();
        font_size = t.font_size();
        color = t.color();
    }
    void apply(Text& t) const {
        t.set_text(text);
        t.set_font_size(font_size);
        t.set_color(color);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "text", text);
        dispatch_field(v, "font_size", font_size);
        dispatch_field(v, "color", color);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        if (font_size < 1) problems.emplace_back("font_size", "must be at least 1");
        return problems;
    }
};

struct ImageSettings final : ComponentSettings {
    std::string sprite;
    Color color = Color::kWhite;
    float fill_amount = 1.0f;

    void load(const Image& i) {
        sprite = i.sprite();
        color = i.color();
        fill_amount = i.fill_amount();
    }
    void apply(Image& i) const {
        i.set_sprite(sprite);
        i.set_color(color);
        i.set_fill_amount(fill_amount);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "sprite", sprite);
        dispatch_field(v, "color", color);
        dispatch_field(v, "fill_amount", fill_amount);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        within(problems, "fill_amount", fill_amount, 0.0f, 1.0f);
        return problems;
    }
};

struct RawImageSettings final : ComponentSettings {
    std::string texture;
    Color color = Color::kWhite;

    void load(const RawImage& i) {
        texture = i.texture();
        color = i.color();
    }
    void apply(RawImage& i) const {
        i.set_texture(texture);
        i.set_color(color);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "texture", texture);
        dispatch_field(v, "color", color);
    }
};

struct ButtonSettings final : ComponentSettings {
    bool interactable = true;
    Ref<Graphic> target_graphic;
    ButtonColors colors;

    void load(const Button& b) {
        interactable = b.interactable();
        target_graphic = b.target_graphic();
        colors = b.colors();
    }
    void apply(Button& b) const {
        b.set_interactable(interactable);
        b.set_target_graphic(target_graphic);
        b.set_colors(colors);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "interactable", interactable);
        dispatch_field(v, "target_graphic", target_graphic);
        dispatch_field(v, "normal_color", colors.normal);
        dispatch_field(v, "highlighted_color", colors.highlighted);
        dispatch_field(v, "pressed_color", colors.pressed);
        dispatch_field(v, "disabled_color", colors.disabled);
    }
};

struct SliderSettings final : ComponentSettings {
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    float value = 0.0f;
    Ref<Graphic> fill;

    void load(const Slider& s) {
        min_value = s.min_value();
        max_value = s.max_value();
        whole_numbers = s.whole_numbers();
        value = s.value();
        fill = s.fill();
    }
    void apply(Slider& s) const {
        s.set_whole_numbers(whole_numbers);
        s.set_min_value(min_value);
        s.set_max_value(max_value);
        s.set_value(value);
        s.set_fill(fill);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "min_value", min_value);
        dispatch_field(v, "max_value", max_value);
        dispatch_field(v, "whole_numbers", whole_numbers);
        dispatch_field(v, "value", value);
        dispatch_field(v, "fill", fill);
    }
};

}  // namespace

void add_ui_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_kind<RectTransform, RectSettings>("RectTransform"));
    kinds.push_back(make_kind<CanvasScaler, CanvasScalerSettings>("CanvasScaler"));
    kinds.push_back(make_kind<Text, TextSettings>("Text"));
    kinds.push_back(make_kind<Image, ImageSettings>("Image"));
    kinds.push_back(make_kind<RawImage, RawImageSettings>("RawImage"));
    static const CallBinding kOnClick{
        "on_click",
        [](const Component& c) -> const std::vector<ButtonCall>& {
            return static_cast<const Button&>(c).calls();
        },
        [](Component& c, std::vector<ButtonCall> calls) {
            static_cast<Button&>(c).set_calls(std::move(calls));
        },
    };
    ComponentKind button = make_kind<Button, ButtonSettings>("Button");
    button.calls = &kOnClick;
    kinds.push_back(std::move(button));
    kinds.push_back(make_kind<Slider, SliderSettings>("Slider"));
}

}  // namespace hw::scene_kinds
