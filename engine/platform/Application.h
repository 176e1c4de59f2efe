// The application object: one per process, made by main() (on the stack) before run().
// run() starts SDL, calls applicationDidFinishLaunching() (where the game creates the
// window, sets the frame rate and design resolution and runs its first scene), then runs
// the frame loop until the window closes.
//
// Background and foreground (SDL's will-enter-background / did-enter-foreground and
// window minimise / restore) call applicationDidEnterBackground() and
// applicationWillEnterForeground(); the defaults stop and restart the frame loop. The
// game overrides them to pause and resume its audio as well.
//
// SIGTERM and SIGINT, once installQuitSignalHandlers() ran, end the frame loop like a
// window close: the handler only sets a flag that the loop reads at its next frame, so
// scenes leave (and save) on the main thread.
#pragma once

namespace cw {

class Application {
public:
    // Bits of the drawing context asked for when a GL backend is used.
    struct GLContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8;
        int depth = 24;
        int stencil = 8;
        int multisamplingCount = 0;
    };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* getInstance();

    // Applies to windows created after the call.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs getGLContextAttrs();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

    // Returns the process exit code.
    int run();

    // Installs the SIGTERM / SIGINT handler (call before SDL starts, so SDL keeps out).
    static void installQuitSignalHandlers();
    // A quit signal arrived since the start (or the last clear).
    [[nodiscard]] static bool isQuitSignalled();
    static void clearQuitSignal();
};

}  // namespace cw
