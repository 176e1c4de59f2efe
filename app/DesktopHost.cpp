/*
 * Answers the game's Java-style platform calls with native code. install() registers each row of
 * methods() with the bridge, and a call then runs that row's function on this host. Reward ads and
 * the exit view take two steps: the show method raises a flag, and the matching answer method
 * lowers it and passes the outcome on. The answer comes from a scheduled callback in normal play,
 * or from outside when the host is scripted. The bridge and the scheduler both hold a pointer to
 * the host, so uninstall() must clear both before it goes.
 */
#include "app/DesktopHost.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "data/GameCode.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/JavaBridge.h"
#include "platform/PlatformHandler.h"
#include "platform/RewardManager.h"
#include "play/GameLayer.h"
#include "screens/GameScene.h"

namespace {

// Separate keys let a pending reward and a pending exit question stand side by side on the same
// scheduler target.
constexpr const char* kRewardKey = "desktop_host_reward";
constexpr const char* kExitKey = "desktop_host_exit";
constexpr float kRumbleStrength = 0.6f;
constexpr Uint32 kRumbleMs = 120;

bool noAds(const char* method) {
    cw::log("desktop host: %s (no ads on desktop)", method);
    return false;
}

bool notOffered(const char* method) {
    cw::log("desktop host: %s is not offered on desktop", method);
    return false;
}

// With the 0.6 share, 540x1170 is a phone (the limit is 702) and 768x1024 a tablet (the limit is
// 614.4). A zero side, meaning no size is known, is never a tablet.
bool isTabletAspect(float width, float height) {
    return width > 0.f && height > 0.f && width > DesktopHost::TABLET_ASPECT * height;
}

}  // namespace

DesktopHost::DesktopHost(const Options& options) : options_(options) {}

// Uninstalling comes first, so that no bridge call or scheduled callback can reach a
// half-destroyed host. The device is closed before the haptic subsystem that owns it is shut down.
DesktopHost::~DesktopHost() {
    uninstall();
    if (haptic_ != nullptr) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    }
    if (hapticInited_) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

// The lambdas capture nothing, so they convert to plain function pointers and one static table
// serves any host, which arrives as an argument. The name and signature of a row form its key in
// the bridge: install() and uninstall() both read them from here, so they cannot drift apart. Rows
// that take an argument must cope with an empty list.
const std::vector<DesktopHost::Method>& DesktopHost::methods() {
    using Args = cw::JavaArgs;
    static const std::vector<Method> table = {
        {"setBannerAdVisible", "(Z)V",
         [](DesktopHost& h, const Args& a) {
             h.bannerVisible_ = !a.empty() && a[0].asBool();
             return false;
         }},
        {"loadRewardAd", "()V", [](DesktopHost&, const Args&) { return noAds("loadRewardAd"); }},
        {"loadInterstitialAd", "()V",
         [](DesktopHost&, const Args&) { return noAds("loadInterstitialAd"); }},
        {"showInterstitialAd", "()V",
         [](DesktopHost&, const Args&) { return noAds("showInterstitialAd"); }},
        {"showRewardAd", "()V",
         [](DesktopHost& h, const Args&) {
             h.showRewardAd();
             return false;
         }},
        {"showExitView", "()V",
         [](DesktopHost& h, const Args&) {
             h.showExitView();
             return false;
         }},
        {"showVibrate", "()V",
         [](DesktopHost& h, const Args&) {
             h.vibrate();
             return false;
         }},
        {"isShowRateGame", "()Z", [](DesktopHost&, const Args&) { return false; }},
        {"rateGame", "()V", [](DesktopHost&, const Args&) { return notOffered("rateGame"); }},
        {"isShowWebSite", "()Z", [](DesktopHost&, const Args&) { return false; }},
        {"isShowShareBtn", "()Z", [](DesktopHost&, const Args&) { return true; }},
        {"isShowPrintBtn", "()Z", [](DesktopHost&, const Args&) { return true; }},
        {"shareGame", "(Ljava/lang/String;)V",
         [](DesktopHost& h, const Args& a) {
             // Sharing puts the code of the current puzzle before the text, while copyToPasteboard
             // below copies its text unchanged.
             h.copyText(withGameCode(a.empty() ? std::string() : a[0].asString()), "shareGame");
             return false;
         }},
        {"copyToPasteboard", "(Ljava/lang/String;)V",
         [](DesktopHost& h, const Args& a) {
             h.copyText(a.empty() ? std::string() : a[0].asString(), "copyToPasteboard");
             return false;
         }},
        {"isBangsScreen", "()Z", [](DesktopHost& h, const Args&) { return h.isBangsScreen(); }},
        {"isPad", "()Z", [](DesktopHost& h, const Args&) { return h.isPad(); }},
        {"isNeedPrivacy", "()Z", [](DesktopHost&, const Args&) { return false; }},
        {"showPrivacy", "()V", [](DesktopHost&, const Args&) { return notOffered("showPrivacy"); }},
        {"showUserAgreement", "()V",
         [](DesktopHost&, const Args&) { return notOffered("showUserAgreement"); }},
        {"exitGame", "()V",
         [](DesktopHost&, const Args&) {
             cw::log("desktop host: exitGame");
             // Only queues the quit event, so the game code that made this call returns normally
             // first.
             requestQuit();
             return false;
         }},
    };
    return table;
}

