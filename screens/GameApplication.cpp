/*
 * Launches the game and pauses or resumes it with the system. Launch sets the drawing context,
 * window, frame rate and design resolution before building the first scene, and returns false if
 * the window or that scene cannot be made. Going to the background stops the frame loop and the
 * audio; coming back restarts both.
 */
#include "screens/GameApplication.h"

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Director.h"
#include "kit/ScreenLayout.h"
#include "kit/ToastManager.h"
#include "platform/RewardManager.h"
#include "screens/ScreenRouter.h"

namespace {

constexpr float kToastSeconds = 3.f;

}  // namespace

GameApplication::~GameApplication() { cw::AudioEngine::destroyInstance(); }

cw::RefPtr<cw::Scene> GameApplication::createFirstScene() {
    return ScreenRouter::shared().build(Screen::Menu);
}

bool GameApplication::applicationDidFinishLaunching() {
    // A context takes its format when it is created, so the attributes are set before
    // createWindow().
    cw::Application::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    cw::Application::setGLContextAttrs(attrs);

    cw::Director* director = cw::Director::getInstance();
    // A window that already exists is kept; createWindow() runs only without one.
    if (!director->hasWindow() && !director->createWindow(WINDOW_TITLE)) {
        cw::log("GameApplication: no window");
        return false;
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    // Set before the first scene is built, because its layout is measured in these units.
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, cw::ResolutionPolicy::FixedWidth,
                                      ScreenLayout::MIN_VISIBLE_HEIGHT);

    // A reward ad that fails explains itself with a toast.
    RewardManager::getInstance()->setToastHandler(
        [](const std::string& key) { ToastManager::showToastWithPlist(key, kToastSeconds); });

    cw::RefPtr<cw::Scene> scene = createFirstScene();
    if (!scene) {
        cw::logError("GameApplication: the first scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    cw::Director::getInstance()->stopAnimation();
    cw::AudioEngine::getInstance()->pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    cw::Director::getInstance()->startAnimation();
    cw::AudioEngine::getInstance()->resumeAll();
}
