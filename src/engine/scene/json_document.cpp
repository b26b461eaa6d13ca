// JSON documents with positions: nlohmann's SAX parser over a reader that counts what it has
// consumed, so every value gets the offset where it starts.

#include "engine/scene/json_document.h"
#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

namespace hw {

// Holds JSON as a tree of JsonValue, reads it from text and writes it back in a fixed layout.
// parse_json drives TreeBuilder with parser events; a cursor that CountingIterator moves tells the
// builder how much text is consumed, and from that it derives the offset of each value. LineIndex
// turns such an offset into a line and column. Numbers keep their source text beside the double,
// and write_json puts out that text, so a number read from a file keeps its spelling.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind != Kind::kObject) return nullptr;
    for (const Member& member : members)
        if (member.key == key) return &member.value;
    return nullptr;
}

JsonValue JsonValue::null_value() {
    return JsonValue{};
}

JsonValue JsonValue::of_bool(bool value) {
    JsonValue v;
    v.kind = Kind::kBool;
    v.boolean = value;
    return v;
}

JsonValue JsonValue::of_string(std::string value) {
    JsonValue v;
    v.kind = Kind::kString;
    v.text = std::move(value);
    return v;
}

JsonValue JsonValue::of_float(float value) {
    // JSON has no spelling for infinity or NaN, so these become null.
    if (!std::isfinite(value)) return null_value();
    JsonValue v;
    v.kind = Kind::kNumber;
    v.number = static_cast<double>(value);
    v.text = format_number(value);
    // Decided from the written form: "25" counts as an integer, "2.5" and "1e+20" do not.
    v.integer = v.text.find_first_of(".eE") == std::string::npos;
    return v;
}

JsonValue JsonValue::of_int(std::int64_t value) {
    JsonValue v;
    v.kind = Kind::kNumber;
    // The double is exact only up to 2^53. 9007199254740993 becomes 9007199254740992 here, while
    // text keeps every digit.
    v.number = static_cast<double>(value);
    v.integer = true;
    v.text = std::to_string(value);
    return v;
}

JsonValue JsonValue::array() {
    JsonValue v;
    v.kind = Kind::kArray;
    return v;
}

JsonValue JsonValue::object() {
    JsonValue v;
    v.kind = Kind::kObject;
    return v;
}

// Appends without looking for an equal key. If a key is added twice, find returns the first one,
// while write_json writes both. The key offset is 0 because the member comes from no text.
JsonValue& JsonValue::add(std::string key, JsonValue value) {
    members.push_back(Member{std::move(key), 0, std::move(value)});
    return members.back().value;
}

JsonValue& JsonValue::push(JsonValue value) {
    items.push_back(std::move(value));
    return items.back();
}

// --- positions -------------------------------------------------------------------------------

LineIndex::LineIndex(std::string_view text) : text_(text) {
    // The first line starts at 0 even in empty text, so position finds at least one start at or
    // before any offset.
    line_starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') line_starts_.push_back(i + 1);
}

TextPosition LineIndex::position(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(it - line_starts_.begin());
    const std::size_t start = line_starts_[line - 1];
    int column = 1;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // takes up one column.
    for (std::size_t i = start; i < offset; ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0u) != 0x80u) ++column;
    return TextPosition{static_cast<int>(line), column};
}

// --- parsing ---------------------------------------------------------------------------------

namespace {

/// A forward iterator over the text that publishes how far the parser has read.
class CountingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* at, const char** published) : at_(at), published_(published) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        // Copies of the iterator share one cursor, which ends up just past the last character
        // read. The end iterator has no cursor and publishes nothing.
        if (published_) *published_ = at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.at_ == b.at_; }

private:
    const char* at_ = nullptr;
    const char** published_ = nullptr;
};

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

/// `text` with every byte outside printable ASCII written as \xNN (parse errors quote raw input).
std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

