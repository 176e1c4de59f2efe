// A Java host starts the game: a JavaVM loads libcellwright.so, calls its native entry and
// drives frames, touches and keys through the natives of org.cellwright.game.NativeLib.
// This program links none of the game, so the library's copy is the only one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestJvm.h"

#if defined(CW_SANITIZE)
// The JavaVM uses SIGSEGV on purpose (null checks, safepoints).
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
#endif

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;
// The design size of a 540 x 1170 view: 1125 wide, the height in proportion.
constexpr float kDesignWidth = 1125.f;
constexpr float kDesignHeight = 1125.f * 1170.f / 540.f;

class NativeLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        vm_ = testjvm::start(CW_TEST_JVM_LIBRARY, CW_TEST_JAVA_CLASSES, why);
        ASSERT_NE(vm_, nullptr) << why;
        vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
        ASSERT_NE(env_, nullptr);
        host_ = env_->FindClass("org/cellwright/game/PlatformHandler");
        lib_ = env_->FindClass("org/cellwright/game/NativeLib");
        ASSERT_NE(host_, nullptr);
        ASSERT_NE(lib_, nullptr);
        // One folder per process: two builds may run this test at the same time.
        dir_ = fs::path(::testing::TempDir()) /
               ("cellwright-native-lib-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    void TearDown() override { fs::remove_all(dir_); }

    // System.load through the host's class, as an application would.
    void loadLibrary() {
        jmethodID load = env_->GetStaticMethodID(host_, "loadLibrary", "(Ljava/lang/String;)V");
        jstring path = env_->NewStringUTF(CW_TEST_SHARED_LIBRARY);
        env_->CallStaticVoidMethod(host_, load, path);
        env_->DeleteLocalRef(path);
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            FAIL() << "System.load(" << CW_TEST_SHARED_LIBRARY << ") threw";
        }
    }

    jmethodID method(const char* name, const char* signature) {
        jmethodID m = env_->GetStaticMethodID(lib_, name, signature);
        EXPECT_NE(m, nullptr) << name << signature;
        return m;
    }

    // Runs nativeInit with the process's stderr (the library's log) going to a file, and
    // returns what was logged.
    std::string initAndTakeLog() {
        const std::string file = (dir_ / "log.txt").string();
        std::fflush(stderr);
        const int saved = dup(2);
        std::FILE* out = std::fopen(file.c_str(), "w");
        dup2(fileno(out), 2);
        env_->CallStaticVoidMethod(lib_, method("nativeInit", "()V"));
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::fclose(out);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool frames(int count) {
        jmethodID frame = method("nativeFrame", "(F)Z");
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) {
            ok = env_->CallStaticBooleanMethod(lib_, frame, kFrame) == JNI_TRUE;
        }
        return ok;
    }

    nlohmann::json dump() {
        auto text = static_cast<jstring>(
            env_->CallStaticObjectMethod(lib_, method("nativeDump", "()Ljava/lang/String;")));
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        nlohmann::json out = nlohmann::json::parse(chars, nullptr, false);
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
        return out;
    }

    // The centre of the visible label showing `text`, as fractions of the view from its
    // top-left corner; (-1, -1) when there is none.
    static std::pair<float, float> labelAt(const nlohmann::json& dump, const std::string& text) {
        for (const auto& node : dump["nodes"]) {
            if (node.value("text", "") == text && node["visible"] == true) {
                const auto& r = node["rect"];
                const float x = r[0].get<float>() + r[2].get<float>() / 2.f;
                const float y = r[1].get<float>() + r[3].get<float>() / 2.f;
                return {x / kDesignWidth, 1.f - y / kDesignHeight};
            }
        }
        return {-1.f, -1.f};
    }

    bool touch(int action, float x, float y) {
        return env_->CallStaticBooleanMethod(lib_, method("nativeTouch", "(IIFF)Z"), action, 1, x,
                                             y) == JNI_TRUE;
    }

    bool key(int code, bool pressed) {
        return env_->CallStaticBooleanMethod(lib_, method("nativeKey", "(IZ)Z"), code,
                                             pressed ? JNI_TRUE : JNI_FALSE) == JNI_TRUE;
    }

    std::string takeHostCalls() {
        jmethodID take = env_->GetStaticMethodID(host_, "takeCalls", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallStaticObjectMethod(host_, take));
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        std::string out = chars;
        env_->ReleaseStringUTFChars(s, chars);
        env_->DeleteLocalRef(s);
        return out;
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jclass host_ = nullptr;
    jclass lib_ = nullptr;
    fs::path dir_;
};

TEST_F(NativeLibTest, JavaHostStartsTheGameAndDrivesItToTheLevelListAndBack) {
    loadLibrary();
    ASSERT_FALSE(env_->ExceptionCheck());

    // Nothing runs before the entry and launch.
    EXPECT_FALSE(frames(1));

    // The entry logs its line each time; the second call replaces the first object.
    const std::string first = initAndTakeLog();
    EXPECT_NE(first.find("native entry, creating the application"), std::string::npos) << first;
    const std::string second = initAndTakeLog();
    EXPECT_NE(second.find("native entry, creating the application"), std::string::npos);
    EXPECT_EQ(second.find("replaces the first"), std::string::npos) << second;

    jstring assets = env_->NewStringUTF(CW_SOURCE_DIR "/assets");
    jstring data = env_->NewStringUTF((dir_ / "data").c_str());
    const jboolean launched = env_->CallStaticBooleanMethod(
        lib_, method("nativeLaunch", "(Ljava/lang/String;Ljava/lang/String;IIZ)Z"), assets, data,
        540, 1170, JNI_TRUE);
    env_->DeleteLocalRef(assets);
    env_->DeleteLocalRef(data);
    ASSERT_EQ(launched, JNI_TRUE);
    ASSERT_TRUE(frames(3));

    nlohmann::json menu = dump();
    ASSERT_FALSE(menu.is_discarded());
    EXPECT_EQ(menu["scene"], "MenuScene");
    // The menu asked the host for its ads through the library's bridge.
    EXPECT_NE(takeHostCalls().find("loadRewardAd"), std::string::npos);

    const auto [x, y] = labelAt(menu, "4×4");
    ASSERT_GE(x, 0.f) << menu.dump();
    EXPECT_TRUE(touch(0, x, y));
    EXPECT_TRUE(touch(2, x, y));
    EXPECT_FALSE(touch(7, x, y));
    ASSERT_TRUE(frames(30));
    EXPECT_EQ(dump()["scene"], "LevelScene");

    EXPECT_TRUE(key(6, true));  // back
    EXPECT_TRUE(key(6, false));
    ASSERT_TRUE(frames(30));
    EXPECT_EQ(dump()["scene"], "MenuScene");

    const std::string png = (dir_ / "menu.png").string();
    jstring path = env_->NewStringUTF(png.c_str());
    EXPECT_EQ(env_->CallStaticBooleanMethod(
                  lib_, method("nativeScreenshot", "(Ljava/lang/String;)Z"), path),
              JNI_TRUE);
    env_->DeleteLocalRef(path);
    EXPECT_GT(fs::file_size(png), 1000u);

    env_->CallStaticVoidMethod(lib_, method("nativeShutdown", "()V"));
    EXPECT_FALSE(frames(1));
}

}  // namespace
