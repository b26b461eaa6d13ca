#pragma once
// Writes script fields and component settings as scene-file JSON values, by field type.

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/json_document.h"
#include "engine/scene/layer_names.h"
#include "platform/field_visitor.h"

namespace hw {

/// How written values name what they refer to. The dump names objects by path; the schema
/// writes every reference as null.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// Names of the physics layers.
    virtual const LayerNames& layer_names() const = 0;
    /// An object reference as written in a file, at `path`.
    virtual JsonValue object_ref(const ObjectRef& ref, const std::string& path) = 0;
    /// A component reference as written in a file, at `path`.
    virtual JsonValue component_ref(const ComponentRefField& ref, const std::string& path) = 0;
    /// A material as written in a file (its name, or null), at `path`.
    virtual JsonValue material(const std::shared_ptr<Material>& material, const std::string& path) = 0;
    /// An audio clip as written in a file (its name, or null), at `path`.
    virtual JsonValue clip(const std::shared_ptr<const AudioClip>& clip, const std::string& path) = 0;
    /// A value that cannot be written (an unsupported type, a number that is not finite).
    virtual void unwritable(const std::string& path, std::string why) = 0;
};

/// Turns the one field it is visited with into a JSON value (result()).
class ValueWriter final : public FieldVisitor {
public:
    /// A writer for the value at `path` (for messages); `context` outlives it.
    ValueWriter(std::string path, WriteContext& context) : path_(std::move(path)), context_(context) {}

    void visit(std::string_view name, bool& value) override;
    void visit(std::string_view name, int& value) override;
    void visit(std::string_view name, float& value) override;
    void visit(std::string_view name, std::string& value) override;
    void visit(std::string_view name, Vector2& value) override;
    void visit(std::string_view name, Vector3& value) override;
    void visit(std::string_view name, Quaternion& value) override;
    void visit(std::string_view name, Color& value) override;
    void visit(std::string_view name, LayerMask& value) override;
    void visit(std::string_view name, Gradient& value) override;
    void visit(std::string_view name, ObjectRef& value) override;
    void visit(std::string_view name, const ComponentRefField& value) override;
    void visit(std::string_view name, const EnumField& value) override;
    void visit(std::string_view name, std::shared_ptr<Material>& value) override;
    void visit(std::string_view name, std::shared_ptr<const AudioClip>& value) override;
    void visit(std::string_view name, FieldList& value) override;
    void visit_unsupported(std::string_view name, std::string_view cpp_type) override;

    /// The value written by the last visit.
    JsonValue& result() { return result_; }
    /// False when the last visit was of an unsupported type.
    bool supported() const { return supported_; }

private:
    JsonValue number(float value);

    std::string path_;
    WriteContext& context_;
    JsonValue result_;
    bool supported_ = true;
};

/// Collects every field it is visited with as a member of one JSON object, in visiting order.
class MemberWriter final : public FieldVisitor {
public:
    /// A writer whose members are known as `prefix.<name>` in messages.
    MemberWriter(std::string prefix, WriteContext& context) : prefix_(std::move(prefix)), context_(context) {}

    void visit(std::string_view name, bool& value) override { forward(name, value); }
    void visit(std::string_view name, int& value) override { forward(name, value); }
    void visit(std::string_view name, float& value) override { forward(name, value); }
    void visit(std::string_view name, std::string& value) override { forward(name, value); }
    void visit(std::string_view name, Vector2& value) override { forward(name, value); }
    void visit(std::string_view name, Vector3& value) override { forward(name, value); }
    void visit(std::string_view name, Quaternion& value) override { forward(name, value); }
    void visit(std::string_view name, Color& value) override { forward(name, value); }
    void visit(std::string_view name, LayerMask& value) override { forward(name, value); }
    void visit(std::string_view name, Gradient& value) override { forward(name, value); }
    void visit(std::string_view name, ObjectRef& value) override { forward(name, value); }
    void visit(std::string_view name, const ComponentRefField& value) override { forward(name, value); }
    void visit(std::string_view name, const EnumField& value) override { forward(name, value); }
    void visit(std::string_view name, std::shared_ptr<Material>& value) override { forward(name, value); }
    void visit(std::string_view name, std::shared_ptr<const AudioClip>& value) override {
        forward(name, value);
    }
    void visit(std::string_view name, FieldList& value) override { forward(name, value); }
    void visit_unsupported(std::string_view name, std::string_view cpp_type) override {
        forward_unsupported(name, cpp_type);
    }

    /// The members written so far (an object; unsupported fields are left out).
    JsonValue& result() { return result_; }

private:
    template <class F>
    void forward(std::string_view name, F& field) {
        ValueWriter writer(prefix_ + "." + std::string(name), context_);
        writer.visit(name, field);
        result_.add(std::string(name), std::move(writer.result()));
    }
    void forward_unsupported(std::string_view name, std::string_view cpp_type);

    std::string prefix_;
    WriteContext& context_;
    JsonValue result_ = JsonValue::object();
};

/// A JSON value `a` equal to `b` in kind and content (numbers compared as written).
bool same_json(const JsonValue& a, const JsonValue& b);

}  // namespace hw
