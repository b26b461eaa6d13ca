// The position-keeping JSON reader of scene files: where values start, what malformed text
// reports, the limits, and writing documents back.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/json_document.h"

namespace hw {
namespace {

/// The value at a path of member names and indices ("objects/1/name").
const JsonValue* at_path(const JsonValue& root, const std::string& path) {
    // The walk starts at the root and takes one path part per turn, so "objects/1/name" goes
    // through the member `objects`, its item 1 and that item's member `name`. A member that is not
    // found makes `current` null, which ends the loop and is returned for the caller to check.
    const JsonValue* current = &root;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part ends the walk where it stands, so "" gives the root and "objects/" gives
        // the same value as "objects".
        if (part.empty()) break;
        // The kind of the current value decides how the part is read. Inside an array it must be a
        // decimal index, because std::stoul throws on text that is not a number; elsewhere it is a
        // member name.
        if (current->is_array())
            current = &current->items.at(std::stoul(part));
        else
            current = current->find(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

TEST(SceneJson, EveryValueKnowsTheLineAndColumnWhereItStarts) {
    const std::string text =
        "{\n"
        "  \"objects\": [\n"
        "    {\"name\": \"Door\", \"n\": -12.5e1, \"ok\": true},\n"
        "    {\"name\":\"\xC3\xA9t\xC3\xA9\", \"x\": null, \"list\": [1,2 ,  3]}\n"
        "  ],\n"
        "\t\"last\": false}";
    // A parsed value carries only a byte offset. The index built from the same text turns that
    // offset into a line and column, both counted from 1.
    const LineIndex lines(text);
    JsonParseResult parsed = parse_json(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    struct Case {
        const char* path;
        int line;
        int column;
    };
    const Case cases[] = {
        {"objects", 2, 14},          {"objects/0", 3, 5},         {"objects/0/name", 3, 14},
        {"objects/0/n", 3, 27},      {"objects/0/ok", 3, 42},     {"objects/1/name", 4, 13},
        {"objects/1/x", 4, 25},      {"objects/1/list", 4, 39},   {"objects/1/list/0", 4, 40},
        {"objects/1/list/1", 4, 42}, {"objects/1/list/2", 4, 47}, {"last", 6, 10},
    };
    for (const Case& c : cases) {
        const JsonValue* value = at_path(*parsed.value, c.path);
        ASSERT_NE(value, nullptr) << c.path;
        const TextPosition position = lines.position(value->offset);
        EXPECT_EQ(position.line, c.line) << c.path;
        EXPECT_EQ(position.column, c.column) << c.path;
    }
    const JsonValue& door = parsed.value->find("objects")->items[0];
    // A key has an offset of its own: `n` is quoted at column 22 while its value starts at 27.
    EXPECT_EQ(lines.position(door.members[1].key_offset).column, 22);
    // A number keeps its spelling beside its value. -12.5e1 equals the whole number -125, yet it
    // does not count as an integer because it is written with a fraction and an exponent.
    EXPECT_EQ(door.find("n")->text, "-12.5e1");
    EXPECT_FALSE(door.find("n")->integer);
    EXPECT_EQ(door.find("n")->number, -125.0);
}

TEST(SceneJson, MalformedTextNamesThePlaceOfTheFirstError) {
    struct Case {
        std::string text;
        int line;
        int column;
        std::string message;
    };
    // The place is where reading had to stop, which need not be where the value starts. In the
    // first case `tru` begins at column 7, but the brace at 10 is what breaks the literal. Input
    // that ends too early is reported one past its last character, so the five characters of `[1,
    // 2` give column 6, and a duplicate key is reported at its second appearance.
    const Case cases[] = {
        {"{\"a\": tru}", 1, 10,
         "syntax error while parsing value - invalid literal; last read: '\"a\": tru}'"},
        {"{\"a\": 1,\n \"b\" 2}", 2, 6,
         "syntax error while parsing object separator - unexpected number literal; expected ':'"},
        {"[1, 2", 1, 6, "syntax error while parsing array - unexpected end of input; expected ']'"},
        {"{\"a\": 1, \"a\": 2}", 1, 10, "duplicate key \"a\""},
        {"{\"a\": \"\xFF\"}", 1, 8,
         "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\\xff'"},
        {"{\"a\": 1e999}", 1, 11, "number overflow parsing '1e999'"},
        {"{\"a\": NaN}", 1, 7, "syntax error while parsing value - invalid literal; last read: '\"a\": N'"},
        {"", 1, 1,
         "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"{} {}", 1, 4, "syntax error while parsing value - unexpected '{'; expected end of input"},
    };
    for (const Case& c : cases) {
        JsonParseResult parsed = parse_json(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        // The offset has meaning only against the text that was parsed, so each case builds its
        // own index.
        const TextPosition at = LineIndex(c.text).position(parsed.error_offset);
        EXPECT_EQ(at.line, c.line) << c.text;
        EXPECT_EQ(at.column, c.column) << c.text;
        EXPECT_EQ(parsed.error, c.message) << c.text;
    }
}

TEST(SceneJson, LimitsRefuseHostileDocumentsWithoutReadingThemThrough) {
    JsonLimits limits;
    limits.max_depth = 8;
    limits.max_values = 100;
    limits.max_bytes = 1000;
    // Eight nested arrays are exactly at the limit and pass. With nine, the error offset 8 is that
    // of the ninth bracket, the first one too many.
    EXPECT_TRUE(parse_json(std::string(8, '[') + std::string(8, ']'), limits).ok());
    JsonParseResult deep = parse_json(std::string(9, '[') + std::string(9, ']'), limits);
    EXPECT_EQ(deep.error, "nesting deeper than 8 levels");
    EXPECT_EQ(deep.error_offset, 8u);

    // The text holds 101 zeros inside one array, which is over 100 whether or not the array itself
    // is counted. At 203 bytes and one level deep it stays clear of the other two limits.
    std::string many = "[";
    for (int i = 0; i < 100; ++i)
        many += "0,";
    many += "0]";
    EXPECT_EQ(parse_json(many, limits).error, "more than 100 values");
    // Blanks alone would be a syntax error, so getting the size message shows that the size is
    // checked before parsing starts.
    EXPECT_EQ(parse_json(std::string(1001, ' '), limits).error,
              "the file is larger than the limit of 1000 bytes");

    // This one runs under the default limits. The brackets are never closed, but the depth error
    // comes at the 65th, long before the end of the text could be noticed.
    const std::string million(2'000'000, '[');
    EXPECT_EQ(parse_json(million).error, "nesting deeper than 64 levels");
}

TEST(SceneJson, ColumnsCountCharactersNotBytes) {
    const std::string text = "[\"\xE2\x82\xAC\xE2\x82\xAC\", 1]";
    JsonParseResult parsed = parse_json(text);
    ASSERT_TRUE(parsed.ok());
    // Each euro sign takes three bytes. Counted in characters the 1 is at column 8; counted in
    // bytes it would be at 12.
    EXPECT_EQ(LineIndex(text).position(parsed.value->items[1].offset).column, 8);
    EXPECT_EQ(parsed.value->items[0].text, "\xE2\x82\xAC\xE2\x82\xAC");
}

TEST(SceneJson, WrittenDocumentsReadBackTheSame) {
    JsonValue document = JsonValue::object();
    // Quote, backslash, tab and the control character must be escaped for the text to be valid
    // JSON. The blank after \x01 also ends that escape in the C++ literal.
    document.add("name", JsonValue::of_string("quote \" backslash \\ tab \t nul \x01 \xC3\xA9"));
    // add() returns the new member's value, so the pushes below fill the array inside the
    // document. They are finished before the next add() on the document.
    JsonValue& list = document.add("list", JsonValue::array());
    list.push(JsonValue::of_float(0.1f));
    list.push(JsonValue::of_float(-3.4028235e38f));
    list.push(JsonValue::of_int(-2147483648LL));
    list.push(JsonValue::null_value());
    list.push(JsonValue::of_bool(false));
    // The second add() works on the object returned by the first, so `empty` lands inside
    // `nested`.
    document.add("nested", JsonValue::object()).add("empty", JsonValue::array());
    const std::string text = write_json(document);
    JsonParseResult parsed = parse_json(text);
    ASSERT_TRUE(parsed.ok()) << text;
    // Comparing the second writing with the first covers the whole document at once, including the
    // lowest float and the lowest 32-bit integer.
    EXPECT_EQ(write_json(*parsed.value), text);
    EXPECT_EQ(parsed.value->find("name")->text, document.find("name")->text);
    // A float is written with the digits it needs as a float; widened to double, 0.1f would show
    // as 0.10000000149.
    EXPECT_EQ(parsed.value->find("list")->items[0].text, "0.1");
    // JSON has no spelling for infinity, so it becomes null.
    EXPECT_TRUE(JsonValue::of_float(std::numeric_limits<float>::infinity()).is_null());
}

}  // namespace
}  // namespace hw