/// The text of a parse error without nlohmann's id and position prefix.
std::string plain_message(const std::string& what) {
    std::string text = what;
    if (std::size_t column = text.find("column "); column != std::string::npos) {
        if (std::size_t colon = text.find(": ", column); colon != std::string::npos)
            return printable(text.substr(colon + 2));
    }
    if (std::size_t bracket = text.find("] "); bracket != std::string::npos) text = text.substr(bracket + 2);
    return printable(text);
}

/// Builds the JsonValue tree from SAX events and works out each value's offset.
class TreeBuilder {
public:
    using json = nlohmann::json;

    TreeBuilder(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {
        read_ = text.data();
    }

    const char** read_cursor() { return &read_; }

    // The lexer stops right after the last letter of a literal, so its start is the consumed count
    // minus its length. In "[true]" the event comes after 5 characters, which gives offset 1.
    bool null() { return scalar(JsonValue{}, 4); }
    bool boolean(bool value) { return scalar(JsonValue::of_bool(value), value ? 4 : 5); }
    bool number_integer(json::number_integer_t) { return number(true); }
    bool number_unsigned(json::number_unsigned_t) { return number(true); }
    bool number_float(json::number_float_t, const std::string&) { return number(false); }
    bool string(std::string& value) {
        JsonValue v = JsonValue::of_string(std::move(value));
        // The decoded length says nothing about the source length, since escapes shrink. The start
        // is found from the front instead, by skipping separators after the previous token. In
        // {"a": "b"} the key ends at 4, so the value starts at 6.
        v.offset = skip_separators(last_end_);
        return place(std::move(v));
    }
    bool binary(json::binary_t&) { return fail(consumed(), "binary values are not JSON text"); }
    bool start_object(std::size_t) { return open(JsonValue::Kind::kObject); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonValue::Kind::kArray); }
    bool end_array() { return close(); }
    bool key(std::string& key) {
        // Taken before last_end_ moves past the key, because the search starts at the end of the
        // token before it.
        const std::size_t at = skip_separators(last_end_);
        last_end_ = consumed();
        JsonValue& object = *stack_.back();
        // Compares against the members of the innermost open object only, so the same key may
        // appear again in a nested object.
        for (const auto& member : object.members)
            if (member.key == key) return fail(at, "duplicate key \"" + key + "\"");
        pending_key_ = std::move(key);
        pending_key_offset_ = at;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        // The parser counts the characters it has read, so the one it stopped at is one lower. An
        // earlier failure is kept.
        if (!failed_) fail(position > 0 ? position - 1 : 0, plain_message(error.what()));
        return false;
    }

    JsonParseResult finish(bool parsed) {
        JsonParseResult result;
        // A tree exists as soon as the first value is placed, so root_ alone does not prove
        // success. A half-built tree is never handed out.
        if (failed_ || !parsed || !root_) {
            result.error_offset = failed_ ? error_offset_ : consumed();
            result.error = failed_ ? error_ : std::string("malformed JSON");
            return result;
        }
        result.value = std::move(*root_);
        return result;
    }

private:
    std::size_t consumed() const { return static_cast<std::size_t>(read_ - text_.data()); }

