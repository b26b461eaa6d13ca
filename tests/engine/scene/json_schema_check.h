/*
 * Validates a JSON value by walking it together with a schema. Each schema member is taken as one
 * rule, and rules that hold subschemas recurse with a longer path, so a failure reads like
 * "$.objects[0].name: minLength". A rule that does not fit the value's kind, such as minItems on a
 * text, is passed over. Failures go to a list that may be null, which lets anyOf, if and not try a
 * subschema without reporting it. The root schema is kept by reference because $ref is looked up
 * from there at any depth.
 */
#pragma once
// A small JSON Schema checker for the keywords the scene schema uses: type, properties,
// required, additionalProperties, items, minItems, maxItems, minLength, minimum, maximum,
// pattern, enum, const, anyOf, allOf, if/then, not and local $ref. Unknown keywords are
// annotations and accept everything.

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "engine/scene/field_writer.h"
#include "engine/scene/json_document.h"

namespace hw::testing {

/// Checks documents against one schema; collects the paths where they fail.
class SchemaCheck {
public:
    /// A checker of `root`, which outlives it.
    explicit SchemaCheck(const JsonValue& root) : root_(root) {}

    /// True when `value` is valid; `failures` lists where it is not (with the keyword).
    bool valid(const JsonValue& value, std::vector<std::string>& failures) const {
        // Paths start at "$", the whole document. Failures are appended, not cleared first, so a
        // caller that reuses the vector keeps the earlier ones.
        return check(root_, value, "$", &failures);
    }

private:
    // Goes by value, not spelling: 2.0 counts as an integer, 2.5 does not.
    static bool is_integer(const JsonValue& v) { return v.is_number() && std::floor(v.number) == v.number; }

    static bool has_type(const JsonValue& value, const std::string& type) {
        if (type == "null") return value.is_null();
        if (type == "boolean") return value.is_bool();
        if (type == "number") return value.is_number();
        if (type == "integer") return is_integer(value);
        if (type == "string") return value.is_string();
        if (type == "array") return value.is_array();
        if (type == "object") return value.is_object();
        return false;
    }

    // Handles refs of the form "#/$defs/Name", where the rest after the prefix is one key of the
    // root's $defs. Anything else, or a name not found there, gives an empty schema, which has no
    // rules and accepts every value.
    const JsonValue& resolve(const std::string& ref) const {
        const std::string prefix = "#/$defs/";
        // Static because a reference to it is returned and has to outlive the call.
        static const JsonValue kNothing = JsonValue::object();
        if (ref.rfind(prefix, 0) != 0) return kNothing;
        const JsonValue* defs = root_.find("$defs");
        const JsonValue* found = defs ? defs->find(ref.substr(prefix.size())) : nullptr;
        return found ? *found : kNothing;
    }

    // Returns false in every case, so callers can record a failure and set or return the result in
    // one expression.
    bool fail(std::vector<std::string>* failures, const std::string& at, const std::string& keyword) const {
        if (failures) failures->push_back(at + ": " + keyword);
        return false;
    }

    bool check(const JsonValue& schema, const JsonValue& value, const std::string& at,
               std::vector<std::string>* failures) const {
        // A schema may be a plain boolean: true accepts anything, false refuses anything. This is
        // how "additionalProperties": false works, since its rule is passed in here as a schema.
        if (schema.is_bool()) return schema.boolean || fail(failures, at, "false");
        bool ok = true;
        for (const auto& member : schema.members) {
            const std::string& key = member.key;
            const JsonValue& rule = member.value;
            if (key == "$ref") {
                // Here and below check() stands left of `&& ok`, so it still runs, and reports,
                // after an earlier rule has failed.
                ok = check(resolve(rule.text), value, at, failures) && ok;
            } else if (key == "type") {
                // The rule is one type name or a list of them; for ["string", "null"] a match with
                // either is enough.
                bool any = false;
                if (rule.is_string()) any = has_type(value, rule.text);
                for (const JsonValue& type : rule.items)
                    any = any || has_type(value, type.text);
                if (!any) ok = fail(failures, at, "type " + write_json(rule));
            } else if (key == "properties" && value.is_object()) {
                // A property that is absent is not a failure here; `required` is the rule that
                // catches it.
                for (const auto& property : rule.members)
                    if (const JsonValue* present = value.find(property.key))
                        ok = check(property.value, *present, at + "." + property.key, failures) && ok;
            } else if (key == "required" && value.is_object()) {
                for (const JsonValue& name : rule.items)
                    if (!value.find(name.text)) ok = fail(failures, at, "required " + name.text);
            } else if (key == "additionalProperties" && value.is_object()) {
                // Only the `properties` beside this rule count as known; names declared behind a
                // $ref or in an allOf part do not. With the rule false, an extra key "when" is
                // reported as "$.when: false".
                const JsonValue* properties = schema.find("properties");
                for (const auto& present : value.members)
                    if (!properties || !properties->find(present.key))
                        ok = check(rule, present.value, at + "." + present.key, failures) && ok;
            } else if (key == "items" && value.is_array()) {
                for (std::size_t i = 0; i < value.items.size(); ++i)
                    ok = check(rule, value.items[i], at + "[" + std::to_string(i) + "]", failures) && ok;
            } else if (key == "minItems" && value.is_array()) {
                if (value.items.size() < static_cast<std::size_t>(rule.number))
                    ok = fail(failures, at, "minItems");
            } else if (key == "maxItems" && value.is_array()) {
                if (value.items.size() > static_cast<std::size_t>(rule.number))
                    ok = fail(failures, at, "maxItems");
            } else if (key == "minLength" && value.is_string()) {
                if (value.text.size() < static_cast<std::size_t>(rule.number))
                    ok = fail(failures, at, "minLength");
            } else if (key == "minimum" && value.is_number()) {
                if (value.number < rule.number) ok = fail(failures, at, "minimum");
            } else if (key == "maximum" && value.is_number()) {
                if (value.number > rule.number) ok = fail(failures, at, "maximum");
            } else if (key == "pattern" && value.is_string()) {
                // Searches rather than matches the whole text, so a pattern that must cover all of
                // it needs its own ^ and $.
                if (!std::regex_search(value.text, std::regex(rule.text))) ok = fail(failures, at, "pattern");
            } else if (key == "enum") {
                bool any = false;
                for (const JsonValue& option : rule.items)
                    any = any || same_json(option, value);
                if (!any) ok = fail(failures, at, "enum");
            } else if (key == "const") {
                if (!same_json(rule, value)) ok = fail(failures, at, "const");
            } else if (key == "anyOf") {
                bool any = false;
                // Options are tried with a null list because a failing option is normal; if none
                // fits, one "anyOf" is reported at this path. Trying stops at the first that fits.
                for (const JsonValue& option : rule.items)
                    any = any || check(option, value, at, nullptr);
                if (!any) ok = fail(failures, at, "anyOf");
            } else if (key == "allOf") {
                for (const JsonValue& part : rule.items)
                    ok = check(part, value, at, failures) && ok;
            } else if (key == "if") {
                // `then` has no branch of its own: it is read here, beside its `if`. A value that
                // fails the condition is not invalid, it just skips `then`.
                const JsonValue* then = schema.find("then");
                if (then && check(rule, value, at, nullptr)) ok = check(*then, value, at, failures) && ok;
            } else if (key == "not") {
                // The inner check is silent, since here its failing is the good outcome.
                if (check(rule, value, at, nullptr)) ok = fail(failures, at, "not");
            }
        }
        return ok;
    }

    const JsonValue& root_;
};

}  // namespace hw::testing
