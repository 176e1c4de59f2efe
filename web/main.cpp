// cellwright in a browser page. The page (shell.js) mounts the player's folder from
// IndexedDB before main() and passes the page's options as arguments. Without --script the
// game runs pass by pass from the browser's frame callback, idle between events; with
// --script (headless, on a folder in memory) the script runs to its end inside main().
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "WebHost.h"
#include "app/AppOptions.h"
#include "app/DesktopHost.h"
#include "app/NodeDump.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "screens/GameApplication.h"

namespace {

constexpr const char* kAssetRoot = "/assets";
constexpr const char* kDataDir = "/data";

// What lives from main() to the page's end.
struct WebGame {
    GameApplication app;
    WebHost host;
    bool idle = false;
    double idleSince = 0.0;
    long wakeTimer = 0;
    unsigned storeWrites = 0;
    bool yielded = false;
    bool drawn = false;
};

std::unique_ptr<WebGame>& webGame() {
    static std::unique_ptr<WebGame> game;
    return game;
}

// A store write since the last look asks the page to copy the folder to IndexedDB.
void noteStoreWrites(WebGame& game) {
    const unsigned writes = cw::UserDefault::getInstance()->getWriteCount();
    if (writes != game.storeWrites) {
        game.storeWrites = writes;
        EM_ASM({
            if (Module.cellwrightStoreWritten) Module.cellwrightStoreWritten();
        });
    }
}

void wake(WebGame& game) {
    if (!game.idle || game.yielded) {
        return;
    }
    game.idle = false;
    if (game.wakeTimer != 0) {
        emscripten_clear_timeout(game.wakeTimer);
        game.wakeTimer = 0;
    }
    cw::Director::getInstance()->loopSlept(cw::Clock::nowSeconds() - game.idleSince);
    emscripten_resume_main_loop();
}

void onWakeTimer(void* /*unused*/) {
    if (auto& game = webGame()) {
        game->wakeTimer = 0;
        wake(*game);
    }
}

// Any event (input, resize, visibility) ends an idle wait.
int onEvent(void* /*unused*/, SDL_Event* /*event*/) {
    if (auto& game = webGame()) {
        wake(*game);
    }
    return 0;
}

void step() {
    WebGame& game = *webGame();
    cw::Director* director = cw::Director::getInstance();
    const cw::Director::LoopPass pass = director->loopPass();
    if (!game.drawn) {
        game.drawn = true;
        EM_ASM({ performance.mark("cw-first-frame"); });
    }
    noteStoreWrites(game);
    if (pass.quit) {
        emscripten_cancel_main_loop();
        director->end();
        cw::UserDefault::getInstance()->flush();
        noteStoreWrites(game);
        return;
    }
    if (pass.idle) {
        // Nothing moves: no frames until an event or the next timed call.
        game.idle = true;
        game.idleSince = cw::Clock::nowSeconds();
        emscripten_pause_main_loop();
        // With no timed call due the page sleeps until an event: no quit signal to look for.
        const double next =
            director->isPaused() ? -1.0 : director->getScheduler()->getSecondsToNextCall();
        if (next >= 0.0) {
            game.wakeTimer = emscripten_set_timeout(onWakeTimer, next * 1000.0, nullptr);
        }
    }
}

bool readScript(const std::string& path, std::vector<ScriptDriver::Command>& commands) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        std::cerr << "cellwright: cannot read the script '" << path << "'\n";
        return false;
    }
    std::string error;
    if (!ScriptParser::parse(text.str(), commands, error)) {
        std::cerr << "cellwright: " << path << ": " << error << "\n";
        return false;
    }
    return true;
}

void reportDone(int code) {
    EM_ASM({ window.cellwrightDone = $0; }, code);
}

int runScript(const AppOptions& options) {
    std::vector<ScriptDriver::Command> commands;
    if (!readScript(options.script, commands)) {
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    DesktopHost::Options hostOptions;
    hostOptions.notch = options.notch;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    hostOptions.scripted = true;
    DesktopHost host(hostOptions);
    if (options.desktopHost) {
        host.install();
    }
    GameApplication app;
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        cw::log("cellwright: SDL cannot start: %s", SDL_GetError());
        return 1;
    }
    cw::Director::WindowOptions window;
    window.title = GameApplication::WINDOW_TITLE;
    window.width = options.width;
    window.height = options.height;
    window.headless = true;
    cw::Director* director = cw::Director::getInstance();
    if (!director->createWindow(window) || !app.applicationDidFinishLaunching()) {
        cw::log("cellwright: launching failed");
        return 1;
    }
    ScriptDriver driver(options.desktopHost ? &host : nullptr, false);
    const int code = driver.run(commands);
    if (code != 0) {
        std::cerr << "cellwright: " << options.script << ": " << driver.getError() << "\n";
    }
    director->end();
    director->destroyWindow();
    cw::UserDefault::getInstance()->flush();
    return code;
}

