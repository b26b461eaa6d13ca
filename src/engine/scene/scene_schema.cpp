// Generating the scene-file schema: shared definitions, one definition per component kind and
// per script class, fields described by their C++ type.

#include "engine/scene/scene_schema.h"

#include <limits>

#include "engine/scene/component_kinds.h"
#include "engine/scene/field_writer.h"

namespace hw {

namespace {

// Builds a JSON Schema for scene and template files from the layer names, the component kinds and
// the registered script classes. scene_schema() gathers the parts under "$defs" and they point at
// each other through "$ref", which lets an object hold child objects without endless nesting. For
// a component kind or script class, PropertiesSchema visits the fields of a real instance and
// gives each to its own TypeSchema, which describes the type and has a ValueWriter record the
// current value as the default. A name passed to def_ref() has to match a key added to "$defs";
// nothing here checks that.
JsonValue def_ref(std::string_view definition) {
    JsonValue schema = JsonValue::object();
    schema.add("$ref", JsonValue::of_string("#/$defs/" + std::string(definition)));
    return schema;
}

JsonValue typed(std::string_view type) {
    JsonValue schema = JsonValue::object();
    schema.add("type", JsonValue::of_string(std::string(type)));
    return schema;
}

// Both bounds are inclusive: numbers(3, 4) takes [0, 90, 0] and [0, 0, 0, 1] but not [0, 90], and
// equal bounds fix the length.
JsonValue numbers(int min_items, int max_items) {
    JsonValue schema = typed("array");
    schema.add("items", typed("number"));
    schema.add("minItems", JsonValue::of_int(min_items));
    schema.add("maxItems", JsonValue::of_int(max_items));
    return schema;
}

JsonValue any_of(std::vector<JsonValue> choices) {
    JsonValue schema = JsonValue::object();
    JsonValue& list = schema.add("anyOf", JsonValue::array());
    for (JsonValue& choice : choices)
        list.push(std::move(choice));
    return schema;
}

// Serves both "enum" and "required" lists. Empty input gives an empty array, which as an "enum"
// matches no value.
JsonValue strings(const std::vector<std::string>& values) {
    JsonValue list = JsonValue::array();
    for (const std::string& value : values)
        list.push(JsonValue::of_string(value));
    return list;
}

JsonValue constant(std::string_view value) {
    JsonValue schema = JsonValue::object();
    schema.add("const", JsonValue::of_string(std::string(value)));
    return schema;
}

/// Writes defaults: every reference as null, assets by name.
class DefaultContext final : public WriteContext {
public:
    // Keeps a reference, so `layers` has to outlive the context.
    explicit DefaultContext(const LayerNames& layers) : layers_(layers) {}
    const LayerNames& layer_names() const override { return layers_; }
    // A default belongs to a class and not to a scene, so there is no object a path could name;
    // null is also a value the object_ref definition accepts.
    JsonValue object_ref(const ObjectRef&, const std::string&) override { return JsonValue::null_value(); }
    JsonValue component_ref(const ComponentRefField&, const std::string&) override {
        return JsonValue::null_value();
    }
    // An unset material becomes null, matching the two forms of asset_name: null or a name.
    JsonValue material(const std::shared_ptr<Material>& material, const std::string&) override {
        return material ? JsonValue::of_string(material->name()) : JsonValue::null_value();
    }
    JsonValue clip(const std::shared_ptr<const AudioClip>& clip, const std::string&) override {
        return clip ? JsonValue::of_string(clip->name) : JsonValue::null_value();
    }
    // Reports of values that cannot be written are dropped, so they do not stop the schema from
    // being built.
    void unwritable(const std::string&, std::string) override {}

private:
    const LayerNames& layers_;
};

/// The schema of the one field it is visited with (result()), with its default when asked.
class TypeSchema final : public FieldVisitor {
public:
    TypeSchema(const ScriptRegistry& registry, DefaultContext& defaults, bool with_default)
        : registry_(registry), defaults_(defaults), with_default_(with_default) {}

