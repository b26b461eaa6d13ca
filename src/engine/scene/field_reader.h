#pragma once
// Reads values of a scene file into script fields and component settings, by field type.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/json_document.h"
#include "engine/scene/layer_names.h"
#include "platform/field_visitor.h"
#include "platform/script_type.h"

namespace hw {

/// A reference as a file writes it: unset (null), a path to an object of the same file
/// ("Canvas/Finish"), or a template ({"template": "Cone"}).
struct RefSpec {
    enum class Kind { kNone, kPath, kTemplate };
    Kind kind = Kind::kNone;
    std::string name;
};

/// What reading values needs from its surroundings: where problems go, the layer names, and how
/// references and assets are found. The checker only looks things up; the builder also assigns.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Records a problem at byte `offset` of the file being read, for the value at `path`.
    virtual void problem(std::size_t offset, const std::string& path, std::string message) = 0;
    /// Names of the physics layers.
    virtual const LayerNames& layer_names() const = 0;
    /// Resolves an object reference (`ref_spec` is not kNone); assigns `out` when building.
    virtual void resolve_object(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                                ObjectRef& out) = 0;
    /// Resolves a component reference (`ref_spec` is not kNone); assigns `out` when building.
    virtual void resolve_component(const RefSpec& ref_spec, const JsonValue& at, const std::string& path,
                                   const ComponentRefField& out) = 0;
    /// Resolves a material asset by name; assigns `out` when building.
    virtual void resolve_material(const std::string& name, const JsonValue& at, const std::string& path,
                                  std::shared_ptr<Material>& out) = 0;
    /// Resolves an audio clip by name; assigns `out` when building.
    virtual void resolve_clip(const std::string& name, const JsonValue& at, const std::string& path,
                              std::shared_ptr<const AudioClip>& out) = 0;
    /// Resolves the object of the bound call at `call_path` (`object_at` holds its path in the
    /// scope being read) and, when `script` is given, checks that the object carries a script of
    /// that class (`script_at` is where the class is written); assigns `out` when building.
    /// False after a problem. Contexts that read no components accept every call.
    virtual bool resolve_call_target(const std::string& /*call_path*/, const JsonValue& /*object_at*/,
                                     const ScriptType* /*script*/, const JsonValue* /*script_at*/,
                                     ObjectRef& /*out*/) {
        return true;
    }
};

/// Reads one JSON value into whichever field it is visited with, reporting a value of the wrong
/// shape to the context and leaving the field as it was.
class ValueReader final : public FieldVisitor {
public:
    /// A reader of `value`, known as `path` in messages. `value` and `context` outlive it.
    ValueReader(const JsonValue& value, std::string path, ReadContext& context)
        : value_(value), path_(std::move(path)), context_(context) {}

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

    /// True once the value was found to be of the wrong shape.
    bool failed() const { return failed_; }

private:
    void report(std::size_t offset, const std::string& path, std::string message);
    void fail(std::string expected);
    /// For a list of `count_a` or `count_b` items: reports its first item that is not a number or
    /// is out of float range, under the item's own path, and returns true; false when there is none.
    bool report_bad_number(std::size_t count_a, std::size_t count_b);
    bool read_ref(RefSpec& ref_spec);

    const JsonValue& value_;
    std::string path_;
    ReadContext& context_;
    bool failed_ = false;
};

/// Reads the members of a JSON object into the fields visited under the same names; members
/// that no field asked for can be reported afterwards.
class MemberReader final : public FieldVisitor {
public:
    /// A reader of `object`'s members; `prefix` is the object's path ("objects[3].scripts[0]").
    MemberReader(const JsonValue& object, std::string prefix, ReadContext& context)
        : object_(object), prefix_(std::move(prefix)), context_(context) {}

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
    void visit_unsupported(std::string_view name, std::string_view cpp_type) override;

    /// Reports every member that no visited field and no name in `reserved` took, as
    /// `<owner> has no field "<key>"`.
    void report_unknown(const std::vector<std::string_view>& reserved, std::string_view owner);

private:
    const JsonValue* take(std::string_view name);
    template <class F>
    void forward(std::string_view name, F& field) {
        if (const JsonValue* member = take(name))
            ValueReader(*member, member_path(name), context_).visit(name, field);
    }
    std::string member_path(std::string_view name) const;

    const JsonValue& object_;
    std::string prefix_;
    ReadContext& context_;
    std::vector<std::string> taken_;
};

/// A short description of what `value` is, for messages ("a string", "a list", ...).
std::string describe_json(const JsonValue& value);
/// Reads `value` as a float (any JSON number within float range); false when it is not one.
bool json_to_float(const JsonValue& value, float& out);

}  // namespace hw