int runGame(const AppOptions& options) {
    auto& game = webGame();
    game = std::make_unique<WebGame>();
    game->host.install();
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        cw::log("cellwright: SDL cannot start: %s", SDL_GetError());
        return 1;
    }
    // The canvas fills the page; SDL follows its CSS size at the device's pixel ratio.
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    cw::Director::WindowOptions window;
    window.title = GameApplication::WINDOW_TITLE;
    window.width = options.width > 0 ? options.width : static_cast<int>(cssWidth);
    window.height = options.height > 0 ? options.height : static_cast<int>(cssHeight);
    cw::Director* director = cw::Director::getInstance();
    // WebGL draws at the canvas's device pixels. The engine's probe finds no GPU device in
    // a browser and would take SDL's software renderer; it stays the fallback where the
    // browser gives no WebGL. Its frame is the canvas's CSS size, so the canvas keeps that
    // size too and the browser scales it to the screen.
    const auto useSoftware = [] {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    };
    if (options.software) {
        useSoftware();
    } else {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    }
    bool opened = director->createWindow(window);
    if (!opened && !options.software) {
        cw::log("cellwright: no WebGL (%s); drawing with the software renderer", SDL_GetError());
        useSoftware();
        opened = director->createWindow(window);
    }
    if (!opened || !game->app.applicationDidFinishLaunching()) {
        cw::log("cellwright: launching failed");
        return 1;
    }
    SDL_AddEventWatch(onEvent, nullptr);
    director->beginLoop();
    game->storeWrites = cw::UserDefault::getInstance()->getWriteCount();
    emscripten_set_main_loop(step, 0, 0);
    EM_ASM({
        if (Module.cellwrightStarted) Module.cellwrightStarted();
    });
    return 0;
}

}  // namespace

// --- called by the page

// The page is hidden or closing: the game goes to the background (and saves), the store is
// written, and the page copies it to IndexedDB at once.
extern "C" EMSCRIPTEN_KEEPALIVE void cw_web_hidden() {
    auto& game = webGame();
    if (!game) {
        return;
    }
    cw::Director::getInstance()->enterBackground();
    cw::UserDefault::getInstance()->flush();
    noteStoreWrites(*game);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cw_web_shown() {
    auto& game = webGame();
    if (!game || game->yielded) {
        return;
    }
    cw::Director::getInstance()->enterForeground();
    wake(*game);
}

// Another tab took the game over: this one saves and stops for good.
extern "C" EMSCRIPTEN_KEEPALIVE void cw_web_yield() {
    auto& game = webGame();
    if (!game || game->yielded) {
        return;
    }
    cw_web_hidden();
    game->yielded = true;
    if (game->wakeTimer != 0) {
        emscripten_clear_timeout(game->wakeTimer);
        game->wakeTimer = 0;
    }
    emscripten_cancel_main_loop();
}

// Text pasted into the page becomes the game's clipboard text.
extern "C" EMSCRIPTEN_KEEPALIVE void cw_web_paste(const char* text) {
    cw::Clipboard::setText(text != nullptr ? text : "");
}

// The browser's back: the game's back key on every screen but the main menu, where the
// page is left as the browser does (0 returned).
extern "C" EMSCRIPTEN_KEEPALIVE int cw_web_back() {
    auto& game = webGame();
    cw::Director* director = cw::Director::getInstance();
    const cw::Scene* scene = director->getRunningScene();
    if (!game || game->yielded || scene == nullptr || scene->getClassName() == "MenuScene") {
        return 0;
    }
    director->dispatchKey(cw::KeyCode::Back, true);
    director->dispatchKey(cw::KeyCode::Back, false);
    wake(*game);
    return 1;
}

// The running scene's nodes as the script's dump writes them (for page tests and tools).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cw_web_dump() {
    static std::string text;
    text = NodeDump(cw::Director::getInstance()->getRunningScene()).json();
    return text.c_str();
}

int main(int argc, char** argv) {
    AppOptions options;
    if (auto code = AppOptions::parse(argc, argv, options, std::cout, std::cerr)) {
        reportDone(*code);
        return *code;
    }
    cw::FileUtils::getInstance()->setAssetRoot(kAssetRoot);
    cw::FileUtils::getInstance()->setWritablePath(options.dataDir.empty() ? kDataDir
                                                                          : options.dataDir);
    if (!options.lang.empty()) {
        cw::Device::getInstance()->setLanguageOverride(options.lang);
    }
    if (!options.script.empty()) {
        const int code = runScript(options);
        reportDone(code);
        return code;
    }
    return runGame(options);
}
