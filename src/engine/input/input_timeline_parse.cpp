// Reading input timelines: JSON (comments allowed) with every problem reported at once, each
// naming the line and column, the event index and the field.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/input_timeline.h"

namespace hw {

namespace {

using Json = nlohmann::json;
using Kind = InputChange::Kind;

/// Walks the text for the JSON parser and records how far it has read, so the parser's
/// callbacks can tell where each event and field begins.
struct TrackingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char* base = nullptr;
    // Shared by every copy of the starting iterator, so the count follows the parser even when it
    // copies the iterator; null in the end iterator, which never reports.
    std::size_t* read = nullptr;

    reference operator*() const { return *at; }
    TrackingIterator& operator++() {
        ++at;
        // Counts characters consumed: right after the one at offset 0 is passed, this holds 1.
        if (read) *read = static_cast<std::size_t>(at - base);
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    // Compares position alone, so the end iterator matches although its `read` is null.
    friend bool operator==(const TrackingIterator& a, const TrackingIterator& b) { return a.at == b.at; }
};

// A field name and the byte offset of the opening quote of its key.
struct FieldAt {
    std::string name;
    std::size_t offset;
};

/// Where things start in the text: the root, its fields, each event and each event's fields.
struct Layout {
    std::size_t root = 0;
    std::vector<FieldAt> root_fields;
    // Runs parallel to event_fields: entry i of both belongs to events[i], so the two must grow
    // together. In {"events":[{"at":1}]} the root is at 0, the "events" key at 1, the event at 11
    // and its "at" key at 12.
    std::vector<std::size_t> events;
    std::vector<std::vector<FieldAt>> event_fields;
};

/// One kind of event: its name in files, the change it makes, and its fields.
struct EventType {
    std::string_view name;
    Kind kind;
    // An empty name means the slot is unused; the same goes for `optional`.
    std::array<std::string_view, 2> required;
    std::string_view optional;
};

// Drives both the check for unknown fields and the reading of known ones. A new kind of event
// needs a row here and the array size raised, and a field name not used so far also needs a branch
// in read_field, which passes over names it has no branch for.
constexpr std::array<EventType, 16> kEventTypes{{
    {"key_down", Kind::kKeyDown, {"key", {}}, {}},
    {"key_up", Kind::kKeyUp, {"key", {}}, {}},
    {"button_down", Kind::kButtonDown, {"button", {}}, {}},
    {"button_up", Kind::kButtonUp, {"button", {}}, {}},
    {"axis", Kind::kAxisSet, {"axis", "value"}, {}},
    {"axis_release", Kind::kAxisRelease, {"axis", {}}, {}},
    {"mouse_move", Kind::kMouseMove, {"delta", {}}, {}},
    {"mouse_position", Kind::kMousePosition, {"position", {}}, {}},
    {"mouse_down", Kind::kMouseButtonDown, {"button", {}}, {}},
    {"mouse_up", Kind::kMouseButtonUp, {"button", {}}, {}},
    {"scroll", Kind::kScroll, {"amount", {}}, {}},
    {"touch_begin", Kind::kTouchBegin, {"finger", "position"}, {}},
    {"touch_move", Kind::kTouchMove, {"finger", "position"}, {}},
    {"touch_end", Kind::kTouchEnd, {"finger", {}}, "position"},
    {"touch_cancel", Kind::kTouchCancel, {"finger", {}}, {}},
    {"cursor_lock", Kind::kCursorLock, {"locked", {}}, {}},
}};

std::string event_type_list() {
    std::string list;
    for (const EventType& type : kEventTypes)
        list += (list.empty() ? "" : ", ") + std::string(type.name);
    return list;
}

// Compares byte by byte. The casts to unsigned char matter because tolower is undefined for
// negative values other than EOF, which a plain char can hold for non-ASCII text.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

/// Checks one parsed timeline against its layout and collects the errors.
class TimelineReader {
public:
    TimelineReader(std::string_view text, const std::string& origin, const Layout& layout,
                   std::vector<std::string>& errors)
        : text_(text), origin_(origin), layout_(layout), errors_(errors) {}

