// Share and vibration: the Android calls against the recording bridge, in order and with the
// Java types a device needs; what happens when a piece of the device is missing; and what
// the other implementations write, with Native forwarding to the editor one in this build.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Find.h"
#include "Engine/Platform/AndroidBridge.h"
#include "Engine/Platform/RecordingAndroidBridge.h"
#include "EngineFixture.h"
#include "Vorl/AndroidNative.h"
#include "Vorl/EditorNative.h"
#include "Vorl/Native.h"
#include "Vorl/iOSNative.h"

using namespace Engine;

namespace {

// Each case gets a fresh recording bridge, so handle ids start at 1; by default it knows the
// intent's fields and hands out a chooser and a vibrator service.
class NativeTest : public EngineTest {
protected:
    // The bridge is installed globally, so it is taken out here, before the base fixture is torn
    // down. Otherwise the next test would begin with this one's recorder still in place.
    void TearDown() override {
        AndroidBridge::Install(nullptr);
        EngineTest::TearDown();
    }

    // Builds a recorder with the default answers, lets `change` alter them, then hands ownership
    // to AndroidBridge. The returned reference doesn't own the recorder, so use it only until the
    // next Install.
    RecordingAndroidBridge& InstallBridge(const std::function<void(RecordingAndroidBridge&)>& change = {}) {
        auto fake = std::make_unique<RecordingAndroidBridge>();
        fake->DefineStaticField("android.content.Intent", "ACTION_SEND", std::string("android.intent.action.SEND"));
        fake->DefineStaticField("android.content.Intent", "EXTRA_TEXT", std::string("android.intent.extra.TEXT"));
        fake->ReturnNewObject("createChooser", "android.content.Intent");
        fake->ReturnNewObject("getSystemService", "android.os.Vibrator");
        // Runs after the defaults so that a case can override them: ReturnNull("getSystemService")
        // has to win over the ReturnNewObject set just above.
        if (change) change(*fake);
        // Taken before the move, because `fake` is null once its pointer has been handed over.
        RecordingAndroidBridge& installed = *fake;
        AndroidBridge::Install(std::move(fake));
        // The logs start empty for each installed bridge, so a loop can check the lines of one
        // request without those of the previous pass.
        logLines.clear();
        logLevels.clear();
        return installed;
    }

    // Adds one for each recorded level equal to Warning; other levels add zero. It counts since
    // logLevels was last cleared.
    int CountWarnings() const {
        int count = 0;
        for (LogLevel level : logLevels) count += level == LogLevel::Warning;
        return count;
    }
};

// Wraps the text in quotes as the recorder prints string arguments. Nothing is escaped, so it
// suits only texts without quotes or backslashes.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

TEST_F(NativeTest, AndroidShareSendsThePlainTextIntentThroughAChooserTitledWithTheSubject) {
    struct Case {
        std::string text, subject;
    };
    const std::vector<Case> cases{
        {"I painted level 12!", "Share with"},
        {"", "Share with"},          // an empty text still opens the chooser
        {"I painted level 12!", ""}, // an empty subject gives an untitled chooser
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\", subject \"" + c.subject + "\"");
        // A new bridge on each pass restarts the handle ids. With a shared one, the second case
        // would not begin at Intent.class#1 and its expected lines would not match.
        RecordingAndroidBridge& bridge = InstallBridge();
        Vorl::AndroidNative::instance()->Share(c.text, c.subject);

        // Only calls that hand back a new object use up an id: the class is 1, the intent 2, the
        // activity 3 and the chooser 4. Reading a static field or calling a setter adds a line but
        // no id, so a stray extra object would shift every later number.
        const std::vector<std::string> expected{
            "class android.content.Intent -> Intent.class#1",
            "new android.content.Intent() -> Intent#2",
            "Intent.class#1.ACTION_SEND -> \"android.intent.action.SEND\"",
            "Intent#2.setAction(\"android.intent.action.SEND\")",
            "Intent#2.setType(\"text/plain\")",
            "Intent.class#1.EXTRA_TEXT -> \"android.intent.extra.TEXT\"",
            "Intent#2.putExtra(\"android.intent.extra.TEXT\", " + Quoted(c.text) + ")",
            "currentActivity -> Activity#3",
            "Intent.class#1.createChooser(Intent#2, " + Quoted(c.subject) + ") -> Intent#4",
            "Activity#3.startActivity(Intent#4)",
        };
        // Compares the whole list, so an added, missing or reordered call fails as surely as a
        // wrong argument.
        EXPECT_EQ(bridge.Calls(), expected);
        EXPECT_EQ(bridge.LiveHandles(), 0u) << "every reference is given back";
        EXPECT_TRUE(logLines.empty());
    }
}

