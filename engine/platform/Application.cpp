/*
 * Starts SDL, lets the subclass launch the game and hands the thread to the Director's main loop,
 * whose result becomes the exit code. The live application, the context settings and the quit flag
 * are process-wide state, so static calls reach them without an object.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <csignal>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"

namespace cw {
namespace {

Application*& current() {
    static Application* app = nullptr;
    return app;
}

// Of a type that a signal handler may write without disturbing the code it interrupts.
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void onQuitSignal(int /*signal*/) { quitSignalled = 1; }

Application::GLContextAttrs& glAttrs() {
    static Application::GLContextAttrs attrs;
    return attrs;
}

}  // namespace

Application::Application() {
    if (current() != nullptr) {
        log("Application: a second application object replaces the first");
    }
    current() = this;
}

Application::~Application() {
    // With A replaced by B, destroying A must leave B registered, so only the current object
    // clears the pointer.
    if (current() == this) {
        current() = nullptr;
    }
}

Application* Application::getInstance() { return current(); }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { glAttrs() = attrs; }

Application::GLContextAttrs Application::getGLContextAttrs() { return glAttrs(); }

void Application::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void Application::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

void Application::installQuitSignalHandlers() {
    // Without this SDL puts its own handler in place of ours when it starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are restarted where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Application::isQuitSignalled() { return quitSignalled != 0; }

void Application::clearQuitSignal() { quitSignalled = 0; }

int Application::run() {
    // Audio is left out here; AudioEngine starts that subsystem itself on first use.
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        logError("Application: SDL cannot start: %s", SDL_GetError());
        return 1;
    }
    if (!applicationDidFinishLaunching()) {
        logError("Application: launching failed");
        return 1;
    }
    Director* director = Director::getInstance();
    if (!director->hasWindow()) {
        log("Application: no window after launching; nothing to show");
        return 1;
    }
    const int code = director->mainLoop();
    director->end();
    director->destroyWindow();
    return code;
}

}  // namespace cw