void DesktopHost::install() {
    if (installed_) {
        return;
    }
    if (cw::Director::getInstance()->hasWindow()) {
        // isPad() compares later sizes with this one to notice a resize. Without a window it keeps
        // its default, so a window made later counts as resized and is judged by its own shape.
        installFrame_ = cw::Director::getInstance()->getFrameSizeInPixels();
    }
    for (const Method& m : methods()) {
        auto answer = m.answer;
        // The bridge passes only the arguments, so the lambda adds this host to the row's
        // function.
        cw::JavaBridge::registerHostMethod(
            PlatformHandler::CLASS_PATH, m.name, m.signature,
            [this, answer](const cw::JavaArgs& args) { return answer(*this, args); });
    }
    installed_ = true;
}

// Does nothing when not installed, so the destructor can call it after an explicit uninstall.
void DesktopHost::uninstall() {
    if (!installed_) {
        return;
    }
    for (const Method& m : methods()) {
        cw::JavaBridge::unregisterHostMethod(PlatformHandler::CLASS_PATH, m.name, m.signature);
    }
    // Cancels a reward or exit question still waiting for its frame; its callback would otherwise
    // run with a dangling `this` once the host is destroyed.
    cw::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    installed_ = false;
}

bool DesktopHost::isPad() const {
    cw::Director* director = cw::Director::getInstance();
    const cw::Size px = director->hasWindow() ? director->getFrameSizeInPixels() : cw::Size();
    // Once the window has been resized, its aspect alone decides.
    if (director->hasWindow() && !(px == installFrame_)) {
        return isTabletAspect(px.width, px.height);
    }
    // Until a resize, the size asked for can make it a tablet even if the window came out
    // differently: 768x1024 asked for and 540x1024 obtained still counts as one. With no size
    // asked for, the window's own shape decides below.
    if (isTabletAspect(static_cast<float>(options_.width), static_cast<float>(options_.height))) {
        return true;
    }
    return director->hasWindow() && isTabletAspect(px.width, px.height);
}

void DesktopHost::deliverRewardAd(bool success) {
    // The manager binds rewardAdHandle when it is first made.
    RewardManager::getInstance();
    if (!cw::JavaBridge::callNativeMethod(PlatformHandler::CLASS_PATH, "rewardAdHandle", "(ZI)V",
                                          {cw::JavaArg(success), cw::JavaArg(0)})) {
        cw::log("desktop host: rewardAdHandle is not bound; answering the manager directly");
        // Without this fallback the game would never learn the outcome of the ad it is waiting
        // for.
        RewardManager::getInstance()->rewardCallback(success, 0);
    }
}

// Goes through SDL's event queue, so the application leaves by its ordinary quit handling. A
// failed push is only logged, and the game goes on.
void DesktopHost::requestQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) < 0) {
        cw::logWarning("desktop host: cannot ask to quit: %s", SDL_GetError());
    }
}

void DesktopHost::showRewardAd() {
    // Raised before either path, because answerRewardAd() refuses an answer when no ad is showing.
    rewardAdShowing_ = true;
    if (options_.scripted) {
        cw::log("desktop host: showRewardAd (waiting for the script's answer)");
        return;
    }
    cw::log("desktop host: showRewardAd (granted on desktop)");
    // The answer comes on the main thread at the next frame, as a host posts it.
    cw::Director::getInstance()->getScheduler()->schedule([this](float) { answerRewardAd(true); },
                                                          this, 0.f, 0, 0.f, false, kRewardKey);
}

