/*
 * Turns the world's interface into one list of coloured triangles a frame and draws it over the
 * bound framebuffer. UiRenderer::draw has UiBuilder collect the button tints first, then walks the
 * scene roots so that graphics add their quads in hierarchy order, later ones on top. A picture
 * needs a texture of its own, so it splits the list into runs, and each run that holds vertices
 * costs one draw call; solids, discs and glyphs can share a run. Until init has built the program,
 * draw does nothing.
 */
#include "engine/view/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_service.h"
#include "engine/view/shaders.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace hw::view {

namespace {

// Carried in each vertex's `mode`, so that the different kinds of quad go through one program and
// one buffer.
constexpr float kModeSolid = 0.0f, kModeGlyph = 1.0f, kModeDisc = 2.0f, kModePicture = 3.0f;
const Color kSliderTrack{0.1f, 0.1f, 0.12f, 0.6f};
const Color kSliderHandle{0.95f, 0.95f, 0.95f, 1.0f};

// Settled at compile time: a service type without hovered_button() gives null, and button_tints
// then finds no button hovered.
template <class Ui>
Button* hovered_button_of(Ui& ui) {
    if constexpr (requires { ui.hovered_button(); })
        return ui.hovered_button();
    else
        return nullptr;
}

template <class Ui>
Button* pressed_button_of(Ui& ui) {
    if constexpr (requires { ui.pressed_button(); })
        return ui.pressed_button();
    else
        return nullptr;
}

// Asked for scene roots only; below a root, walk does the same test one object at a time and stops
// at the first without a RectTransform.
bool on_screen_canvas(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (o->get_component<RectTransform>() == nullptr) return false;
    return true;
}

}  // namespace

Vector2 reference_screen_size(World& world) {
    return screen_of(world).size;
}

/// One frame's walk of the interface into the vertex list.
struct UiBuilder {
    UiRenderer& ui;
    ScreenMapping mapping;
    UiScreen screen;
    const FillFractions& fills;
    // Filled by button_tints before the walk; a graphic that is not in it keeps its own colour.
    std::unordered_map<const Graphic*, Color> tints;

