// The visualizer's frame: the level from bin 62, the tints, the stretch of the circles, the
// sliders read after the visualisation and a missing audio source.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/audio/audio_test_support.h"
#include "engine/audio/install_audio.h"
#include "music/MusicVisulizer.h"
#include "music/register_music_scripts.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::bin_centre;
using testing::TestWorld;
using testing::tone_clip;

// Puts the visualizer in a small world with silence, a pure tone or no audio source, then compares
// circle scales and sprite tints with values worked out from the slider settings. Expected colours
// mostly come from HSVtoRGB itself, so these tests pin down which hue, saturation and value go
// into the conversion, not the conversion. The visualizer draws with the slider values it stored
// on the frame before, so a check on slider-driven colours needs two frames: one to store them,
// one to show them.
constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 64.0f;

/// The visualizer on "Music" with its sprites, circles and sliders; `with_source` adds the audio
/// source it listens to.
struct VisualizerFixture {
    VisualizerFixture(float hue, float saturation, float value, bool with_source = true) {
        install_audio(t.world);
        register_music_scripts(t.world.scripts());
        // The scope lasts until the constructor returns, which holds back awake until the
        // references below are filled in.
        auto scope = t.world.build_scope();
        auto sprite = [this](const char* name) {
            return &t.world.create_object(name).add_component<SpriteRenderer>();
        };
        auto slider = [this](const char* name, float start) {
            auto* made = &t.world.create_object(name).add_component<Slider>();
            made->set_value(start);
            return made;
        };
        background = sprite("Background");
        upper = sprite("UpperPanel");
        lower = sprite("LowerPanel");
        big = sprite("BigCircle");
        small = sprite("SmallCircle");
        tint = sprite("Tint");
        hue_slider = slider("Hue", hue);
        saturation_slider = slider("Saturation", saturation);
        value_slider = slider("Value", value);
        GameObject& music = t.world.create_object("Music");
        // The source sits on the visualizer's own object, where the script looks for it; without
        // it `source` stays null.
        if (with_source) source = &music.add_component<AudioSource>();
        visualizer = &music.add_script<MusicVisulizer>();
        visualizer->background = background;
        visualizer->upperPanel = upper;
        visualizer->lowerPanel = lower;
        visualizer->bigCircle = big;
        visualizer->smallCircle = small;
        visualizer->bg = tint;
        visualizer->bigCircleTransform = &big->game_object();
        visualizer->smallCircleTransform = &small->game_object();
        visualizer->colorSlider = hue_slider;
        visualizer->sValueSlider = saturation_slider;
        visualizer->vValueSlider = value_slider;
    }
    /// Plays a tone of `amplitude` on the centre of bin `bin` of a 64-bin spectrum.
    void play_tone(int bin, double amplitude) {
        source->set_clip(tone_clip("tone", kRate, 2.0, {{bin_centre(bin, 64, kRate), amplitude}}));
        source->play();
    }

    // The world owns the objects behind the pointers below, so they are valid just as long as `t`
    // lives.
    TestWorld t;
    SpriteRenderer *background, *upper, *lower, *big, *small, *tint;
    Slider *hue_slider, *saturation_slider, *value_slider;
    AudioSource* source = nullptr;
    MusicVisulizer* visualizer = nullptr;
};

