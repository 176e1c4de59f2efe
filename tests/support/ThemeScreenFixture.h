// Tests of the theme and settings screens: a headless display of a chosen window size with
// the sprite sheet and string tables loaded, a fresh settings store per test, a plain base
// scene to push the screens over, the log captured, and finger and key helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "kit/ColorThemeManager.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"

class ThemeScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { open(540, 1170); }

    void TearDown() override {
        director->end();
        step(1);
        releaseSingletons();
        cw::JavaBridge::clearHostMethods();
        cw::setLogSink(nullptr);
        cw::setLogQuiet(false);
        cw::FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A fresh headless display of w x h pixels with a plain base scene running.
    void open(int w, int h) {
        static std::atomic<int> serial{0};
        if (root_.empty()) {
            root_ = std::filesystem::temp_directory_path() /
                    ("cw_theme_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
            std::filesystem::remove_all(root_);
            std::filesystem::create_directories(root_);
            releaseSingletons();
            cw::FileUtils::getInstance()->setWritablePath(root_.string());
            cw::setLogQuiet(true);
            cw::setLogSink([this](const std::string& line) { logLines.push_back(line); });
            cw::Clock::setManual(true);
        }
        director = cw::Director::getInstance();
        director->end();
        cw::Director::WindowOptions options;
        options.headless = true;
        options.width = w;
        options.height = h;
        if (!director->hasWindow()) {
            ASSERT_TRUE(director->createWindow(options));
        }
        director->setFrameSize(w, h);
        director->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth);
        ASSERT_TRUE(
            cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist"));
        base = cw::Scene::create();
        director->runWithScene(base);
        step(1);
    }

    // Drops the game singletons and closes the store, as a new start of the application.
    static void releaseSingletons() {
        ColorThemeManager::releaseInstance();
        GameData::releaseInstance();
        ZnSoundEngine::releaseInstance();
        ZnTextManager::releaseInstance();
        cw::UserDefault::destroyInstance();
    }

    // Frames move the clock on, so that each theme change gets its own time.
    void step(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            director->stepFrame(dt, i + 1 == frames);
        }
    }

    template <typename T>
    void pushAndShow(const cw::RefPtr<T>& scene) {
        ASSERT_TRUE(scene);
        director->pushScene(scene);
        step(1);
        ASSERT_EQ(director->getRunningScene(), scene.get());
    }

    static cw::Vec2 centreOf(const cw::Node* node) {
        const cw::Size s = node->getContentSize();
        return node->convertToWorldSpace(cw::Vec2(s.width / 2.f, s.height / 2.f));
    }

    void tapAt(const cw::Vec2& p) {
        director->dispatchTouchBegan(1, p);
        director->dispatchTouchEnded(1, p);
    }
    void tap(const cw::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(centreOf(node));
    }
    void backKey() {
        director->dispatchKey(cw::KeyCode::Back, true);
        director->dispatchKey(cw::KeyCode::Back, false);
    }

    // How many sounds the call plays (audio ids are handed out one after the other).
    template <typename F>
    static int soundsDuring(F&& fn) {
        cw::AudioEngine* audio = cw::AudioEngine::getInstance();
        const int before = audio->play2d("sounds/effect_button.wav");
        fn();
        const int after = audio->play2d("sounds/effect_button.wav");
        return after - before - 1;
    }

    // The first child of the running scene of that type, or null.
    template <typename T>
    static T* panelOnScene() {
        cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        for (const auto& child : scene->getChildren()) {
            if (auto* p = dynamic_cast<T*>(child.get())) {
                return p;
            }
        }
        return nullptr;
    }
    template <typename T>
    static int countOnScene() {
        int n = 0;
        for (const auto& child : cw::Director::getInstance()->getRunningScene()->getChildren()) {
            n += dynamic_cast<T*>(child.get()) != nullptr ? 1 : 0;
        }
        return n;
    }

    static ColorThemeManager* catalogue() { return ColorThemeManager::getInstance(); }
    static GameData* data() { return GameData::getInstance(); }
    static std::string text(const std::string& key) {
        return ZnTextManager::getInstance()->getStringByName(key);
    }
    static std::string storedTheme(int id) {
        return cw::UserDefault::getInstance()->getStringForKey(
            "dajkhfdhjkfaeluehjthemresme_" + std::to_string(id), "");
    }

    // Writes the frame to <build>/screens/<name>.png for a person to look at.
    void screenshot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(CW_BINARY_DIR) / "screens";
        std::filesystem::create_directories(dir);
        step(2);
        EXPECT_TRUE(director->saveScreenshot((dir / (name + ".png")).string()));
    }

    cw::Director* director = nullptr;
    cw::RefPtr<cw::Scene> base;
    std::vector<std::string> logLines;

private:
    std::filesystem::path root_;
};
