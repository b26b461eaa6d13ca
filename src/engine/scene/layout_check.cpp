// Laying out every canvas of a scene at one screen size and reporting what a player would see.

#include "engine/scene/layout_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "engine/scene/scene_model.h"
#include "engine/ui/install_ui.h"
#include "engine/ui/rect_layout.h"
#include "platform/game_object.h"
#include "platform/number_format.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw {

namespace {

// Lays out each canvas of a scene at one screen size and looks for interface faults by comparing
// rectangles. check_scene_layout sets the screen on the UI service, then has a PanelChecker
// flatten each canvas into lists of Item, one list for each group of panels that show together.
// check then tests each item alone and each pair in a list, and report turns a finding into a
// problem tied to the scene file. A list must be complete and in draw order before check sees it,
// because a later item is taken to lie over an earlier one. Rectangles are in pixels, text is
// measured in canvas units and touch targets in CSS px.
constexpr float kMinTouchCss = 44.0f;  ///< the least side of a touch target, CSS px
constexpr float kOpaque = 0.5f;        ///< alpha from which a graphic hides what lies under it
constexpr float kSlack = 0.5f;         ///< pixels of rounding a rectangle may be off by
constexpr float kLineHeight = 1.17f;   ///< line height of the interface font, in font sizes

/// One object of a panel as the check sees it.
struct Item {
    // Borrowed from the world, as text is, so an Item must not outlive the objects it was
    // collected from.
    const GameObject* object = nullptr;
    ScreenRect rect;     ///< pixels
    float scale = 1.0f;  ///< pixels per canvas unit
    std::size_t order = 0;
    bool interactive = false;
    const Text* text = nullptr;
    bool opaque = false;   ///< carries an Image or RawImage of alpha >= kOpaque
    bool shutter = false;  ///< takes taps and shows a fully opaque Image: a lock laid over what it hides
    bool draws = false;    ///< shows anything or takes input
};

/// Estimated advance of one character, in font sizes: the interface font is a plain sans serif.
float advance(unsigned char c) {
    // The narrow group is tested first so that 'I' is not caught by the capitals' range below.
    if (c == ' ' || c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '.' || c == ',' || c == ':' ||
        c == ';' || c == '!' || c == '|' || c == '\'' || c == 't' || c == 'f' || c == 'r' || c == '(' ||
        c == ')')
        return 0.32f;
    // Must come before the range of capitals, or M and W would count as 0.68.
    if (c == 'm' || c == 'w' || c == 'M' || c == 'W') return 0.86f;
    if (c >= 'A' && c <= 'Z') return 0.68f;
    if (c >= '0' && c <= '9') return 0.64f;
    // Each byte counts, so a two-byte character is 0.6 wide and a three-byte one 0.9.
    if (c >= 0x80) return 0.3f;  // a byte of a longer UTF-8 character
    return 0.56f;
}

// Sums the advances without kerning, then scales by the font size. "Win" at size 20 is (0.86 +
// 0.32 + 0.56) * 20 = 34.8 units.
float text_width(std::string_view text, float font) {
    float width = 0.0f;
    for (char c : text)
        width += advance(static_cast<unsigned char>(c));
    return width * font;
}

/// Why `label` does not fit a box of `width` x `height` canvas units, or "" when it fits. Wraps
/// at spaces as the renderer does; a word wider than the box overflows it.
std::string overflow(const Text& label, float width, float height) {
    const float font = static_cast<float>(label.font_size());
    const std::string& text = label.text();
    int lines = 0;
    float widest_word = 0.0f;
    std::size_t start = 0;
    // With <= rather than <, an empty text still counts as one line and a trailing newline adds an
    // empty one: "a\n" gives two lines. The loop ends because start moves past end each time.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view paragraph(text.data() + start, end - start);
        float line = 0.0f;
        ++lines;
        std::size_t at = 0;
        // The same <= lets an empty paragraph pass through once, as a single word of width 0.
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            if (space == std::string_view::npos) space = paragraph.size();
            const float word = text_width(paragraph.substr(at, space - at), font);
            // Kept apart from the line count because wrapping cannot help a word that is wider
            // than the box.
            widest_word = std::max(widest_word, word);
            // A width of 0 means nothing stands on the line yet, so no space goes before the word.
            // At font size 10, "aaa bb" measures 16.8 + 3.2 + 11.2 = 31.2 units and wraps in a box
            // 30 wide.
            const float with = line == 0.0f ? word : line + advance(' ') * font + word;
            // The first word of a line stays on it even when too wide; otherwise an empty line
            // would be counted before it.
            if (line > 0.0f && with > width) {
                ++lines;
                line = word;
            } else {
                line = with;
            }
            at = space + 1;
        }
        start = end + 1;
    }
    // Width is tested before height, so a text gets one message at most. The extra unit allows for
    // the widths being estimates.
    if (widest_word > width + 1.0f)
        return "text \"" + text.substr(0, 40) + "\" is wider than its box (" +
               format_number(std::round(widest_word)) + " > " + format_number(std::round(width)) + " units)";
    // The last line needs only the font size, without the gap below it. One line at size 20 needs
    // 20 units, and three need 3 * 20 * 1.17 - 0.17 * 20 = 66.8.
    const float needed = static_cast<float>(lines) * font * kLineHeight - (kLineHeight - 1.0f) * font;
    if (needed > height + 1.0f)
        return "text \"" + text.substr(0, 40) + "\" overflows its box: " + std::to_string(lines) +
               (lines == 1 ? " line " : " lines ") + format_number(std::round(needed)) + " units high in " +
               format_number(std::round(height));
    return {};
}