    void visit(std::string_view, bool& v) override { done(typed("boolean"), v); }
    // JSON integers have no size limit, so the range of the C++ type is spelled out: with a 32-bit
    // int, 2147483647 passes and 2147483648 does not.
    void visit(std::string_view, int& v) override {
        JsonValue schema = typed("integer");
        schema.add("minimum", JsonValue::of_int(std::numeric_limits<int>::min()));
        schema.add("maximum", JsonValue::of_int(std::numeric_limits<int>::max()));
        done(std::move(schema), v);
    }
    void visit(std::string_view, float& v) override { done(typed("number"), v); }
    void visit(std::string_view, std::string& v) override { done(typed("string"), v); }
    void visit(std::string_view, Vector2& v) override { done(def_ref("vector2"), v); }
    void visit(std::string_view, Vector3& v) override { done(def_ref("vector3"), v); }
    void visit(std::string_view, Quaternion& v) override { done(def_ref("rotation"), v); }
    void visit(std::string_view, Color& v) override { done(def_ref("color"), v); }
    void visit(std::string_view, LayerMask& v) override { done(def_ref("layer_mask"), v); }
    void visit(std::string_view, Gradient& v) override { done(def_ref("gradient"), v); }
    void visit(std::string_view, ObjectRef& v) override { done(def_ref("object_ref"), v); }
    // In the file this is written like any object reference. The wanted component type goes in
    // "x-component", which is not a standard keyword, so a plain validator ignores it and only
    // tools that know it can use it.
    void visit(std::string_view, const ComponentRefField& v) override {
        JsonValue schema = def_ref("object_ref");
        schema.add("x-component", JsonValue::of_string(component_type_name(v.target_type(), registry_)));
        done(std::move(schema), v);
    }
    // The names are listed in index order and are the only values accepted, so a number in the
    // file does not match.
    void visit(std::string_view, const EnumField& v) override {
        JsonValue schema = JsonValue::object();
        JsonValue& names = schema.add("enum", JsonValue::array());
        for (std::size_t i = 0; i < v.count(); ++i)
            names.push(JsonValue::of_string(std::string(v.name(i))));
        done(std::move(schema), v);
    }
    void visit(std::string_view, std::shared_ptr<Material>& v) override {
        JsonValue schema = def_ref("asset_name");
        schema.add("x-asset", JsonValue::of_string("material"));
        done(std::move(schema), v);
    }
    void visit(std::string_view, std::shared_ptr<const AudioClip>& v) override {
        JsonValue schema = def_ref("asset_name");
        schema.add("x-asset", JsonValue::of_string("audio clip"));
        done(std::move(schema), v);
    }
    // The element type comes from the list's prototype and not from its current elements, so an
    // empty list still gets an "items" schema. Elements are visited without a default, because the
    // default belongs to the whole list. A list of lists recurses through this same method.
    void visit(std::string_view, FieldList& v) override {
        TypeSchema element(registry_, defaults_, false);
        v.visit_prototype(element);
        JsonValue schema = typed("array");
        schema.add("items", std::move(element.result_));
        done(std::move(schema), v);
    }
    void visit_unsupported(std::string_view, std::string_view cpp_type) override {
        // The empty schema matches everything, so its negation matches nothing: a file that sets
        // this field fails, while one that leaves it out is still valid. No default is added, even
        // when defaults were asked for.
        result_ = JsonValue::object();
        result_.add("not", JsonValue::object());
        result_.add("description",
                    JsonValue::of_string("a " + std::string(cpp_type) + " cannot be set from a scene file"));
    }

    JsonValue& result() { return result_; }

private:
    // Finishes a visit. The default is written by the same ValueWriter class used for field
    // values, with an empty path and name because only the bare value is wanted. It may sit beside
    // "$ref", since draft 2020-12 allows other keywords there. F is deduced as const for component
    // references and enums, so one template serves both kinds of visit().
    template <class F>
    void done(JsonValue schema, F& field) {
        if (with_default_) {
            ValueWriter writer("", defaults_);
            writer.visit({}, field);
            schema.add("default", std::move(writer.result()));
        }
        result_ = std::move(schema);
    }

    const ScriptRegistry& registry_;
    DefaultContext& defaults_;
    bool with_default_;
    JsonValue result_;
};

/// Collects the schema of every field it is visited with as the "properties" of an object.
class PropertiesSchema final : public FieldVisitor {
public:
    // Writes straight into the caller's `properties`, which must stay in place for as long as the
    // visitor is used.
    PropertiesSchema(const ScriptRegistry& registry, DefaultContext& defaults, JsonValue& properties)
        : registry_(registry), defaults_(defaults), properties_(properties) {}