    std::size_t skip_separators(std::size_t from) const {
        // A byte order mark can only stand at the very start, and without this step the first
        // string would get offset 0 instead of 3.
        if (from == 0 && text_.substr(0, 3) == "\xEF\xBB\xBF") from = 3;
        while (from < text_.size()) {
            const char c = text_[from];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != ',' && c != ':') break;
            ++from;
        }
        return from;
    }

    bool fail(std::size_t offset, std::string message) {
        // The first failure wins. Returning false makes the parser stop, so handlers can return
        // this result directly.
        if (!failed_) {
            failed_ = true;
            error_offset_ = offset;
            error_ = std::move(message);
        }
        return false;
    }

    bool count_value(std::size_t at) {
        // Containers count as values too, keys do not. With a limit of 3, [1, 2, 3] fails at its
        // last number.
        if (++values_ > limits_.max_values)
            return fail(at, "more than " + std::to_string(limits_.max_values) + " values");
        return true;
    }

    bool scalar(JsonValue value, std::size_t length) {
        const std::size_t end = consumed();
        value.offset = end >= length ? end - length : 0;
        return place(std::move(value));
    }

    bool number(bool integer) {
        std::size_t i = consumed();
        // The lexer has to read one character past a number to see its end, except at the end of
        // the text. For "[12,3]" the first number arrives with 4 characters consumed; the comma is
        // stepped over, end becomes 3, and the loop walks back to 1, giving "12".
        if (i > 0 && !is_number_char(text_[i - 1])) --i;
        const std::size_t end = i;
        while (i > 0 && is_number_char(text_[i - 1]))
            --i;
        JsonValue value;
        value.kind = JsonValue::Kind::kNumber;
        value.offset = i;
        value.text = std::string(text_.substr(i, end - i));
        value.integer = integer;
        double parsed = 0.0;
        parse_number(value.text.data(), value.text.data() + value.text.size(), parsed);
        value.number = parsed;
        return place(std::move(value));
    }

    bool place(JsonValue value) {
        // The limit is tested before the value is stored, so a refused value never enters the
        // tree.
        if (!count_value(value.offset)) return false;
        last_end_ = consumed();
        if (stack_.empty()) {
            root_ = std::move(value);
            return true;
        }
        JsonValue& parent = *stack_.back();
        if (parent.kind == JsonValue::Kind::kArray) {
            parent.items.push_back(std::move(value));
        } else {
            // The key is moved out here, which frees pending_key_ for the keys of an object opened
            // as this value.
            parent.members.push_back(
                JsonValue::Member{std::move(pending_key_), pending_key_offset_, std::move(value)});
        }
        return true;
    }

    bool open(JsonValue::Kind kind) {
        const std::size_t at = consumed() > 0 ? consumed() - 1 : 0;
        // The stack holds the containers already open. With a limit of 2, the third bracket of
        // "[[[" fails at offset 2.
        if (stack_.size() >= limits_.max_depth)
            return fail(at, "nesting deeper than " + std::to_string(limits_.max_depth) + " levels");
        JsonValue container;
        container.kind = kind;
        container.offset = at;
        // The container goes into the tree empty and is filled through the pointer taken below.
        // That pointer stays valid because its parent receives no further child until close pops
        // this one.
        if (!place(std::move(container))) return false;
        JsonValue* opened = nullptr;
        if (stack_.empty()) {
            opened = &*root_;
        } else {
            JsonValue& parent = *stack_.back();
            opened =
                parent.kind == JsonValue::Kind::kArray ? &parent.items.back() : &parent.members.back().value;
        }
        stack_.push_back(opened);
        return true;
    }

    bool close() {
        // Without this, the search for the next string would start inside the closed container and
        // stop at its bracket.
        last_end_ = consumed();
        if (!stack_.empty()) stack_.pop_back();
        return true;
    }

    std::string_view text_;
    const JsonLimits& limits_;
    const char* read_ = nullptr;
    std::size_t last_end_ = 0;
    std::size_t values_ = 0;
    std::optional<JsonValue> root_;
    std::vector<JsonValue*> stack_;
    std::string pending_key_;
    std::size_t pending_key_offset_ = 0;
    bool failed_ = false;
    std::size_t error_offset_ = 0;
    std::string error_;
};

}  // namespace

JsonParseResult parse_json(std::string_view text, const JsonLimits& limits) {
    // Tested before any parsing; a text of exactly max_bytes is still accepted.
    if (text.size() > limits.max_bytes) {
        JsonParseResult result;
        result.error = "the file is larger than the limit of " + std::to_string(limits.max_bytes) + " bytes";
        return result;
    }
    TreeBuilder builder(text, limits);
    // The iterator writes into a field of builder, so builder has to stay where it is until the
    // parse ends.
    CountingIterator first(text.data(), builder.read_cursor());
    CountingIterator last(text.data() + text.size(), nullptr);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(first, last, &builder);
    } catch (const std::exception& error) {
        JsonParseResult result;
        result.error = plain_message(error.what());
        return result;
    }
    return builder.finish(parsed);
}