// The shared width and height come out negative when the rectangles are apart and 0 when they only
// touch. Both must exceed at_least, so neighbours that intrude on each other by 0.3 px through
// rounding do not count as overlapping.
bool overlap(const ScreenRect& a, const ScreenRect& b, float at_least = kSlack) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > at_least && h > at_least;
}

/// True when `inner` lies within `outer` (give or take the rounding slack).
bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Starts at the parent, so an object is not below itself.
bool is_below(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

/// The nearest object at or above `object` that takes taps, or nullptr.
const GameObject* tap_owner(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent())
        if (o->get_component<Button>() || o->get_component<Slider>()) return o;
    return nullptr;
}

// Compares position and size with a tolerance of one pixel each, wider than kSlack.
bool same_rect(const ScreenRect& a, const ScreenRect& b) {
    return std::fabs(a.x - b.x) <= 1.0f && std::fabs(a.y - b.y) <= 1.0f &&
           std::fabs(a.width - b.width) <= 1.0f && std::fabs(a.height - b.height) <= 1.0f;
}

std::string path_of(const GameObject& object) {
    return object.path();
}

std::string rect_text(const ScreenRect& r) {
    return format_number(std::round(r.x)) + "," + format_number(std::round(r.y)) + " " +
           format_number(std::round(r.width)) + "x" + format_number(std::round(r.height)) + " px";
}

// Collects items from the laid-out canvas, then checks them. It keeps references to the places,
// the screen, the UI screen and the problem list, so all four must outlive it.
class PanelChecker {
public:
    PanelChecker(const std::unordered_map<const GameObject*, const ObjectNode*>& places,
                 const LayoutScreen& screen, const UiScreen& ui, ProblemList& problems)
        : places_(places), screen_(screen), ui_(ui), problems_(problems) {}

    /// Adds `object` and everything below it, in draw order.
    void collect(const GameObject& object, std::vector<Item>& items) {
        // An object without a RectTransform ends the descent, so nothing below it is collected
        // either. Parents are pushed before their children and siblings in child order, which is
        // the order check relies on.
        if (!collect_root(object, items)) return;
        for (const GameObject* child : object.children())
            if (child) collect(*child, items);
    }

