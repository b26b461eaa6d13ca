// Bound calls of controls: reading them from a file (shape, class, operation, argument) and
// writing them back.

#include "engine/scene/bound_calls.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace hw {

namespace {

// The keys a call may have. read_call reports every other key as unknown, so a key newly read
// there must be added here as well.
constexpr std::string_view kCallKeys[] = {"object", "script", "call", "arg"};

std::string operation_text(const ScriptType& type, const Operation& operation) {
    return type.name + "." + operation.name;
}

/// Reads `value` as the argument of `operation` into `out`; false after a problem.
bool read_argument(const JsonValue& value, const std::string& path, ArgumentKind kind, ReadContext& context,
                   OperationArgument& out) {
    ValueReader reader(value, path, context);
    // Each case reads into a local of the exact type, so that the assignment selects the matching
    // alternative of the argument variant. out is assigned even when the read failed, so callers
    // must go by the return value.
    switch (kind) {
        case ArgumentKind::kNone:
            return true;
        case ArgumentKind::kInt: {
            int read = 0;
            reader.visit({}, read);
            out = read;
            break;
        }
        case ArgumentKind::kFloat: {
            float read = 0.0f;
            reader.visit({}, read);
            out = read;
            break;
        }
        case ArgumentKind::kBool: {
            bool read = false;
            reader.visit({}, read);
            out = read;
            break;
        }
        case ArgumentKind::kText: {
            std::string read;
            reader.visit({}, read);
            out = std::move(read);
            break;
        }
        case ArgumentKind::kObject: {
            ObjectRef read;
            reader.visit({}, read);
            out = read;
            break;
        }
    }
    // The cases do not look at the outcome of their read; the reader remembers a failure, and it
    // is asked once here for all of them.
    return !reader.failed();
}

/// Reads one call; false after a problem.
bool read_call(const JsonValue& item, const std::string& path, const ScriptRegistry& registry,
               ReadContext& context, ButtonCall& out) {
    if (!item.is_object()) {
        context.problem(item.offset, path,
                        "expected a call {\"object\", \"script\", \"call\"}, got " + describe_json(item));
        return false;
    }
    // Problems from here on clear ok instead of returning, so that one pass can report several
    // mistakes of the same call.
    bool ok = true;
    for (const auto& member : item.members) {
        if (std::find(std::begin(kCallKeys), std::end(kCallKeys), member.key) != std::end(kCallKeys))
            continue;
        // The problem is placed at the key's own offset, not at its value, since the key is what
        // is wrong.
        context.problem(
            member.key_offset, path + "." + member.key,
            "unknown key \"" + member.key + "\" (a call has \"object\", \"script\", \"call\" and \"arg\")");
        ok = false;
    }
    const JsonValue* object = item.find("object");
    const JsonValue* script = item.find("script");
    const JsonValue* call = item.find("call");
    const JsonValue* arg = item.find("arg");
    // "arg" is not in this list because whether it is needed depends on the operation, which is
    // not known yet.
    for (const auto& [key, value] : {std::pair{"object", object}, {"script", script}, {"call", call}}) {
        if (value) continue;
        context.problem(item.offset, path, std::string("missing \"") + key + "\"");
        ok = false;
    }

    // type stays null when the script is missing, not a string or not registered. The operation
    // lookup is then skipped, so a wrong script name does not also produce a complaint about the
    // operation.
    const ScriptType* type = nullptr;
    if (script && !script->is_string()) {
        context.problem(script->offset, path + ".script",
                        "expected a script class name, got " + describe_json(*script));
        ok = false;
    } else if (script) {
        type = registry.find(script->text);
        if (!type) {
            context.problem(script->offset, path + ".script",
                            "no script class named \"" + script->text + "\"");
            ok = false;
        } else {
            out.script = type->name;
        }
    }

    if (object && (!object->is_string() || object->text.empty())) {
        context.problem(object->offset, path + ".object",
                        "expected an object path, got " + describe_json(*object));
        ok = false;
    } else if (object) {
        // The call stands before "&& ok" on purpose: with the operands swapped, an earlier problem
        // would skip resolving the object, and its own problems would go unreported. type and
        // script may be null here.
        ok = context.resolve_call_target(path, *object, type, script, out.target) && ok;
    }

    const Operation* operation = nullptr;
    if (call && !call->is_string()) {
        context.problem(call->offset, path + ".call",
                        "expected an operation name, got " + describe_json(*call));
        ok = false;
    } else if (call && type) {
        // Operations are looked up within the script class, so "call" can only be checked once
        // type is known. On failure the message lists the operations the class does have.
        operation = type->find_operation(call->text);
        if (!operation) {
            context.problem(call->offset, path + ".call",
                            type->name + " has no operation \"" + call->text + "\" (" +
                                (type->operations.empty() ? std::string("it has none")
                                                          : "its operations: " + type->operation_names()) +
                                ")");
            ok = false;
        } else {
            out.operation = operation->name;
        }
    }
    // Without an operation the kind of argument is unknown, so checking ends here. A problem has
    // already been reported on each way to this point: "call" is missing, not a string or unknown,
    // or the script was not found.
    if (!operation) return false;

    // A superfluous "arg" is an error rather than being ignored, and write_bound_calls leaves the
    // key out for calls without an argument to match.
    if (operation->argument == ArgumentKind::kNone) {
        if (arg) {
            context.problem(arg->offset, path + ".arg",
                            operation_text(*type, *operation) + " takes no argument");
            return false;
        }
        return ok;
    }
    if (!arg) {
        // There is no value to point at, so the problem is placed at the call as a whole.
        context.problem(item.offset, path,
                        operation_text(*type, *operation) + " takes " + argument_phrase(operation->argument) +
                            " argument; \"arg\" is missing");
        return false;
    }
    // The argument is read before ok is consulted, so its problems are reported even for a call
    // that has already failed.
    return read_argument(*arg, path + ".arg", operation->argument, context, out.argument) && ok;
}

}  // namespace

