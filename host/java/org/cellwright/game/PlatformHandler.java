package org.cellwright.game;

/**
 * The host's side of the game's bridge: libcellwright.so calls these static methods (by name
 * and JNI signature, given with each) from the game's thread, the thread that calls
 * {@link NativeLib#nativeFrame}. A method the host leaves out is skipped by the game and a
 * query it leaves out answers false, so a host may start from this class and fill in what
 * its platform offers. Every body here is that default: nothing happens, queries say no.
 *
 * <p>Calls must return quickly: show a view or start a request, then answer later where an
 * answer is needed ({@link #rewardAdHandle}).
 */
public class PlatformHandler {
    protected PlatformHandler() {}

    // --- ads

    /** Shows or hides the banner. {@code (Z)V} */
    public static void setBannerAdVisible(boolean visible) {}

    /** Starts loading a reward video, so that one is ready when asked for. {@code ()V} */
    public static void loadRewardAd() {}

    /**
     * Shows the reward video. The host must answer once, later, on the game's thread, with
     * {@link #rewardAdHandle}: {@code true} when the player watched it to the end. {@code ()V}
     */
    public static void showRewardAd() {}

    /** Starts loading a full-screen ad. {@code ()V} */
    public static void loadInterstitialAd() {}

    /** Shows the full-screen ad loaded before, if any. {@code ()V} */
    public static void showInterstitialAd() {}

    /**
     * The outcome of {@link #showRewardAd}, delivered to the game. Bound by the library when
     * it is loaded; call it on the game's thread. {@code (ZI)V}
     */
    public static native void rewardAdHandle(boolean success, int value);

    // --- the device

    /** A short vibration (a wrong number, when the player allows it). {@code ()V} */
    public static void showVibrate() {}

    /** True on a tablet-sized screen: the game lays out for a tablet. {@code ()Z} */
    public static boolean isPad() { return false; }

    /** True when the screen has a notch or cut-out at the top. {@code ()Z} */
    public static boolean isBangsScreen() { return false; }

    // --- sharing and the pasteboard

    /** True to offer Share on the pause panel. {@code ()Z} */
    public static boolean isShowShareBtn() { return false; }

    /** Shares the text (the game's code line and a link) with the platform's share sheet. {@code (Ljava/lang/String;)V} */
    public static void shareGame(String text) {}

    /**
     * Puts the text (a game's code) on the platform's pasteboard. When the host has this
     * method, Copy code uses it instead of the engine's clipboard. {@code (Ljava/lang/String;)V}
     */
    public static void copyToPasteboard(String text) {}

    /** True when the host can print (the pause panel then offers Print). {@code ()Z} */
    public static boolean isShowPrintBtn() { return false; }

    // --- rating, web site, privacy

    /** True to offer "Rate the game". {@code ()Z} */
    public static boolean isShowRateGame() { return false; }

    /** Opens the store page to rate the game. {@code ()V} */
    public static void rateGame() {}

    /** True to offer the game's web site. {@code ()Z} */
    public static boolean isShowWebSite() { return false; }

    /** True when the player must see the privacy notice before playing. {@code ()Z} */
    public static boolean isNeedPrivacy() { return false; }

    /** Shows the privacy policy. {@code ()V} */
    public static void showPrivacy() {}

    /** Shows the user agreement. {@code ()V} */
    public static void showUserAgreement() {}

    // --- leaving

    /**
     * Back on the main screen: the host asks the player whether to leave (and calls
     * {@link #exitGame} or does nothing). {@code ()V}
     */
    public static void showExitView() {}

    /** The game has ended: the host closes its activity or window. {@code ()V} */
    public static void exitGame() {}
}