    InputTimeline read(const Json& root) {
        InputTimeline timeline;
        // The contains check also protects the lookup of "events" below: operator[] on a const
        // Json requires the key to exist.
        if (!root.is_object() || !root.contains("events")) {
            error(layout_.root, "", "expected an object with an \"events\" list");
            return timeline;
        }
        // Unknown root fields are reported without stopping, so problems inside the events still
        // show up in the same run.
        for (const auto& [key, value] : root.items())
            if (key != "events")
                error(root_field(key), key, "unknown field (a timeline holds only \"events\")");
        const Json& events = root["events"];
        if (!events.is_array()) {
            error(root_field("events"), "events", "expected a list of events");
            return timeline;
        }
        // The index is also the key into the layout, which works because the recorder adds one
        // entry for each list element, in text order, even for elements that are not objects.
        for (std::size_t i = 0; i < events.size(); ++i)
            if (auto event = read_event(events[i], i)) timeline.events.push_back(std::move(*event));
        return timeline;
    }

private:
    // Reads one event and returns it only if it added no error. Time, type and fields are checked
    // in turn without stopping at the first problem, except where the event is not an object or
    // its type is unusable, since the fields cannot be judged without a type.
    std::optional<TimedInputChange> read_event(const Json& event, std::size_t index) {
        index_ = index;
        const std::size_t errors_before = errors_.size();
        if (!event.is_object()) {
            error(event_start(), event_path(),
                  R"(expected an object such as {"at": 0.5, "type": "key_down", "key": "W"})");
            return std::nullopt;
        }
        TimedInputChange timed;
        read_when(event, timed);
        const EventType* type = read_type(event);
        if (!type) return std::nullopt;
        // Must be set before any field is read: read_field uses the kind to decide whether
        // "button" is a mouse button number or a button name.
        timed.change.kind = type->kind;
        for (const auto& [key, value] : event.items()) {
            if (key == "at" || key == "frame" || key == "type" || key == type->optional) continue;
            if (key != type->required[0] && key != type->required[1])
                error(event_field(key), field_path(key),
                      "unknown field for a " + std::string(type->name) + " event");
        }
        for (std::string_view field : type->required) {
            if (field.empty()) continue;
            if (!event.contains(std::string(field)))
                error(event_start(), event_path(),
                      "a " + std::string(type->name) + " event needs \"" + std::string(field) + "\"");
            else
                read_field(event, field, timed.change);
        }
        // An absent optional field is no error and leaves the change's flag as it was.
        if (!type->optional.empty() && event.contains(std::string(type->optional))) {
            read_field(event, type->optional, timed.change);
            // Records that the optional field was present, which the stored point alone could not
            // tell from a default one. The only row with an optional field is touch_end, so this
            // never overwrites the flag that cursor_lock reads from "locked".
            timed.change.flag = true;
        }
        // Compares counts instead of testing for emptiness, because errors_ also holds the
        // problems of the root and of earlier events.
        if (errors_.size() != errors_before) return std::nullopt;
        return timed;
    }

    // Demands exactly one of "at" and "frame", which is stricter than TimedInputChange itself,
    // where neither means due at once.
    void read_when(const Json& event, TimedInputChange& timed) {
        const bool has_at = event.contains("at");
        const bool has_frame = event.contains("frame");
        if (has_at && has_frame) {
            error(event_start(), event_path(), "has both \"at\" and \"frame\"; give one");
        } else if (!has_at && !has_frame) {
            error(event_start(), event_path(), "needs \"at\" (seconds) or \"frame\" (frame number)");
        } else if (has_at) {
            const Json& at = event["at"];
            if (at.is_number() && at.get<double>() >= 0.0)
                timed.seconds = at.get<double>();
            else
                error(event_field("at"), field_path("at"), "expected seconds as a number >= 0");
        } else {
            const Json& frame = event["frame"];
            // The JSON library stores a whole number without a minus sign as unsigned, so 3 passes
            // while -1 and 3.0 are rejected.
            if (frame.is_number_unsigned())
                timed.frame = frame.get<std::uint64_t>();
            else
                error(event_field("frame"), field_path("frame"), "expected a whole frame number >= 0");
        }
    }

    // Returns a pointer into the constant kEventTypes table, so it stays valid, or null once the
    // error has been recorded.
    const EventType* read_type(const Json& event) {
        if (!event.contains("type")) {
            error(event_start(), event_path(), "needs \"type\" (one of " + event_type_list() + ")");
            return nullptr;
        }
        const Json& type = event["type"];
        if (type.is_string()) {
            const auto& name = type.get_ref<const std::string&>();
            for (const EventType& known : kEventTypes)
                if (known.name == name) return &known;
            error(event_field("type"), field_path("type"),
                  "unknown event type \"" + name + "\" (one of " + event_type_list() + ")");
        } else {
            error(event_field("type"), field_path("type"),
                  "expected an event type (one of " + event_type_list() + ")");
        }
        return nullptr;
    }

