// The engine's bridge to Android framework objects: find a Java class, make an object, read a
// static field, call static and instance methods, and reach the activity in front. A phone
// build installs an implementation over the Java native interface; elsewhere none is
// installed, and tests install RecordingAndroidBridge, so the toolkit's Android code builds
// and the order of its calls is checked here.
//
// What every implementation promises:
// - A handle (JavaObject) is a reference the bridge holds; a class is an object too, as in
//   Java. Each handle a call returns belongs to the caller, who gives it back with Release
//   (JavaRef does that). The handle with id 0 is Java's null.
// - Methods are found by name and by the Java types of the arguments, taken from the
//   alternative each JavaValue holds: std::int32_t is an int, std::int64_t a long, std::string
//   a String, an empty value null. `returns` says how to read the result; Void discards it,
//   whatever the method returns.
// - Nothing is thrown into C++. A Java exception is caught, cleared and written to the log with
//   the member's name, and the call returns an empty value (a null handle for Object). A call
//   on a null handle is refused the same way.
// - Main thread only: the thread attached to the Java VM.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

struct JavaObject {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(JavaObject, JavaObject) = default;
};

enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, Object };

// An argument or a result. Empty (std::monostate) is null, or "no result".
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaObject>;

class IAndroidBridge {
public:
    virtual ~IAndroidBridge() = default;

    // The class of that fully qualified name ("android.content.Intent").
    virtual JavaObject FindClass(std::string_view className) = 0;
    // A new object of the named class, made by the constructor that takes `args`.
    virtual JavaObject NewObject(std::string_view className, const std::vector<JavaValue>& args) = 0;
    // The value of a static field of a class, read as `type`.
    virtual JavaValue GetStaticField(JavaObject javaClass, std::string_view field, JavaType type) = 0;
    virtual JavaValue CallStatic(JavaObject javaClass, std::string_view method, JavaType returns,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue Call(JavaObject object, std::string_view method, JavaType returns,
                           const std::vector<JavaValue>& args) = 0;
    // The activity in front, as the engine's Android player publishes it; null before there
    // is one.
    virtual JavaObject CurrentActivity() = 0;
    // Gives a handle back. Releasing null does nothing.
    virtual void Release(JavaObject object) = 0;
};

// Owns one handle and gives it back to its bridge when it goes out of scope.
class JavaRef {
public:
    JavaRef() = default;
    JavaRef(IAndroidBridge& bridge, JavaObject object) : _bridge(&bridge), _object(object) {}
    JavaRef(const JavaRef&) = delete;
    JavaRef& operator=(const JavaRef&) = delete;
    JavaRef(JavaRef&& other) noexcept : _bridge(other._bridge), _object(other._object) { other._object = {}; }
    JavaRef& operator=(JavaRef&& other) noexcept;
    ~JavaRef() { Reset(); }

    JavaObject Get() const { return _object; }
    explicit operator bool() const { return static_cast<bool>(_object); }
    void Reset();

private:
    IAndroidBridge* _bridge = nullptr;
    JavaObject _object;
};

namespace AndroidBridge {

// The installed bridge, or nullptr in a build that does not run on Android.
IAndroidBridge* Current();
// Replaces the bridge (nullptr removes it). Handles of the old bridge are dead afterwards.
void Install(std::unique_ptr<IAndroidBridge> bridge);

} // namespace AndroidBridge
} // namespace Engine
