/*
 * Forwards game requests to static Java methods on one host class, through three small helpers
 * that differ in what they send and return. Commands ignore the bridge's answer, queries turn a
 * missing answer into false, and text calls refuse an empty string first. No state is kept here,
 * so each query asks the host again.
 */
#include "platform/PlatformHandler.h"

#include "engine/platform/Clipboard.h"
#include "engine/platform/JavaBridge.h"

namespace {

// The signature is a JNI descriptor and has to agree with the arguments: "(Z)V" takes one boolean
// and returns nothing, "()V" takes none.
void callVoid(const char* method, const char* signature, const cw::JavaArgs& args = {}) {
    cw::JavaBridge::callStaticVoidMethod(PlatformHandler::CLASS_PATH, method, signature, args);
}

// False when the host has no such method.
bool callBool(const char* method) {
    return cw::JavaBridge::callStaticBooleanMethod(PlatformHandler::CLASS_PATH, method, "()Z")
        .value_or(false);
}

// The result tells whether the bridge made the call, as the Java method itself returns nothing;
// shareGame() drops it, copyToPasteboard() passes it on.
bool callWithText(const char* method, const std::string& text) {
    if (text.empty()) {
        return false;
    }
    return cw::JavaBridge::callStaticVoidMethod(PlatformHandler::CLASS_PATH, method,
                                                "(Ljava/lang/String;)V", {cw::JavaArg(text)});
}

}  // namespace

void PlatformHandler::setBannerAdVisible(bool visible) {
    callVoid("setBannerAdVisible", "(Z)V", {cw::JavaArg(visible)});
}
void PlatformHandler::loadRewardAd() { callVoid("loadRewardAd", "()V"); }
void PlatformHandler::loadInterstitialAd() { callVoid("loadInterstitialAd", "()V"); }
void PlatformHandler::showInterstitialAd() { callVoid("showInterstitialAd", "()V"); }
void PlatformHandler::showRewardAd() { callVoid("showRewardAd", "()V"); }
void PlatformHandler::showExitView() { callVoid("showExitView", "()V"); }
void PlatformHandler::showVibrate() { callVoid("showVibrate", "()V"); }
bool PlatformHandler::isShowRateGame() { return callBool("isShowRateGame"); }
void PlatformHandler::rateGame() { callVoid("rateGame", "()V"); }
bool PlatformHandler::isShowWebSite() { return callBool("isShowWebSite"); }
bool PlatformHandler::isShowShareBtn() { return callBool("isShowShareBtn"); }
bool PlatformHandler::isShowPrintBtn() { return callBool("isShowPrintBtn"); }
void PlatformHandler::shareGame(const std::string& text) { callWithText("shareGame", text); }
bool PlatformHandler::copyToPasteboard(const std::string& text) {
    return callWithText("copyToPasteboard", text);
}
// The order matters: the system clipboard is tried only after the host refused, so a text is not
// written twice. The empty test comes first because the clipboard would otherwise still be asked
// to take an empty text.
bool PlatformHandler::copyText(const std::string& text) {
    return !text.empty() && (copyToPasteboard(text) || cw::Clipboard::setText(text));
}
bool PlatformHandler::isBangsScreen() { return callBool("isBangsScreen"); }
bool PlatformHandler::isPad() { return callBool("isPad"); }
bool PlatformHandler::isNeedPrivacy() { return callBool("isNeedPrivacy"); }
void PlatformHandler::showPrivacy() { callVoid("showPrivacy", "()V"); }
void PlatformHandler::showUserAgreement() { callVoid("showUserAgreement", "()V"); }
void PlatformHandler::exitGame() { callVoid("exitGame", "()V"); }