    // Stores one field in the part of the change that suits it: code, name, value, point or flag.
    // The caller must have checked that the field exists, because the const operator[] does not
    // allow a missing key.
    void read_field(const Json& event, std::string_view field, InputChange& change) {
        const std::string name(field);
        const Json& value = event[name];
        const std::size_t at = event_field(name);
        const std::string path = field_path(name);
        if (field == "key") {
            read_key(value, at, path, change);
        } else if (field == "button" &&
                   (change.kind == Kind::kMouseButtonDown || change.kind == Kind::kMouseButtonUp)) {
            // The range is tested on the full 64-bit value before narrowing, so 4294967296 is
            // reported and does not wrap to button 0.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() < kMouseButtonCount)
                change.code = static_cast<int>(value.get<std::uint64_t>());
            else
                error(at, path, "expected a mouse button 0, 1 or 2");
        } else if (field == "button" || field == "axis") {
            if (value.is_string() && !value.get_ref<const std::string&>().empty())
                change.name = value.get<std::string>();
            else
                error(at, path, field == "axis" ? "expected an axis name" : "expected a button name");
        } else if (field == "value" || field == "amount") {
            // A number can be finite as a double and still too large for a float: 1e39 becomes
            // infinity and is reported.
            if (value.is_number() && std::isfinite(value.get<float>()))
                change.value = value.get<float>();
            else
                error(at, path,
                      field == "value" ? "expected a number" : "expected a number of wheel notches");
        } else if (field == "delta" || field == "position") {
            // The size test comes first so that the two element reads stay within the array.
            if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
                std::isfinite(value[0].get<float>()) && std::isfinite(value[1].get<float>()))
                change.point = {value[0].get<float>(), value[1].get<float>()};
            else
                error(at, path, "expected [x, y] in pixels");
        } else if (field == "finger") {
            if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 1000000u)
                change.code = static_cast<int>(value.get<std::uint64_t>());
            else
                error(at, path, "expected a finger number from 0 to 1000000");
        } else if (field == "locked") {
            if (value.is_boolean())
                change.flag = value.get<bool>();
            else
                error(at, path, "expected true or false");
        }
    }

    // Accepts a key by name in any letter case, so "w" finds "W", or by numeric code. A quoted
    // number is looked up as a name, not as a code.
    void read_key(const Json& value, std::size_t at, const std::string& path, InputChange& change) {
        if (value.is_string()) {
            const auto& name = value.get_ref<const std::string&>();
            for (const auto& [code, key_name] : EnumNames<KeyCode>::values) {
                if (equal_ignoring_case(name, key_name)) {
                    change.code = static_cast<int>(code);
                    return;
                }
            }
            error(at, path, "unknown key \"" + name + "\"");
        } else if (value.is_number_unsigned() && value.get<std::uint64_t>() < kKeyCodeCount) {
            // Only the range is checked; a code needs no entry in the name table.
            change.code = static_cast<int>(value.get<std::uint64_t>());
        } else if (value.is_number_integer()) {
            error(at, path,
                  "key code " + value.dump() + " is outside 0.." + std::to_string(kKeyCodeCount - 1));
        } else {
            error(at, path, "expected a key name such as \"W\" or \"Home\", or a key code");
        }
    }

    // Falls back to the root's position when the layout has no entry for this event, so an error
    // always gets some place in the text.
    std::size_t event_start() const {
        return index_ < layout_.events.size() ? layout_.events[index_] : layout_.root;
    }
    // Finds the field's key in the current event, or the event's start when that field was not
    // recorded.
    std::size_t event_field(const std::string& name) const {
        if (index_ < layout_.event_fields.size())
            for (const FieldAt& field : layout_.event_fields[index_])
                if (field.name == name) return field.offset;
        return event_start();
    }
    std::size_t root_field(const std::string& name) const {
        for (const FieldAt& field : layout_.root_fields)
            if (field.name == name) return field.offset;
        return layout_.root;
    }
    std::string event_path() const { return "events[" + std::to_string(index_) + "]"; }
    std::string field_path(const std::string& name) const { return event_path() + "." + name; }

    // Builds "<place> <path>: <message>", for example "a.json:3:5: events[0].key: unknown key";
    // with an empty path the message follows the place directly.
    void error(std::size_t offset, const std::string& path, const std::string& message) {
        errors_.push_back(where(offset) + (path.empty() ? "" : " " + path + ":") + " " + message);
    }

public:
    /// "<origin>:<line>:<column>:" of a byte offset (both counted from 1).
    std::string where(std::size_t offset) const {
        // Clamping lets an error at or past the end of the text be placed just after its last
        // byte.
        offset = std::min(offset, text_.size());
        std::size_t line = 1;
        std::size_t line_start = 0;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text_[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
        }
        return origin_ + ":" + std::to_string(line) + ":" + std::to_string(offset - line_start + 1) + ":";
    }

private:
    // The view and the references below are borrowed, so the text, origin, layout and error list
    // must outlive the reader.
    std::string_view text_;
    const std::string& origin_;
    const Layout& layout_;
    std::vector<std::string>& errors_;
    // The event being read; read_event sets it first, and the position and path helpers depend on
    // it.
    std::size_t index_ = 0;
};

