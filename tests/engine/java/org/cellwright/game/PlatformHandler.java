package org.cellwright.game;

import java.util.ArrayList;
import java.util.List;

// Test double of the host's bridge class: records every call, answers queries from a flag,
// and calls back into native code.
public class PlatformHandler {
    private static final List<String> calls = new ArrayList<>();
    private static boolean answer = false;

    public static void loadRewardAd() { calls.add("loadRewardAd"); }
    public static void setBannerAdVisible(boolean visible) { calls.add("setBannerAdVisible " + visible); }
    public static void shareGame(String text) { calls.add("shareGame " + codePoints(text)); }
    public static void flagAndNumber(boolean flag, int number) {
        calls.add("flagAndNumber " + flag + " " + number);
    }
    public static boolean isPad() {
        calls.add("isPad");
        return answer;
    }
    public static boolean isBangsScreen() { return !answer; }
    public static void broken() { throw new IllegalStateException("thrown on purpose"); }
    public static boolean brokenQuery() { throw new IllegalStateException("thrown on purpose"); }

    // Calls from Java into our native side.
    public static native void rewardAdHandle(boolean success, int value);
    public static native void nativeText(String text);
    public static void deliverReward(boolean success, int value) { rewardAdHandle(success, value); }
    public static void deliverText(String text) { nativeText(text); }
    // "\uD83C\uDF89 ok" with an unpaired surrogate in front.
    public static void deliverOddText() { nativeText("\uDC00\uD83C\uDF89 ok"); }

    // For the test's own use through plain JNI.
    public static void setAnswer(boolean value) { answer = value; }
    public static String takeCalls() {
        String all = String.join("|", calls);
        calls.clear();
        return all;
    }
    public static void loadLibrary(String path) { System.load(path); }

    private static String codePoints(String text) {
        StringBuilder sb = new StringBuilder();
        text.codePoints().forEach(cp -> sb.append(sb.length() == 0 ? "" : ",").append(Integer.toHexString(cp)));
        return sb.toString();
    }
}