    /// Adds `object` alone; false when it is not on a canvas.
    bool collect_root(const GameObject& object, std::vector<Item>& items) {
        const auto* rect = object.get_component<RectTransform>();
        if (!rect) return false;
        // The layout is computed against the UI screen given to the constructor, so that must
        // already hold the size and scale under test.
        const LaidOutRect laid = lay_out(*rect, ui_);
        Item item;
        item.object = &object;
        item.rect = laid.pixels();
        item.scale = laid.scale;
        item.order = order_++;
        item.interactive =
            object.get_component<Button>() != nullptr || object.get_component<Slider>() != nullptr;
        // Empty or fully transparent text leaves item.text null and is then neither measured nor
        // protected from being covered.
        if (const Text* text = object.get_component<Text>();
            text && !text->text().empty() && text->color().a > 0.0f)
            item.text = text;
        const Image* image = object.get_component<Image>();
        const RawImage* raw = object.get_component<RawImage>();
        const bool image_shows = image && image->color().a > 0.0f;
        // A RawImage counts as showing only with a texture set, while an Image needs nothing but
        // some alpha.
        const bool raw_shows = raw && !raw->texture().empty() && raw->color().a > 0.0f;
        item.opaque = (image && image->color().a >= kOpaque) || (raw_shows && raw->color().a >= kOpaque);
        // The margin below 1 absorbs rounding in the stored alpha. A RawImage does not make a
        // shutter.
        item.shutter = item.interactive && image && image->color().a >= 0.99f;
        // A button with no visible graphic still counts, since it takes taps and needs a proper
        // size and place.
        item.draws = item.interactive || item.text != nullptr || image_shows || raw_shows;
        items.push_back(item);
        return true;
    }

