package org.cellwright.game;

// The game's native part, libcellwright.so. Call everything on one thread: nativeInit once
// before launch, nativeLaunch, then nativeFrame once a frame and the input methods as events
// come.
public final class NativeLib {
    public static final int KEY_BACK = 6;
    public static final int KEY_ENTER = 35;
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private NativeLib() {}

    // Writes a debug line to the log and creates the application object, deleting an
    // earlier one.
    public static native void nativeInit();
    // Asset and data folders (null for the defaults), view pixels (0 x 0: the engine's
    // choice), headless: draw offscreen with no window.
    public static native boolean nativeLaunch(String assetsDir, String dataDir, int width,
                                              int height, boolean headless);
    // One frame of dt seconds; false once the game asked to quit.
    public static native boolean nativeFrame(float dt);
    // (x, y): fractions of the view from its top-left corner.
    public static native boolean nativeTouch(int action, int id, float x, float y);
    public static native boolean nativeKey(int keyCode, boolean pressed);
    public static native void nativeBackground(boolean inBackground);
    // The running scene's nodes as JSON: {"scene", "nodes": [...]}.
    public static native String nativeDump();
    public static native boolean nativeScreenshot(String path);
    // The last call: ends the game and deletes the application object.
    public static native void nativeShutdown();
}
