#pragma once
// The bridge to Android objects: create objects of named classes, read static fields, call static
// and instance methods. On a device it reaches the Java runtime; on a desktop a model stands in.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/world.h"

namespace hw {

/// An exception raised on the Android side, carried across the bridge: the Java class of the
/// exception ("android.content.ActivityNotFoundException") and its message.
class AndroidError : public std::runtime_error {
public:
    /// An error of Java class `java_class` with `message`; what() reads "<class>: <message>".
    AndroidError(std::string java_class, const std::string& message)
        : std::runtime_error(java_class + ": " + message), java_class_(std::move(java_class)) {}
    /// The Java class of the exception.
    const std::string& java_class() const { return java_class_; }

private:
    std::string java_class_;
};

/// One Android object as a bridge holds it; each bridge derives its own. Lives as long as any
/// AndroidObject refers to it (a device bridge drops its Java reference in the destructor).
class AndroidPeer {
public:
    virtual ~AndroidPeer() = default;
    /// The object's Java class name ("android.content.Intent").
    virtual std::string class_name() const = 0;
};

/// A reference to an Android object, shared by copies; null when unset. Nothing is released by
/// hand: the object goes when the last reference does.
class AndroidObject {
public:
    AndroidObject() = default;
    /// Refers to `peer` (nullptr gives a null reference).
    explicit AndroidObject(std::shared_ptr<AndroidPeer> peer) : peer_(std::move(peer)) {}

    /// True when the reference names no object.
    bool is_null() const { return peer_ == nullptr; }
    /// The object's Java class name, "" for a null reference.
    std::string class_name() const { return peer_ ? peer_->class_name() : std::string(); }
    /// The bridge's own object, or nullptr; only the bridge that made it should look inside.
    AndroidPeer* peer() const { return peer_.get(); }

    /// True when both name the same object (or both are null).
    friend bool operator==(const AndroidObject& a, const AndroidObject& b) { return a.peer_ == b.peer_; }

private:
    std::shared_ptr<AndroidPeer> peer_;
};

/// One argument of a bridge call: a Java string or a Java object.
using AndroidArg = std::variant<std::string, AndroidObject>;
/// The arguments of a bridge call, in order.
using AndroidArgs = std::vector<AndroidArg>;

/// The bridge, a service: `android_bridge(world)`. Every call is synchronous on the calling
/// (main) thread; an error on the Android side (an unknown class, field or method, a wrong
/// argument, a Java exception) arrives as an AndroidError.
class AndroidBridge : public WorldService {
public:
    /// The engine's Android player class; its static object field "currentActivity" is the
    /// activity the game runs in.
    static constexpr std::string_view kPlayerClass = "org.harvelwind.player.HarvelwindPlayer";

    /// Creates an object of class `class_name` with the constructor taking `args`.
    virtual AndroidObject new_object(std::string_view class_name, const AndroidArgs& args = {}) = 0;
    /// Reads the static string field `field` of class `class_name`.
    virtual std::string get_static_text(std::string_view class_name, std::string_view field) = 0;
    /// Reads the static object field `field` of class `class_name`.
    virtual AndroidObject get_static_object(std::string_view class_name, std::string_view field) = 0;
    /// Calls the static method `method` of class `class_name`, which returns an object.
    virtual AndroidObject call_static_object(std::string_view class_name, std::string_view method,
                                             const AndroidArgs& args) = 0;
    /// Calls the method `method` on `target`, ignoring any result. A null target is an error.
    virtual void call(const AndroidObject& target, std::string_view method, const AndroidArgs& args) = 0;
    /// Calls the method `method` on `target`, which returns an object. A null target is an error.
    virtual AndroidObject call_object(const AndroidObject& target, std::string_view method,
                                      const AndroidArgs& args) = 0;
};

/// The world's Android bridge; throws (caught at the hook boundary and logged) when none is
/// installed.
inline AndroidBridge& android_bridge(World& world) {
    AndroidBridge* service = world.service<AndroidBridge>();
    if (!service) throw std::runtime_error("no Android bridge in this world");
    return *service;
}

}  // namespace hw
