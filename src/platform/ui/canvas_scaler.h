#pragma once
// How a screen-space canvas grows and shrinks with the screen.

#include <memory>

#include "platform/component.h"
#include "platform/math/vector2.h"

namespace hw {

/// Put on the root of a screen-space canvas (beside its RectTransform): the canvas then covers
/// the whole screen, and one canvas unit is `scale_for(screen)` pixels, so the interface keeps a
/// readable size on any screen. The canvas is designed on `reference_resolution`; `match` blends
/// between keeping the reference width (0) and the reference height (1) on screens of another
/// shape. A `landscape` canvas is made for screens wider than tall: on a portrait screen the game
/// asks the player to turn the phone instead of laying it out.
class CanvasScaler final : public Component {
public:
    CanvasScaler() = default;

    /// The screen size the canvas is designed on, canvas units (1280 x 720 by default).
    Vector2 reference_resolution() const { return reference_; }
    /// Sets the reference resolution; a side below 1 or non-finite is refused with a warning.
    void set_reference_resolution(Vector2 size);
    /// 0 keeps the reference width, 1 the reference height, between blends (0.5 by default).
    float match() const { return match_; }
    /// Sets match, clamped to 0..1; NaN is refused with a warning.
    void set_match(float match);
    /// True when the canvas is made for landscape screens only.
    bool landscape() const { return landscape_; }
    /// Sets landscape().
    void set_landscape(bool landscape) { landscape_ = landscape; }
    /// Pixels per canvas unit on a screen of `screen` pixels (sides below 1 taken as 1).
    float scale_for(Vector2 screen) const;

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    Vector2 reference_{1280.0f, 720.0f};
    float match_ = 0.5f;
    bool landscape_ = false;
};

}  // namespace hw
