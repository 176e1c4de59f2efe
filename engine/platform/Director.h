// The director owns the window, the renderer, the scene stack and the frame loop.
//
// Display: a desktop window (resizable, starting at a phone aspect sized to fit the
// screen), or, when SDL's video driver is "dummy" (tests, CI, --headless), SDL's software
// renderer drawing into an offscreen surface of the same size. Nothing above the director
// knows which one runs.
//
// Coordinates: the design resolution with the fixed-width policy: the visible width is
// the design width, the visible height follows the window's aspect ratio. With a least
// visible height, a window wider than that allows keeps the height instead and shows more
// width (a landscape window keeps its content's size).
//
// Scene changes (run, replace, push, pop) take effect at the start of the next frame; the
// scene that leaves gets onExit before the new one gets onEnter.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/PadButton.h"
#include "engine/platform/Scheduler.h"

namespace cw {

class FocusManager;
class Renderer;
class Scene;
class Touch;

enum class ResolutionPolicy { FixedWidth, FixedHeight, ShowAll };

class Director : public Ref {
public:
    // Named events sent through the event dispatcher (custom listeners).
    static constexpr const char* EVENT_BACKGROUND = "cw_director_background";
    static constexpr const char* EVENT_FOREGROUND = "cw_director_foreground";
    // After each frame's drawing, before it is shown.
    static constexpr const char* EVENT_AFTER_DRAW = "cw_director_after_draw";
    // Typed text while text input is on; the user data is the UTF-8 text (const char*).
    static constexpr const char* EVENT_TEXT_INPUT = "cw_director_text_input";
    static constexpr const char* EVENT_TEXT_EDITING = "cw_text_editing";
    // The window's (or the offscreen display's) size changed.
    static constexpr const char* EVENT_WINDOW_RESIZED = "cw_director_window_resized";
    // A turn of the mouse wheel; the user data is a MouseWheel, whose `handled` the first
    // view under the pointer that acts on it sets.
    static constexpr const char* EVENT_MOUSE_WHEEL = "cw_director_mouse_wheel";
    struct MouseWheel {
        Vec2 location;  // design units
        float delta;    // notches, above 0 away from the user (up)
        bool handled = false;
    };

    static Director* getInstance();

    struct WindowOptions {
        std::string title = "Cellwright";
        // Window size in pixels; 0 picks a phone aspect that fits the screen (desktop) or
        // 540 x 1170 (headless).
        int width = 0;
        int height = 0;
        // Force the offscreen software display even when a video driver is available.
        bool headless = false;
        // A window drawn by SDL's software renderer, with no OpenGL context, or one drawn
        // with OpenGL; with neither, OpenGL on a GPU and the software renderer where OpenGL
        // would be a software rasterizer (see RendererChoice). SDL_RENDER_DRIVER also
        // chooses. OpenGL falls back to software when it is missing.
        bool software = false;
        bool opengl = false;
        // Desktop: the last window's size (above) and outer frame's top left, kept inside
        // today's displays and within what a window can be (a stored window).
        bool restored = false;
        int x = 0;
        int y = 0;
        bool maximised = false;
        bool fullScreen = false;
        // A picture file for the window's icon (none when empty or unreadable).
        std::string iconPath;
    };
    // The desktop window's last place and size out of full screen (all 0 before a window).
    struct Placement {
        int x = 0;  // the outer frame's top left
        int y = 0;
        int width = 0;  // the inner size
        int height = 0;
        bool maximised = false;
        bool fullScreen = false;
    };
    [[nodiscard]] Placement getWindowPlacement() const { return placement_; }

