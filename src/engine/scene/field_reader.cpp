// Field values from JSON: numbers within their C++ range, vectors, colours, masks, gradients,
// references, assets and lists.

#include "engine/scene/field_reader.h"
#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hw {

// Fills typed C++ fields from parsed JSON and reports a value of the wrong shape with its path and
// byte offset instead of throwing. A MemberReader looks up the member for a visited field name and
// hands it to a fresh ValueReader, whose visit overload checks the shape and then assigns; lists
// and gradient colours nest further ValueReaders under longer paths. References and assets are
// only checked for shape here, then passed to the ReadContext to be looked up. Unknown members can
// be reported only after the fields have been visited, because the names asked for are collected
// during those visits.
std::string describe_json(const JsonValue& value) {
    switch (value.kind) {
        case JsonValue::Kind::kNull:
            return "null";
        case JsonValue::Kind::kBool:
            return value.boolean ? "true" : "false";
        case JsonValue::Kind::kNumber:
            return value.text;
        case JsonValue::Kind::kString:
            return "a text";
        case JsonValue::Kind::kArray:
            return "a list of " + std::to_string(value.items.size());
        case JsonValue::Kind::kObject:
            return "an object";
    }
    return "a value";
}

// Parses the number's own text straight to float first, which avoids rounding twice through
// double. `out` is written only on success, so callers may pass the real field.
bool json_to_float(const JsonValue& value, float& out) {
    if (!value.is_number()) return false;
    float parsed = 0.0f;
    const char* first = value.text.data();
    const char* last = first + value.text.size();
    auto result = parse_number(first, last, parsed);
    // The whole text must be consumed and the result finite; anything else falls through to the
    // double that the JSON value already holds.
    if (result.ec == std::errc() && result.ptr == last && std::isfinite(parsed)) {
        out = parsed;
        return true;
    }
    // The magnitude is tested before the cast because converting a double beyond float range is
    // undefined. 1e39 is above the float maximum of about 3.4e38 and is refused, while a tiny
    // 1e-60 passes and becomes 0.
    if (!std::isfinite(value.number) ||
        std::fabs(value.number) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value.number);
    return true;
}