    // The rectangle is cut from the right: with a fraction of 0.25, one 200 wide is drawn 50 wide
    // from its left edge. The negated tests also turn away NaN.
    void rect(const ScreenRect& r, Color c, float fraction, float mode) {
        if (!(fraction > 0.0f) || !(c.a > 0.0f)) return;
        const Vector2 lo = mapping.screen_to_framebuffer(Vector2{r.x, r.y});
        const Vector2 hi =
            mapping.screen_to_framebuffer(Vector2{r.x + r.width * std::min(fraction, 1.0f), r.y + r.height});
        const float rgba[4] = {c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)};
        ui.quad(lo.x, lo.y, hi.x, hi.y, 0, 0, 1, 1, rgba, mode);
    }

    /// A RawImage's picture (cut to `fraction` of its width), tinted by its colour.
    void picture(const ScreenRect& r, Color c, float fraction, const std::string& name) {
        if (!(fraction > 0.0f) || !(c.a > 0.0f)) return;
        // The share serves both as the quad's width and as its right-hand u, so the picture is cut
        // off, not squeezed: 0.25 shows its left quarter at the usual size.
        const float share = std::min(fraction, 1.0f);
        const Vector2 lo = mapping.screen_to_framebuffer(Vector2{r.x, r.y});
        const Vector2 hi = mapping.screen_to_framebuffer(Vector2{r.x + r.width * share, r.y + r.height});
        const float rgba[4] = {c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)};
        ui.picture_quad(lo.x, lo.y, hi.x, hi.y, share, rgba, ui.images_.texture(name));
    }

    Color tinted(const Graphic& graphic) const {
        auto found = tints.find(&graphic);
        return found == tints.end() ? graphic.color() : graphic.color() * found->second;
    }

    // Only graphics listed in `fills` are cut; the others show at full width.
    float fraction(const Graphic& graphic) const {
        auto found = fills.find(&graphic);
        return found == fills.end() ? 1.0f : found->second;
    }

    void text(const ScreenRect& r, const Text& label, float canvas_scale) {
        const FontAtlas& font = ui.font_;
        if (!font.ready() || label.text().empty()) return;
        const Color c = tinted(label);
        if (!(c.a > 0.0f)) return;
        const float rgba[4] = {c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)};
        // Framebuffer pixels per atlas pixel. Glyph boxes, advances and font metrics are in atlas
        // pixels and are multiplied by this.
        const float g =
            static_cast<float>(label.font_size()) * canvas_scale * mapping.scale() / FontAtlas::kBakePixels;
        // The box in atlas pixels, the unit wrap measures in. The mapping's scale is in `g` too
        // and cancels out, so lines break at the same words whatever the window's size.
        const float box_width = r.width * mapping.scale() / g;
        std::vector<std::string> lines = wrap(label.text(), box_width);
        const float line_height = (font.ascent() - font.descent() + font.line_gap()) * g;
        const Vector2 lo = mapping.screen_to_framebuffer(Vector2{r.x, r.y});
        const Vector2 hi = mapping.screen_to_framebuffer(Vector2{r.x + r.width, r.y + r.height});
        // Each line height includes a gap, but n lines have only n - 1 gaps between them, so one
        // is taken off: three lines are three heights less one gap.
        const float block = line_height * static_cast<float>(lines.size()) - font.line_gap() * g;
        // Framebuffer y grows upwards here: the block's top is half its height above the box's
        // centre, and the first baseline lies one ascent below that top.
        float baseline = (lo.y + hi.y) * 0.5f + block * 0.5f - font.ascent() * g;
        for (const std::string& line : lines) {
            // Each line is centred by its own width; a line wider than the box sticks out equally
            // on both sides.
            float pen = (lo.x + hi.x) * 0.5f - font.width(line) * g * 0.5f;
            // The loop has no step of its own: next_code_point moves `at` past the bytes it reads.
            for (std::size_t at = 0; at < line.size();) {
                const FontAtlas::Glyph& glyph = font.glyph(next_code_point(line, at));
                // A glyph with an empty box, such as a space, adds no quad but still moves the
                // pen. Glyph y runs down from the baseline, so y1 gives the lower edge and goes
                // with v1.
                if (glyph.x1 > glyph.x0)
                    ui.quad(pen + glyph.x0 * g, baseline - glyph.y1 * g, pen + glyph.x1 * g,
                            baseline - glyph.y0 * g, glyph.u0, glyph.v1, glyph.u1, glyph.v0, rgba,
                            kModeGlyph);
                pen += glyph.advance * g;
            }
            baseline -= line_height;
        }
    }

    /// Splits at newlines, then at spaces where a line would be wider than `width` (pixels at the
    /// atlas size); a single word wider than the box stays whole.
    std::vector<std::string> wrap(const std::string& text, float width) const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // With `<=` an empty stretch still makes a line: "a\n\nb" gives "a", "" and "b", and a
        // newline at the end adds an empty last line.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string paragraph = text.substr(start, end - start);
            std::string line;
            std::size_t at = 0;
            // Runs once for an empty paragraph, which becomes one empty line. Spaces at the start
            // of a paragraph are dropped, because an empty `line` takes the next word without a
            // separator; doubled spaces inside a line are kept.
            while (at <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', at);
                if (space == std::string::npos) space = paragraph.size();
                const std::string word = paragraph.substr(at, space - at);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // If "one two" fits and "one two three" does not, "one two" is stored and "three"
                // starts the next line. Without the test for an empty line, a word that is too
                // wide would leave a blank line before it.
                if (!line.empty() && ui.font_.width(candidate) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                at = space + 1;
            }
            lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    // Draws an object's own graphics, then its children over them, then a slider's knob over both.
    // An inactive object, or one without a RectTransform, hides its whole branch.
    void walk(const GameObject& object) {
        if (!object.active_in_hierarchy()) return;
        const RectTransform* rt = object.get_component<RectTransform>();
        if (rt == nullptr) return;
        const LaidOutRect laid = lay_out(*rt, screen);
        const ScreenRect r = laid.pixels();
        const Slider* slider = nullptr;
        bool has_picture = false;
        for (const auto& component : object.components()) {
            const Component* c = component.get();
            if (const auto* image = dynamic_cast<const Image*>(c)) {
                has_picture = true;
                const bool disc = sprite_shape(image->sprite()).disc;
                rect(r, tinted(*image), fraction(*image), disc ? kModeDisc : kModeSolid);
            } else if (const auto* raw = dynamic_cast<const RawImage*>(c)) {
                has_picture = true;
                // A RawImage without a texture draws nothing, yet still counts as the object's
                // picture and so keeps the plain slider track away.
                if (!raw->texture().empty()) picture(r, tinted(*raw), fraction(*raw), raw->texture());
            } else if (const auto* label = dynamic_cast<const Text*>(c)) {
                text(r, *label, laid.scale);
            } else if (const auto* s = dynamic_cast<const Slider*>(c)) {
                slider = s;
            }
        }
        // A slider with no image on its own object gets a plain track. The filled part is drawn
        // here only when the slider names no fill object.
        if (slider != nullptr && !has_picture) {
            rect(r, kSliderTrack, 1.0f, kModeSolid);
            if (slider->fill().get() == nullptr)
                rect(r, slider->fill_color(), slider->normalized_value(), kModeSolid);
        }
        for (const GameObject* child : object.children())
            walk(*child);
        if (slider != nullptr) {
            // The knob comes after the children so that they cannot cover it. For a slider at x
            // 100, 200 wide and 20 high, at value 0.25, it is 24 across and centred on x 150, from
            // 138 to 162.
            const float side = r.height * 1.2f;
            const float cx = r.x + r.width * slider->normalized_value();
            const ScreenRect knob{cx - side * 0.5f, r.y + r.height * 0.5f - side * 0.5f, side, side};
            rect(knob, kSliderHandle, 1.0f, kModeDisc);
        }
    }

    // Must run before walk, since tinted looks the colours up there. The state's colour multiplies
    // the graphic's own; disabled goes before pressed, and pressed before hovered. If two buttons
    // share a face, the later in draw order sets it.
    void button_tints(World& world) {
        UiService* service = world.service<UiService>();
        if (service == nullptr) return;
        Button* hovered = hovered_button_of(*service);
        Button* pressed = pressed_button_of(*service);
        for (Button* button : service->buttons_in_draw_order()) {
            const Graphic* face = button->target_graphic().get();
            if (face == nullptr) face = button->image();
            if (face == nullptr) continue;
            const ButtonColors& colors = button->colors();
            Color state = colors.normal;
            if (!button->interactable())
                state = colors.disabled;
            else if (button == pressed)
                state = colors.pressed;
            else if (button == hovered)
                state = colors.highlighted;
            tints[face] = state;
        }
    }
};