TEST_F(NativeTest, AndroidVibrateAsksTheVibratorServiceWithTheDurationAsALong) {
    // 5'000'000'000 is above the 32-bit limit of 2'147'483'647, so a duration narrowed to int on
    // the way would print a different number. Zero is not filtered out: it still reaches the
    // service.
    for (const std::int64_t duration : {std::int64_t{0}, std::int64_t{35}, std::int64_t{5'000'000'000}}) {
        SCOPED_TRACE(duration);
        RecordingAndroidBridge& bridge = InstallBridge();
        Vorl::AndroidNative::instance()->Vibrate(duration);

        // The trailing L marks the argument as a Java long. The vibrator's method takes a long,
        // and a JNI lookup goes by exact types, so an int argument would not find it.
        const std::vector<std::string> expected{
            "currentActivity -> Activity#1",
            "Activity#1.getSystemService(\"vibrator\") -> Vibrator#2",
            "Vibrator#2.vibrate(" + std::to_string(duration) + "L)",
        };
        EXPECT_EQ(bridge.Calls(), expected);
        EXPECT_EQ(bridge.LiveHandles(), 0u);
        EXPECT_TRUE(logLines.empty());
    }
}

// A missing piece stops the request where it is first needed: nothing is ever called on a
// null handle, nothing leaks, and one warning says what was missing.
TEST_F(NativeTest, AndroidRequestsStopAtAMissingActivityChooserOrVibrator) {
    // One way to break the device. `lastCall` must equal the final recorded line in full, while
    // `neverCalled` and `warning` are searched for as parts of a line.
    struct Case {
        const char* name;
        std::function<void(RecordingAndroidBridge&)> breakIt;
        std::function<void()> request;
        std::string lastCall;    // the last call made
        std::string neverCalled; // a call that must not happen
        std::string warning;
    };
    const auto share = [] { Vorl::AndroidNative::instance()->Share("text", "subject"); };
    const auto vibrate = [] { Vorl::AndroidNative::instance()->Vibrate(40); };
    // In the share cases the activity is asked for only after the intent has been built, so
    // handles already exist when the request stops. That makes the LiveHandles check below a test
    // of the early exits too. The raising cases expect the same warning as a null result.
    const std::vector<Case> cases{
        {"share, no activity in front", [](RecordingAndroidBridge& b) { b.SetActivityInFront(false); }, share,
         "currentActivity -> null", "createChooser", "no activity in front"},
        {"share, the chooser raises", [](RecordingAndroidBridge& b) { b.Throw("createChooser"); }, share,
         "Intent.class#1.createChooser(Intent#2, \"subject\") -> threw", "startActivity", "no share chooser"},
        {"vibrate, no activity in front", [](RecordingAndroidBridge& b) { b.SetActivityInFront(false); }, vibrate,
         "currentActivity -> null", "getSystemService", "no activity in front"},
        {"vibrate, no vibrator service", [](RecordingAndroidBridge& b) { b.ReturnNull("getSystemService"); }, vibrate,
         "Activity#1.getSystemService(\"vibrator\") -> null", "vibrate(", "no vibrator service"},
        {"vibrate, the service raises", [](RecordingAndroidBridge& b) { b.Throw("getSystemService"); }, vibrate,
         "Activity#1.getSystemService(\"vibrator\") -> threw", "vibrate(", "no vibrator service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAndroidBridge& bridge = InstallBridge(c.breakIt);
        c.request();

        // Stops the test here if nothing was recorded, since calling back() on an empty vector is
        // undefined.
        ASSERT_FALSE(bridge.Calls().empty());
        EXPECT_EQ(bridge.Calls().back(), c.lastCall);
        // Searches every line and not just the last, so a forbidden call is caught wherever it was
        // made.
        for (const std::string& call : bridge.Calls()) {
            EXPECT_EQ(call.find(c.neverCalled), std::string::npos) << call;
            EXPECT_EQ(call.find("refused"), std::string::npos) << call;
        }
        EXPECT_EQ(bridge.LiveHandles(), 0u);
        EXPECT_EQ(CountWarnings(), 1);
        EXPECT_TRUE(LogContains(c.warning));
    }

    AndroidBridge::Install(nullptr); // a build with no bridge at all
    // The last case left one warning behind. Without clearing it, the count below would be 3
    // instead of 2.
    logLines.clear();
    logLevels.clear();
    share();
    vibrate();
    // One warning for each of the two requests, and neither may crash with no bridge to call.
    EXPECT_EQ(CountWarnings(), 2);
}

TEST_F(NativeTest, NativeForwardsToTheEditorImplementationOffDevice) {
    // Checked while compiling: a build that selects another platform type for Native stops here,
    // since the expected lines below hold for the editor one only.
    static_assert(std::is_same_v<Vorl::Native::Platform, Vorl::EditorNative>);
    // The bridge is installed although no call should reach it, so that a request sent to Android
    // by mistake would be recorded and seen.
    RecordingAndroidBridge& bridge = InstallBridge();

    // The {1} is bait. If the finished message were run through the formatter again, it would
    // become "Level 3 Brag done".
    Vorl::Native::instance()->Share("Level 3 {1} done", "Brag");
    Vorl::Native::instance()->Vibrate(25);

    const std::vector<std::string> expected{"Dummy share called.\n Text: Level 3 {1} done, Subject: Brag",
                                            "Dummy vibrate called."};
    EXPECT_EQ(logLines, expected);
    EXPECT_TRUE(bridge.Calls().empty()) << "nothing reached Android";
    // The object names show which singletons came to life: the editor one was created by the calls
    // above, and the Android one was never touched.
    EXPECT_NE(FindObject("----------EditorNative----------"), nullptr);
    EXPECT_EQ(FindObject("----------AndroidNative----------"), nullptr);
}

TEST_F(NativeTest, EditorAndIosImplementationsWriteTheirLines) {
    struct Case {
        const char* name;
        std::function<void()> request;
        std::vector<std::string> lines;
    };
    // In the braces case, filling {0} first and then {1} over the result would print {0} in both
    // places. The expected line keeps {1} as the text and {0} as the subject.
    const std::vector<Case> cases{
        {"editor share",
         [] { Vorl::EditorNative::instance()->Share("a", "b"); },
         {"Dummy share called.\n Text: a, Subject: b"}},
        // The texts are placed once: a placeholder inside them is not filled in again.
        {"editor share, braces in the texts",
         [] { Vorl::EditorNative::instance()->Share("{1}", "{0}"); },
         {"Dummy share called.\n Text: {1}, Subject: {0}"}},
        {"editor share, empty texts",
         [] { Vorl::EditorNative::instance()->Share("", ""); },
         {"Dummy share called.\n Text: , Subject: "}},
        {"editor vibrate", [] { Vorl::EditorNative::instance()->Vibrate(0); }, {"Dummy vibrate called."}},
        {"iOS share", [] { Vorl::iOSNative::instance()->Share("a", "b"); }, {"IOS SHARE"}},
        {"iOS vibrate", [] { Vorl::iOSNative::instance()->Vibrate(100); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        c.request();
        // The full list is compared, so the empty list for iOS vibrate means that it must write
        // nothing at all.
        EXPECT_EQ(logLines, c.lines);
    }
}
