#pragma once
// An Android bridge for tests: writes down every call with its arguments and can fail at any one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android.h"

namespace hw::testing {

/// A made-up object of the recording bridge, named by the call that made it ("#1 android.net.Uri").
struct RecordedPeer final : AndroidPeer {
    std::string java_class;
    std::string label;
    std::string class_name() const override { return java_class; }
};

/// Records each call as one line ("new android.content.Intent()",
/// "call #1.setAction(\"android.intent.action.EDIT\")") and answers static texts with "<field>-value".
/// Throws an AndroidError instead of answering the call numbered `fail_at` (1-based; 0 never).
class RecordingBridge final : public AndroidBridge {
public:
    AndroidObject new_object(std::string_view class_name, const AndroidArgs& args) override {
        record("new " + std::string(class_name) + "(" + text(args) + ")");
        return make(class_name);
    }
    std::string get_static_text(std::string_view class_name, std::string_view field) override {
        record("static " + std::string(class_name) + "." + std::string(field));
        return std::string(field) + "-value";
    }
    AndroidObject get_static_object(std::string_view class_name, std::string_view field) override {
        record("static " + std::string(class_name) + "." + std::string(field));
        return make("android.app.Activity");
    }
    AndroidObject call_static_object(std::string_view class_name, std::string_view method,
                                     const AndroidArgs& args) override {
        record("static " + std::string(class_name) + "." + std::string(method) + "(" + text(args) + ")");
        return make(class_name);
    }
    void call(const AndroidObject& target, std::string_view method, const AndroidArgs& args) override {
        record("call " + label(target) + "." + std::string(method) + "(" + text(args) + ")");
    }
    AndroidObject call_object(const AndroidObject& target, std::string_view method,
                              const AndroidArgs& args) override {
        record("call " + label(target) + "." + std::string(method) + "(" + text(args) + ")");
        return target;
    }

    std::vector<std::string> calls;
    int fail_at = 0;

private:
    void record(std::string line) {
        calls.push_back(std::move(line));
        if (static_cast<int>(calls.size()) == fail_at)
            throw AndroidError("java.lang.RuntimeException", "test failure");
    }
    AndroidObject make(std::string_view java_class) {
        auto peer = std::make_shared<RecordedPeer>();
        peer->java_class = std::string(java_class);
        peer->label = "#" + std::to_string(++made_) + " " + peer->java_class;
        return AndroidObject(peer);
    }
    static std::string label(const AndroidObject& object) {
        if (auto* peer = dynamic_cast<RecordedPeer*>(object.peer())) return "[" + peer->label + "]";
        return "[null]";
    }
    static std::string text(const AndroidArgs& args) {
        std::string out;
        for (const AndroidArg& arg : args) {
            if (!out.empty()) out += ", ";
            if (const auto* s = std::get_if<std::string>(&arg))
                out += "\"" + *s + "\"";
            else
                out += label(std::get<AndroidObject>(arg));
        }
        return out;
    }
    int made_ = 0;
};

}  // namespace hw::testing