// The names are 0 until init makes them, so a renderer that was never set up makes no GL call
// here.
UiRenderer::~UiRenderer() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::init(bool gles, const std::string& font_path, Log& log, std::string& error) {
    // Returns before any texture or buffer is made, so a failed build leaves none behind.
    if (!program_.build("interface", gles, kUiVertexShader, kUiFragmentShader, error)) return false;
    std::string font_error;
    if (!font_.load(font_path, font_error)) log.error("Interface: " + font_error + "; text is not drawn");
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are single bytes packed tightly; GL's default of 4 would expect each row padded to a
    // multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t blank = 0;
    // Without a font a single blank texel stands in, so the sampler still has a complete texture
    // to read.
    if (font_.ready())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_.pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    // The texture has one level only, and GL's default minifying filter would need mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The offsets follow Vertex's fields: position at 0, u and v at 2 floats, colour at 4, mode at
    // 8, in a stride of 9 floats. A change to Vertex must be made here too.
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::picture_quad(float x0, float y0, float x1, float y1, float u1, const float* rgba,
                              GLuint image) {
    // The run is opened before the quad so that it starts at the quad's first vertex, and a run
    // without a picture follows for whatever comes next. Two pictures in a row leave an empty run
    // between them, which draw skips.
    runs_.push_back(Run{vertices_.size(), image});
    // v runs from 1 at the lower edge to 0 at the upper one, so the image's first row is on top.
    quad(x0, y0, x1, y1, 0.0f, 1.0f, u1, 0.0f, rgba, kModePicture);
    runs_.push_back(Run{vertices_.size(), 0});
}

void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      const float* c, float mode) {
    const Vertex a{x0, y0, u0, v0, c[0], c[1], c[2], c[3], mode};
    const Vertex b{x1, y0, u1, v0, c[0], c[1], c[2], c[3], mode};
    const Vertex d{x1, y1, u1, v1, c[0], c[1], c[2], c[3], mode};
    const Vertex e{x0, y1, u0, v1, c[0], c[1], c[2], c[3], mode};
    // Two triangles that share the diagonal from a to d: six vertices a quad, with no index
    // buffer.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

int UiRenderer::draw(World& world, int width, int height, const FillFractions& fills) {
    if (program_.id() == 0) return 0;
    vertices_.clear();
    // The list opens with a run without a picture, so vertices added before the first picture
    // belong to a run as well.
    runs_.assign(1, Run{0, 0});
    const UiScreen screen = screen_of(world);
    UiBuilder builder{
        *this,
        ScreenMapping{Vector2{static_cast<float>(width), static_cast<float>(height)}, screen.size},
        screen,
        fills,
        {}};
    builder.button_tints(world);
    for (GameObject* root : world.scene_roots())
        if (on_screen_canvas(*root)) builder.walk(*root);
    // With nothing to show, no GL state has been touched yet.
    if (vertices_.empty()) return 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque framebuffer stays opaque: a half-transparent
    // quad leaves 0.5 + 1 x 0.5 = 1, where the colour factors would leave 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(program_.uniform("u_viewport"), static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(program_.uniform("u_font"), 0);
    glUniform1i(program_.uniform("u_image"), 1);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    // Twice the need is reserved, so an interface that grows slowly does not reallocate each
    // frame: 3600 bytes reserve 7200, and later frames up to that size reuse them.
    if (bytes > buffer_bytes_) {
        buffer_bytes_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, buffer_bytes_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    int calls = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        // A run ends where the next one starts. A panel, a picture and a label of five glyphs make
        // runs from 0, 6 and 12 in 42 vertices, hence three calls.
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].start : vertices_.size();
        if (end <= runs_[i].start) continue;
        // Pictures go to unit 1, which u_image reads; unit 0 keeps the font for the whole frame.
        if (runs_[i].image != 0) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, runs_[i].image);
            glActiveTexture(GL_TEXTURE0);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].start),
                     static_cast<GLsizei>(end - runs_[i].start));
        ++calls;
    }
    // Unit 0 is made active again and blending is turned off, but depth testing and face culling
    // stay off for whatever draws next.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace hw::view
