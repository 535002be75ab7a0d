// A stand-in for the Android bridge that runs no Java and writes down every call, one line
// each, so tests can compare what the toolkit asked of Android, and in what order, with what
// it should have asked. It keeps the bridge's promises (see AndroidBridge.h): refused calls
// and raised exceptions are logged and answered with an empty value, and it counts the
// handles not given back, so a leak shows.
//
// Lines, with objects written as the short class name and the handle's id:
//   class android.content.Intent -> Intent.class#1
//   new android.content.Intent() -> Intent#2
//   Intent.class#1.ACTION_SEND -> "android.intent.action.SEND"
//   Intent#2.setType("text/plain")
//   Intent.class#1.createChooser(Intent#2, "Share") -> Intent#4
//   currentActivity -> Activity#3
//   Vibrator#6.vibrate(0L)
// Values: strings in double quotes, a long with an L, an int plain, a float with an f, a double
// plain, bool as true/false, null as null. A call that raised ends in " -> threw" (so does a
// static call on an object, or an instance call on a class: Java finds no such method); a call
// on a null or released handle ends in " -> refused".
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/Platform/AndroidBridge.h"

namespace Engine {

class RecordingAndroidBridge final : public IAndroidBridge {
public:
    // [Setup] What the pretend framework answers.
    // A static field and its value; reading any other static field raises.
    void DefineStaticField(const std::string& className, const std::string& field, JavaValue value);
    // A method (of any object or class, found by name) whose Object result is a new object of
    // that class. Object results of other methods are null.
    void ReturnNewObject(const std::string& method, const std::string& className);
    // Back to a null Object result for that method.
    void ReturnNull(const std::string& method);
    // Every call of this method raises a Java exception.
    void Throw(const std::string& method);
    // Whether an activity is in front (one is, at first).
    void SetActivityInFront(bool present) { _activityInFront = present; }

    // [Record]
    const std::vector<std::string>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Handles handed out and not yet released.
    std::size_t LiveHandles() const { return _live.size(); }

    // [IAndroidBridge]
    JavaObject FindClass(std::string_view className) override;
    JavaObject NewObject(std::string_view className, const std::vector<JavaValue>& args) override;
    JavaValue GetStaticField(JavaObject javaClass, std::string_view field, JavaType type) override;
    JavaValue CallStatic(JavaObject javaClass, std::string_view method, JavaType returns,
                         const std::vector<JavaValue>& args) override;
    JavaValue Call(JavaObject object, std::string_view method, JavaType returns,
                   const std::vector<JavaValue>& args) override;
    JavaObject CurrentActivity() override;
    void Release(JavaObject object) override;

private:
    struct Handle {
        std::string className;
        bool isClass = false;
    };

    JavaObject Make(const std::string& className, bool isClass);
    std::string Text(const JavaValue& value) const;
    std::string Text(JavaObject object) const;
    std::string Arguments(const std::vector<JavaValue>& args) const;
    JavaValue Invoke(JavaObject target, bool isStatic, std::string_view method, JavaType returns,
                     const std::vector<JavaValue>& args);

    std::map<std::string, JavaValue> _staticFields;                    // "class.field" -> value
    std::map<std::string, std::string, std::less<>> _newObjectResults; // method -> class of the result
    std::set<std::string, std::less<>> _throwing;
    bool _activityInFront = true;

    std::vector<std::string> _calls;
    std::map<std::uint64_t, Handle> _handles; // every handle ever made, for the text form
    std::set<std::uint64_t> _live;
    std::uint64_t _nextId = 1;
};

} // namespace Engine