// --- writing ---------------------------------------------------------------------------------

std::string json_quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
                    out += kHex[static_cast<unsigned char>(c) & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

namespace {

bool is_scalar(const JsonValue& value) {
    return value.kind != JsonValue::Kind::kArray && value.kind != JsonValue::Kind::kObject;
}

// Declared ahead because one_line and write_value call each other. The recursion ends there:
// one_line passes on only scalars and short lists of scalars, which never lead back to it.
void write_value(const JsonValue& value, int depth, std::string& out);

/// `value` on one line when it is a small object of scalars and lists of scalars (at most four
/// members, 90 characters); "" otherwise.
std::string one_line(const JsonValue& value) {
    if (value.members.size() > 4) return {};
    std::string line = "{";
    for (std::size_t i = 0; i < value.members.size(); ++i) {
        const JsonValue& member = value.members[i].value;
        if (member.kind == JsonValue::Kind::kObject) return {};
        if (member.kind == JsonValue::Kind::kArray &&
            (member.items.size() > 8 || !std::all_of(member.items.begin(), member.items.end(), is_scalar)))
            return {};
        line += i > 0 ? ", " : "";
        line += json_quote(value.members[i].key) + ": ";
        // Depth 0 will do, since nothing that passed the tests above is written with a line break.
        write_value(member, 0, line);
        // Measured in bytes before the closing brace, without the indentation or key that stands
        // in front of the object.
        if (line.size() > 90) return {};
    }
    return line + "}";
}

void write_value(const JsonValue& value, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    switch (value.kind) {
        case JsonValue::Kind::kNull:
            out += "null";
            return;
        case JsonValue::Kind::kBool:
            out += value.boolean ? "true" : "false";
            return;
        case JsonValue::Kind::kNumber:
            // A number built without text is written as 0, so that the output stays valid JSON.
            out += value.text.empty() ? "0" : value.text;
            return;
        case JsonValue::Kind::kString:
            out += json_quote(value.text);
            return;
        case JsonValue::Kind::kArray: {
            if (value.items.empty()) {
                out += "[]";
                return;
            }
            // Up to 8 scalars stay on one line, as in [0, 1, 2]. A longer list, or one holding a
            // container, puts each item on its own line.
            const bool inline_items =
                value.items.size() <= 8 && std::all_of(value.items.begin(), value.items.end(), is_scalar);
            out += '[';
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                if (i > 0) out += inline_items ? ", " : ",";
                if (!inline_items) out += "\n" + indent;
                write_value(value.items[i], depth + 1, out);
            }
            if (!inline_items) out += "\n" + closing;
            out += ']';
            return;
        }
        case JsonValue::Kind::kObject: {
            if (value.members.empty()) {
                out += "{}";
                return;
            }
            // An empty string means the object did not fit. A line that did fit holds at least its
            // braces, so the two cannot be confused.
            if (std::string line = one_line(value); !line.empty()) {
                out += line;
                return;
            }
            out += '{';
            for (std::size_t i = 0; i < value.members.size(); ++i) {
                out += i > 0 ? ",\n" : "\n";
                out += indent;
                out += json_quote(value.members[i].key);
                out += ": ";
                write_value(value.members[i].value, depth + 1, out);
            }
            // The closing brace goes back to the indentation of the line that opened the object:
            // at depth 1 the members have 4 spaces and the brace 2.
            out += "\n" + closing + "}";
            return;
        }
    }
}

}  // namespace

std::string write_json(const JsonValue& value) {
    std::string out;
    write_value(value, 0, out);
    out += '\n';
    return out;
}

}  // namespace hw