/// The parser's callback: notes where the root, its fields, the events and their fields begin.
class LayoutRecorder {
public:
    // Both arguments are kept by reference because the parser holds its own copy of this callback;
    // what that copy records still reaches the caller's layout.
    LayoutRecorder(Layout& layout, const std::size_t& read) : layout_(layout), read_(read) {}

    // Depth is the nesting level around the item: 0 for the root, 1 for its keys and their values,
    // 2 for the elements of the events list and 3 for the keys inside an event.
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        using Event = Json::parse_event_t;
        const bool element_start =
            event == Event::object_start || event == Event::array_start || event == Event::value;
        if (depth == 0 && (event == Event::object_start || event == Event::array_start)) {
            // The opening bracket has just been consumed, so it lies one before the count.
            layout_.root = read_ - 1;
        } else if (depth == 1 && event == Event::key) {
            last_root_field_ = parsed.get<std::string>();
            layout_.root_fields.push_back({last_root_field_, key_start(last_root_field_)});
        } else if (depth == 1 && event == Event::array_start) {
            // Set for each list directly under the root, so elements of a list under another name
            // are not taken for events.
            in_events_ = last_root_field_ == "events";
        } else if (depth == 1 && event == Event::array_end) {
            in_events_ = false;
        } else if (in_events_ && depth == 2 && element_start) {
            // Scalars are recorded too, so a stray 5 or null in the list keeps later indexes lined
            // up and has a position for its error.
            layout_.events.push_back(event == Event::value ? scalar_start(parsed) : read_ - 1);
            layout_.event_fields.emplace_back();
        } else if (in_events_ && depth == 3 && event == Event::key && !layout_.event_fields.empty()) {
            const std::string name = parsed.get<std::string>();
            layout_.event_fields.back().push_back({name, key_start(name)});
        }
        // Returning false would make the parser drop the item from the result.
        return true;
    }

private:
    // The key event comes just after the closing quote was read, so stepping back over the name
    // and its two quotes gives the start: "at" read up to 16 begins at 12. This counts on a key
    // written without escapes.
    std::size_t key_start(const std::string& name) const {
        const std::size_t quoted = name.size() + 2;
        return read_ >= quoted ? read_ - quoted : 0;
    }
    // A number is only known to end when the character after it was read.
    std::size_t scalar_start(const Json& parsed) const {
        // Takes the length from the value written out again, so it counts on the text being
        // spelled the same way. For 5 followed by a comma that is 1 + 1 = 2 back from the count.
        const std::size_t length = parsed.dump().size() + (parsed.is_number() ? 1 : 0);
        return read_ >= length ? read_ - length : 0;
    }

    Layout& layout_;
    const std::size_t& read_;
    std::string last_root_field_;
    bool in_events_ = false;
};

// Cuts the library's prefix with its own line and column, since where() already gives the place; a
// message without that pattern is kept whole.
std::string syntax_message(const Json::parse_error& error) {
    const std::string what = error.what();
    const std::size_t column = what.find("column ");
    const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

InputTimelineResult parse_input_timeline(std::string_view text, const std::string& origin) {
    InputTimelineResult result;
    Layout layout;
    // The link between the two sides of the parse: the iterator writes it as characters are
    // consumed, and the recorder reads it inside the callbacks.
    std::size_t read = 0;
    const TrackingIterator first{text.data(), text.data(), &read};
    const TrackingIterator last{text.data() + text.size(), text.data(), nullptr};
    Json root;
    try {
        // The two flags make the parser throw on a syntax error and skip comments.
        root = Json::parse(first, last, LayoutRecorder(layout, read), true, true);
    } catch (const Json::parse_error& error) {
        // The library counts bytes from 1 while where() expects an offset from 0, so byte 1
        // becomes 0; a byte of 0 stays 0.
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        // A syntax error stops the parse, so the reader serves only for where(), which does not
        // use the layout.
        const Layout none;
        TimelineReader reader(text, origin, none, result.errors);
        result.errors.push_back(reader.where(offset) + " " + syntax_message(error));
        return result;
    }
    TimelineReader reader(text, origin, layout, result.errors);
    result.timeline = reader.read(root);
    // One bad event empties the whole timeline, so a caller never gets a partly read one.
    if (!result.ok()) result.timeline = {};
    return result;
}

InputTimelineResult load_input_timeline(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are in the file, without newline translation, so
    // reported columns match it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputTimelineResult result;
        result.errors.push_back(path.string() + ": cannot read the input timeline");
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The temporary strings live until the call returns, which is as long as the parser's view of
    // them is used. An empty file arrives as empty text and comes back as a syntax error.
    return parse_input_timeline(text.str(), path.string());
}

}  // namespace hw
