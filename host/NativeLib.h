// The game as a Java host drives it through libcellwright.so (see cellwright_host.h for the
// JNI entries): create the application object, launch it, then one call per frame and per
// input event. Main thread only.
#pragma once

#include <string>

class NativeLib {
public:
    NativeLib() = delete;

    // Writes a debug line to the log and creates the application object, deleting an
    // earlier one first (its audio ends with it).
    static void init();
    // Launches the application made by init(): asset and data folders ("" keeps the
    // defaults), the view in pixels (0 x 0: the engine's choice) and whether to draw
    // offscreen with no window. False when init() was not called, or launching failed.
    static bool launch(const std::string& assetsDir, const std::string& dataDir, int width,
                       int height, bool headless);
    // One frame of dt seconds; false when nothing is launched or the game asked to quit.
    static bool frame(float dt);

    enum TouchAction { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3 };
    // A touch at (x, y) as fractions of the view from its top-left corner. False when
    // nothing is launched or the action is unknown.
    static bool touch(int action, int id, float x, float y);
    // A key of the engine's KeyCode values (6 is back).
    static bool key(int keyCode, bool pressed);
    // The host went to the background (true) or came back.
    static void background(bool inBackground);

    // The running scene's node tree as JSON (the automation driver's dump).
    [[nodiscard]] static std::string dump();
    static bool screenshot(const std::string& path);

    // The last call: removes the scenes, closes the window and deletes the application
    // object. The process does not launch the game again after it.
    static void shutdown();
};
