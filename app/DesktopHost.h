// The desktop's answer to the game's platform bridge: every static method of the Java
// class org/cellwright/game/PlatformHandler, registered natively in the engine's bridge
// host table while the host is installed.
//
// No ads on desktop: banner and interstitial calls do nothing visible. A reward ad is
// granted at once in an interactive window (rewardAdHandle(true, 0) on the next frame);
// under a script it stays "showing" until the script answers. The exit view is a native
// message box (under a script: recorded until answered). Sharing copies the text to the
// clipboard, after the code of the puzzle on the play screen when one is running; the game
// may print (isShowPrintBtn); vibration uses a haptic rumble device when there is one.
//
// Main thread only. The host must outlive its installation (uninstall() or destruction).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/platform/JavaBridge.h"

class DesktopHost {
public:
    struct Options {
        bool notch = false;
        // The window size asked for on the command line (0 x 0: none).
        int width = 0;
        int height = 0;
        // Reward ads and the exit view wait for answerRewardAd() / answerExitView().
        bool scripted = false;
    };

    // A window counts as a tablet when wider than this share of its height.
    static constexpr float TABLET_ASPECT = 0.6f;

    explicit DesktopHost(const Options& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers / unregisters every method of the bridge table.
    void install();
    void uninstall();
    [[nodiscard]] bool isInstalled() const { return installed_; }

    // --- answers of the table
    [[nodiscard]] bool isPad() const;
    [[nodiscard]] bool isBangsScreen() const { return options_.notch; }
    [[nodiscard]] bool isBannerVisible() const { return bannerVisible_; }

    // --- scripted answers
    [[nodiscard]] bool isRewardAdShowing() const { return rewardAdShowing_; }
    // Delivers the ad's outcome through rewardAdHandle; false when no ad is showing.
    bool answerRewardAd(bool success);
    [[nodiscard]] bool isExitViewShowing() const { return exitViewShowing_; }
    // Yes asks the application to quit; false when no exit view is showing.
    bool answerExitView(bool yes);
    // Texts shared or copied, the last one (also on the clipboard).
    [[nodiscard]] const std::string& getLastSharedText() const { return lastShared_; }

    // `text` after the code line of the puzzle on the running play screen (its givens, not
    // the numbers written); `text` alone on any other screen.
    [[nodiscard]] static std::string withGameCode(const std::string& text);

    // Hands a reward ad's outcome to the game as the Java side would: the native method
    // rewardAdHandle(success, 0).
    static void deliverRewardAd(bool success);
    // Ends the application at the next event poll.
    static void requestQuit();

private:
    // One row of the bridge table: the Java method and our answer (ignored for "...V").
    struct Method {
        const char* name;
        const char* signature;
        bool (*answer)(DesktopHost& host, const cw::JavaArgs& args);
    };
    static const std::vector<Method>& methods();

    void showRewardAd();
    void showExitView();
    void vibrate();
    void copyText(const std::string& text, const char* what);

    Options options_;
    bool installed_ = false;
    cw::Size installFrame_;  // the window's size when installed
    bool bannerVisible_ = false;
    bool rewardAdShowing_ = false;
    bool exitViewShowing_ = false;
    std::string lastShared_;
    void* haptic_ = nullptr;  // SDL_Haptic*
    bool hapticTried_ = false;
    bool hapticInited_ = false;
};