    /// Reports what is wrong among `items`, the objects of panels that show together.
    void check(const std::vector<Item>& items) {
        // Runs in two passes: first each item against the screen, its own text box and the touch
        // size, then each pair of items against each other.
        const float w = screen_.width, h = screen_.height;
        for (const Item& item : items) {
            if (!item.draws) continue;
            const ScreenRect& r = item.rect;
            // A backdrop may reach past the screen edges; other items get half a pixel of slack on
            // each side.
            if (!is_full_screen_backdrop(*item.object) &&
                (r.x < -kSlack || r.y < -kSlack || r.x + r.width > w + kSlack || r.y + r.height > h + kSlack))
                report(*item.object,
                       "reaches outside the " + screen_.text + " screen (" + rect_text(r) + ")");
            if (item.text) {
                // Font sizes are in canvas units, so the pixel rectangle is divided by the scale
                // first: a box 300 px wide at scale 1.5 offers 200 units.
                const std::string why = overflow(*item.text, r.width / item.scale, r.height / item.scale);
                if (!why.empty()) report(*item.object, why);
            }
            if (item.interactive) {
                // At a css_scale of 2.625 a button 105 px wide is 40 CSS px and is reported; it
                // would need 115.5 px. The 0.01 below keeps float error from failing a target of
                // exactly 44.
                const float css_w = r.width / screen_.css_scale, css_h = r.height / screen_.css_scale;
                if (css_w < kMinTouchCss - 0.01f || css_h < kMinTouchCss - 0.01f)
                    report(*item.object, "touch target " + format_number(std::round(css_w)) + "x" +
                                             format_number(std::round(css_h)) + " CSS px, under 44 CSS px");
            }
        }
        // Points into items and covers this group alone, so a lookup also tells whether an object
        // is shown together with the others.
        std::unordered_map<const GameObject*, const Item*> by_object;
        for (const Item& item : items)
            by_object[item.object] = &item;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            // Each pair is visited once, with a drawn before b. That is why the tests below ask
            // only whether b covers a.
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Item& b = items[j];
                // Only b can be the descendant, as parents come first in the list. This keeps a
                // button's label or icon from being reported against the button itself.
                if (b.object == a.object || is_below(*b.object, *a.object) || alternates(a, b, by_object))
                    continue;
                // Must run before the tap test, or a lock over a button would be reported as two
                // widgets fighting for the same tap. The lock has to cover a whole; a partial
                // cover goes on to the tests below.
                if (b.shutter && inside(a.rect, b.rect)) continue;  // locked away on purpose, and unseen
                const bool both_tap = a.interactive && b.interactive && overlap(a.rect, b.rect);
                if (both_tap) report(*b.object, "overlaps " + path_of(*a.object) + ", both take taps");
                // b is drawn after a: an opaque b hides a (a button's own face and label excepted).
                if (!b.opaque || both_tap || !(a.interactive || a.text) ||
                    is_full_screen_backdrop(*b.object) || !overlap(a.rect, b.rect, 1.0f))
                    continue;
                // When b overlaps both a button and that button's label, the button's own pair has
                // given the message, so the label would only repeat it.
                const GameObject* owner = a.text ? tap_owner(*a.object) : nullptr;
                if (owner && b.interactive && by_object.count(owner) &&
                    overlap(by_object.at(owner)->rect, b.rect))
                    continue;  // the label of a button that b overlaps, already told
                report(*b.object, "an opaque graphic drawn over " + path_of(*a.object) +
                                      (a.interactive ? " (it takes taps)" : " (a text)"));
            }
        }
    }

    /// True when `a` and `b` lie in two siblings that stand in each other's place, at least one of
    /// them hidden in the file ("Rate us" and "Rated"): a script swaps them, they never show together.
    static bool alternates(const Item& a, const Item& b,
                           const std::unordered_map<const GameObject*, const Item*>& by_object) {
        // Climbs both parent chains to the two different ancestors that share a parent, the point
        // where the branches split. A tree has at most one such pair, so the first match decides.
        for (const GameObject* x = a.object; x != nullptr; x = x->parent())
            for (const GameObject* y = b.object; y != nullptr; y = y->parent())
                if (x != y && x->parent() != nullptr && x->parent() == y->parent()) {
                    // Two siblings that are both active in the file do show together, so even
                    // equal rectangles do not excuse their overlap.
                    if (x->active_self() && y->active_self()) return false;
                    // Both siblings must have been collected in this group, because their
                    // rectangles come from its items.
                    auto fx = by_object.find(x), fy = by_object.find(y);
                    return fx != by_object.end() && fy != by_object.end() &&
                           same_rect(fx->second->rect, fy->second->rect);
                }
        // Reached when one object is an ancestor of the other or the two share no parent.
        return false;
    }

    // Ties the finding to the object's place in its scene file. An object without a file node, or
    // whose node lacks its file or JSON, is reported under "(scene)" without a position.
    void report(const GameObject& object, const std::string& what) {
        SceneProblem problem;
        auto found = places_.find(&object);
        if (found != places_.end() && found->second && found->second->file && found->second->json) {
            const ObjectNode& node = *found->second;
            problem.file = node.file->name;
            problem.has_position = true;
            problem.offset = node.json->offset;
            problem.position = node.file->lines.position(node.json->offset);
            problem.path = node.path;
        } else {
            problem.file = "(scene)";
        }
        problem.message = path_of(object) + ": " + what + " at " + screen_.text;
        problems_.add(std::move(problem));
    }

private:
    const std::unordered_map<const GameObject*, const ObjectNode*>& places_;
    const LayoutScreen& screen_;
    const UiScreen& ui_;
    ProblemList& problems_;
    std::size_t order_ = 0;
};

// Copies the text because strtod needs a terminating null, which a string_view does not promise.
// Empty text, trailing characters, infinity and NaN fail and leave value untouched.
bool parse_number(std::string_view text, float& value) {
    const std::string copy(text);
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(parsed)) return false;
    value = static_cast<float>(parsed);
    return true;
}

}  // namespace

