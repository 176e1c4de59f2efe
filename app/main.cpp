// cellwright: the game in a desktop window, or headless; with --script, driven by the
// automation driver. The desktop host answers the game's platform bridge.
#include <SDL.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppOptions.h"
#include "app/AssetSearch.h"
#include "app/DesktopHost.h"
#include "app/InstanceLock.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "screens/GameApplication.h"

namespace {

// Reports its own failures on stderr, so the caller only has to pick the exit code.
bool readScript(const std::string& path, std::vector<ScriptDriver::Command>& commands) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Tests the file and not `text`: inserting an empty buffer sets the fail bit on `text`, so an
    // empty script is accepted and gives no commands.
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

// The desktop window's last place and size, kept in the settings store.
constexpr const char* kWindowKeys[] = {"cw_window_x", "cw_window_y", "cw_window_w", "cw_window_h"};

// A window that could not be made; exit code 1.
int noDisplay() {
    if (cw::Director::getInstance()->lacksDisplay()) {
        std::cerr << "cellwright: cannot open a display (set DISPLAY or use --headless)\n";
    }
    return 1;
}

// How long a later copy waits for the first one to answer.
constexpr int kHandoverMs = 1000;

// The holder raises its window when a later copy asks.
void answerLaterCopies(InstanceLock& lock) {
    if (cw::Director::getInstance()->isHeadless() || !lock.listen()) {
        return;
    }
    cw::Director::getInstance()->setPollHook([&lock] {
        if (lock.takeRaiseRequest()) {
            cw::log("cellwright: started again on this data folder; window raised");
            cw::Director::getInstance()->raiseWindow();
        }
    });
}

constexpr const char* kAppId = "org.cellwright.Cellwright";

// The state the window was left in: 0 normal, 1 maximised, 2 full screen.
constexpr const char* kWindowStateKey = "cw_window_state";

// The launcher's icon, from where an install or the source tree keeps it.
std::string windowIcon() {
    const std::string root = cw::FileUtils::getInstance()->getAssetRoot();
    const std::string icon = "icons/hicolor/64x64/apps/org.cellwright.Cellwright.png";
    for (const std::string& dir : {root + "/../", root + "/../../", root + "/../dist/"}) {
        std::error_code ec;
        if (std::filesystem::exists(dir + icon, ec)) {
            return dir + icon;
        }
    }
    return {};
}

bool createWindow(const AppOptions& options, bool restore = false) {
    cw::Director::WindowOptions window;
    window.title = GameApplication::WINDOW_TITLE;
    window.width = options.width;
    window.height = options.height;
    cw::UserDefault* store = cw::UserDefault::getInstance();
    if (restore && options.width <= 0 && options.height <= 0 &&
        store->getIntegerForKey(kWindowKeys[2]) > 0 &&
        store->getIntegerForKey(kWindowKeys[3]) > 0) {
        // Clamped to today's displays by the director.
        window.restored = true;
        window.x = store->getIntegerForKey(kWindowKeys[0]);
        window.y = store->getIntegerForKey(kWindowKeys[1]);
        window.width = store->getIntegerForKey(kWindowKeys[2]);
        window.height = store->getIntegerForKey(kWindowKeys[3]);
        const int state = store->getIntegerForKey(kWindowStateKey);
        window.maximised = state == 1;
        window.fullScreen = state == 2;
    }
    window.headless = options.headless;
    window.software = options.software;
    window.iconPath = options.headless ? std::string() : windowIcon();
    window.opengl = options.opengl;
    return cw::Director::getInstance()->createWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Frames, atlas pages and label images are blocks of megabytes, freed and made again at
    // another size on every resize. With glibc's default the first such free raises the
    // mmap threshold to its size (and the trim threshold to twice that), so later blocks
    // come from the heap and their free space stays resident: tens of megabytes that vary
    // with the order of sizes. A fixed threshold keeps large blocks in their own mappings,
    // handed back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    AppOptions options;
    if (auto code = AppOptions::parse(argc, argv, options, std::cout, std::cerr)) {
        return *code;
    }
    // Warnings and errors reach stderr (CELLWRIGHT_LOG=LEVEL sets another level); --verbose
    // lets the trace lines through too.
    if (options.verbose) {
        cw::setLogLevel(cw::LogLevel::Debug);
    } else if (const char* level = std::getenv("CELLWRIGHT_LOG"); level != nullptr) {
        cw::LogLevel parsed = cw::LogLevel::Warning;
        if (!cw::parseLogLevel(level, parsed)) {
            cw::logWarning("cellwright: CELLWRIGHT_LOG=%s is not debug, info, warning or error",
                           level);
        }
    }
    std::vector<ScriptDriver::Command> commands;
    if (!options.script.empty() && !readScript(options.script, commands)) {
        return 2;
    }
    // A SIGTERM or Ctrl+C ends the game like closing its window: the game is saved.
    cw::Application::installQuitSignalHandlers();
    if (options.headless) {
        // No window and no sound device; set before SDL starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else {
        // The window's class (X11) and app id (Wayland) match the launcher's name.
        setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    }
    // --assets names the one folder to use; otherwise the first of the usual places.
    const std::vector<std::string> tried = options.assetsDir.empty()
                                               ? AssetSearch::candidates(AssetSearch::current())
                                               : std::vector<std::string>{options.assetsDir};
    const std::string assets = AssetSearch::firstWithAssets(tried);
    if (assets.empty()) {
        std::cerr << AssetSearch::missingMessage(tried);
        return 2;
    }
    cw::FileUtils::getInstance()->setAssetRoot(assets);
    if (!options.dataDir.empty()) {
        cw::FileUtils::getInstance()->setWritablePath(options.dataDir);
    }
    if (!options.lang.empty()) {
        cw::Device::getInstance()->setLanguageOverride(options.lang);
    }

    // One copy per data folder: a later one hands over to the first and leaves.
    InstanceLock lock;
    const char* shared = std::getenv("CELLWRIGHT_NO_LOCK");
    if (shared == nullptr || std::string(shared) != "1") {
        const std::string dataDir = cw::FileUtils::getInstance()->getWritablePath();
        if (lock.acquire(dataDir) == InstanceLock::Result::TakenByAnother) {
            if (!options.headless && InstanceLock::askHolderToRaise(dataDir, kHandoverMs)) {
                return 0;
            }
            std::cerr << "Cellwright is already running with this data folder\n";
            return 1;
        }
    }

    DesktopHost::Options hostOptions;
    hostOptions.notch = options.notch;
    hostOptions.width = options.width;
    hostOptions.height = options.height;
    hostOptions.scripted = !options.script.empty();
    DesktopHost host(hostOptions);
    if (options.desktopHost) {
        host.install();
    }

    GameApplication app;
    if (options.script.empty()) {
        // The window is made here so that it has the asked size; launch uses it.
        if (!createWindow(options, !options.headless)) {
            return noDisplay();
        }
        answerLaterCopies(lock);
        const int code = app.run();
        cw::Director::getInstance()->setPollHook({});
        const cw::Director::Placement place = cw::Director::getInstance()->getWindowPlacement();
        if (!options.headless && place.width > 0 && place.height > 0) {
            cw::UserDefault* store = cw::UserDefault::getInstance();
            const int values[] = {place.x, place.y, place.width, place.height};
            for (int i = 0; i < 4; ++i) {
                store->setIntegerForKey(kWindowKeys[i], values[i]);
            }
            store->setIntegerForKey(kWindowStateKey, place.fullScreen  ? 2
                                                     : place.maximised ? 1
                                                                       : 0);
            store->flush();
        }
        return code;
    }

    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        cw::logError("cellwright: SDL cannot start: %s", SDL_GetError());
        return 1;
    }
    if (!createWindow(options)) {
        return noDisplay();
    }
    if (!app.applicationDidFinishLaunching()) {
        cw::logError("cellwright: launching failed");
        return 1;
    }
    cw::Director* director = cw::Director::getInstance();
    answerLaterCopies(lock);
    ScriptDriver driver(options.desktopHost ? &host : nullptr, !director->isHeadless());
    const int code = driver.run(commands);
    director->setPollHook({});
    if (code != 0) {
        std::cerr << "cellwright: " << options.script << ": " << driver.getError() << "\n";
    }
    director->end();
    director->destroyWindow();
    return code;
}