    void visit(std::string_view n, bool& v) override { add(n, v); }
    void visit(std::string_view n, int& v) override { add(n, v); }
    void visit(std::string_view n, float& v) override { add(n, v); }
    void visit(std::string_view n, std::string& v) override { add(n, v); }
    void visit(std::string_view n, Vector2& v) override { add(n, v); }
    void visit(std::string_view n, Vector3& v) override { add(n, v); }
    void visit(std::string_view n, Quaternion& v) override { add(n, v); }
    void visit(std::string_view n, Color& v) override { add(n, v); }
    void visit(std::string_view n, LayerMask& v) override { add(n, v); }
    void visit(std::string_view n, Gradient& v) override { add(n, v); }
    void visit(std::string_view n, ObjectRef& v) override { add(n, v); }
    void visit(std::string_view n, const ComponentRefField& v) override { add(n, v); }
    void visit(std::string_view n, const EnumField& v) override { add(n, v); }
    void visit(std::string_view n, std::shared_ptr<Material>& v) override { add(n, v); }
    void visit(std::string_view n, std::shared_ptr<const AudioClip>& v) override { add(n, v); }
    void visit(std::string_view n, FieldList& v) override { add(n, v); }
    void visit_unsupported(std::string_view n, std::string_view cpp_type) override {
        // As in add(), a key already present wins.
        if (properties_.find(n)) return;
        TypeSchema type(registry_, defaults_, true);
        type.visit_unsupported(n, cpp_type);
        properties_.add(std::string(n), std::move(type.result()));
    }

private:
    // The first entry for a name wins. class_schema() adds "class" before any field is visited,
    // and scripts add "enabled" as well, so a field with either name does not replace the built-in
    // key. Each field gets a new TypeSchema because that visitor holds a single result.
    template <class F>
    void add(std::string_view name, F& field) {
        if (properties_.find(name)) return;
        TypeSchema type(registry_, defaults_, true);
        type.visit(name, field);
        properties_.add(std::string(name), std::move(type.result()));
    }