    // --- display ---
    [[nodiscard]] bool hasWindow() const;
    // Sends EVENT_MOUSE_WHEEL (the window's wheel, tests and the automation driver).
    void dispatchMouseWheel(const Vec2& location, float delta);
    // Desktop window: full screen on the desktop's resolution, or back (F11).
    void toggleFullScreen();
    // Desktop window: shown, restored if minimised, above the others and focused.
    void raiseWindow();
    // Called at each turn of the main loop's event polling (at least four times a second).
    void setPollHook(std::function<void()> hook) { pollHook_ = std::move(hook); }
    // Creates the window (or the offscreen display); false and logged on failure.
    bool createWindow(const WindowOptions& options);
    bool createWindow(const std::string& title);
    [[nodiscard]] bool isHeadless() const;
    // The last createWindow found no display to show a window on (SDL fell back to drawing
    // offscreen without being asked to).
    [[nodiscard]] bool lacksDisplay() const { return noDisplay_; }
    // `minVisibleHeight` (fixed width only; 0 for none): the visible height never falls
    // below it; the visible width grows instead.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy,
                                 float minVisibleHeight = 0.f);
    [[nodiscard]] float getMinVisibleHeight() const { return minVisibleHeight_; }
    [[nodiscard]] Size getDesignResolutionSize() const { return designSize_; }
    // The visible area in design units (the whole window).
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Size getWinSize() const { return getVisibleSize(); }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // The drawing surface in pixels, and pixels per design unit.
    [[nodiscard]] Size getFrameSizeInPixels() const;
    [[nodiscard]] float getPixelsPerUnit() const;
    // Resizes the window (or the offscreen surface).
    void setFrameSize(int widthPixels, int heightPixels);
    // Writes the current frame as a PNG (draws it first); false and logged on failure.
    bool saveScreenshot(const std::string& path);
    // Writes the frame as it was last drawn, without drawing.
    bool saveFrame(const std::string& path);
    void setDisplayStats(bool on) { displayStats_ = on; }
    [[nodiscard]] bool isDisplayStats() const { return displayStats_; }

    // --- scenes ---
    void runWithScene(const RefPtr<Scene>& scene);
    void replaceScene(const RefPtr<Scene>& scene);
    void pushScene(const RefPtr<Scene>& scene);
    // Ignored (and logged) when only one scene is on the stack.
    void popScene();
    void popToRootScene();
    [[nodiscard]] Scene* getRunningScene() const { return running_.get(); }
    [[nodiscard]] size_t getSceneCount() const { return stack_.size(); }
    // The scene that runs from the next frame on: the running one, unless a change is pending.
    [[nodiscard]] Scene* getTopScene() const {
        return stack_.empty() ? nullptr : stack_.back().get();
    }

    // --- frame loop ---
    void setAnimationInterval(double seconds);
    [[nodiscard]] double getAnimationInterval() const { return interval_; }
    // Stops / restarts ticking and drawing (events are still read).
    void stopAnimation();
    void startAnimation();
    [[nodiscard]] bool isAnimating() const { return animating_; }
    // Pauses the scheduler and actions; drawing goes on.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return paused_; }
    // One frame of dt seconds: scene change, scheduled calls, actions, drawing what changed
    // (unless `draw` is false: a frame nobody looks at). Puts the clock in manual mode and advances
    // it by dt, so tests run deterministically.
    void stepFrame(float dt, bool draw = true);
    // A frame of the window's loop: scene change, scheduled calls and actions as stepFrame,
    // but looked at only when something asked for it (see requestRedraw); true when drawn.
    // The clock is left as it is.
    bool advanceFrame(float dt);
    // The next advanceFrame looks at the scene. Asked for by a scene change, a touch, a key,
    // text input, the window, a scheduled call that ran, and every frame while an action
    // runs.
    void requestRedraw() { needsRedraw_ = true; }
    [[nodiscard]] bool isRedrawRequested() const { return needsRedraw_; }
    // The next frame draws in full (the window's pixels were lost or are stale).
    void invalidateFrame();
    // Frames drawn by advanceFrame and stepFrame. A frame that would look as the last one
    // draws nothing and does not count; one that differs draws only where it differs.
    [[nodiscard]] unsigned getDrawnFrames() const { return drawnFrames_; }
    // Runs frames until end() (or the window closes); returns 0. Between frames with nothing
    // moving it sleeps until the next scheduled call is due or an event comes.
    int mainLoop();
    // What one pass of the loop leaves to its caller: stop, wait for the next frame (the
    // rest of the frame interval), or sleep until an event or `wait` seconds pass.
    struct LoopPass {
        bool quit = false;
        bool idle = false;
        double wait = 0.0;
    };
    // Starts a loop driven pass by pass (mainLoop does so itself; a browser's frame
    // callback calls loopPass instead).
    void beginLoop();
    // One pass: events, then a frame when animating. It never waits: the caller waits as
    // LoopPass says and tells how long an idle wait lasted through loopSlept.
    LoopPass loopPass();
    void loopSlept(double seconds) { loopSlept_ = seconds; }
    // Leaves the loop and removes every scene (exit, cleanup); the display stays so that
    // a new scene can run.
    void end();
    // Closes the window (or the offscreen display); textures upload again to the next one.
    void destroyWindow();
    [[nodiscard]] unsigned getTotalFrames() const { return frames_; }

