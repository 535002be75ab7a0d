// The recording Android bridge. See RecordingAndroidBridge.h.
//
// [SECTION] Setup
// [SECTION] Text forms
// [SECTION] Bridge calls
#include "Engine/Platform/RecordingAndroidBridge.h"

#include <cstdio>
#include <type_traits>

#include "Engine/Log.h"

namespace Engine {
namespace {

// Cuts at the last dot: "android.content.Intent" gives "Intent", and a name without a dot comes
// back whole.
std::string ShortName(const std::string& className) {
    const std::size_t dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

// The zero value a Java method of that result type would give.
JavaValue ZeroOf(JavaType type) {
    switch (type) {
    case JavaType::Boolean: return false;
    case JavaType::Int: return std::int32_t{0};
    case JavaType::Long: return std::int64_t{0};
    case JavaType::Float: return 0.0f;
    case JavaType::Double: return 0.0;
    case JavaType::Object: return JavaObject{};
    case JavaType::Void:
    case JavaType::String: break;
    }
    // Void and String end here, so a String answer with nothing behind it is "no value", printed
    // as null, and not an empty text.
    return std::monostate{};
}

} // namespace

// [SECTION] Setup
void RecordingAndroidBridge::DefineStaticField(const std::string& className, const std::string& field,
                                               JavaValue value) {
    // The key must start with the full name later given to FindClass, because GetStaticField
    // rebuilds it from the class handle. Defining the same field again replaces its value.
    _staticFields[className + "." + field] = std::move(value);
}

void RecordingAndroidBridge::ReturnNewObject(const std::string& method, const std::string& className) {
    // Consulted only when the method is invoked with an Object result; setting it again replaces
    // the class.
    _newObjectResults[method] = className;
}

void RecordingAndroidBridge::ReturnNull(const std::string& method) { _newObjectResults.erase(method); }

// Nothing takes a method out of this set again. Only Invoke looks at it, so constructors and
// static fields are not affected.
void RecordingAndroidBridge::Throw(const std::string& method) { _throwing.insert(method); }

// [SECTION] Text forms
std::string RecordingAndroidBridge::Text(JavaObject object) const {
    if (!object) return "null";
    const auto found = _handles.find(object.id);
    // An id this bridge did not make, such as 7, prints as "?#7". Released handles still print by
    // name, because their entries stay in _handles.
    if (found == _handles.end()) return "?#" + std::to_string(object.id);
    return ShortName(found->second.className) + (found->second.isClass ? ".class#" : "#") + std::to_string(object.id);
}

std::string RecordingAndroidBridge::Text(const JavaValue& value) const {
    return std::visit(
        [this](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "null";
            else if constexpr (std::is_same_v<T, bool>)
                return held ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return std::to_string(held);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(held) + "L";
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                char text[64];
                // %g keeps six significant digits: the float 0.5 prints as "0.5f", the double
                // 1234567 as "1.23457e+06". Expected lines in tests need this rounded form.
                std::snprintf(text, sizeof text, "%g", static_cast<double>(held));
                return std::string(text) + (std::is_same_v<T, float> ? "f" : "");
            } else if constexpr (std::is_same_v<T, std::string>)
                return "\"" + held + "\"";
            else
                return Text(held);
        },
        value);
}

std::string RecordingAndroidBridge::Arguments(const std::vector<JavaValue>& args) const {
    std::string text = "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        text += Text(args[i]);
    }
    return text + ")";
}

// [SECTION] Bridge calls
JavaObject RecordingAndroidBridge::Make(const std::string& className, bool isClass) {
    // Ids count up and are not reused, so a stale handle can't come to mean a newer object.
    const JavaObject made{_nextId++};
    _handles[made.id] = Handle{className, isClass};
    // _live shrinks on Release while _handles keeps its entry: the first tells whether a handle
    // may be used, the second what to call it.
    _live.insert(made.id);
    return made;
}

// Any name is found, and each lookup makes a new handle, even for a class looked up before, so
// each result needs its own Release.
JavaObject RecordingAndroidBridge::FindClass(std::string_view className) {
    const JavaObject found = Make(std::string(className), true);
    _calls.push_back("class " + std::string(className) + " -> " + Text(found));
    return found;
}

JavaObject RecordingAndroidBridge::NewObject(std::string_view className, const std::vector<JavaValue>& args) {
    const JavaObject made = Make(std::string(className), false);
    _calls.push_back("new " + std::string(className) + Arguments(args) + " -> " + Text(made));
    return made;
}