namespace {

/// Reads the numbers of a JSON list of exactly `count` numbers into `out`.
bool read_floats(const JsonValue& value, std::size_t count, float* out) {
    // The length is checked first, so `out` needs room for `count` floats and no more. When a
    // later item fails, the earlier ones are already written, which is why callers read into a
    // local array and copy it to the field afterwards.
    if (!value.is_array() || value.items.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!json_to_float(value.items[i], out[i])) return false;
    return true;
}

// Extends a path by a list position, counted from 0: "points" and 2 give "points[2]".
std::string index_path(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

/// What an item of a list of numbers is instead: "the text \"NaN\"" for a short printable text,
/// else the usual description.
std::string describe_item(const JsonValue& item) {
    // Longer texts, and those with control characters, non-ASCII bytes or a double quote, fall
    // back to "a text", so the message stays on one line and its own quotes stay unambiguous.
    constexpr std::size_t kShownText = 32;
    if (item.is_string() && item.text.size() <= kShownText &&
        std::all_of(item.text.begin(), item.text.end(),
                    [](char c) { return c >= 0x20 && c < 0x7f && c != '"'; }))
        return "the text \"" + item.text + "\"";
    return describe_json(item);
}

}  // namespace

// Called after a list of numbers could not be read, to blame the single item at fault rather than
// the whole value. For [1, "NaN", 3] at path "p" it reports "p[1]" with "expected a number, got
// the text "NaN"". A value that is no list, or has another length, returns false, and the caller
// then describes the expected shape itself.
bool ValueReader::report_bad_number(std::size_t count_a, std::size_t count_b) {
    if (!value_.is_array() || (value_.items.size() != count_a && value_.items.size() != count_b))
        return false;
    for (std::size_t i = 0; i < value_.items.size(); ++i) {
        const JsonValue& item = value_.items[i];
        float ignored = 0.0f;
        if (!item.is_number()) {
            report(item.offset, index_path(path_, i), "expected a number, got " + describe_item(item));
            return true;
        }
        // The converted number is thrown away; only whether it fits a float matters here.
        if (!json_to_float(item, ignored)) {
            report(item.offset, index_path(path_, i), item.text + " is out of range for a float");
            return true;
        }
    }
    return false;
}

namespace {

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for any other character, which the
// caller must test before combining digits.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_hex_color(std::string_view text, Color& out) {
    // Only "#rrggbb" (7 characters) and "#rrggbbaa" (9) pass. Both lengths are odd, so after the
    // '#' the digits come in whole pairs and text[i + 1] below stays inside the text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so a colour of six digits is opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = hex_digit(text[i]);
        const int low = hex_digit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // Two digits make 0 to 255, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, giving about
        // 0.502.
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

// Sets the failed flag along with passing the problem on, so that code holding a nested reader can
// learn of the failure through failed().
void ValueReader::report(std::size_t offset, const std::string& path, std::string message) {
    failed_ = true;
    context_.problem(offset, path, std::move(message));
}

// Builds the usual message about the whole value, such as "expected a text, got null". It returns
// nothing, which lets the void visit methods leave with `return fail(...)`.
void ValueReader::fail(std::string expected) {
    report(value_.offset, path_, "expected " + expected + ", got " + describe_json(value_));
}

void ValueReader::visit(std::string_view, bool& value) {
    if (!value_.is_bool()) return fail("true or false");
    value = value_.boolean;
}

// Takes any number whose value is whole and fits an int, and keeps two kinds of failure apart:
// outside the range, and having a fraction.
void ValueReader::visit(std::string_view, int& value) {
    if (!value_.is_number()) return fail("a whole number");
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    const std::string range =
        " is out of range for an int (" + std::to_string(kMin) + " to " + std::to_string(kMax) + ")";
    // Integers are parsed again from their text as long long, so they never pass through a double.
    // With a 32-bit int, 3000000000 parses but exceeds 2147483647, and a number too long even for
    // long long comes back as an error; both get the range message.
    if (value_.integer) {
        long long parsed = 0;
        const char* last = value_.text.data() + value_.text.size();
        auto result = std::from_chars(value_.text.data(), last, parsed);
        if (result.ec != std::errc() || result.ptr != last || parsed < kMin || parsed > kMax)
            return report(value_.offset, path_, value_.text + range);
        value = static_cast<int>(parsed);
        return;
    }
    // The range test comes before the cast, since casting a double that does not fit an int is
    // undefined. After it, 2.5 is refused because its floor is 2, while a value of exactly 2 is
    // stored.
    if (!std::isfinite(value_.number) || value_.number < static_cast<double>(kMin) ||
        value_.number > static_cast<double>(kMax))
        return report(value_.offset, path_, value_.text + range);
    if (std::floor(value_.number) != value_.number) return fail("a whole number");
    value = static_cast<int>(value_.number);
}

// json_to_float leaves `value` alone when it fails, so the field keeps its former number.
void ValueReader::visit(std::string_view, float& value) {
    if (!value_.is_number()) return fail("a number");
    if (!json_to_float(value_, value))
        report(value_.offset, path_, value_.text + " is out of range for a float");
}

void ValueReader::visit(std::string_view, std::string& value) {
    if (!value_.is_string()) return fail("a text");
    value = value_.text;
}

// The pattern for the fixed-size vectors: read all numbers into a local array, assign only if
// every one was good, then try to name the bad item, and only then complain about the shape.
void ValueReader::visit(std::string_view, Vector2& value) {
    float xy[2];
    if (read_floats(value_, 2, xy)) {
        value = Vector2{xy[0], xy[1]};
        return;
    }
    if (report_bad_number(2, 2)) return;
    fail("[x, y]");
}

void ValueReader::visit(std::string_view, Vector3& value) {
    float xyz[3];
    if (read_floats(value_, 3, xyz)) {
        value = Vector3{xyz[0], xyz[1], xyz[2]};
        return;
    }
    if (report_bad_number(3, 3)) return;
    fail("[x, y, z]");
}

void ValueReader::visit(std::string_view, Quaternion& value) {
    float q[4];
    // The number of items picks the meaning: three are Euler angles in degrees, four are x, y, z,
    // w.
    if (value_.is_array() && value_.items.size() == 3 && read_floats(value_, 3, q)) {
        value = Quaternion::euler(q[0], q[1], q[2]);
        return;
    }
    if (value_.is_array() && value_.items.size() == 4 && read_floats(value_, 4, q)) {
        // The squares are summed in double because they could overflow a float: 1e30 squared is
        // 1e60, far above the float maximum.
        const double length = std::sqrt(static_cast<double>(q[0]) * q[0] + static_cast<double>(q[1]) * q[1] +
                                        static_cast<double>(q[2]) * q[2] + static_cast<double>(q[3]) * q[3]);
        // A length near zero has no direction to normalize. The negated comparison would also
        // catch a NaN length.
        if (!(length > 1e-6)) return report(value_.offset, path_, "a rotation quaternion must not be zero");
        Quaternion given{q[0], q[1], q[2], q[3]};
        // A quaternion already within 1e-6 of unit length is kept bit for bit, so reading a saved
        // rotation does not make it drift. [0, 0, 0, 2] has length 2 and is normalized.
        value = std::fabs(length - 1.0) > 1e-6 ? given.normalized() : given;
        return;
    }
    if (report_bad_number(3, 4)) return;
    fail("[x, y, z] Euler angles in degrees or an [x, y, z, w] quaternion");
}

void ValueReader::visit(std::string_view, Color& value) {
    // A list of three numbers leaves the fourth slot at 1, so the colour is opaque. List channels
    // are not limited to 0 to 1.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (value_.is_array() && (value_.items.size() == 3 || value_.items.size() == 4) &&
        read_floats(value_, value_.items.size(), c)) {
        value = Color{c[0], c[1], c[2], c[3]};
        return;
    }
    // read_hex_color writes `value` only after every digit has proved good, so a malformed text
    // leaves the field as it was and ends in the general message below.
    if (value_.is_string() && read_hex_color(value_.text, value)) return;
    if (report_bad_number(3, 4)) return;
    fail("[r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

// Accepts the exact text "Everything" or a list that may mix names and numbers. An empty list
// gives the mask that LayerMask starts with.
void ValueReader::visit(std::string_view, LayerMask& value) {
    if (value_.is_string() && value_.text == "Everything") {
        value = LayerMask::everything();
        return;
    }
    if (!value_.is_array()) return fail("a list of layer names or numbers, or \"Everything\"");
    // Layers are gathered in a local mask, and the loop goes on after a bad item, so one read
    // reports all the bad items while the field changes only if there were none.
    LayerMask mask;
    bool ok = true;
    for (std::size_t i = 0; i < value_.items.size(); ++i) {
        const JsonValue& item = value_.items[i];
        if (item.is_string()) {
            if (std::optional<int> layer = context_.layer_names().find(item.text)) {
                mask = mask.with(*layer);
                continue;
            }
            report(item.offset, index_path(path_, i), "no layer named \"" + item.text + "\"");
        } else if (item.is_number() && item.integer && item.number >= 0 &&
                   item.number < LayerMask::kLayerCount) {
            mask = mask.with(static_cast<int>(item.number));
            continue;
        } else {
            report(item.offset, index_path(path_, i),
                   "expected a layer name or a layer number from 0 to 31, got " + describe_json(item));
        }
        // Reached only after a report, because both accepted forms continue the loop.
        ok = false;
    }
    if (ok) value = mask;
}

// Checks the entire object first, collecting every problem, and builds the gradient only when
// there was none.
void ValueReader::visit(std::string_view, Gradient& value) {
    if (!value_.is_object()) return fail("an object with \"colors\" and \"alphas\"");
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    bool ok = true;
    // Problems inside the gradient go through this helper, so that none is reported without also
    // clearing `ok`.
    auto bad = [&](const JsonValue& at, const std::string& path, std::string message) {
        report(at.offset, path, std::move(message));
        ok = false;
    };
    auto read_time = [&](const JsonValue& key, const std::string& path, float& time) {
        // A missing time is reported at the key's own offset, as there is no value to point to,
        // but still under the ".time" path.
        const JsonValue* t = key.find("time");
        if (!t || !json_to_float(*t, time) || time < 0.0f || time > 1.0f)
            bad(t ? *t : key, path + ".time", "expected a time from 0 to 1");
    };
    for (const auto& member : value_.members) {
        const std::string path = path_ + "." + member.key;
        const bool is_colors = member.key == "colors";
        if (!is_colors && member.key != "alphas") {
            bad(value_, path,
                "unknown key \"" + member.key + "\" (a gradient has \"colors\" and \"alphas\")");
            continue;
        }
        if (!member.value.is_array()) {
            bad(member.value, path, "expected a list of keys, got " + describe_json(member.value));
            continue;
        }
        for (std::size_t i = 0; i < member.value.items.size(); ++i) {
            const JsonValue& key = member.value.items[i];
            const std::string key_path = index_path(path, i);
            if (!key.is_object()) {
                bad(key, key_path, "expected an object, got " + describe_json(key));
                continue;
            }
            // The allowed second name depends on the list: "color" is unknown in an alpha key and
            // "alpha" in a colour key.
            for (const auto& field : key.members)
                if (field.key != "time" && field.key != (is_colors ? "color" : "alpha"))
                    bad(field.value, key_path + "." + field.key, "unknown key \"" + field.key + "\"");
            float time = 0.0f;
            read_time(key, key_path, time);
            if (is_colors) {
                GradientColorKey entry;
                entry.time = time;
                const JsonValue* color = key.find("color");
                if (!color) {
                    bad(key, key_path, "a colour key needs \"color\"");
                } else {
                    // A nested reader gives key colours the same forms as a plain colour field. It
                    // has its own failed flag, so the result must be carried over to `ok`.
                    ValueReader reader(*color, key_path + ".color", context_);
                    reader.visit({}, entry.color);
                    if (reader.failed()) ok = false;
                }
                // Keys are added even when part of them was bad; that has no effect, since `ok` is
                // then false and the lists are dropped.
                colors.push_back(entry);
            } else {
                GradientAlphaKey entry;
                entry.time = time;
                const JsonValue* alpha = key.find("alpha");
                if (!alpha || !json_to_float(*alpha, entry.alpha))
                    bad(alpha ? *alpha : key, key_path + ".alpha", "expected a number");
                alphas.push_back(entry);
            }
        }
    }
    if (!ok) return;
    // The keys are set on a local gradient, so a refusal by set_keys leaves the field untouched. A
    // "colors" or "alphas" list that the file omits arrives here empty.
    Gradient read;
    if (!read.set_keys(std::move(colors), std::move(alphas)))
        return report(value_.offset, path_, "the gradient's keys were refused");
    value = std::move(read);
}

// Sorts a reference into none, path or template without looking anything up. False means the
// problem is already reported and `ref_spec` must not be used.
bool ValueReader::read_ref(RefSpec& ref_spec) {
    if (value_.is_null()) {
        ref_spec.kind = RefSpec::Kind::kNone;
        return true;
    }
    if (value_.is_string()) {
        if (value_.text.empty()) {
            report(value_.offset, path_, "an object path is never empty (write null for none)");
            return false;
        }
        ref_spec.kind = RefSpec::Kind::kPath;
        ref_spec.name = value_.text;
        return true;
    }
    // Exactly one member is required, so a template object with extra keys is refused rather than
    // partly read.
    if (value_.is_object() && value_.members.size() == 1 && value_.members[0].key == "template" &&
        value_.members[0].value.is_string()) {
        ref_spec.kind = RefSpec::Kind::kTemplate;
        ref_spec.name = value_.members[0].value.text;
        return true;
    }
    fail("an object path, {\"template\": name} or null");
    return false;
}

// Null clears the reference here, since the context is promised a reference that is not kNone.
// Problems met while resolving go from the context itself, not through this reader's failed flag.
void ValueReader::visit(std::string_view, ObjectRef& value) {
    RefSpec ref_spec;
    if (!read_ref(ref_spec)) return;
    if (ref_spec.kind == RefSpec::Kind::kNone) {
        value = ObjectRef();
        return;
    }
    context_.resolve_object(ref_spec, value_, path_, value);
}

void ValueReader::visit(std::string_view, const ComponentRefField& value) {
    RefSpec ref_spec;
    if (!read_ref(ref_spec)) return;
    if (ref_spec.kind == RefSpec::Kind::kNone) {
        value.set(nullptr);
        return;
    }
    context_.resolve_component(ref_spec, value_, path_, value);
}

// Searches by exact name and collects the names passed on the way, so that a failed search has the
// full list ready for its message.
void ValueReader::visit(std::string_view, const EnumField& value) {
    std::string names;
    for (std::size_t i = 0; i < value.count(); ++i) {
        if (value_.is_string() && value.name(i) == value_.text) {
            value.assign(i);
            return;
        }
        names += (i > 0 ? ", \"" : "\"") + std::string(value.name(i)) + "\"";
    }
    if (value_.is_string())
        return report(value_.offset, path_, "expected one of " + names + ", got \"" + value_.text + "\"");
    fail("one of " + names);
}

void ValueReader::visit(std::string_view, std::shared_ptr<Material>& value) {
    if (value_.is_null()) {
        value = nullptr;
        return;
    }
    // An empty name counts as a wrong shape and never reaches the context; null is the way to
    // write no material.
    if (!value_.is_string() || value_.text.empty()) return fail("a material name or null");
    context_.resolve_material(value_.text, value_, path_, value);
}

void ValueReader::visit(std::string_view, std::shared_ptr<const AudioClip>& value) {
    if (value_.is_null()) {
        value = nullptr;
        return;
    }
    if (!value_.is_string() || value_.text.empty()) return fail("an audio clip name or null");
    context_.resolve_clip(value_.text, value_, path_, value);
}

// The list takes the file's length before any element is visited, so each index exists when
// visit_element is called.
void ValueReader::visit(std::string_view, FieldList& value) {
    if (!value_.is_array()) return fail("a list");
    value.resize(value_.items.size());
    for (std::size_t i = 0; i < value_.items.size(); ++i) {
        ValueReader element(value_.items[i], index_path(path_, i), context_);
        value.visit_element(i, element);
        // The element has reported its own problem under its indexed path; only the flag is passed
        // up, and later elements are still read.
        if (element.failed()) failed_ = true;
    }
}

void ValueReader::visit_unsupported(std::string_view, std::string_view cpp_type) {
    report(value_.offset, path_,
           "the field's type (" + std::string(cpp_type) + ") cannot be set from a scene file");
}

// --- members ---------------------------------------------------------------------------------

const JsonValue* MemberReader::take(std::string_view name) {
    // The name is noted even if the object has no such member. That does no harm, as
    // report_unknown walks the members present in the file.
    taken_.emplace_back(name);
    return object_.find(name);
}

// An empty prefix, as for a top-level object, gives the bare name without a leading dot.
std::string MemberReader::member_path(std::string_view name) const {
    return prefix_.empty() ? std::string(name) : prefix_ + "." + std::string(name);
}

// A field of an unsupported type is a problem only when the file tries to set it; left out of the
// file, it passes silently.
void MemberReader::visit_unsupported(std::string_view name, std::string_view cpp_type) {
    if (const JsonValue* member = take(name))
        ValueReader(*member, member_path(name), context_).visit_unsupported(name, cpp_type);
}

// Call this after the fields have been visited: a member is known only if its name is in
// `reserved` or was taken by a visit, so calling it earlier would report good members too.
void MemberReader::report_unknown(const std::vector<std::string_view>& reserved, std::string_view owner) {
    for (const auto& member : object_.members) {
        if (std::find(reserved.begin(), reserved.end(), member.key) != reserved.end()) continue;
        if (std::find(taken_.begin(), taken_.end(), member.key) != taken_.end()) continue;
        context_.problem(member.key_offset, member_path(member.key),
                         std::string(owner) + " has no field \"" + member.key + "\"");
    }
}

}  // namespace hw
