// Scene-file settings of the interface widgets.

#include <limits>
#include <utility>

#include "engine/scene/component_kind_impl.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw::scene_kinds {

namespace {

using detail::dispatch_field;

// Connects the interface widgets to named, checkable fields through one settings struct per
// widget. In each struct, load copies the widget's state into plain members, visit presents those
// members to a FieldVisitor under their field names, and apply writes them back through the
// widget's setters. Structs whose values have limits also override check, which collects problems
// without changing a value. The structs share no state; add_ui_kinds ties each one to its
// component type and name through make_kind, and gives the button an extra binding for its click
// calls.
struct RectSettings final : ComponentSettings {
    Vector2 size{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    void load(const RectTransform& r) {
        size = r.size();
        pivot = r.pivot();
    }
    void apply(RectTransform& r) const {
        r.set_size(size);
        r.set_pivot(pivot);
    }
    void visit(FieldVisitor& v) override {
        dispatch_field(v, "size", size);
        dispatch_field(v, "pivot", pivot);
    }
    SettingProblems check() const override {
        SettingProblems problems;
        // Zero passes, so a rect may be collapsed to nothing. The problem is filed under the same
        // name that visit uses for the field, so the two strings have to change together.
        if (size.x < 0.0f || size.y < 0.0f)
            problems.emplace_back("size", "width and height must be 0 or more");
        // Both ends are valid: a pivot of (0, 1) passes, while (1.5, 0.5) is reported. The four
        // comparisons share one condition, so a pivot with both coordinates out of range still
        // yields a single entry.
        if (pivot.x < 0.0f || pivot.x > 1.0f || pivot.y < 0.0f || pivot.y > 1.0f)
            problems.emplace_back("pivot", "each coordinate must lie between 0 and 1");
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
        // The colours are loaded and applied as one ButtonColors value but visited as four
        // separate fields. A colour added to ButtonColors would therefore travel through load and
        // apply by itself, yet stay unknown to visitors until it gets a line here.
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
        // The number mode and both limits go in before the value, so set_value runs on a slider
        // that already has its new range. With settings of 0 to 10 and a value of 5, the value
        // arrives when the limits are 0 and 10, not whatever the slider had before.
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

// Appends to the list and leaves entries that are already there untouched. A new widget needs both
// a settings struct above and a line here.
void add_ui_kinds(std::vector<ComponentKind>& kinds) {
    kinds.push_back(make_kind<RectTransform, RectSettings>("RectTransform"));
    kinds.push_back(make_kind<Text, TextSettings>("Text"));
    kinds.push_back(make_kind<Image, ImageSettings>("Image"));
    kinds.push_back(make_kind<RawImage, RawImageSettings>("RawImage"));
    // Must be static: the button's kind stores only a pointer to this binding, and the kind
    // outlives this function inside the caller's list. Copies of the kind share the same object.
    static const CallBinding kOnClick{
        "on_click",
        [](const Component& c) -> const std::vector<ButtonCall>& {
            // The cast is unchecked, so the binding may be used only on components that really are
            // buttons. The explicit reference return type of the lambda avoids copying the list;
            // the result is tied to the button's own storage.
            return static_cast<const Button&>(c).calls();
        },
        [](Component& c, std::vector<ButtonCall> calls) {
            static_cast<Button&>(c).set_calls(std::move(calls));
        },
    };
    // Built as a local so that the binding can be attached before the kind is moved into the list;
    // the local must not be relied on after that move.
    ComponentKind button = make_kind<Button, ButtonSettings>("Button");
    button.calls = &kOnClick;
    kinds.push_back(std::move(button));
    kinds.push_back(make_kind<Slider, SliderSettings>("Slider"));
}

}  // namespace hw::scene_kinds
