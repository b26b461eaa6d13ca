#pragma once
// The music screen's visualizer: circles and a background that follow the music's high end.

#include <array>

#include "platform/audio/audio_source.h"
#include "platform/audio/fft_window.h"
#include "platform/handles.h"
#include "platform/math/color.h"
#include "platform/render/sprite_renderer.h"
#include "platform/script.h"
#include "platform/ui/slider.h"

namespace hw {

/// Every frame reads the spectrum of the audio source on its own object, takes bin 62 of 64 as
/// the level `h`, tints the two circles and the background with colours of its own HSV
/// conversion and stretches the circles; then it takes hue offset, saturation and brightness from
/// the three sliders, so a slider change shows one frame later.
class MusicVisulizer final : public Script {
public:
    Ref<SpriteRenderer> background;   ///< held for the scene; no step uses it
    Ref<SpriteRenderer> upperPanel;   ///< held for the scene; no step uses it
    Ref<SpriteRenderer> lowerPanel;   ///< held for the scene; no step uses it
    Ref<SpriteRenderer> bigCircle;    ///< tinted every frame
    Ref<SpriteRenderer> smallCircle;  ///< tinted every frame
    Ref<SpriteRenderer> bg;           ///< the background tinted every frame
    ObjectRef bigCircleTransform;     ///< stretched every frame (local scale)
    ObjectRef smallCircleTransform;   ///< stretched every frame (local scale)
    float variation = 0.0f;           ///< hue offset, taken from colorSlider
    float speed = 1.0f;               ///< gain from the spectrum level to h
    float h = 0.0f;                   ///< the current level: bin 62 times speed
    float s = 0.0f;                   ///< saturation, taken from sValueSlider
    float v = 0.0f;                   ///< value (brightness), taken from vValueSlider
    Ref<Slider> colorSlider;          ///< source of variation
    Ref<Slider> sValueSlider;         ///< source of s
    Ref<Slider> vValueSlider;         ///< source of v
    float size = 1.0f;                ///< base scale of both circles

    /// The colour of `hue`, `saturation` and `value` with `alpha`. Each of the three is first
    /// wrapped into 0..1 (exactly 1 stays 1); the saturation is capped at 0.999 and below 0.001
    /// gives an opaque grey of the wrapped value; otherwise hue and value are clamped into
    /// [0.001, 0.999], so no channel is ever exactly 0 or 1. A non-finite input counts as 0.
    static Color HSVtoRGB(float hue, float saturation, float value, float alpha);

    /// Runs the visualisation with the current settings, then reads the sliders.
    void update();

    template <class V>
    void fields(V& f) {
        f("background", background);
        f("upperPanel", upperPanel);
        f("lowerPanel", lowerPanel);
        f("bigCircle", bigCircle);
        f("smallCircle", smallCircle);
        f("bg", bg);
        f("bigCircleTransform", bigCircleTransform);
        f("smallCircleTransform", smallCircleTransform);
        f("variation", variation);
        f("speed", speed);
        f("h", h);
        f("s", s);
        f("v", v);
        f("colorSlider", colorSlider);
        f("sValueSlider", sValueSlider);
        f("vValueSlider", vValueSlider);
        f("size", size);
    }

private:
    static constexpr int kBins = 64;
    static constexpr int kLevelBin = 62;

    void visualize();

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    std::array<float, kBins> spectrum_{};
};

}  // namespace hw
