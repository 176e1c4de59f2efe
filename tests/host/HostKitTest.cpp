// The host kit as a host gets it: the shipped Java side (host/java: NativeLib and the
// documented PlatformHandler) in a JavaVM with libcellwright.so. Every call the game makes on
// its host resolves on the shipped class, and the game runs against its do-nothing defaults.
// This program links none of the game, so the library's copy is the only one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "TestJvm.h"

#if defined(CW_SANITIZE)
// The JavaVM uses SIGSEGV on purpose (null checks, safepoints).
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
#endif

namespace {

namespace fs = std::filesystem;

// The bridge's calls as platform/PlatformHandler.h declares them: "static bool isPad();  // ()Z".
std::vector<std::pair<std::string, std::string>> bridgeCalls() {
    std::ifstream in(CW_SOURCE_DIR "/platform/PlatformHandler.h");
    const std::regex line(R"(static\s+(?:void|bool)\s+(\w+)\(.*\);\s*//\s*(\(\S*\)[VZ]))");
    std::vector<std::pair<std::string, std::string>> calls;
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line)) {
            calls.emplace_back(m[1], m[2]);
        }
    }
    return calls;
}

TEST(HostKitTest, TheShippedJavaSideAnswersEveryCallOfTheGame) {
    std::string why;
    JavaVM* vm = testjvm::start(CW_TEST_JVM_LIBRARY, CW_TEST_JAVA_CLASSES, why);
    ASSERT_NE(vm, nullptr) << why;
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    ASSERT_NE(env, nullptr);
    jclass handler = env->FindClass("org/cellwright/game/PlatformHandler");
    jclass lib = env->FindClass("org/cellwright/game/NativeLib");
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(lib, nullptr);

    const auto calls = bridgeCalls();
    EXPECT_GE(calls.size(), 20u);
    for (const auto& [name, signature] : calls) {
        EXPECT_NE(env->GetStaticMethodID(handler, name.c_str(), signature.c_str()), nullptr)
            << name << signature;
        env->ExceptionClear();
    }
    EXPECT_NE(env->GetStaticMethodID(handler, "rewardAdHandle", "(ZI)V"), nullptr);
    env->ExceptionClear();

    // System.load from Java code, as an application does (natives bind to the loader of the
    // calling class), then the game on the shipped handler.
    jclass loader = env->FindClass("org/cellwright/kittest/KitLoader");
    ASSERT_NE(loader, nullptr);
    jstring path = env->NewStringUTF(CW_TEST_SHARED_LIBRARY);
    env->CallStaticVoidMethod(
        loader, env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V"), path);
    env->DeleteLocalRef(path);
    ASSERT_FALSE(env->ExceptionCheck());

    const fs::path dir =
        fs::path(::testing::TempDir()) / ("cellwright-host-kit-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    env->CallStaticVoidMethod(lib, env->GetStaticMethodID(lib, "nativeInit", "()V"));
    ASSERT_FALSE(env->ExceptionCheck());
    jstring assets = env->NewStringUTF(CW_SOURCE_DIR "/assets");
    jstring data = env->NewStringUTF((dir / "data").c_str());
    const jboolean launched = env->CallStaticBooleanMethod(
        lib,
        env->GetStaticMethodID(lib, "nativeLaunch", "(Ljava/lang/String;Ljava/lang/String;IIZ)Z"),
        assets, data, 540, 1170, JNI_TRUE);
    env->DeleteLocalRef(assets);
    env->DeleteLocalRef(data);
    ASSERT_EQ(launched, JNI_TRUE);
    jmethodID frame = env->GetStaticMethodID(lib, "nativeFrame", "(F)Z");
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(env->CallStaticBooleanMethod(lib, frame, 1.f / 60.f), JNI_TRUE) << i;
    }
    EXPECT_FALSE(env->ExceptionCheck());
    env->CallStaticVoidMethod(lib, env->GetStaticMethodID(lib, "nativeShutdown", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    fs::remove_all(dir);
}

}  // namespace
