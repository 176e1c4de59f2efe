/*
 * Tests the bridge between C++ and Java, first with tables of C++ functions standing in for either
 * side, then against a real JavaVM. Calls out go through callStaticVoidMethod and
 * callStaticBooleanMethod; calls in go to functions registered as native methods. The method
 * tables and the JavaVM pointer are static, so the fixtures clear the tables around each test, and
 * tests that change the pointer put it back. The JavaVM tests are built only when JNI and the
 * compiled Java classes are available; otherwise one skipped test takes their place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"

#if CW_HAVE_JNI && defined(CW_TEST_JAVA_CLASSES)
#include "TestJvm.h"
// Set only when both the JNI headers and the test classes are there; the rest of the file asks for
// this one name.
#define CW_JNI_TEST 1
#endif

#if defined(CW_SANITIZE) && defined(CW_JNI_TEST)
// The JavaVM uses SIGSEGV on purpose (null checks, safepoints).
extern "C" const char* __asan_default_options() {
    // Keeps AddressSanitizer from taking over SIGSEGV and lets the JavaVM install its own handler;
    // otherwise a signal the JavaVM expects would be reported as a crash.
    return "handle_segv=0:allow_user_segv_handler=1";
}
#endif

namespace {

using cw::JavaArg;
using cw::JavaArgs;
using cw::JavaBridge;

constexpr const char* kClass = "org/cellwright/game/PlatformHandler";

// Clears both method tables before and after each test, since the registered functions often refer
// to a test's local variables. Log lines are collected so that tests can check them.
class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaBridge::clearHostMethods();
        JavaBridge::clearNativeMethods();
        cw::setLogSink([this](const std::string& line) { logged_.push_back(line); });
        cw::setLogQuiet(true);
    }
    void TearDown() override {
        JavaBridge::clearHostMethods();
        JavaBridge::clearNativeMethods();
        cw::setLogSink({});
        cw::setLogQuiet(false);
    }
    std::vector<std::string> logged_;
};

TEST_F(JavaBridgeTest, WithNoBackendCallsAreNotFound) {
    // The pointer is kept and set again at the end, because the bridge's JavaVM is shared by the
    // whole process.
    void* vm = JavaBridge::getJavaVM();
    JavaBridge::setJavaVM(nullptr);
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kClass, "loadRewardAd", "()V"));
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kClass, "shareGame", "(Ljava/lang/String;)V",
                                                  {JavaArg("text")}));
    // A query with no answer gives nullopt, which differs from a false answer; value_or lets a
    // caller choose the fallback.
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "()Z"), std::nullopt);
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "()Z").value_or(false));
    // Each missing method is reported once, not at every call.
    EXPECT_FALSE(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "()Z").has_value());
    // Five calls were made, but to three methods: isPad was asked three times and logged once.
    EXPECT_EQ(logged_.size(), 3u);
    JavaBridge::setJavaVM(vm);
}

TEST_F(JavaBridgeTest, HostTableAnswersByClassMethodAndSignature) {
    std::vector<std::string> seen;
    // Makes a function that writes its name and arguments as one line. The name is copied because
    // the function outlives this call, while the list is held by reference. It returns true only
    // for isPad; void calls ignore the result, so they still report success when it is false.
    auto record = [&seen](const std::string& name) {
        return [&seen, name](const JavaArgs& args) {
            std::string line = name;
            for (const auto& a : args) {
                line += " " + (a.isString() ? a.asString()
                               : a.isInt()  ? std::to_string(a.asInt())
                                            : std::string(a.asBool() ? "true" : "false"));
            }
            seen.push_back(line);
            return name == "isPad";
        };
    };
    ASSERT_TRUE(JavaBridge::registerHostMethod(kClass, "loadRewardAd", "()V", record("load")));
    // Registered with dots but called below with slashes: both spellings name the same class.
    ASSERT_TRUE(JavaBridge::registerHostMethod("org.cellwright.game.PlatformHandler",
                                               "setBannerAdVisible", "(Z)V", record("banner")));
    ASSERT_TRUE(JavaBridge::registerHostMethod(kClass, "shareGame", "(Ljava/lang/String;)V",
                                               record("share")));
    ASSERT_TRUE(JavaBridge::registerHostMethod(kClass, "isPad", "()Z", record("isPad")));
    ASSERT_TRUE(JavaBridge::registerHostMethod(kClass, "mixed", "(ZILjava/lang/String;)V",
                                               record("mixed")));
    // A long argument and a String result are outside the shapes the bridge supports, so
    // registration itself fails.
    EXPECT_FALSE(JavaBridge::registerHostMethod(kClass, "wide", "(J)V", record("wide")));
    EXPECT_FALSE(JavaBridge::registerHostMethod(kClass, "text", "()Ljava/lang/String;", {}));

    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "loadRewardAd", "()V"));
    EXPECT_TRUE(
        JavaBridge::callStaticVoidMethod(kClass, "setBannerAdVisible", "(Z)V", {JavaArg(true)}));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "shareGame", "(Ljava/lang/String;)V",
                                                 {JavaArg("数独 ✓")}));
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "()Z"), true);
    // The three argument types in one call; the order must match the signature (ZI and then the
    // String).
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "mixed", "(ZILjava/lang/String;)V",
                                                 {JavaArg(false), JavaArg(-3), JavaArg("x")}));

    // Refused before any backend: wrong arguments, wrong kind of call, other signature.
    struct Bad {
        const char* method;
        const char* signature;
        JavaArgs args;
    };
    const Bad bad[] = {
        {"setBannerAdVisible", "(Z)V", {}},
        {"setBannerAdVisible", "(Z)V", {JavaArg(1)}},
        {"shareGame", "(Ljava/lang/String;)V", {JavaArg(true)}},
        {"loadRewardAd", "()V", {JavaArg(true)}},
        {"isPad", "()Z", {}},  // a void call of a boolean method
        {"loadRewardAd", "(Z)V", {JavaArg(true)}},
    };
    // Each row fails although the method name is registered: too few arguments, a wrong type, too
    // many arguments, a boolean method called as void, and a signature that was never registered.
    for (const auto& b : bad) {
        EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kClass, b.method, b.signature, b.args))
            << b.method << b.signature;
    }
    // The same check the other way round: a void method cannot answer a boolean query.
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "loadRewardAd", "()V"), std::nullopt);

    // One line for each of the five accepted calls. The refused ones left nothing, so no function
    // ran with bad arguments.
    const std::vector<std::string> expected = {"load", "banner true", "share 数独 ✓", "isPad",
                                               "mixed false -3 x"};
    EXPECT_EQ(seen, expected);

    JavaBridge::unregisterHostMethod(kClass, "isPad", "()Z");
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "()Z").value_or(false), false);
}

TEST_F(JavaBridgeTest, NativeMethodsRunForADesktopHost) {
    std::vector<std::pair<bool, int>> rewards;
    ASSERT_TRUE(JavaBridge::registerNativeMethod(
        kClass, "rewardAdHandle", "(ZI)V", [&rewards](const JavaArgs& args) {
            // Indexing without checks is fine here because the bridge compares the arguments with
            // "(ZI)V" before it calls.
            rewards.emplace_back(args[0].asBool(), args[1].asInt());
        }));
    EXPECT_FALSE(JavaBridge::registerNativeMethod(kClass, "odd", "(JJ)V", {}));
    EXPECT_TRUE(JavaBridge::callNativeMethod(kClass, "rewardAdHandle", "(ZI)V",
                                             {JavaArg(true), JavaArg(3)}));
    // The second argument is missing, so the function is not run and rewards keeps its single
    // entry.
    EXPECT_FALSE(JavaBridge::callNativeMethod(kClass, "rewardAdHandle", "(ZI)V", {JavaArg(true)}));
    EXPECT_FALSE(
        JavaBridge::callNativeMethod(kClass, "other", "(ZI)V", {JavaArg(true), JavaArg(3)}));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], std::make_pair(true, 3));

    // Eight of one shape fit; the ninth is refused.
    for (int i = 0; i < 7; ++i) {
        // rewardAdHandle above already took one of the eight places for "(ZI)V", so n0 to n6 fill
        // the other seven.
        EXPECT_TRUE(JavaBridge::registerNativeMethod(kClass, "n" + std::to_string(i), "(ZI)V",
                                                     [](const JavaArgs&) {}));
    }
    EXPECT_FALSE(JavaBridge::registerNativeMethod(kClass, "n8", "(ZI)V", [](const JavaArgs&) {}));
}

#if CW_JNI_TEST

// Hands over a callback that clears the native methods and the JavaVM pointer, so that after it
// has run the bridge no longer holds on to this JavaVM.
JavaVM* testVM(std::string& why) {
    return testjvm::start(CW_TEST_JVM_LIBRARY, CW_TEST_JAVA_CLASSES, why, [] {
        JavaBridge::clearNativeMethods();
        JavaBridge::setJavaVM(nullptr);
    });
}

// Adds a JavaVM and a Java test double, which records the calls it gets. The double's class is
// kept so that tests can also look at it with plain JNI.
class JavaBridgeJniTest : public JavaBridgeTest {
protected:
    void SetUp() override {
        JavaBridgeTest::SetUp();
        std::string why;
        vm_ = testVM(why);
        // A JDK was found when this was built, so a JavaVM that does not start is a failure.
        ASSERT_NE(vm_, nullptr) << why;
        // GetEnv answers for the current thread only and gives null if that thread is not
        // attached, hence the check.
        vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
        ASSERT_NE(env_, nullptr);
        klass_ = env_->FindClass(kClass);
        ASSERT_NE(klass_, nullptr) << "test double not on " << CW_TEST_JAVA_CLASSES;
        JavaBridge::setJavaVM(vm_);
        // The double's state is static and outlasts a test, so its answer is reset and old calls
        // are thrown away; the tests compare the complete record.
        setAnswer(false);
        takeCalls();
    }
    void TearDown() override {
        if (env_ != nullptr && klass_ != nullptr) {
            // Checked because SetUp may have stopped before either was set; TearDown runs even
            // after a fatal failure there.
            env_->DeleteLocalRef(klass_);
        }
        JavaBridgeTest::TearDown();
    }
    // Plain JNI, to look at the test double from outside the bridge.
    std::string takeCalls() {
        jmethodID m = env_->GetStaticMethodID(klass_, "takeCalls", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallStaticObjectMethod(klass_, m));
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        // Copied before the release, since the characters may not be used after it.
        std::string out = chars;  // the double records ASCII only
        env_->ReleaseStringUTFChars(s, chars);
        env_->DeleteLocalRef(s);
        return out;
    }
    void setAnswer(bool value) {
        jmethodID m = env_->GetStaticMethodID(klass_, "setAnswer", "(Z)V");
        env_->CallStaticVoidMethod(klass_, m, value ? JNI_TRUE : JNI_FALSE);
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jclass klass_ = nullptr;
};

TEST_F(JavaBridgeJniTest, CallsOfEveryShapeReachJavaWithTheirArguments) {
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "loadRewardAd", "()V"));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod("org.cellwright.game.PlatformHandler",
                                                 "setBannerAdVisible", "(Z)V", {JavaArg(true)}));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "shareGame", "(Ljava/lang/String;)V",
                                                 {JavaArg("Zeit 3:05 ✓ 🎉 数独")}));
    // 0xff is not valid UTF-8 and must arrive in Java as the replacement character fffd. The
    // literal is split because the b would otherwise be read as part of the hex escape.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "shareGame", "(Ljava/lang/String;)V",
                                                 {JavaArg("a\xff"
                                                          "b")}));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "flagAndNumber", "(ZI)V",
                                                 {JavaArg(false), JavaArg(-42)}));
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "()Z"), false);
    setAnswer(true);
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "()Z"), true);
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "isBangsScreen", "()Z"), false);

    // Texts are recorded as hex code points, which keeps the record in ASCII. The emoji shows up
    // as the single value 1f389, so its surrogate pair was built correctly. isPad is listed twice,
    // once for each answer.
    EXPECT_EQ(takeCalls(),
              "loadRewardAd|setBannerAdVisible true|"
              "shareGame 5a,65,69,74,20,33,3a,30,35,20,2713,20,1f389,20,6570,72ec|"
              "shareGame 61,fffd,62|flagAndNumber false -42|isPad|isPad");
}

TEST_F(JavaBridgeJniTest, MissingClassesMethodsAndExceptionsAnswerNotFound) {
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod("org/cellwright/game/NoSuchClass", "x", "()V"));
    EXPECT_EQ(
        JavaBridge::callStaticBooleanMethod("org/cellwright/game/NoSuchClass", "isPad", "()Z"),
        std::nullopt);
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kClass, "noSuchMethod", "()V"));
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "isPad", "(Z)Z", {JavaArg(true)}),
              std::nullopt);  // exists, with another signature
    // A failed lookup in JNI leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared. The bridge must do that itself.
    EXPECT_FALSE(env_->ExceptionCheck());

    // A Java exception is caught and cleared: the call happened, a query has no answer.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "broken", "()V"));
    // A void call that throws still counts as made, but a query that throws gives nullopt and not
    // false, as there is no result to pass on.
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod(kClass, "brokenQuery", "()Z"), std::nullopt);
    EXPECT_FALSE(env_->ExceptionCheck());
    // The log must name the method with its signature as well as the exception's class and
    // message.
    EXPECT_NE(std::find_if(logged_.begin(), logged_.end(),
                           [](const std::string& line) {
                               return line.find(
                                          "broken()V threw java.lang.IllegalStateException: "
                                          "thrown on purpose") != std::string::npos;
                           }),
              logged_.end());
    // Shows that the bridge still works after the exceptions, and that the two throwing methods
    // left nothing in the double's record.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "loadRewardAd", "()V"));
    EXPECT_EQ(takeCalls(), "loadRewardAd");
}

TEST_F(JavaBridgeJniTest, JavaCallsOurNativeMethods) {
    // Registered before the JavaVM is known (as at start-up): bound when it is set.
    JavaBridge::setJavaVM(nullptr);
    std::vector<std::string> received;
    ASSERT_TRUE(JavaBridge::registerNativeMethod(
        kClass, "rewardAdHandle", "(ZI)V", [&received](const JavaArgs& args) {
            received.push_back(std::string(args[0].asBool() ? "true " : "false ") +
                               std::to_string(args[1].asInt()));
        }));
    // Binds the method that has been waiting in the table; Java could not call it before this.
    JavaBridge::setJavaVM(vm_);
    // Registered while the JavaVM is there: bound at once.
    ASSERT_TRUE(JavaBridge::registerNativeMethod(
        kClass, "nativeText", "(Ljava/lang/String;)V",
        [&received](const JavaArgs& args) { received.push_back(args[0].asString()); }));

    // A round trip: C++ calls deliverReward in Java, which calls the native rewardAdHandle, which
    // ends in the function registered above.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "deliverReward", "(ZI)V",
                                                 {JavaArg(true), JavaArg(7)}));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "deliverReward", "(ZI)V",
                                                 {JavaArg(false), JavaArg(-1)}));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "deliverText", "(Ljava/lang/String;)V",
                                                 {JavaArg("🎉 数独 ok")}));
    // Takes no argument because the text is made in Java. It starts with something that has no
    // valid UTF-8 form, which arrives as the bytes EF BF BD, the replacement character, while the
    // emoji after it stays whole.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kClass, "deliverOddText", "()V"));
    const std::vector<std::string> expected = {"true 7", "false -1", "🎉 数独 ok",
                                               "\xEF\xBF\xBD🎉 ok"};
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JavaBridgeJniTest, SharedLibraryLoadsIntoAJavaVM) {
#ifdef CW_TEST_SHARED_LIBRARY
    const std::string path = CW_TEST_SHARED_LIBRARY;
    // The library is a separate build target, so its absence skips the test and does not fail it.
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " is not built (target cellwright_shared)";
    }
    jmethodID load = env_->GetStaticMethodID(klass_, "loadLibrary", "(Ljava/lang/String;)V");
    jstring jpath = env_->NewStringUTF(path.c_str());
    // Loading goes through Java, so a library that cannot be loaded shows up as a pending
    // exception and not as a return value.
    env_->CallStaticVoidMethod(klass_, load, jpath);
    env_->DeleteLocalRef(jpath);
    if (env_->ExceptionCheck()) {
        env_->ExceptionDescribe();
        // Cleared before FAIL returns from the test, because TearDown and later tests use the same
        // JNIEnv.
        env_->ExceptionClear();
        FAIL() << "System.load(" << path << ") threw";
    }
#else
    GTEST_SKIP() << "no shared library target in this build";
#endif
}

#else

// Keeps the suite's name in the test report as skipped, so a build without a JDK does not pass
// over these tests in silence.
TEST(JavaBridgeJniTest, NeedsAJdk) { GTEST_SKIP() << "no JDK found: the JNI tests are not built"; }

#endif

}  // namespace
