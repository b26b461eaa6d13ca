#pragma once
// A JSON document that remembers where each value and key stands in its text, for messages that
// name a line and a column.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hw {

/// One JSON value with the byte offset of its first character in the source text. Objects keep
/// their members in file order (with the offset of each key). A plain value tree.
struct JsonValue {
    enum class Kind : std::uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };
    struct Member;

    Kind kind = Kind::kNull;
    std::size_t offset = 0;
    bool boolean = false;
    double number = 0.0;   ///< the number's value as a double
    bool integer = false;  ///< true when the number was written without fraction or exponent
    std::string text;      ///< a string's contents (UTF-8), or a number as written
    std::vector<JsonValue> items;
    std::vector<Member> members;

    /// The member named `key`, or nullptr (also for a value that is not an object).
    const JsonValue* find(std::string_view key) const;
    /// True for a null value.
    bool is_null() const { return kind == Kind::kNull; }
    /// True for an object.
    bool is_object() const { return kind == Kind::kObject; }
    /// True for a list.
    bool is_array() const { return kind == Kind::kArray; }
    /// True for a string.
    bool is_string() const { return kind == Kind::kString; }
    /// True for a number.
    bool is_number() const { return kind == Kind::kNumber; }
    /// True for true or false.
    bool is_bool() const { return kind == Kind::kBool; }

    /// Builders for documents made in code (dumps, schemas); offsets stay 0.
    static JsonValue null_value();
    /// true or false.
    static JsonValue of_bool(bool value);
    /// A string (UTF-8).
    static JsonValue of_string(std::string value);
    /// A number from a float, written in the shortest form that reads back as the same float.
    static JsonValue of_float(float value);
    /// A whole number.
    static JsonValue of_int(std::int64_t value);
    /// An empty list.
    static JsonValue array();
    /// An empty object.
    static JsonValue object();
    /// Appends a member to an object (no check for duplicates); returns the new value.
    JsonValue& add(std::string key, JsonValue value);
    /// Appends an item to an array; returns the new item.
    JsonValue& push(JsonValue value);
};

/// An object member: its key, the key's offset, and its value.
struct JsonValue::Member {
    std::string key;
    std::size_t key_offset = 0;
    JsonValue value;
};

/// Limits that keep a hostile document from exhausting the stack or the memory.
struct JsonLimits {
    std::size_t max_bytes = std::size_t{8} << 20;  ///< larger texts are refused unread
    std::size_t max_depth = 64;                    ///< nesting of arrays and objects
    std::size_t max_values = 1'000'000;            ///< values of every kind in the document
};

/// A line and a column, both counted from 1; columns count characters (UTF-8 code points).
struct TextPosition {
    int line = 1;
    int column = 1;
};

/// Maps byte offsets of one text to lines and columns. Keeps a view of the text: the text must
/// outlive it.
class LineIndex {
public:
    /// An index of the lines of `text`.
    explicit LineIndex(std::string_view text);
    /// The position of byte `offset` (an offset past the end is the end of the text).
    TextPosition position(std::size_t offset) const;

private:
    std::string_view text_;
    std::vector<std::size_t> line_starts_;
};

/// The outcome of parsing: the document, or the offset and text of the first syntax error.
struct JsonParseResult {
    std::optional<JsonValue> value;
    std::size_t error_offset = 0;
    std::string error;
    /// True when the text parsed.
    bool ok() const { return value.has_value(); }
};

/// Parses `text` as one JSON document (RFC 8259, UTF-8) within `limits`. Duplicate keys, texts
/// over the size limit, nesting past the depth limit and numbers beyond a double are errors.
/// Never throws on bad input.
JsonParseResult parse_json(std::string_view text, const JsonLimits& limits = {});

/// Writes `value` as indented JSON text (two spaces per level, short arrays of scalars on one
/// line), ending with a newline.
std::string write_json(const JsonValue& value);

/// `text` as a JSON string literal, quotes included.
std::string json_quote(std::string_view text);

}  // namespace hw