JavaValue RecordingAndroidBridge::GetStaticField(JavaObject javaClass, std::string_view field, JavaType type) {
    std::string line = Text(javaClass) + "." + std::string(field);
    // This test has to come first: the _handles[...] lookups below would insert an empty entry for
    // an id that is not there.
    if (!javaClass || !_live.contains(javaClass.id)) {
        _calls.push_back(line + " -> refused");
        Log::Error("AndroidBridge: static field " + std::string(field) + " read on a null or released class");
        return ZeroOf(type);
    }
    if (!_handles[javaClass.id].isClass) {
        _calls.push_back(line + " -> threw");
        Log::Error("AndroidBridge: NoSuchFieldError: static " + std::string(field) + " read on an object");
        return ZeroOf(type);
    }
    // The full class name is used here, not the short one of the log line:
    // "android.content.Intent" and "ACTION_SEND" give "android.content.Intent.ACTION_SEND".
    const auto found = _staticFields.find(_handles[javaClass.id].className + "." + std::string(field));
    if (found == _staticFields.end()) {
        _calls.push_back(line + " -> threw");
        Log::Error("AndroidBridge: NoSuchFieldError: " + std::string(field));
        return ZeroOf(type);
    }
    _calls.push_back(line + " -> " + Text(found->second));
    // The value goes out as it was defined; the requested type shapes only the answers to failed
    // reads. An object defined as a field value gets no new handle here.
    return found->second;
}

JavaValue RecordingAndroidBridge::Invoke(JavaObject target, bool isStatic, std::string_view method, JavaType returns,
                                         const std::vector<JavaValue>& args) {
    // Built before the checks, so refused and throwing calls are recorded with their arguments
    // too. The arguments are only printed: a released handle among them does not get the call
    // refused.
    std::string line = Text(target) + "." + std::string(method) + Arguments(args);
    if (!target || !_live.contains(target.id)) {
        _calls.push_back(line + " -> refused");
        Log::Error("AndroidBridge: " + std::string(method) + " called on a null or released object");
        return ZeroOf(returns);
    }
    // A static method is looked up on a class, an instance method on an object; asking the
    // wrong one finds no such method, as Java would say.
    if (_handles[target.id].isClass != isStatic) {
        _calls.push_back(line + " -> threw");
        Log::Error("AndroidBridge: NoSuchMethodError: " + std::string(isStatic ? "static " : "") + std::string(method));
        return ZeroOf(returns);
    }
    // Comes after the target checks, so a call on a released handle is recorded as refused even if
    // its method is set to throw.
    if (_throwing.contains(method)) {
        _calls.push_back(line + " -> threw");
        Log::Error("AndroidBridge: exception in " + std::string(method));
        return ZeroOf(returns);
    }
    // Only an Object result can become more than this zero value: an Int call answers 0, a Boolean
    // call false. Each object made below is a new live handle the caller has to release.
    JavaValue result = ZeroOf(returns);
    if (returns == JavaType::Object)
        if (const auto found = _newObjectResults.find(method); found != _newObjectResults.end())
            result = Make(found->second, false);
    // An Object call with no class set for it ends in " -> null", while a void call's line stops
    // at its closing bracket.
    if (returns != JavaType::Void) line += " -> " + Text(result);
    _calls.push_back(std::move(line));
    return result;
}

JavaValue RecordingAndroidBridge::CallStatic(JavaObject javaClass, std::string_view method, JavaType returns,
                                             const std::vector<JavaValue>& args) {
    return Invoke(javaClass, true, method, returns, args);
}

JavaValue RecordingAndroidBridge::Call(JavaObject object, std::string_view method, JavaType returns,
                                       const std::vector<JavaValue>& args) {
    return Invoke(object, false, method, returns, args);
}

JavaObject RecordingAndroidBridge::CurrentActivity() {
    // Asking twice gives two handles with different ids, each counted as live until released. With
    // no activity in front the answer is null and no id is used up.
    const JavaObject activity = _activityInFront ? Make("android.app.Activity", false) : JavaObject{};
    _calls.push_back("currentActivity -> " + Text(activity));
    return activity;
}

void RecordingAndroidBridge::Release(JavaObject object) {
    // Null is accepted silently. Releases add no line to _calls; they show only in LiveHandles.
    if (!object) return;
    // Giving a reference back twice is fatal on a device; here it is a loud log line.
    if (_live.erase(object.id) == 0) Log::Error("AndroidBridge: released " + Text(object) + ", which is not held");
}

} // namespace Engine
