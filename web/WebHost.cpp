/*
 * Answers the game's platform calls inside a browser page by registering a table of functions with
 * the JavaBridge. install() ties the table's rows to this object, and uninstall(), which the
 * destructor also runs, removes the same rows and cancels a reward still waiting in the scheduler.
 * Sharing and copying are handed to JavaScript promises that settle later, so the C++ side never
 * learns whether they worked.
 */
#include "WebHost.h"

#include <emscripten.h>

#include "app/DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "platform/PlatformHandler.h"

namespace {

constexpr const char* kRewardKey = "web_host_reward";

// Logs the request and returns false, so a table row can pass the result straight on.
bool noAds(const char* method) {
    cw::log("web host: %s (no ads on the web)", method);
    return false;
}

bool notOffered(const char* method) {
    cw::log("web host: %s is not offered on the web", method);
    return false;
}

// A call without arguments yields empty text instead of reading past the list.
std::string firstText(const cw::JavaArgs& args) {
    return args.empty() ? std::string() : args[0].asString();
}

}  // namespace

// The registered functions hold this pointer, so they must be gone before the object is.
WebHost::~WebHost() { uninstall(); }

const std::vector<WebHost::Method>& WebHost::methods() {
    using Args = cw::JavaArgs;
    // Signatures use JNI notation: rows ending in V have no result, so their false is a filler,
    // while rows ending in Z give a real yes or no. The lambdas capture nothing, which lets them
    // convert to plain function pointers; the host arrives as a parameter instead.
    static const std::vector<Method> table = {
        {"setBannerAdVisible", "(Z)V", [](WebHost&, const Args&) { return false; }},
        {"loadRewardAd", "()V", [](WebHost&, const Args&) { return noAds("loadRewardAd"); }},
        {"loadInterstitialAd", "()V",
         [](WebHost&, const Args&) { return noAds("loadInterstitialAd"); }},
        {"showInterstitialAd", "()V",
         [](WebHost&, const Args&) { return noAds("showInterstitialAd"); }},
        {"showRewardAd", "()V",
         [](WebHost& h, const Args&) {
             h.grantReward();
             return false;
         }},
        {"showExitView", "()V", [](WebHost&, const Args&) { return notOffered("showExitView"); }},
        {"showVibrate", "()V",
         [](WebHost&, const Args&) {
             EM_ASM({
                 if (navigator.vibrate) navigator.vibrate(30);
             });
             return false;
         }},
        {"isShowRateGame", "()Z", [](WebHost&, const Args&) { return false; }},
        {"rateGame", "()V", [](WebHost&, const Args&) { return notOffered("rateGame"); }},
        {"isShowWebSite", "()Z", [](WebHost&, const Args&) { return false; }},
        {"isShowShareBtn", "()Z", [](WebHost&, const Args&) { return true; }},
        {"isShowPrintBtn", "()Z", [](WebHost&, const Args&) { return false; }},
        {"shareGame", "(Ljava/lang/String;)V",
         [](WebHost&, const Args& a) {
             share(DesktopHost::withGameCode(firstText(a)));
             return false;
         }},
        {"copyToPasteboard", "(Ljava/lang/String;)V",
         [](WebHost&, const Args& a) {
             copy(firstText(a));
             return false;
         }},
        {"isBangsScreen", "()Z", [](WebHost&, const Args&) { return false; }},
        {"isPad", "()Z", [](WebHost&, const Args&) { return isPad(); }},
        {"isNeedPrivacy", "()Z", [](WebHost&, const Args&) { return false; }},
        {"showPrivacy", "()V", [](WebHost&, const Args&) { return notOffered("showPrivacy"); }},
        {"showUserAgreement", "()V",
         [](WebHost&, const Args&) { return notOffered("showUserAgreement"); }},
        {"exitGame", "()V", [](WebHost&, const Args&) { return notOffered("exitGame"); }},
    };
    return table;
}

void WebHost::install() {
    // A repeated install() does nothing, so the rows are registered once per installation.
    if (installed_) {
        return;
    }
    for (const Method& m : methods()) {
        auto answer = m.answer;
        cw::JavaBridge::registerHostMethod(
            PlatformHandler::CLASS_PATH, m.name, m.signature,
            [this, answer](const cw::JavaArgs& args) { return answer(*this, args); });
    }
    installed_ = true;
}

void WebHost::uninstall() {
    if (!installed_) {
        return;
    }
    // Walks the same table as install(), so path, name and signature match what was registered.
    for (const Method& m : methods()) {
        cw::JavaBridge::unregisterHostMethod(PlatformHandler::CLASS_PATH, m.name, m.signature);
    }
    // The reward is scheduled with this object as its target; dropping it here keeps one from
    // arriving after removal.
    cw::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    installed_ = false;
}

bool WebHost::isPad() {
    const int wide = EM_ASM_INT({ return window.innerWidth; });
    const int high = EM_ASM_INT({ return window.innerHeight; });
    // At 800 by 1280 the limit is 768, so the page is a tablet; at 390 by 844 it is about 506, so
    // it is not. A window without width or height is not a tablet.
    return wide > 0 && high > 0 && static_cast<float>(wide) > TABLET_ASPECT * high;
}

void WebHost::grantReward() {
    cw::log("web host: showRewardAd (granted on the web)");
    // Deferred so that showRewardAd returns to the game before the reward is delivered.
    cw::Director::getInstance()->getScheduler()->schedule(
        [](float) { DesktopHost::deliverRewardAd(true); }, this, 0.f, 0, 0.f, false, kRewardKey);
}

void WebHost::share(const std::string& text) {
    cw::log("web host: shareGame");
    EM_ASM(
        {
            const text = UTF8ToString($0);
            if (navigator.share) {
                // The promise also rejects when the player closes the share sheet, so the text
                // then lands on the clipboard; a refusal there is swallowed.
                navigator.share({text : text}).catch(function() {
                    if (navigator.clipboard)
                        navigator.clipboard.writeText(text).catch(function(){});
                });
            } else if (navigator.clipboard) {
                // Without the Web Share API the clipboard is the only route, so a refusal is
                // written to the console.
                navigator.clipboard.writeText(text).catch(
                    function(e) { console.error("cellwright: clipboard refused: " + e); });
            }
        },
        text.c_str());
}

void WebHost::copy(const std::string& text) {
    cw::log("web host: copyToPasteboard");
    // UTF8ToString makes a JavaScript string during the call, so the pointer need not outlive it
    // even though the write finishes later. Where the browser offers no clipboard object, nothing
    // is copied.
    EM_ASM(
        {
            const text = UTF8ToString($0);
            if (navigator.clipboard) {
                navigator.clipboard.writeText(text).catch(
                    function(e) { console.error("cellwright: clipboard refused: " + e); });
            }
        },
        text.c_str());
}