    // --- input (the window's events; also used by tests and the automation driver) ---
    void dispatchTouchBegan(int id, const Vec2& designPoint);
    void dispatchTouchMoved(int id, const Vec2& designPoint);
    void dispatchTouchEnded(int id, const Vec2& designPoint);
    void dispatchTouchCancelled(int id, const Vec2& designPoint);
    // A key goes to the keyboard focus first, then to the key listeners.
    void dispatchKey(KeyCode key, bool pressed, KeyModifiers modifiers = {});
    // A gamepad button, as a key: the d-pad as the arrows, B as Back, the others as their
    // Pad key codes.
    void dispatchPadButton(PadButton button, bool pressed);
    // A stick's position (-1..1; y below 0 is up, as SDL has it); past half way it presses
    // the arrow of that side, back under a third it lets it go.
    void dispatchPadStick(float x, float y);
    [[nodiscard]] static KeyCode keyCodeOfPadButton(PadButton button);
    // Listens for gamepads from now on (a desktop window does at once): those plugged in
    // and those plugged in later; false when SDL has no game controller support here.
    bool enableGamepads();
    // Gamepads plugged in now.
    [[nodiscard]] int getGamepadCount() const;
    // Text input (an on-screen keyboard on phones): typed text arrives as EVENT_TEXT_INPUT.
    void startTextInput();
    void stopTextInput();
    void dispatchTextInput(const std::string& utf8);
    // The engine key for an SDL key code (Escape and AC Back are KeyCode::Back).
    [[nodiscard]] static KeyCode keyCodeFromSdl(int sdlKeycode);
    // The modifiers held in an SDL modifier state (SDL_Keymod bits).
    [[nodiscard]] static KeyModifiers keyModifiersFromSdl(int sdlKeymod);
    // Reads pending SDL events (window, input, background); false once quit was asked.
    bool pollEvents();

    // Background and foreground: stop / restart the frame loop, tell the Application
    // and send EVENT_BACKGROUND / EVENT_FOREGROUND.
    void enterBackground();
    void enterForeground();

    [[nodiscard]] Scheduler* getScheduler() const;
    [[nodiscard]] ActionManager* getActionManager() const;
    [[nodiscard]] EventDispatcher* getEventDispatcher() const;
    [[nodiscard]] FocusManager* getFocusManager() const { return focus_.get(); }
    [[nodiscard]] Renderer* getRenderer() const;
    // Shared references for nodes, which keep them alive as long as they live.
    [[nodiscard]] const RefPtr<Scheduler>& getSchedulerRef() const { return scheduler_; }
    [[nodiscard]] const RefPtr<ActionManager>& getActionManagerRef() const {
        return actionManager_;
    }
    [[nodiscard]] const RefPtr<EventDispatcher>& getEventDispatcherRef() const {
        return dispatcher_;
    }

    Director();

protected:
    ~Director() override;

private:
    struct Display;
    struct Gamepads;
    void applySceneChange();
    void tick(float dt);
    bool drawFrame(bool present, bool full);
    bool writeFrame(const std::string& path);
    void updateDesignMapping();
    Touch* findTouch(int id);

    std::unique_ptr<Display> display_;
    std::unique_ptr<Gamepads> pads_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionManager> actionManager_;
    RefPtr<EventDispatcher> dispatcher_;
    RefPtr<FocusManager> focus_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    std::vector<RefPtr<Touch>> touches_;
    Size designSize_{1125.f, 2436.f};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float minVisibleHeight_ = 0.f;
    double interval_ = 1.0 / 60.0;
    double loopLast_ = 0.0;
    double loopSlept_ = 0.0;
    bool animating_ = true;
    bool paused_ = false;
    bool quit_ = false;
    bool inBackground_ = false;
    bool displayStats_ = false;
    unsigned frames_ = 0;
    unsigned drawnFrames_ = 0;
    bool needsRedraw_ = true;
    Placement placement_;
    std::function<void()> pollHook_;
    bool noDisplay_ = false;
    void rememberPlacement();
    void openGamepad(int deviceIndex);
    void closeGamepad(int instanceId);
    KeyCode stickX_ = KeyCode::None;  // arrows the stick holds down
    KeyCode stickY_ = KeyCode::None;
};

}  // namespace cw