void expect_color(Color actual, Color expected, const char* why = "") {
    SCOPED_TRACE(why);
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// The stretch is confined to x and y; z has to stay at 1 however loud the music is.
void expect_scale(const GameObject& object, float x, float y) {
    EXPECT_NEAR(object.local_scale().x, x, 1e-3f);
    EXPECT_NEAR(object.local_scale().y, y, 1e-3f);
    EXPECT_FLOAT_EQ(object.local_scale().z, 1.0f);
}

// With h = 0 the big circle's hue is h - variation = -0.2, which wraps to 0.8, and the small one's
// is h + variation = 0.2. The tint takes the variation as its hue and the brightness less 0.03, so
// 0.9 becomes 0.87. Both circles fall back to `size` on both axes.
TEST(MusicVisulizer, SilenceGivesLevelZeroTheBaseScaleAndHuesOffsetByTheVariation) {
    VisualizerFixture f(0.2f, 0.8f, 0.9f);
    f.visualizer->size = 1.5f;
    f.t.frames(2, kFrame);
    EXPECT_FLOAT_EQ(f.visualizer->h, 0.0f);
    expect_color(f.big->color(), MusicVisulizer::HSVtoRGB(0.8f, 0.8f, 0.9f, 1.0f));
    expect_color(f.small->color(), MusicVisulizer::HSVtoRGB(0.2f, 0.8f, 0.9f, 1.0f));
    expect_color(f.tint->color(), MusicVisulizer::HSVtoRGB(0.2f, 0.8f, 0.87f, 1.0f));
    expect_scale(f.big->game_object(), 1.5f, 1.5f);
    expect_scale(f.small->game_object(), 1.5f, 1.5f);
    // These three are wired to the script as well, yet its update leaves their colour alone.
    for (SpriteRenderer* untouched : {f.background, f.upper, f.lower})
        expect_color(untouched->color(), Color::kWhite);
}

TEST(MusicVisulizer, SliderChangesShowOneFrameLater) {
    VisualizerFixture f(0.2f, 0.8f, 0.9f);
    f.t.frames(1, kFrame);
    // Saturation 0 gives a grey of the plain value, here 0, so the circle is black; for the tint,
    // 0 - 0.03 wraps to 0.97.
    expect_color(f.big->color(), Color{0.0f, 0.0f, 0.0f, 1.0f}, "first frame: the initial s = v = 0");
    expect_color(f.tint->color(), Color{0.97f, 0.97f, 0.97f, 1.0f}, "v - 0.03 wrapped");
    // The sliders have been copied into the fields by now, although the colours above were drawn
    // without them.
    EXPECT_FLOAT_EQ(f.visualizer->variation, 0.2f);
    EXPECT_FLOAT_EQ(f.visualizer->s, 0.8f);
    EXPECT_FLOAT_EQ(f.visualizer->v, 0.9f);

    f.hue_slider->set_value(0.5f);
    // This frame draws with the stored 0.2 and then reads 0.5, which the next frame shows.
    f.t.frames(1, kFrame);
    expect_color(f.small->color(), MusicVisulizer::HSVtoRGB(0.2f, 0.8f, 0.9f, 1.0f), "still the old hue");
    f.t.frames(1, kFrame);
    expect_color(f.small->color(), MusicVisulizer::HSVtoRGB(0.5f, 0.8f, 0.9f, 1.0f));
}

TEST(MusicVisulizer, OnlyAToneInBin62DrivesTheCircles) {
    struct Case {
        int bin;
        double amplitude;
        float speed;
        float level;  // h
    };
    // At speed 2 an amplitude of 0.05 gives h = 0.1. The tones in other bins are ten times louder
    // and would give 1.0 if their bin were read, so a level near 0 also shows that hardly anything
    // leaks into bin 62, even from bin 58.
    const Case cases[] = {
        {62, 0.05, 2.0f, 0.1f},   // the level is the bin's magnitude times speed
        {62, 0.05, 20.0f, 1.0f},  // no limit: size - 4h goes below zero and mirrors the circles
        {58, 0.5, 2.0f, 0.0f},   {40, 0.5, 2.0f, 0.0f}, {10, 0.5, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bin " << c.bin << " speed " << c.speed);
        VisualizerFixture f(0.1f, 0.8f, 0.9f);
        f.visualizer->speed = c.speed;
        f.play_tone(c.bin, c.amplitude);
        f.t.frames(2, kFrame);
        // The colour checks use the measured level, because its spectrum error of up to 0.001
        // would exceed their 0.00001 tolerance.
        const float h = f.visualizer->h;
        EXPECT_NEAR(h, c.level, 1e-3f);
        // At level 1 the big circle is scaled to (3, -3) and the small one to (-3, 5).
        expect_scale(f.big->game_object(), 1.0f + 2.0f * c.level, 1.0f - 4.0f * c.level);
        expect_scale(f.small->game_object(), 1.0f - 4.0f * c.level, 1.0f + 4.0f * c.level);
        expect_color(f.big->color(), MusicVisulizer::HSVtoRGB(h - 0.1f, 0.8f, 0.9f, 1.0f));
        expect_color(f.small->color(), MusicVisulizer::HSVtoRGB(h + 0.1f, 0.8f, 0.9f, 1.0f));
        expect_color(f.tint->color(), MusicVisulizer::HSVtoRGB(0.1f, 0.8f, 0.87f, 1.0f),
                     "the music does not move it");
    }
}

// The tint's value is 0.01 - 0.03 = -0.02, which wraps to 0.98 instead of stopping at black. A
// colour's largest channel equals its value, so the maximum reads it back whatever the hue, and
// the circle keeps the plain 0.01.
TEST(MusicVisulizer, BrightnessBelowThreeHundredthsTurnsTheBackgroundBright) {
    VisualizerFixture f(0.3f, 0.6f, 0.01f);
    f.t.frames(2, kFrame);
    const Color tint = f.tint->color();
    const Color circle = f.big->color();
    EXPECT_NEAR(std::max({tint.r, tint.g, tint.b}), 0.98f, 1e-5f);
    EXPECT_NEAR(std::max({circle.r, circle.g, circle.b}), 0.01f, 1e-5f);
}

TEST(MusicVisulizer, WithoutAnAudioSourceEachFrameLogsOneError) {
    VisualizerFixture f(0.2f, 0.8f, 0.9f, false);
    f.t.frames(2, kFrame);
    EXPECT_EQ(f.t.log->texts(LogLevel::kError),
              std::vector<std::string>(
                  2, "MusicVisulizer on \"Music\" in update: no AudioSource on the visualizer's object"));
    // White is the untouched sprite colour. A first frame that got as far as drawing would have
    // left black, so the update ends before any tinting of the circle.
    expect_color(f.big->color(), Color::kWhite);
}

}  // namespace
}  // namespace hw
