/*
 * Runs screens on a headless display with a temporary store and drives them by hand. SetUp
 * prepares paths, language and singletons before it creates the window. A test then shows a scene,
 * sends touches or keys through the director, and calls step, tick or stepSeconds to let frames
 * pass on the manual clock. TearDown ends the display before it drops the singletons and the
 * folder.
 */
#include "UiFixture.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

#include "GameSingletons.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/FocusManager.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnTextManager.h"

namespace fs = std::filesystem;

void UiFixture::SetUp() {
    static std::atomic<int> serial{0};
    root = fs::temp_directory_path() /
           ("cw_ui_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(root);
    fs::create_directories(root);
    cw::setLogQuiet(true);
    cw::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    cw::FileUtils::getInstance()->setWritablePath(root.string());
    cw::Device::getInstance()->setLanguageOverride("en");
    releaseGameSingletons();
    cw::Clock::setManual(true);

    // Set before the first ASSERT: googletest runs TearDown even after a fatal failure here, and
    // TearDown uses director.
    director = cw::Director::getInstance();
    cw::Director::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(director->createWindow(options));
    director->setFrameSize(540, 1170);
    director->setDesignResolutionSize(1125.f, 2436.f, cw::ResolutionPolicy::FixedWidth,
                                      ScreenLayout::MIN_VISIBLE_HEIGHT);
    director->getFocusManager()->setRingShown(false);
    ASSERT_TRUE(cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist"));
}

void UiFixture::TearDown() {
    director->end();
    director->stepFrame(0.f);
    releaseGameSingletons();
    cw::Device::getInstance()->setLanguageOverride("");
    cw::FileUtils::getInstance()->setWritablePath("");
    // The sink captures this and must not outlive the fixture.
    cw::setLogSink({});
    cw::setLogQuiet(false);
    std::error_code ec;
    fs::remove_all(root, ec);
}

void UiFixture::releaseGameSingletons() { ::releaseGameSingletons(); }

// Dropping the text manager makes its next use build a new one, with the override already in
// place.
void UiFixture::useLanguage(const std::string& locale) {
    cw::Device::getInstance()->setLanguageOverride(locale);
    ZnTextManager::releaseInstance();
}

// Passes 0 frames to showScene, then runs one frame of zero length, so the scene is up without
// time having passed.
cw::Scene* UiFixture::runPlainScene() {
    showScene(cw::Scene::create(), 0);
    director->stepFrame(0.f);
    return director->getRunningScene();
}

void UiFixture::showScene(const cw::RefPtr<cw::Scene>& scene, int frames) {
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    step(frames);
}

void UiFixture::step(int frames, float dt) {
    // Only the last frame is drawn: what a test looks at is what its steps led to.
    for (int i = 0; i < frames; ++i) {
        director->stepFrame(dt, i + 1 == frames);
    }
}

// Unlike step, asks for no drawing at all, not even of the last frame.
void UiFixture::tick(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        director->stepFrame(dt, false);
    }
}

void UiFixture::stepSeconds(float seconds) {
    // Coarse frames: only the time matters here.
    constexpr float dt = 0.05f;
    // Rounds to the nearest frame: 0.12 s gives 2.4 + 0.5, cut to 2 frames or 0.1 s. Below about
    // 0.025 s no frame runs.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    step(frames, dt);
}

void UiFixture::tap(const cw::Vec2& p, int id) {
    director->dispatchTouchBegan(id, p);
    director->dispatchTouchEnded(id, p);
}

// A null item fails the test but ends only this helper; the caller carries on.
void UiFixture::tapItem(const cw::MenuItem* item) {
    ASSERT_NE(item, nullptr);
    const cw::Rect box = item->getWorldBoundingBox();
    tap(cw::Vec2(box.getMidX(), box.getMidY()));
}

void UiFixture::backKey() {
    director->dispatchKey(cw::KeyCode::Back, true);
    director->dispatchKey(cw::KeyCode::Back, false);
}

void UiFixture::pressKey(cw::KeyCode key, cw::KeyModifiers modifiers) {
    director->dispatchKey(key, true, modifiers);
    director->dispatchKey(key, false, modifiers);
}

cw::Node* UiFixture::focused() const {
    return director->getFocusManager()->getFocused(director->getRunningScene());
}

// Counts lines, not occurrences: a line holding the part twice adds one.
int UiFixture::countLog(const std::string& part) const {
    int n = 0;
    for (const auto& line : logLines) {
        if (line.find(part) != std::string::npos) {
            ++n;
        }
    }
    return n;
}