bool DesktopHost::answerRewardAd(bool success) {
    if (!rewardAdShowing_) {
        return false;
    }
    // Lowered before delivery: if the game asks for another ad from within the callback, the new
    // request's flag must not be wiped afterwards. It also makes a second answer to the same ad
    // return false.
    rewardAdShowing_ = false;
    cw::log("desktop host: reward ad %s", success ? "watched" : "failed");
    deliverRewardAd(success);
    return true;
}

void DesktopHost::showExitView() {
    exitViewShowing_ = true;
    if (options_.scripted) {
        cw::log("desktop host: showExitView (waiting for the script's answer)");
        return;
    }
    // Asked after the key event that led here has been handled.
    cw::Director::getInstance()->getScheduler()->schedule(
        [this](float) {
            const SDL_MessageBoxButtonData buttons[] = {
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
                {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
            };
            SDL_MessageBoxData box{};
            box.flags = SDL_MESSAGEBOX_INFORMATION;
            // This may be null when no window has the focus; SDL then shows the box without a
            // parent.
            box.window = SDL_GetKeyboardFocus();
            box.title = "Cellwright";
            box.message = "Quit the game?";
            box.numbuttons = 2;
            box.buttons = buttons;
            int pressed = 0;
            // Blocks the main thread until the player chooses, so the local button array outlives
            // its use.
            if (SDL_ShowMessageBox(&box, &pressed) != 0) {
                cw::logWarning("desktop host: no exit dialog (%s); staying", SDL_GetError());
                pressed = 0;
            }
            // Only the Quit button's id counts as yes. Escape, a box closed without a choice and a
            // box that failed to open all mean staying. Answering in each case also lowers the
            // flag, so the view does not remain marked as showing.
            answerExitView(pressed == 1);
        },
        this, 0.f, 0, 0.f, false, kExitKey);
}

bool DesktopHost::answerExitView(bool yes) {
    if (!exitViewShowing_) {
        return false;
    }
    exitViewShowing_ = false;
    cw::log("desktop host: exit view answered %s", yes ? "yes" : "no");
    if (yes) {
        requestQuit();
    }
    return true;
}

void DesktopHost::vibrate() {
    // The search for a device runs once, at the first vibration, and its result is final: a device
    // plugged in later is not noticed. Starting SDL's haptics here also spares players whose game
    // never vibrates.
    if (!hapticTried_) {
        hapticTried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            cw::log("desktop host: no haptic support (%s)", SDL_GetError());
        } else {
            hapticInited_ = true;
            // Takes the first device that can rumble and closes the ones that cannot. The rumble
            // must be initialised before it can be played.
            for (int i = 0; i < SDL_NumHaptics() && haptic_ == nullptr; ++i) {
                SDL_Haptic* h = SDL_HapticOpen(i);
                if (h == nullptr) {
                    continue;
                }
                if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                    haptic_ = h;
                } else {
                    SDL_HapticClose(h);
                }
            }
        }
        if (haptic_ == nullptr) {
            cw::log("desktop host: no rumble device; vibration is skipped");
        }
    }
    if (haptic_ != nullptr &&
        SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), kRumbleStrength, kRumbleMs) != 0) {
        cw::logWarning("desktop host: rumble failed: %s", SDL_GetError());
    }
}

// Each step may come up empty: no scene, another kind of scene, no game layer, or a code that does
// not parse. In all these cases the text goes back unchanged.
std::string DesktopHost::withGameCode(const std::string& text) {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    auto* game = dynamic_cast<GameScene*>(scene);
    GameLayer* layer = game != nullptr ? game->getGameLayer() : nullptr;
    std::optional<GameCode> code =
        layer != nullptr ? GameCode::parse(layer->getGameCode()) : std::nullopt;
    if (!code) {
        return text;
    }
    // The puzzle to play, not the numbers this player wrote.
    code->moves.clear();
    return code->format() + "\n" + text;
}

void DesktopHost::copyText(const std::string& text, const char* what) {
    // Kept before the clipboard is tried, so getLastSharedText() gives the text even where the
    // clipboard is unavailable.
    lastShared_ = text;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        cw::logWarning("desktop host: %s: clipboard unavailable (%s)", what, SDL_GetError());
        return;
    }
    cw::log("desktop host: %s: text copied to the clipboard", what);
}