    const ScriptRegistry& registry_;
    DefaultContext& defaults_;
    JsonValue& properties_;
};

/// {"type": "object", "properties": {"class": {"const": name}, ...}, "additionalProperties": false}
/// with `properties` filled by `fill`.
template <class Fill>
JsonValue class_schema(std::string_view name, Fill fill) {
    // "class" is declared but not required here; dispatch_schema() requires it. It has to be
    // declared because "additionalProperties" is false and would otherwise reject the key that
    // selects the class.
    JsonValue schema = typed("object");
    JsonValue& properties = schema.add("properties", JsonValue::object());
    properties.add("class", constant(name));
    // `fill` must be done with `properties` before it adds keys to `schema`, so that nothing
    // relies on earlier members staying in place when the schema grows.
    fill(properties, schema);
    schema.add("additionalProperties", JsonValue::of_bool(false));
    return schema;
}

/// {"type": "object", "required": ["class"], "properties": {"class": {"enum": names}},
///  "allOf": [{"if": class is X, "then": {"$ref": prefix X}}...]}
JsonValue dispatch_schema(const std::vector<std::string>& names, const std::string& prefix) {
    // Picks one definition by the value of "class". With names A and B and prefix "script.", a
    // value of class A meets the condition of the first rule and is checked against "script.A";
    // the condition for B fails, so that rule has no effect.
    JsonValue schema = typed("object");
    // The conditions below test "class" only when it is present, so a value without it would meet
    // all of them at once. Requiring the key reports the actual mistake too.
    schema.add("required", strings({"class"}));
    JsonValue& properties = schema.add("properties", JsonValue::object());
    JsonValue& class_name = properties.add("class", JsonValue::object());
    class_name.add("enum", strings(names));
    JsonValue& all = schema.add("allOf", JsonValue::array());
    for (const std::string& name : names) {
        JsonValue& rule = all.push(JsonValue::object());
        JsonValue& condition = rule.add("if", JsonValue::object());
        condition.add("properties", JsonValue::object()).add("class", constant(name));
        rule.add("then", def_ref(prefix + name));
    }
    return schema;
}

void add_shared_definitions(JsonValue& defs, const LayerNames& layers) {
    defs.add("vector2", numbers(2, 2));
    defs.add("vector3", numbers(3, 3));
    // The length alone tells the two forms apart: three numbers are angles, four are a quaternion.
    JsonValue rotation = numbers(3, 4);
    rotation.add("description",
                 JsonValue::of_string("[x, y, z] Euler angles in degrees or an [x, y, z, w] quaternion"));
    defs.add("rotation", std::move(rotation));
    JsonValue hex = typed("string");
    // Schema patterns match anywhere in a string unless anchored, hence ^ and $. "#ff8800" and
    // "#ff8800cc" pass; "#f80" and seven digits do not.
    hex.add("pattern", JsonValue::of_string("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    defs.add("color", any_of({numbers(3, 4), std::move(hex)}));

    std::vector<std::string> names;
    // Layers without a name are left out, so the empty string is not offered as a layer; they can
    // still be given by number.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
        if (!layers.name(layer).empty()) names.emplace_back(layers.name(layer));
    JsonValue number = typed("integer");
    number.add("minimum", JsonValue::of_int(0));
    // Layer numbers start at 0, so the last valid one is one below the count.
    number.add("maximum", JsonValue::of_int(LayerMask::kLayerCount - 1));
    JsonValue named = JsonValue::object();
    named.add("enum", strings(names));
    defs.add("layer", any_of({std::move(number), std::move(named)}));
    JsonValue mask_list = typed("array");
    mask_list.add("items", def_ref("layer"));
    // A mask is the word "Everything" or a list of layers, by number or name. A single layer still
    // needs the brackets: [3] passes, 3 does not. An empty list is accepted.
    defs.add("layer_mask", any_of({constant("Everything"), std::move(mask_list)}));

    // Builds the list schema for one kind of gradient key. Each key needs both its value and a
    // "time" from 0 to 1, ends included, and may hold nothing else. The schema sets neither a
    // minimum number of keys nor an order by time.
    auto key_list = [](const char* value_key, JsonValue value_schema) {
        JsonValue time = typed("number");
        time.add("minimum", JsonValue::of_int(0));
        time.add("maximum", JsonValue::of_int(1));
        JsonValue key = typed("object");
        JsonValue& properties = key.add("properties", JsonValue::object());
        properties.add(value_key, std::move(value_schema));
        properties.add("time", std::move(time));
        key.add("required", strings({value_key, "time"}));
        key.add("additionalProperties", JsonValue::of_bool(false));
        JsonValue list = typed("array");
        list.add("items", std::move(key));
        return list;
    };
    // Neither list is required, so a gradient may give only colors, only alphas or an empty
    // object.
    JsonValue gradient = typed("object");
    JsonValue& gradient_keys = gradient.add("properties", JsonValue::object());
    gradient_keys.add("colors", key_list("color", def_ref("color")));
    gradient_keys.add("alphas", key_list("alpha", typed("number")));
    gradient.add("additionalProperties", JsonValue::of_bool(false));
    defs.add("gradient", std::move(gradient));

    // "No object" is written as null, so the empty string is refused as a path.
    JsonValue path = typed("string");
    path.add("minLength", JsonValue::of_int(1));
    JsonValue template_ref = typed("object");
    template_ref.add("properties", JsonValue::object()).add("template", typed("string"));
    template_ref.add("required", strings({"template"}));
    template_ref.add("additionalProperties", JsonValue::of_bool(false));
    // The three forms cannot be confused, since each has its own JSON type: null for nothing, a
    // string for a path, an object for a template.
    defs.add("object_ref", any_of({typed("null"), std::move(path), std::move(template_ref)}));
    JsonValue asset = typed("string");
    asset.add("minLength", JsonValue::of_int(1));
    defs.add("asset_name", any_of({typed("null"), std::move(asset)}));
}

/// The schema of an operation's argument of `kind`.
JsonValue argument_schema(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::kInt: {
            JsonValue schema = typed("integer");
            schema.add("minimum", JsonValue::of_int(std::numeric_limits<int>::min()));
            schema.add("maximum", JsonValue::of_int(std::numeric_limits<int>::max()));
            return schema;
        }
        case ArgumentKind::kFloat:
            return typed("number");
        case ArgumentKind::kBool:
            return typed("boolean");
        case ArgumentKind::kText:
            return typed("string");
        case ArgumentKind::kObject:
            return def_ref("object_ref");
        case ArgumentKind::kNone:
            break;
    }
    // As a schema, false accepts no value. bound_call_schema() handles operations without an
    // argument itself and does not ask for their schema here.
    return JsonValue::of_bool(false);
}

/// One bound call {"object", "script", "call", "arg"}: the script among the classes with
/// operations, and for each class the operations it has with the argument each one takes.
JsonValue bound_call_schema(const ScriptRegistry& registry) {
    JsonValue schema = typed("object");
    JsonValue& properties = schema.add("properties", JsonValue::object());
    JsonValue object = typed("string");
    object.add("minLength", JsonValue::of_int(1));
    properties.add("object", std::move(object));
    std::vector<std::string> classes;
    // A class without operations has nothing to call, so it is not offered. The loop over the
    // rules below skips the same classes, which keeps this enum and the rules in step.
    for (const auto& [name, type] : registry.by_name())
        if (!type->operations.empty()) classes.push_back(name);
    properties.add("script", JsonValue::object()).add("enum", strings(classes));
    properties.add("call", typed("string"));
    // Accepts any value at this level, but has to be listed: "additionalProperties" sees only the
    // "properties" beside it, not those inside "allOf". Without this entry every call with an
    // argument would be refused, whatever its rule says.
    properties.add("arg", JsonValue::object());
    schema.add("required", strings({"object", "script", "call"}));
    schema.add("additionalProperties", JsonValue::of_bool(false));
    JsonValue& rules = schema.add("allOf", JsonValue::array());
    for (const auto& [name, type] : registry.by_name()) {
        if (type->operations.empty()) continue;
        JsonValue& rule = rules.push(JsonValue::object());
        rule.add("if", JsonValue::object())
            .add("properties", JsonValue::object())
            .add("script", constant(name));
        // One choice per operation, and a call must fit at least one. Name and argument are tested
        // together: if an operation takes a float, its name with "arg": 2.5 passes, but with
        // "arg": "fast" or no "arg" it fails. Operations sharing a name would each be a choice of
        // their own.
        JsonValue& choices = rule.add("then", JsonValue::object()).add("anyOf", JsonValue::array());
        for (const Operation& operation : type->operations) {
            JsonValue& choice = choices.push(JsonValue::object());
            JsonValue& keys = choice.add("properties", JsonValue::object());
            keys.add("call", constant(operation.name));
            if (operation.argument == ArgumentKind::kNone) {
                // Forbids the key itself, so even "arg": null is refused for an operation that
                // takes nothing.
                choice.add("not", JsonValue::object()).add("required", strings({"arg"}));
            } else {
                keys.add("arg", argument_schema(operation.argument));
                choice.add("required", strings({"arg"}));
            }
        }
    }
    return schema;
}

/// The x-operations list of a script class: [{"name": ..., "argument": ...}], in declared order.
JsonValue operations_list(const ScriptType& type) {
    // For tools that offer the operations of a class. Validation of calls rests on
    // bound_call_schema(), not on this list.
    JsonValue list = JsonValue::array();
    for (const Operation& operation : type.operations) {
        JsonValue& entry = list.push(JsonValue::object());
        entry.add("name", JsonValue::of_string(operation.name));
        entry.add("argument", JsonValue::of_string(argument_kind_name(operation.argument)));
    }
    return list;
}

// The root of a template file has neither "name" nor "template": it goes by the template's name.
// All other keys are shared, and its children are ordinary objects, which may place further
// templates.
JsonValue object_schema(bool template_root) {
    JsonValue schema = typed("object");
    JsonValue& properties = schema.add("properties", JsonValue::object());
    if (!template_root) {
        JsonValue name = typed("string");
        name.add("minLength", JsonValue::of_int(1));
        // A slash separates names in object paths such as "Canvas/Finish", so a name containing
        // one could not be looked up.
        name.add("pattern", JsonValue::of_string("^[^/]+$"));
        properties.add("name", std::move(name));
        properties.add("template", typed("string"));
    }
    properties.add("tag", typed("string"));
    properties.add("layer", def_ref("layer"));
    properties.add("active", typed("boolean"));
    properties.add("position", def_ref("vector3"));
    properties.add("rotation", def_ref("rotation"));
    properties.add("scale", def_ref("vector3"));
    // The left word is the key in the file and the right one the definition of its items. Only the
    // first pair spells out its type; the other two are converted to it.
    for (const auto& [list, item] :
         {std::pair{"components", "component"}, {"scripts", "script"}, {"children", "object"}}) {
        JsonValue entries = typed("array");
        entries.add("items", def_ref(item));
        properties.add(list, std::move(entries));
    }
    if (!template_root) {
        // At least one of the two is needed, and both together are allowed: a placed template may
        // be renamed. An object with neither fails.
        JsonValue& named = schema.add("anyOf", JsonValue::array());
        named.push(JsonValue::object()).add("required", strings({"name"}));
        named.push(JsonValue::object()).add("required", strings({"template"}));
    }
    schema.add("additionalProperties", JsonValue::of_bool(false));
    return schema;
}

}  // namespace

JsonValue scene_schema(const ScriptRegistry& registry, const LayerNames& layers) {
    // Shared by all the visitors below, which keep a reference to it, so it is declared before
    // them and lives until the schema is returned.
    DefaultContext defaults(layers);
    JsonValue schema = JsonValue::object();
    schema.add("$schema", JsonValue::of_string("https://json-schema.org/draft/2020-12/schema"));
    schema.add("title", JsonValue::of_string("Harvelwind scene or template file"));
    // A file fits at most one of the two: a scene requires "objects", a template requires
    // "object", and both refuse other keys.
    JsonValue& files = schema.add("anyOf", JsonValue::array());
    files.push(def_ref("scene_file"));
    files.push(def_ref("template_file"));
    // The last key added to `schema`. The reference stays in use to the end of the function, so
    // new definitions go into `defs` and further top-level keys belong above this line.
    JsonValue& defs = schema.add("$defs", JsonValue::object());
    add_shared_definitions(defs, layers);

    JsonValue scene = typed("object");
    JsonValue& scene_keys = scene.add("properties", JsonValue::object());
    JsonValue objects = typed("array");
    objects.add("items", def_ref("object"));
    scene_keys.add("objects", std::move(objects));
    scene_keys.add("sky", def_ref("asset_name"));
    scene.add("required", strings({"objects"}));
    scene.add("additionalProperties", JsonValue::of_bool(false));
    defs.add("scene_file", std::move(scene));
    JsonValue templ = typed("object");
    templ.add("properties", JsonValue::object()).add("object", def_ref("template_root"));
    templ.add("required", strings({"object"}));
    templ.add("additionalProperties", JsonValue::of_bool(false));
    defs.add("template_file", std::move(templ));
    defs.add("object", object_schema(false));
    defs.add("template_root", object_schema(true));

    std::vector<std::string> kind_names;
    for (const ComponentKind& kind : component_kinds())
        kind_names.emplace_back(kind.name);
    // The prefix has to match the names given to the definitions in the loop below. It also keeps
    // a component kind and a script class of the same name apart.
    defs.add("component", dispatch_schema(kind_names, "component."));
    for (const ComponentKind& kind : component_kinds()) {
        defs.add("component." + std::string(kind.name),
                 class_schema(kind.name, [&](JsonValue& properties, JsonValue&) {
                     // The settings are read from the kind's prototype, so the defaults in the
                     // schema follow the prototype and need no second table.
                     std::unique_ptr<ComponentSettings> settings = kind.settings_of(*kind.prototype);
                     PropertiesSchema visitor(registry, defaults, properties);
                     settings->visit(visitor);
                     // Kinds with bound calls get one more list, under the key that the kind
                     // itself names.
                     if (kind.calls) {
                         JsonValue calls = typed("array");
                         calls.add("items", def_ref("bound_call"));
                         properties.add(std::string(kind.calls->key), std::move(calls));
                     }
                 }));
    }

    defs.add("bound_call", bound_call_schema(registry));

    std::vector<std::string> script_names;
    for (const auto& [name, type] : registry.by_name())
        script_names.push_back(name);
    defs.add("script", dispatch_schema(script_names, "script."));
    for (const auto& [name, type] : registry.by_name()) {
        // The lambda captures this plain variable; before C++20 a structured binding could not be
        // captured.
        const ScriptType* script_type = type;
        defs.add("script." + name, class_schema(name, [&](JsonValue& properties, JsonValue& entry) {
                     JsonValue enabled = typed("boolean");
                     enabled.add("default", JsonValue::of_bool(true));
                     // Added before the fields are visited, so that PropertiesSchema finds the key
                     // taken and leaves it as it is.
                     properties.add("enabled", std::move(enabled));
                     // A newly made script still holds its initial field values, and those become
                     // the defaults. It is destroyed when the lambda returns, after the values
                     // have been written as JSON.
                     std::unique_ptr<Script> fresh = script_type->make_script();
                     PropertiesSchema visitor(registry, defaults, properties);
                     script_type->visit_fields(*fresh, visitor);
                     // Both extra keys appear only when they have content, and are added to
                     // `entry` after the last field has gone into `properties`.
                     if (!script_type->required_components.empty()) {
                         JsonValue& needs = entry.add("x-requires", JsonValue::array());
                         for (const RequiredComponent& required : script_type->required_components)
                             needs.push(JsonValue::of_string(component_type_name(required.type, registry)));
                     }
                     if (!script_type->operations.empty())
                         entry.add("x-operations", operations_list(*script_type));
                 }));
    }
    return schema;
}

}  // namespace hw
