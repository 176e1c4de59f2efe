/*
 * Drives the game for a host program, turning plain calls into work for one application object and
 * the engine's Director. The application object and a launched flag sit in one shared state, which
 * init() fills, launch() completes and shutdown() clears. Frames, touches, keys and background
 * changes pass to the Director only while the flag is set, so calls that come too early or too
 * late do nothing.
 */
#include "host/NativeLib.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "app/NodeDump.h"
#include "engine/base/Log.h"
#include "engine/event/EventKeyboard.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "screens/GameApplication.h"

#ifndef CW_VERSION
#define CW_VERSION "unknown"
#endif

namespace {

struct HostState {
    // Owned here; launched is true only while this is set.
    std::unique_ptr<GameApplication> app;
    bool launched = false;
};

HostState& state() {
    static HostState s;
    return s;
}

}  // namespace

void NativeLib::init() {
    cw::log("Cellwright %s: native entry, creating the application", CW_VERSION);
    HostState& s = state();
    // The old application is destroyed before the new one is built. Assigning the new one directly
    // would build it first, and two would exist for a moment.
    s.app.reset();
    s.launched = false;
    s.app = std::make_unique<GameApplication>();
}

bool NativeLib::launch(const std::string& assetsDir, const std::string& dataDir, int width,
                       int height, bool headless) {
    HostState& s = state();
    if (!s.app) {
        cw::log("NativeLib: launch before init");
        return false;
    }
    if (headless) {
        // No window and no sound device; set before SDL starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The last argument 0 keeps an audio driver already set in the environment, whereas the
        // video driver above is always replaced.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        cw::logError("NativeLib: SDL cannot start: %s", SDL_GetError());
        return false;
    }
    cw::FileUtils* files = cw::FileUtils::getInstance();
    if (!assetsDir.empty()) {
        files->setAssetRoot(assetsDir);
    }
    if (!dataDir.empty()) {
        files->setWritablePath(dataDir);
    }
    cw::Director* director = cw::Director::getInstance();
    // An existing window is kept as it is, so the width, height and headless values then have no
    // effect on it.
    if (!director->hasWindow()) {
        cw::Director::WindowOptions window;
        window.title = GameApplication::WINDOW_TITLE;
        window.width = width;
        window.height = height;
        window.headless = headless;
        if (!director->createWindow(window)) {
            return false;
        }
    }
    s.launched = s.app->applicationDidFinishLaunching();
    return s.launched;
}

bool NativeLib::frame(float dt) {
    if (!state().launched) {
        return false;
    }
    cw::Director* director = cw::Director::getInstance();
    // When polling reports the end, the frame is not stepped. The launched flag stays set, so that
    // shutdown() still ends the Director.
    if (!director->pollEvents()) {
        return false;
    }
    director->stepFrame(dt);
    return true;
}

bool NativeLib::touch(int action, int id, float x, float y) {
    if (!state().launched) {
        return false;
    }
    cw::Director* director = cw::Director::getInstance();
    const cw::Size view = director->getVisibleSize();
    // The host's y runs down from the top, the engine's up from the bottom, hence the flip. In a
    // view 400 by 800, (0.5, 0.25) becomes (200, 600).
    const cw::Vec2 point(x * view.width, (1.f - y) * view.height);
    switch (action) {
        case TOUCH_BEGAN:
            director->dispatchTouchBegan(id, point);
            return true;
        case TOUCH_MOVED:
            director->dispatchTouchMoved(id, point);
            return true;
        case TOUCH_ENDED:
            director->dispatchTouchEnded(id, point);
            return true;
        case TOUCH_CANCELLED:
            director->dispatchTouchCancelled(id, point);
            return true;
        default:
            return false;
    }
}

bool NativeLib::key(int keyCode, bool pressed) {
    if (!state().launched) {
        return false;
    }
    cw::Director::getInstance()->dispatchKey(static_cast<cw::KeyCode>(keyCode), pressed);
    return true;
}

void NativeLib::background(bool inBackground) {
    if (!state().launched) {
        return;
    }
    cw::Director* director = cw::Director::getInstance();
    if (inBackground) {
        director->enterBackground();
    } else {
        director->enterForeground();
    }
}

std::string NativeLib::dump() {
    return NodeDump(cw::Director::getInstance()->getRunningScene()).json();
}

bool NativeLib::screenshot(const std::string& path) {
    return state().launched && cw::Director::getInstance()->saveScreenshot(path);
}

void NativeLib::shutdown() {
    HostState& s = state();
    if (s.launched) {
        cw::Director* director = cw::Director::getInstance();
        // The Director ends while the window and the application object still exist; the window
        // goes next and the application last.
        director->end();
        director->destroyWindow();
    }
    s.launched = false;
    s.app.reset();
}
