// Field values to JSON, in the forms the reader accepts.

#include "engine/scene/field_writer.h"

#include <cmath>

namespace hw {

// Converts script fields to JSON in shapes that the matching ValueReader overloads take back. Each
// visit to a ValueWriter replaces its one result, and lists run a nested writer per element.
// MemberWriter uses a fresh ValueWriter for each field and moves the result into its object under
// the field's name. References and assets are left to the WriteContext, which also hears of values
// that cannot be written, such as a float that is not finite. same_json compares two finished
// values.
JsonValue ValueWriter::number(float value) {
    if (!std::isfinite(value)) context_.unwritable(path_, "the number is not finite; written as null");
    return JsonValue::of_float(value);
}

void ValueWriter::visit(std::string_view, bool& value) {
    result_ = JsonValue::of_bool(value);
}

void ValueWriter::visit(std::string_view, int& value) {
    result_ = JsonValue::of_int(value);
}

void ValueWriter::visit(std::string_view, float& value) {
    result_ = number(value);
}

void ValueWriter::visit(std::string_view, std::string& value) {
    result_ = JsonValue::of_string(value);
}

void ValueWriter::visit(std::string_view, Vector2& value) {
    result_ = JsonValue::array();
    result_.push(number(value.x));
    result_.push(number(value.y));
}

void ValueWriter::visit(std::string_view, Vector3& value) {
    result_ = JsonValue::array();
    result_.push(number(value.x));
    result_.push(number(value.y));
    result_.push(number(value.z));
}

// Written as x, y, z, w rather than as angles. The reader tells the two apart by the number of
// items, so all four must be there.
void ValueWriter::visit(std::string_view, Quaternion& value) {
    result_ = JsonValue::array();
    result_.push(number(value.x));
    result_.push(number(value.y));
    result_.push(number(value.z));
    result_.push(number(value.w));
}

// Alpha is written even when it is 1, so the list has four items.
void ValueWriter::visit(std::string_view, Color& value) {
    result_ = JsonValue::array();
    result_.push(number(value.r));
    result_.push(number(value.g));
    result_.push(number(value.b));
    result_.push(number(value.a));
}

void ValueWriter::visit(std::string_view, LayerMask& value) {
    // The full mask is tested first and gets the short form; otherwise it would become a list of
    // every layer.
    if (value == LayerMask::everything()) {
        result_ = JsonValue::of_string("Everything");
        return;
    }
    // Layers are listed in ascending order, by name where they have one and by number otherwise. A
    // mask of layers 2 and 5, with only 2 named, gives that name followed by 5. An empty mask
    // gives an empty list.
    result_ = JsonValue::array();
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (!value.contains(layer)) continue;
        const std::string_view name = context_.layer_names().name(layer);
        result_.push(name.empty() ? JsonValue::of_int(layer) : JsonValue::of_string(std::string(name)));
    }
}

void ValueWriter::visit(std::string_view, Gradient& value) {
    result_ = JsonValue::object();
    // `colors` refers to a value held inside `result_`. It is filled completely before "alphas" is
    // added, so it is no longer in use if that addition moves the members.
    JsonValue& colors = result_.add("colors", JsonValue::array());
    for (const GradientColorKey& key : value.color_keys()) {
        JsonValue& entry = colors.push(JsonValue::object());
        // Key colours carry three channels only, since opacity has its own keys in "alphas".
        // `color` is likewise finished before "time" joins the same entry.
        JsonValue& color = entry.add("color", JsonValue::array());
        color.push(number(key.color.r));
        color.push(number(key.color.g));
        color.push(number(key.color.b));
        entry.add("time", number(key.time));
    }
    JsonValue& alphas = result_.add("alphas", JsonValue::array());
    for (const GradientAlphaKey& key : value.alpha_keys()) {
        JsonValue& entry = alphas.push(JsonValue::object());
        entry.add("alpha", number(key.alpha));
        entry.add("time", number(key.time));
    }
}

void ValueWriter::visit(std::string_view, ObjectRef& value) {
    result_ = context_.object_ref(value, path_);
}

void ValueWriter::visit(std::string_view, const ComponentRefField& value) {
    result_ = context_.component_ref(value, path_);
}

void ValueWriter::visit(std::string_view, const EnumField& value) {
    // A stored value that matches none of the named ones has no index; it is reported and written
    // as null.
    if (std::optional<std::size_t> index = value.current()) {
        result_ = JsonValue::of_string(std::string(value.name(*index)));
        return;
    }
    context_.unwritable(path_, "the value has no name in its enumeration; written as null");
    result_ = JsonValue::null_value();
}

void ValueWriter::visit(std::string_view, std::shared_ptr<Material>& value) {
    result_ = context_.material(value, path_);
}

void ValueWriter::visit(std::string_view, std::shared_ptr<const AudioClip>& value) {
    result_ = context_.clip(value, path_);
}

// Each element gets its own writer, whose path ends in the index, so a problem in the third item
// of "speeds" is reported at "speeds[2]".
void ValueWriter::visit(std::string_view, FieldList& value) {
    JsonValue list = JsonValue::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
        ValueWriter element(path_ + "[" + std::to_string(i) + "]", context_);
        value.visit_element(i, element);
        list.push(std::move(element.result()));
    }
    result_ = std::move(list);
}

void ValueWriter::visit_unsupported(std::string_view, std::string_view cpp_type) {
    // Lets the owner of this writer tell a null that stands for an unsupported type from a genuine
    // null reference.
    supported_ = false;
    context_.unwritable(path_,
                        "the field's type (" + std::string(cpp_type) + ") cannot be written to a scene file");
    result_ = JsonValue::null_value();
}

// The writer is used only to report the problem under the field's path. Its null result is
// dropped, so the object gets no member for this field.
void MemberWriter::forward_unsupported(std::string_view name, std::string_view cpp_type) {
    ValueWriter writer(prefix_ + "." + std::string(name), context_);
    writer.visit_unsupported(name, cpp_type);
}

// Compares recursively and stops at the first difference. Order counts for object members as well
// as for list items: {"a": 1, "b": 2} and {"b": 2, "a": 1} are not the same.
bool same_json(const JsonValue& a, const JsonValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case JsonValue::Kind::kNull:
            return true;
        case JsonValue::Kind::kBool:
            return a.boolean == b.boolean;
        case JsonValue::Kind::kNumber:
            // Numbers are equal only if their text is, so 1 and 1.0 differ.
            return a.text == b.text;
        case JsonValue::Kind::kString:
            return a.text == b.text;
        case JsonValue::Kind::kArray:
            if (a.items.size() != b.items.size()) return false;
            for (std::size_t i = 0; i < a.items.size(); ++i)
                if (!same_json(a.items[i], b.items[i])) return false;
            return true;
        case JsonValue::Kind::kObject:
            if (a.members.size() != b.members.size()) return false;
            for (std::size_t i = 0; i < a.members.size(); ++i)
                if (a.members[i].key != b.members[i].key ||
                    !same_json(a.members[i].value, b.members[i].value))
                    return false;
            return true;
    }
    return false;
}

}  // namespace hw