// A value that is not a list gives one problem and an empty result. Paths number the calls as they
// stand in the list: if call 0 is bad, call 1 is returned as the first element, yet its messages
// still say "[1]".
std::vector<ButtonCall> read_bound_calls(const JsonValue& list, const std::string& path,
                                         const ScriptRegistry& registry, ReadContext& context) {
    std::vector<ButtonCall> calls;
    if (!list.is_array()) {
        context.problem(list.offset, path, "expected a list of calls, got " + describe_json(list));
        return calls;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        // Each item gets a fresh call, because read_call may have filled in part of it before
        // failing; a dropped call must not leak its script or target into the next one.
        ButtonCall call;
        if (read_call(list.items[i], path + "[" + std::to_string(i) + "]", registry, context, call))
            calls.push_back(std::move(call));
    }
    return calls;
}

// Keeps the order of calls. The index in call_path is the position in calls, which runs ahead of
// the position in the written list once a call has been left out.
JsonValue write_bound_calls(const std::vector<ButtonCall>& calls, const std::string& path,
                            WriteContext& context) {
    JsonValue list = JsonValue::array();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ButtonCall& call = calls[i];
        const std::string call_path = path + "[" + std::to_string(i) + "]";
        JsonValue object = context.object_ref(call.target, call_path + ".object");
        // Anything but a string means that no path could be given for the target. read_call
        // insists on a string for "object", so writing the entry anyway would produce a call that
        // cannot be read back.
        if (!object.is_string()) {
            context.unwritable(call_path, "the object of the call to " + call.script + "." + call.operation +
                                              " cannot be named in the file; the call is left out");
            continue;
        }
        JsonValue entry = JsonValue::object();
        entry.add("object", std::move(object));
        entry.add("script", JsonValue::of_string(call.script));
        entry.add("call", JsonValue::of_string(call.operation));
        // The key must be absent for a call without an argument, since read_call refuses "arg" on
        // an operation that takes none.
        if (argument_kind_of(call.argument) != ArgumentKind::kNone) {
            ValueWriter writer(call_path + ".arg", context);
            std::visit(
                [&writer](const auto& value) {
                    using V = std::decay_t<decltype(value)>;
                    // The lambda is compiled for every alternative of the variant. The empty one
                    // has no value to write, so its body is discarded at compile time.
                    if constexpr (!std::is_same_v<V, std::monostate>) {
                        // value is const here, so the visitor gets a modifiable copy.
                        V copy = value;
                        writer.visit({}, copy);
                    }
                },
                call.argument);
            entry.add("arg", std::move(writer.result()));
        }
        list.push(std::move(entry));
    }
    return list;
}

}  // namespace hw
