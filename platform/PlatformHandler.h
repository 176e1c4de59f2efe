// Calls into the host's Java layer: each operation calls the static method of the same
// name on the class org/cellwright/game/PlatformHandler through the engine's bridge. With
// no host (or no such method) a call does nothing and a query answers false.
#pragma once

#include <string>

class PlatformHandler {
public:
    PlatformHandler() = delete;

    static constexpr const char* CLASS_PATH = "org/cellwright/game/PlatformHandler";

    static void setBannerAdVisible(bool visible);  // (Z)V
    static void loadRewardAd();                    // ()V
    static void loadInterstitialAd();              // ()V
    static void showInterstitialAd();              // ()V
    // The host answers later through rewardAdHandle (see RewardManager).
    static void showRewardAd();    // ()V
    static void showExitView();    // ()V
    static void showVibrate();     // ()V
    static bool isShowRateGame();  // ()Z
    static void rateGame();        // ()V
    static bool isShowWebSite();   // ()Z
    static bool isShowShareBtn();  // ()Z
    // The game can write a puzzle's PDF where the player finds it (desktop hosts).
    static bool isShowPrintBtn();  // ()Z
    // An empty text does not reach the host.
    static void shareGame(const std::string& text);  // (Ljava/lang/String;)V
    // True when the host took the text.
    static bool copyToPasteboard(const std::string& text);  // (Ljava/lang/String;)V
    // The host's pasteboard when it has one, else the system clipboard; false when neither
    // took the text.
    static bool copyText(const std::string& text);
    static bool isBangsScreen();      // ()Z
    static bool isPad();              // ()Z
    static bool isNeedPrivacy();      // ()Z
    static void showPrivacy();        // ()V
    static void showUserAgreement();  // ()V
    static void exitGame();           // ()V

    // Never reach the host.
    static bool isShowMoreGames() { return false; }
    static void showMoreGames() {}
    static void rateGameInApp() {}
};
