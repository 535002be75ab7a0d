// Android share and vibration over the bridge. See AndroidNative.h.
#include "Vorl/AndroidNative.h"

#include "Engine/Log.h"
#include "Engine/Platform/AndroidBridge.h"

namespace Vorl {
namespace {

using Engine::JavaRef;
using Engine::JavaType;
using Engine::JavaValue;

constexpr const char* kIntentClass = "android.content.Intent";

// Null means the warning is already logged under the request's name, so callers just return.
Engine::IAndroidBridge* Bridge(const char* request) {
    Engine::IAndroidBridge* bridge = Engine::AndroidBridge::Current();
    if (!bridge)
        Engine::Log::Warning(std::string("AndroidNative: no Android bridge in this build; ") + request + " dropped.");
    return bridge;
}

// Returns void so that a void caller can log and leave in one return statement.
void Dropped(const char* request, const char* missing) {
    Engine::Log::Warning(std::string("AndroidNative: ") + request + " dropped: " + missing + ".");
}

} // namespace

void AndroidNative::Share(const std::string& shareText, const std::string& shareSubject) {
    Engine::IAndroidBridge* bridge = Bridge("share");
    if (!bridge) return;

    // Each JavaRef holds its handle until the scope ends, so the early returns below give the
    // handles back too.
    const JavaRef intentClass(*bridge, bridge->FindClass(kIntentClass));
    const JavaRef intent(*bridge, bridge->NewObject(kIntentClass, {}));
    if (!intentClass || !intent) return Dropped("share", "the intent could not be made");

    // The results of setAction, setType and putExtra are the intent itself: not needed.
    const JavaValue actionSend = bridge->GetStaticField(intentClass.Get(), "ACTION_SEND", JavaType::String);
    // The action is read from the Intent class and handed on as the JavaValue it arrived in, with
    // no copy of its text kept here.
    bridge->Call(intent.Get(), "setAction", JavaType::Void, {actionSend});
    // The explicit std::string makes the argument a string value rather than a bare character
    // pointer.
    bridge->Call(intent.Get(), "setType", JavaType::Void, {std::string("text/plain")});
    const JavaValue extraText = bridge->GetStaticField(intentClass.Get(), "EXTRA_TEXT", JavaType::String);
    bridge->Call(intent.Get(), "putExtra", JavaType::Void, {extraText, shareText});

    // Making the intent needs no activity, only starting it does, so the lookup waits until here.
    const JavaRef activity(*bridge, bridge->CurrentActivity());
    if (!activity) return Dropped("share", "no activity in front");

    // The subject becomes the chooser's title; the intent carries no subject of its own.
    const JavaValue chooserResult =
        bridge->CallStatic(intentClass.Get(), "createChooser", JavaType::Object, {intent.Get(), shareSubject});
    // The result is a variant: get_if gives null when it holds something other than an object, and
    // the empty JavaObject then fails the test below like a missing chooser.
    const auto* chooserObject = std::get_if<Engine::JavaObject>(&chooserResult);
    const JavaRef chooser(*bridge, chooserObject ? *chooserObject : Engine::JavaObject{});
    if (!chooser) return Dropped("share", "no share chooser");

    // The chooser is started, not the intent, which travels inside it.
    bridge->Call(activity.Get(), "startActivity", JavaType::Void, {chooser.Get()});
}

void AndroidNative::Vibrate(std::int64_t duration) {
    Engine::IAndroidBridge* bridge = Bridge("vibrate");
    if (!bridge) return;

    // The vibrator service is asked of the activity, so without one the request ends here.
    const JavaRef activity(*bridge, bridge->CurrentActivity());
    if (!activity) return Dropped("vibrate", "no activity in front");

    const JavaValue serviceResult =
        bridge->Call(activity.Get(), "getSystemService", JavaType::Object, {std::string("vibrator")});
    // Unwrapped as in Share: a result that is no object becomes an empty handle, caught by the
    // next test.
    const auto* serviceObject = std::get_if<Engine::JavaObject>(&serviceResult);
    const JavaRef vibrator(*bridge, serviceObject ? *serviceObject : Engine::JavaObject{});
    if (!vibrator) return Dropped("vibrate", "no vibrator service");

    // vibrate(long): the duration must reach Java as a long, never narrowed to an int.
    bridge->Call(vibrator.Get(), "vibrate", JavaType::Void, {JavaValue(std::int64_t{duration})});
}

} // namespace Vorl
