// Reading script fields as text through the field visitors.

#include "engine/window/field_text.h"

#include <cstdio>

#include "platform/field_visitor.h"
#include "platform/game_object.h"

namespace hw::window {

namespace {

// Turns a script's fields into pairs of name and text. field_texts hands a TextVisitor to the
// script type's visit_fields, and the visitor's overload for a field's type formats the value and
// appends it to the one vector that field_texts owns. A list adds a line for itself and then
// visits its elements with a second TextVisitor that writes to the same vector under a longer
// prefix. The result is therefore flat and keeps the order of the visits.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A null object has two causes, told apart by was_set: a reference that was set but no longer
// finds its object gives "(removed)", one that was not set gives "none".
std::string object_text(const GameObject* object, bool was_set) {
    if (object) return object->path();
    return was_set ? "(removed)" : "none";
}

/// Appends one line per field visited.
class TextVisitor final : public FieldVisitor {
public:
    explicit TextVisitor(std::vector<std::pair<std::string, std::string>>& out, std::string prefix = {})
        : out_(out), prefix_(std::move(prefix)) {}

    void visit(std::string_view name, bool& value) override { add(name, value ? "true" : "false"); }
    void visit(std::string_view name, int& value) override { add(name, std::to_string(value)); }
    void visit(std::string_view name, float& value) override { add(name, number(value)); }
    // The quotes keep a string field that holds the word none apart from an empty reference, which
    // is written as none without quotes.
    void visit(std::string_view name, std::string& value) override { add(name, "\"" + value + "\""); }
    void visit(std::string_view name, Vector2& value) override {
        add(name, "(" + number(value.x) + ", " + number(value.y) + ")");
    }
    void visit(std::string_view name, Vector3& value) override {
        add(name, "(" + number(value.x) + ", " + number(value.y) + ", " + number(value.z) + ")");
    }
    void visit(std::string_view name, Quaternion& value) override {
        add(name, "quat(" + number(value.x) + ", " + number(value.y) + ", " + number(value.z) + ", " +
                      number(value.w) + ")");
    }
    void visit(std::string_view name, Color& value) override {
        add(name, "rgba(" + number(value.r) + ", " + number(value.g) + ", " + number(value.b) + ", " +
                      number(value.a) + ")");
    }
    void visit(std::string_view name, LayerMask& value) override {
        add(name, "mask " + std::to_string(value.bits()));
    }
    void visit(std::string_view name, Gradient&) override { add(name, "gradient"); }
    void visit(std::string_view name, ObjectRef& value) override {
        add(name, object_text(value.get(), value.is_set()));
    }
    // Makes the same three-way choice as object_text, but from a component, whose path has to come
    // from the game object it sits on.
    void visit(std::string_view name, const ComponentRefField& value) override {
        const Component* target = value.get();
        add(name, target ? target->game_object().path() : (value.is_set() ? "(removed)" : "none"));
    }
    // When current() gives no index there is no name to look up, so a fixed text stands in for the
    // value.
    void visit(std::string_view name, const EnumField& value) override {
        const std::optional<std::size_t> current = value.current();
        add(name, current ? std::string(value.name(*current)) : "(unnamed value)");
    }
    void visit(std::string_view name, std::shared_ptr<Material>& value) override {
        add(name, value ? "material " + value->name() : "none");
    }
    void visit(std::string_view name, std::shared_ptr<const AudioClip>& value) override {
        add(name, value ? "clip " + value->name : "none");
    }
    void visit(std::string_view name, FieldList& value) override {
        const std::string list_name = prefix_ + std::string(name);
        // The list's own line goes in before its elements. A list "wheels" of two gives "wheels"
        // with "[2 items]", then lines whose names start with "wheels[0]" and "wheels[1]".
        out_.emplace_back(list_name, "[" + std::to_string(value.size()) + " items]");
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The prefix already holds the element's full name with its index, and add puts
            // whatever name the element is visited under behind it. Lists inside lists grow the
            // prefix the same way, as in "grid[1][0]".
            TextVisitor element(out_, list_name + "[" + std::to_string(i) + "]");
            value.visit_element(i, element);
        }
    }
    void visit_unsupported(std::string_view name, std::string_view cpp_type) override {
        add(name, "(" + std::string(cpp_type) + ")");
    }

private:
    void add(std::string_view name, std::string value) {
        out_.emplace_back(prefix_ + std::string(name), std::move(value));
    }

    // Held by reference and shared with the visitors made for list elements, so the vector must
    // outlive them all.
    std::vector<std::pair<std::string, std::string>>& out_;
    std::string prefix_;
};

}  // namespace

std::vector<std::pair<std::string, std::string>> field_texts(Script& script) {
    std::vector<std::pair<std::string, std::string>> out;
    TextVisitor visitor(out);
    // A script type may have no visit_fields; the result is then empty.
    if (script.script_type().visit_fields) script.script_type().visit_fields(script, visitor);
    return out;
}

}  // namespace hw::window
