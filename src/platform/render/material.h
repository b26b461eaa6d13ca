#pragma once
// Materials: a named look shared by renderers, with a main colour and named colour properties.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/color.h"

namespace hw {

/// A picture laid over a material's surfaces: its file in the game's images folder and how many
/// metres one copy covers across and along (0: stretched once over the object's width, the
/// unit cube's x side); with `sides_only`, only the upright faces carry it (a building's windows);
/// `bare_ends` metres at both ends of the object's length stay unpainted (a road's markings stop
/// before the crossing). The picture's alpha lays its colours over the material's colour.
struct SurfaceTexture {
    std::string file;  ///< "" for none
    float tile_u = 1.0f;
    float tile_v = 1.0f;
    bool sides_only = false;
    float bare_ends = 0.0f;
};

/// A material asset. Shared assets are held as std::shared_ptr<Material> (by the Assets service,
/// renderers, scripts' fields); a renderer's own instance is a copy made on first access, so
/// recolouring it never recolours another object. Compared by identity (pointer), not value.
/// Values are stored as given.
class Material {
public:
    /// The property the main colour lives under.
    static constexpr std::string_view kMainColor = "_Color";

    Material() = default;
    /// A material named `name` with main colour `color`.
    explicit Material(std::string name, Color color = Color::kWhite) : name_(std::move(name)) {
        set_color(color);
    }

    /// The material's name ("Car red"; an instance is named "<asset> (Instance)").
    const std::string& name() const { return name_; }
    /// Renames the material.
    void set_name(std::string name) { name_ = std::move(name); }

    /// The main colour (white until set).
    Color color() const { return color(kMainColor); }
    /// Sets the main colour.
    void set_color(Color color) { set_color(kMainColor, color); }
    /// The colour property `property`, or white when the material has none of that name.
    Color color(std::string_view property) const {
        for (const auto& [name, value] : colors_)
            if (name == property) return value;
        return Color::kWhite;
    }
    /// Sets (or adds) the colour property `property`.
    void set_color(std::string_view property, Color color) {
        for (auto& [name, value] : colors_) {
            if (name == property) {
                value = color;
                return;
            }
        }
        colors_.emplace_back(std::string(property), color);
    }
    /// True for a marker drawn over everything (a checkpoint's beacon): blended after the rest of
    /// the view without a depth test, so buildings in front do not hide it.
    bool draws_on_top() const { return on_top_; }
    /// Sets whether the material draws over everything.
    void set_draws_on_top(bool on_top) { on_top_ = on_top; }

    /// True when the material has a colour property of that name (the main colour once set).
    bool has_color(std::string_view property) const {
        for (const auto& entry : colors_)
            if (entry.first == property) return true;
        return false;
    }

    /// The picture on the material's surfaces (file "" for none).
    const SurfaceTexture& texture() const { return texture_; }
    /// Sets the picture on the material's surfaces.
    void set_texture(SurfaceTexture texture) { texture_ = std::move(texture); }

private:
    std::string name_;
    SurfaceTexture texture_;
    std::vector<std::pair<std::string, Color>> colors_;
    bool on_top_ = false;
};

}  // namespace hw