bool parse_layout_screen(std::string_view text, LayoutScreen& screen, std::string& error) {
    // Set up front so that each early return below carries it; success clears it at the end.
    error = "expected a screen size WIDTHxHEIGHT or WIDTHxHEIGHT@SCALE (1280x720, 2400x1080@2.625), got \"" +
            std::string(text) + "\"";
    const std::size_t at = text.find('@');
    // Without an '@', at is npos and substr takes the whole text.
    const std::string_view size = text.substr(0, at);
    const std::size_t x = size.find('x');
    if (x == std::string_view::npos) return false;
    int width = 0, height = 0;
    // The whole part must be digits within range. "1280x720x2" fails because its height part,
    // "720x2", stops at the second x.
    const auto whole = [](std::string_view part, int& out) {
        const auto [end, code] = std::from_chars(part.data(), part.data() + part.size(), out);
        return code == std::errc() && end == part.data() + part.size() && out >= 1 && out <= 16384;
    };
    if (!whole(size.substr(0, x), width) || !whole(size.substr(x + 1), height)) return false;
    float scale = 1.0f;
    // "1280x720@" fails here as well, since an empty scale is not a number.
    if (at != std::string_view::npos &&
        (!parse_number(text.substr(at + 1), scale) || !(scale > 0.0f) || scale > 8.0f))
        return false;
    // Written only once everything has parsed, so a failed call leaves screen as it was.
    screen.width = static_cast<float>(width);
    screen.height = static_cast<float>(height);
    screen.css_scale = scale;
    screen.text = std::string(text);
    error.clear();
    return true;
}

void check_scene_layout(World& world, const std::unordered_map<const GameObject*, const ObjectNode*>& places,
                        const LayoutScreen& screen, LayoutFindings& findings) {
    UiService& ui = install_ui(world);
    // The size, CSS scale and safe area must be set before ui.screen() is read below, because the
    // checker lays out against that copy.
    ui.set_screen_size(Vector2{screen.width, screen.height});
    ui.set_css_scale(screen.css_scale);
    ui.set_safe_area({});
    const UiScreen laid_on = ui.screen();
    PanelChecker checker(places, screen, laid_on, findings.problems);
    for (const GameObject* root : world.scene_roots()) {
        if (!root || !root->get_component<RectTransform>()) continue;
        const CanvasScaler* scaler = root->get_component<CanvasScaler>();
        // Such a canvas gets a note and no checks, since its layout is not meant for this shape. A
        // square screen is not portrait and is checked as usual.
        if (scaler && scaler->landscape() && screen.height > screen.width) {
            auto found = places.find(root);
            std::string where = "(scene)";
            if (found != places.end() && found->second && found->second->file && found->second->json) {
                const TextPosition p = found->second->file->lines.position(found->second->json->offset);
                where =
                    found->second->file->name + ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
            }
            findings.notes.push_back(where + ": note: " + root->path() + " is laid out for landscape; at " +
                                     screen.text + " the game asks to turn the phone");
            continue;
        }
        // The root's own graphic joins the panels that show together and is not compared with the
        // backdrop panels.
        std::vector<Item> together;
        checker.collect_root(*root, together);
        std::vector<std::vector<Item>> alone;
        for (const GameObject* child : root->children()) {
            if (!child) continue;
            if (is_full_screen_backdrop(*child)) {
                // Each backdrop panel gets a list of its own, so two full-screen panels are never
                // compared with each other.
                alone.emplace_back();
                checker.collect(*child, alone.back());
            } else {
                checker.collect(*child, together);
            }
        }
        // Runs after the loop because a later child may overlap an earlier one, and the list must
        // hold both.
        checker.check(together);
        for (const std::vector<Item>& panel : alone)
            checker.check(panel);
    }
}

}  // namespace hw
