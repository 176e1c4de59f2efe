/*
 * Runs the main loop: it polls SDL events, advances timers and actions, switches scenes and draws
 * a frame when something changed. Events become touches and keys in design units, with y upwards,
 * and go to the focus manager or the event dispatcher. Scene calls change just the stack;
 * applySceneChange() later makes its top the running scene. needsRedraw_ ties input, timing and
 * drawing together: handlers set it and advanceFrame() takes it, so an idle loop can sleep.
 * Drawing goes to an offscreen frame, a frame texture or the window's own pixels, depending on
 * what createWindow() set up.
 */
#include "engine/platform/Director.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/WindowFit.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/RenderContext.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusManager.h"

namespace cw {

namespace {

// The longest sleep of an idle loop: SDL's wait does not end on a signal, so a quit signal
// is seen within this time.
constexpr double kIdleWaitSeconds = 1.0;

}  // namespace

// The open controllers and the last position of the left stick. All pads share one stickX/stickY
// pair: an axis event changes one of the two, while dispatchPadStick() needs both.
struct Director::Gamepads {
    // By SDL joystick instance id.
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> open;
    float stickX = 0.f;  // the left stick, -1..1
    float stickY = 0.f;

    ~Gamepads() {
        for (auto& [id, pad] : open) {
            SDL_GameControllerClose(pad);
        }
    }
};

// Owns the SDL objects of one window or one headless frame. Headless mode draws into `frame`, an
// accelerated window into `target`, and a software window into its own pixels with `target` null.
// createWindow() fills a local Display and hands it over on success, so an early return there
// frees whatever was made so far.
struct Director::Display {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Headless: a software renderer on a one-pixel surface, drawing into `frame`, its
    // target for good. A new size replaces only the frame; the renderer and the textures
    // uploaded to it stay.
    SDL_Surface* offscreen = nullptr;
    SDL_Texture* frame = nullptr;
    bool headless = false;
    // A software window draws straight into the window's pixels, which stay between
    // frames; an accelerated one into this texture, copied to the window each frame.
    bool softwareWindow = false;
    // Made once as large as the display (the window's frame in its top left) and again
    // only when the window outgrows it: SDL's OpenGL renderers keep a framebuffer for
    // every target size they have seen, and the last texture attached to each with it.
    SDL_Texture* target = nullptr;
    int targetWidth = 0;
    int targetHeight = 0;
    int frameWidth = 0;  // the window's pixels last drawn
    int frameHeight = 0;

    // The order matters: textures belong to the renderer, and the renderer draws on the surface or
    // the window. SDL_DestroyRenderer() frees its remaining textures, so destroying one after it
    // would touch freed memory.
    ~Display() {
        if (target != nullptr) {
            SDL_DestroyTexture(target);
        }
        if (frame != nullptr) {
            SDL_DestroyTexture(frame);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
            detail::rendererDestroyed();
        }
        if (offscreen != nullptr) {
            SDL_FreeSurface(offscreen);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }
};

namespace {

constexpr int kHeadlessWidth = 540;
constexpr int kHeadlessHeight = 1170;
// The mouse has touch id 0; pollEvents() numbers fingers from 1, so the two cannot collide.
constexpr int kMouseTouchId = 0;
// SDL's software blitters are quickest into this layout.
constexpr Uint32 kOffscreenFormat = SDL_PIXELFORMAT_ARGB8888;

struct FrameCapacity {
    int width = 0;
    int height = 0;
};

// A frame texture for a window of w x h pixels: as large as its display (in pixels) or the
// window, whichever is larger, within what the renderer can make.
FrameCapacity frameCapacity(SDL_Window* window, SDL_Renderer* renderer, int w, int h) {
    FrameCapacity cap{w, h};
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_Rect bounds;
    const int index = SDL_GetWindowDisplayIndex(window);
    // Display bounds and window size are in screen units while w and h are pixels, so the ratio w
    // / windowW converts. An 800 unit wide window of 1600 pixels on a 1920 unit wide display gives
    // 1920 * 1600 / 800 = 3840 pixels. The product is taken in 64 bits to keep it from
    // overflowing. When SDL cannot tell the bounds, the capacity stays at the window's own size.
    if (index >= 0 && SDL_GetDisplayBounds(index, &bounds) == 0 && windowW > 0 && windowH > 0) {
        cap.width = std::max(w, static_cast<int>(static_cast<long long>(bounds.w) * w / windowW));
        cap.height = std::max(h, static_cast<int>(static_cast<long long>(bounds.h) * h / windowH));
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        if (info.max_texture_width > 0) {
            // The outer max wins over the renderer's limit: a texture smaller than the window
            // could not hold its frame. With w = 800, a display of 5000 pixels and a limit of
            // 4096, the width is 4096.
            cap.width = std::max(w, std::min(cap.width, info.max_texture_width));
        }
        if (info.max_texture_height > 0) {
            cap.height = std::max(h, std::min(cap.height, info.max_texture_height));
        }
    }
    return cap;
}

// A frame of that size made the renderer's target; null (SDL says why) when it cannot be.
SDL_Texture* headlessFrame(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* frame =
        SDL_CreateTexture(renderer, kOffscreenFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    // The frame stays the render target after this returns. Headless drawing relies on that, as
    // drawFrame() and writeFrame() switch targets just for Display::target.
    if (frame != nullptr && SDL_SetRenderTarget(renderer, frame) != 0) {
        SDL_DestroyTexture(frame);
        return nullptr;
    }
    return frame;
}

KeyCode keyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        // SDLK_AC_BACK is the system's back key, as on Android, so it shares a code with Escape.
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::Control;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_F1:
            return KeyCode::F1;
        default:
            break;
    }
    // Needs Digit0 to Digit9, and A to Z below, to be consecutive in KeyCode. SDLK_7 lies 7 after
    // SDLK_0 and so gives Digit0 + 7.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    return KeyCode::Other;
}

std::optional<PadButton> padButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        default:
            // Buttons without a PadButton give nothing, and pollEvents() then drops the event.
            return std::nullopt;
    }
}

// Held down, these keys go on moving (the focus, the board's selection, pages).
bool isRepeatingKey(KeyCode key) {
    // pollEvents() asks this for key repeats. A held arrow is dispatched again and again, while a
    // held Enter or Space arrives as a single press, so a button is not triggered repeatedly.
    switch (key) {
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::Tab:
        case KeyCode::PageUp:
        case KeyCode::PageDown:
            return true;
        default:
            return false;
    }
}

KeyModifiers modifiersFromSdl(Uint16 mod) {
    // Each KMOD mask covers the left and the right key, so either one sets the flag; hence a test
    // against zero and not for equality with the mask.
    return {.ctrl = (mod & KMOD_CTRL) != 0,
            .shift = (mod & KMOD_SHIFT) != 0,
            .alt = (mod & KMOD_ALT) != 0};
}

}  // namespace

// Gives callers outside the same mapping that pollEvents() applies to key events.
KeyCode Director::keyCodeFromSdl(int sdlKeycode) { return keyFromSdl(sdlKeycode); }
KeyModifiers Director::keyModifiersFromSdl(int sdlKeymod) {
    return modifiersFromSdl(static_cast<Uint16>(sdlKeymod));
}

namespace {

bool ensureVideo() {
    // Video may have been started already, and then neither the hints nor the init are repeated.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Mouse events are the touches on a desktop; fingers come as finger events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The hints are set before this, so that they hold from the first event and the first texture
    // on. With both mouse and touch translation off, one press does not arrive twice, once as a
    // mouse and once as a finger.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        logError("Director: SDL video cannot start: %s", SDL_GetError());
        return false;
    }
    return true;
}

// GL_RENDERER of the current OpenGL context; empty when there is none.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    // A name can be asked for only while a context is current, so createWindow() calls this after
    // making the renderer. Without a context, or without glGetString, the answer is an empty text.
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return "";
    }
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// SDL reads these attributes when it creates an OpenGL window and its context, so this has to run
// before SDL_CreateWindow(). Set later, they would not change a window that exists.
void applyGLAttributes() {
    const Application::GLContextAttrs a = Application::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    // SDL takes multisampling as two settings: whether there is a sample buffer, and how many
    // samples it has. A count of 4 sets 1 and 4; a count of 0 turns both off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
}

}  // namespace

Director* Director::getInstance() {
    // Lives for the process: nodes anywhere may still point at its managers at exit.
    static Director* director = makeRef<Director>().detach();
    return director;
}

// The managers exist from here on, before there is a window, so scenes, timers and listeners can
// be set up first and ticked without a display.
Director::Director()
    : renderer_(std::make_unique<Renderer>()),
      scheduler_(Scheduler::create()),
      actionManager_(ActionManager::create()),
      dispatcher_(EventDispatcher::create()),
      focus_(FocusManager::create()) {}

// Defined here and not in the header because the unique_ptr members need the full Gamepads and
// Display types to destroy them.
Director::~Director() = default;

// --- display ---

bool Director::hasWindow() const { return display_ != nullptr; }

bool Director::isHeadless() const { return display_ != nullptr && display_->headless; }

bool Director::createWindow(const std::string& title) {
    WindowOptions options;
    options.title = title;
    return createWindow(options);
}

bool Director::createWindow(const WindowOptions& options) {
    // A second call keeps the window there is and ignores its options; destroyWindow() has to come
    // first for new ones to count.
    if (display_) {
        return true;
    }
    if (!ensureVideo()) {
        return false;
    }
    auto display = std::make_unique<Display>();
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreenDriver = driver != nullptr && (std::strcmp(driver, "dummy") == 0 ||
                                                       std::strcmp(driver, "offscreen") == 0);
    // True when SDL chose a driver that shows nothing although a visible window was wanted. If
    // SDL_VIDEODRIVER is set, the choice counts as deliberate and the start goes on.
    noDisplay_ = !options.headless && offscreenDriver && std::getenv("SDL_VIDEODRIVER") == nullptr;
    if (noDisplay_) {
        // SDL fell back to drawing nowhere: a window was asked for, and nobody would see it.
        log("Director: no display (SDL video driver %s)", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The dummy driver counts as headless even when the options do not ask for it. The "offscreen"
    // driver does not: without options.headless it goes through the window branch below.
    display->headless =
        options.headless || (driver != nullptr && std::strcmp(driver, "dummy") == 0);
    // The displays' usable areas, for a first window and a stored one.
    std::vector<WindowFit::Rect> usable;
    // SDL_GetNumVideoDisplays() is negative on failure; the loop then does not run and
    // WindowFit::fit() gets an empty list.
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(d, &r) == 0) {
            usable.push_back({r.x, r.y, r.w, r.h});
        }
    }
    const double aspect = designSize_.width / designSize_.height;
    WindowFit::Stored stored;
    stored.has = options.restored;
    stored.x = options.x;
    stored.y = options.y;
    stored.w = options.width;
    stored.h = options.height;
    if (display->headless) {
        // Width and height fall back separately: a width of 800 with no height gives 800x1170. A
        // restored size replaces both with what WindowFit makes of it.
        int w = options.width > 0 ? options.width : kHeadlessWidth;
        int h = options.height > 0 ? options.height : kHeadlessHeight;
        if (options.restored) {
            const WindowFit::Result fit = WindowFit::fit(usable, stored, aspect);
            w = fit.frame.w;
            h = fit.frame.h;
        }
        // The surface is one pixel because nothing is meant to be seen on it; SDL's software
        // renderer just needs one to exist. It has to outlive the renderer, which keeps drawing
        // through it.
        display->offscreen = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, kOffscreenFormat);
        display->renderer =
            display->offscreen ? SDL_CreateSoftwareRenderer(display->offscreen) : nullptr;
        if (display->renderer == nullptr) {
            logError("Director: no software renderer: %s", SDL_GetError());
            return false;
        }
        display->frame = headlessFrame(display->renderer, w, h);
        if (display->frame == nullptr) {
            logError("Director: cannot make a %dx%d offscreen frame: %s", w, h, SDL_GetError());
            return false;
        }
    } else {
        // A size asked on the command line is taken as it is; the first window fits its
        // display; a stored one is kept inside today's displays.
        const bool sized = options.width > 0 && options.height > 0 && !options.restored;
        const WindowFit::Result fit =
            WindowFit::fit(usable, sized ? WindowFit::Stored{} : stored, aspect);
        // The size a first start would get, kept as a fallback in case SDL refuses the asked or
        // stored size.
        const WindowFit::Result first = WindowFit::fit(usable, WindowFit::Stored{}, aspect);
        int w = sized ? options.width : fit.frame.w;
        int h = sized ? options.height : fit.frame.h;
        int x = sized ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : fit.frame.x;
        int y = sized ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : fit.frame.y;
        RendererChoice::Facts facts =
            RendererChoice::probe(options.software ? RendererChoice::Ask::Software
                                  : options.opengl ? RendererChoice::Ask::OpenGL
                                                   : RendererChoice::Ask::Either);
        // The hint may come from the program or from the environment variable of the same purpose.
        // decide() works on plain facts, so it is copied in as text, empty when unset.
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        facts.renderDriver = asked != nullptr ? asked : "";
        const RendererChoice choice = RendererChoice::decide(facts);
        const bool software = choice.software;
        // A software window loads no OpenGL driver at all: a much smaller and quicker start.
        const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (software ? 0u : static_cast<Uint32>(SDL_WINDOW_OPENGL));
        if (software) {
            // Otherwise SDL shows the window's pixels through an OpenGL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        } else {
            applyGLAttributes();
        }
        display->window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
        // Retried only when the size differs from the first size, since asking for the same window
        // again would fail the same way. x, y, w and h are overwritten so that the later fallback
        // and the log use the new values.
        if (display->window == nullptr && (w != first.frame.w || h != first.frame.h)) {
            logWarning("Director: no %dx%d window (%s); opening one of the first size", w, h,
                       SDL_GetError());
            w = first.frame.w;
            h = first.frame.h;
            x = first.frame.x;
            y = first.frame.y;
            display->window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
        }
        // Second fallback: the context attributes may be what the driver refused, so they are
        // reset and the window is opened without the OpenGL flag. SDL_CreateRenderer() then picks
        // what it needs.
        if (display->window == nullptr && !software) {
            log("Director: no window with the asked drawing context (%s); trying the defaults",
                SDL_GetError());
            SDL_GL_ResetAttributes();
            display->window =
                SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags & ~SDL_WINDOW_OPENGL);
        }
        if (display->window != nullptr) {
            if (!options.iconPath.empty()) {
                if (SDL_Surface* icon = IMG_Load(options.iconPath.c_str())) {
                    SDL_SetWindowIcon(display->window, icon);
                    // SDL keeps its own copy of the icon, so the loaded surface can go at once. A
                    // missing icon is logged and does not stop the start.
                    SDL_FreeSurface(icon);
                } else {
                    log("Director: no window icon from %s", options.iconPath.c_str());
                }
            }
            // Full screen wins when both flags are set. The desktop kind keeps the display's
            // current mode instead of changing its resolution.
            if (options.fullScreen) {
                SDL_SetWindowFullscreen(display->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (options.maximised) {
                SDL_MaximizeWindow(display->window);
            }
        }
        if (display->window == nullptr) {
            logError("Director: cannot open a window: %s", SDL_GetError());
            return false;
        }
        // Index -1 lets SDL take the first driver that supports the flags. If no accelerated one
        // works, the next call passes no flags and accepts whatever SDL offers, perhaps a software
        // one.
        display->renderer = SDL_CreateRenderer(
            display->window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
        if (display->renderer == nullptr && !software) {
            log("Director: no accelerated renderer (%s); using any", SDL_GetError());
            display->renderer = SDL_CreateRenderer(display->window, -1, 0);
        }
        if (display->renderer == nullptr) {
            logError("Director: no renderer: %s", SDL_GetError());
            return false;
        }
        if (!software) {
            // OpenGL on a software rasterizer: the software renderer does better.
            facts.glRenderer = glRendererName();
            // The same decision as before, now with the OpenGL renderer's name, which could not be
            // known until a context existed. Its answer may turn to software although the first
            // one was OpenGL.
            const RendererChoice seen = RendererChoice::decide(facts);
            if (seen.software) {
                log("Director: %s; the software renderer instead", seen.reason.c_str());
                // The first window and its renderer are closed before the second attempt, so the
                // two are never open together. display_ is still null here, which lets the inner
                // call past its first check. Once that call settles on software, it skips this
                // block and does not repeat it.
                display.reset();
                WindowOptions again = options;
                again.software = true;
                again.opengl = false;
                return createWindow(again);
            }
            log("Director: OpenGL (%s)", seen.reason.c_str());
        } else {
            log("Director: the software renderer (%s)", choice.reason.c_str());
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(display->renderer, &info) == 0) {
            log("Director: window %dx%d, renderer %s", w, h, info.name);
            // Also true for a renderer that cannot draw into textures, since the frame texture
            // would be impossible. drawFrame() reads this to choose between the two ways of
            // drawing.
            display->softwareWindow = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                                      (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0;
        }
    }
    // SDL's default for lines and fills is no blending, which would ignore their alpha.
    // drawFrame() turns blending off for its copy and has to restore this mode.
    SDL_SetRenderDrawBlendMode(display->renderer, SDL_BLENDMODE_BLEND);
    display_ = std::move(display);
    if (!display_->headless) {
        // Until the window says otherwise: the restored size and place.
        placement_.x = options.restored ? options.x : 0;
        placement_.y = options.restored ? options.y : 0;
        placement_.maximised = options.maximised;
        placement_.fullScreen = options.fullScreen;
    }
    // A new renderer holds nothing of an earlier frame, so comparing with one would leave parts
    // undrawn.
    renderer_->forgetLastFrame();
    // Has to follow the move into display_, which it reads. It replaces the values set above with
    // the real window's, but leaves size and place alone when the window is full screen or
    // maximised.
    rememberPlacement();
    if (!display_->headless) {
        enableGamepads();
    }
    return true;
}

void Director::rememberPlacement() {
    if (!display_ || display_->window == nullptr) {
        return;
    }
    // Keeps the size and place of the plain window, so that leaving full screen or a later start
    // can return to them. Minimised changes nothing, and full screen or maximised changes just the
    // two flags.
    const Uint32 flags = SDL_GetWindowFlags(display_->window);
    if ((flags & SDL_WINDOW_MINIMIZED) != 0) {
        return;  // the state it is restored to stays
    }
    placement_.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    placement_.maximised = !placement_.fullScreen && (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (placement_.fullScreen || placement_.maximised) {
        return;  // the size and place out of it stay
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(display_->window, &x, &y);
    // The outer frame's corner, which is where a window manager puts a new window.
    int top = 0;
    int left = 0;
    // SDL gives the position of the window's content. With content at (108, 130) and borders of 8
    // on the left and 30 on top, the stored corner is (100, 100). Without this step a restored
    // window would creep by the border size at each start. Where borders are unknown they count as
    // 0.
    if (SDL_GetWindowBordersSize(display_->window, &top, &left, nullptr, nullptr) != 0) {
        top = left = 0;
    }
    placement_.x = x - left;
    placement_.y = y - top;
    SDL_GetWindowSize(display_->window, &placement_.width, &placement_.height);
}

void Director::destroyWindow() {
    // Textures uploaded to the renderer go with it. The managers and the scene stack stay, so
    // createWindow() can be called again and the running scene goes on.
    display_.reset();
    renderer_->forgetLastFrame();
    touches_.clear();
}

void Director::invalidateFrame() {
    // Both steps are needed: needsRedraw_ makes advanceFrame() draw at all, and forgetting the
    // last frame makes the renderer draw everything and not just the differences.
    renderer_->forgetLastFrame();
    needsRedraw_ = true;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy,
                                       float minVisibleHeight) {
    // Refusing these sizes keeps later divisions by the design size, here and in createWindow(),
    // from dividing by zero. The earlier size and policy stay in force.
    if (width <= 0.f || height <= 0.f) {
        logWarning("Director::setDesignResolutionSize: %gx%g is not a size; ignored", width,
                   height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    minVisibleHeight_ = minVisibleHeight > 0.f ? minVisibleHeight : 0.f;
}

Size Director::getFrameSizeInPixels() const {
    // Without a display the design size stands in for pixels, and getPixelsPerUnit() answers 1, so
    // layout code gets usable numbers before a window opens.
    if (!display_) {
        return designSize_;
    }
    const Display& d = *display_;
    // While a texture is the target, SDL reports the texture's size as the output size. A
    // 1920x1080 texture may hold an 800x600 frame, and the scale has to follow the 800x600.
    if (d.target != nullptr && SDL_GetRenderTarget(d.renderer) == d.target) {
        // Drawing into the frame texture, which may be larger than the window.
        return Size(static_cast<float>(d.frameWidth), static_cast<float>(d.frameHeight));
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

float Director::getPixelsPerUnit() const {
    if (!display_) {
        return 1.f;
    }
    const Size px = getFrameSizeInPixels();
    if (px.width <= 0.f || px.height <= 0.f) {
        return 1.f;
    }
    switch (policy_) {
        case ResolutionPolicy::FixedHeight:
            return px.height / designSize_.height;
        case ResolutionPolicy::ShowAll:
            // The smaller scale, so that the whole design fits. A 400x800 design in 800x1200
            // pixels has the scales 2 and 1.5; 1.5 is taken and the visible width grows to about
            // 533 units.
            return std::min(px.width / designSize_.width, px.height / designSize_.height);
        case ResolutionPolicy::FixedWidth:
            break;
    }
    const float byWidth = px.width / designSize_.width;
    // Keeps at least minVisibleHeight_ units visible in a low window. With a design width of 540,
    // a frame of 1080x1170 and a minimum of 960, the scale by width is 2, but 1170 / 960 = 1.21875
    // is smaller and wins. The visible area is then about 886x960 units. A minimum of 0 turns this
    // off.
    return minVisibleHeight_ > 0.f ? std::min(byWidth, px.height / minVisibleHeight_) : byWidth;
}

Size Director::getVisibleSize() const {
    if (!display_) {
        return designSize_;
    }
    const Size px = getFrameSizeInPixels();
    const float ppu = getPixelsPerUnit();
    // The policies keep one side of the design or fit it whole, so the result can be larger or
    // smaller than the design size on the other side. Layout should use this and not the design
    // size.
    return Size(px.width / ppu, px.height / ppu);
}

void Director::setFrameSize(int widthPixels, int heightPixels) {
    if (!display_ || widthPixels <= 0 || heightPixels <= 0) {
        return;
    }
    if (display_->headless) {
        int w = 0;
        int h = 0;
        // The old size is kept so that the frame can be made again if the new size is refused.
        // Resizing to the current size keeps the frame as it is.
        SDL_QueryTexture(display_->frame, nullptr, nullptr, &w, &h);
        if (w != widthPixels || h != heightPixels) {
            // The old frame goes first, so that the two are never held at once.
            SDL_SetRenderTarget(display_->renderer, nullptr);
            SDL_DestroyTexture(display_->frame);
            display_->frame = headlessFrame(display_->renderer, widthPixels, heightPixels);
            if (display_->frame == nullptr) {
                logWarning("Director::setFrameSize: %s", SDL_GetError());
                display_->frame = headlessFrame(display_->renderer, w, h);
                if (display_->frame == nullptr) {
                    return;
                }
            }
        }
    } else {
        SDL_SetWindowSize(display_->window, widthPixels, heightPixels);
    }
    // Runs before the event, so that a redraw is due even if no listener changes anything. For a
    // real window SDL may report the size again through pollEvents(), so listeners should cope
    // with a repeat.
    invalidateFrame();
    dispatcher_->dispatchCustomEvent(EVENT_WINDOW_RESIZED);
}

void Director::dispatchMouseWheel(const Vec2& location, float delta) {
    // Listeners get a pointer to this local, valid only during the call; one that needs the values
    // later has to copy them.
    MouseWheel wheel{location, delta};
    dispatcher_->dispatchCustomEvent(EVENT_MOUSE_WHEEL, &wheel);
}

void Director::raiseWindow() {
    if (!display_ || display_->window == nullptr) {
        return;
    }
    SDL_Window* window = display_->window;
    SDL_ShowWindow(window);
    // Raising does not bring back a minimised window, so it is restored first. The redraw is asked
    // for because the window may have been covered or hidden.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window);
    }
    SDL_RaiseWindow(window);
    needsRedraw_ = true;
}

void Director::toggleFullScreen() {
    if (!display_ || display_->window == nullptr) {
        return;
    }
    // The desktop full screen flag contains the plain full screen bit, so this test finds both
    // kinds. placement_ is left alone here; it follows when SDL's window events reach
    // pollEvents().
    const bool full = (SDL_GetWindowFlags(display_->window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(display_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarning("Director: full screen: %s", SDL_GetError());
    }
}

bool Director::saveScreenshot(const std::string& path) {
    if (!display_) {
        log("Director::saveScreenshot: no window");
        return false;
    }
    // A scene set just before the call shows in the picture without waiting for a tick. The frame
    // is then drawn in full and not presented, and no time passes in the scene.
    applySceneChange();
    drawFrame(false, true);
    return writeFrame(path);
}

bool Director::saveFrame(const std::string& path) {
    if (!display_) {
        log("Director::saveFrame: no window");
        return false;
    }
    // Writes the pixels of the last drawn frame as they are, without drawing. saveScreenshot() is
    // the one that draws first.
    return writeFrame(path);
}

bool Director::writeFrame(const std::string& path) {
    Display& d = *display_;
    // SDL reads from the current render target. Between frames that is the window, so the frame
    // texture has to be set again for an accelerated window. In headless mode `frame` is the
    // target already.
    if (d.target != nullptr) {
        SDL_SetRenderTarget(d.renderer, d.target);
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    // The texture can be larger than the window, and the part beyond the frame is not picture. A
    // 1920x1080 texture with an 800x600 frame gives an 800x600 file.
    if (d.target != nullptr && d.frameWidth > 0 && d.frameHeight > 0) {
        w = std::min(w, d.frameWidth);
        h = std::min(h, d.frameHeight);
    }
    const SDL_Rect area{0, 0, w, h};
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which suits a writer that
    // takes plain bytes. The unique_ptr frees the surface on every return and does nothing when it
    // is null.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
    const bool read = shot && SDL_RenderReadPixels(d.renderer, &area, SDL_PIXELFORMAT_RGBA32,
                                                   shot->pixels, shot->pitch) == 0;
    if (d.target != nullptr) {
        // Back to the window before any return, or the next SDL_RenderPresent() and size query
        // would meet the texture.
        SDL_SetRenderTarget(d.renderer, nullptr);
    }
    if (!read) {
        logError("Director::saveScreenshot: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    std::string why;
    if (!PngWriter::write(path, shot->w, shot->h, static_cast<const unsigned char*>(shot->pixels),
                          shot->pitch, why)) {
        logError("Director::saveScreenshot: cannot write '%s': %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

// --- scenes ---

void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (!stack_.empty()) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    // Just records the scene; onEnter() runs in the next applySceneChange(), so this is allowed
    // before a window or a loop exists.
    stack_.push_back(scene);
}

void Director::replaceScene(const RefPtr<Scene>& scene) {
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    if (stack_.empty()) {
        stack_.push_back(scene);
    } else {
        // Swaps the top alone: scenes below it stay. The replaced scene stays alive through
        // running_ until applySceneChange() has let it exit, so a scene can replace itself from
        // its own callback.
        stack_.back() = scene;
    }
}

void Director::pushScene(const RefPtr<Scene>& scene) {
    if (!scene) {
        log("Director::pushScene: null scene");
        return;
    }
    stack_.push_back(scene);
}

void Director::popScene() {
    // The last scene cannot be popped, as the loop would be left with nothing to show. end() is
    // the call that empties the stack.
    if (stack_.size() <= 1) {
        log("Director::popScene: only one scene on the stack; nothing to pop");
        return;
    }
    stack_.pop_back();
}

void Director::popToRootScene() {
    if (stack_.size() > 1) {
        stack_.resize(1);
    }
}

void Director::applySceneChange() {
    // Compares the stack's top with the running scene, so several changes between two calls count
    // as one. After replaceScene(A) and replaceScene(B) in one callback, A is neither entered nor
    // cleaned up.
    Scene* top = stack_.empty() ? nullptr : stack_.back().get();
    if (top == running_.get()) {
        return;
    }
    // Holds the old scene through its own exit and cleanup, since the stack may have released it
    // already.
    RefPtr<Scene> old = running_;
    running_ = stack_.empty() ? nullptr : stack_.back();
    // Touches in progress belong to the old scene.
    for (auto& t : touches_) {
        dispatcher_->dispatchTouchCancelled(t.get());
    }
    touches_.clear();
    if (old) {
        if (old->isRunning()) {
            old->onExit();
        }
        // A scene that was pushed over is still on the stack: it exits but is not cleaned up, and
        // enters again when the scenes above it are popped. One that left the stack is cleaned up.
        if (std::find(stack_.begin(), stack_.end(), old) == stack_.end()) {
            old->cleanup();
        }
    }
    // The old scene has exited before the new one enters, so the two do not run together. A change
    // asked for in onEnter() waits for the next call.
    if (running_ && !running_->isRunning()) {
        running_->onEnter();
    }
    needsRedraw_ = true;
}

// --- frame loop ---

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0.0) {
        logWarning("Director::setAnimationInterval: %g is not a frame time; ignored", seconds);
        return;
    }
    interval_ = seconds;
}

void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }
void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::tick(float dt) {
    // Before the updates, so that a scene set since the last frame has entered when its timers and
    // actions first run.
    applySceneChange();
    if (!paused_) {
        // Calls and actions are what changes a scene between events.
        if (scheduler_->update(dt) > 0 || actionManager_->hasRunningActions()) {
            needsRedraw_ = true;
        }
        // The check for running actions comes before this update, so an action that ends in it
        // still gets its final state drawn. Pausing skips timers and actions, but scene changes go
        // on.
        actionManager_->update(dt);
    }
    // Changes asked for during this frame's calls show in this frame.
    applySceneChange();
    ++frames_;
}

bool Director::drawFrame(bool present, bool full) {
    // Returns true only if something was drawn: without a display, or when the renderer found no
    // difference, the answer is false and drawnFrames_ stays.
    if (!display_) {
        return false;
    }
    Display& d = *display_;
    SDL_Renderer* sdl = d.renderer;
    // An accelerated window draws into the texture because its own buffers need not keep the last
    // frame after a present, and drawing just the changed parts needs the rest to be there.
    if (d.window != nullptr && !d.softwareWindow) {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        // A window can report a zero size, and SDL cannot make a texture with an empty side.
        w = std::max(1, w);
        h = std::max(1, h);
        // The texture is replaced when the window outgrows it and kept when it shrinks. From
        // 800x600 in a 1920x1080 texture, growing to 1600x900 needs no new one.
        if (d.target == nullptr || w > d.targetWidth || h > d.targetHeight) {
            if (d.target != nullptr) {
                SDL_DestroyTexture(d.target);
            }
            const FrameCapacity cap = frameCapacity(d.window, sdl, w, h);
            d.target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         cap.width, cap.height);
            // The display-sized texture may be too much to allocate, so one of exactly the
            // window's size is tried.
            if (d.target == nullptr && (cap.width != w || cap.height != h)) {
                d.target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, w, h);
            }
            SDL_QueryTexture(d.target, nullptr, nullptr, &d.targetWidth, &d.targetHeight);
            full = true;
            if (d.target == nullptr) {
                logWarning("Director: no frame texture (%s); drawing every frame in full",
                           SDL_GetError());
                d.softwareWindow = true;
            }
        }
        // A new frame size moves everything, so nothing of the last frame can be reused even if
        // the texture stays.
        if (w != d.frameWidth || h != d.frameHeight) {
            d.frameWidth = w;
            d.frameHeight = h;
            full = true;
        }
        if (d.target != nullptr) {
            // Has to come before the calls for scale and visible size below:
            // getFrameSizeInPixels() sees the texture as target and answers the frame's size
            // instead of the texture's.
            SDL_SetRenderTarget(sdl, d.target);
        }
    }
    if (d.target != nullptr) {
        renderer_->beginFrame(sdl, getPixelsPerUnit(), getVisibleSize().height, d.frameWidth,
                              d.frameHeight);
    } else {
        renderer_->beginFrame(sdl, getPixelsPerUnit(), getVisibleSize().height);
    }
    if (running_) {
        running_->visit(*renderer_, AffineTransform::IDENTITY);
        const Size visible = getVisibleSize();
        // Drawn after the scene, so that the focus ring lies on top, and inside the same frame, so
        // that its changes are found like those of any node.
        focus_->drawRing(*renderer_, running_.get(), Rect(Vec2::ZERO, visible), getPixelsPerUnit());
    }
    renderer_->endFrame();
    std::vector<Renderer::PixelRect> changed;
    // Fills `changed` with the rectangles it drew, or answers false when the frame equals the last
    // one. With `full` set, the comparison is overruled.
    const bool drew = renderer_->drawFrame(full, changed);
    if (d.target != nullptr) {
        SDL_SetRenderTarget(sdl, nullptr);
    }
    if (!drew) {
        return false;
    }
    if (d.target != nullptr) {
        // The frame replaces the window's pixels. With blending on, its alpha would mix it with
        // whatever the buffer held before. Just the frame's corner of the texture is copied, and
        // the blend mode is restored after it for the next frame.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(d.target, SDL_BLENDMODE_NONE);
        const SDL_Rect shown{0, 0, d.frameWidth, d.frameHeight};
        SDL_RenderCopy(sdl, d.target, &shown, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }
    // Sent after drawing and before presenting, also when `present` is false, as for a screenshot.
    dispatcher_->dispatchCustomEvent(EVENT_AFTER_DRAW);
    if (present && d.window != nullptr) {
        // SDL queues drawing commands. The flush makes the renderer carry them out, so that the
        // pixels are in the window's surface before the rectangles are shown. If either step
        // fails, the whole window is presented instead.
        if (d.target == nullptr && SDL_RenderFlush(sdl) == 0) {
            // Only the rectangles drawn go to the screen.
            std::vector<SDL_Rect> rects;
            for (const auto& r : changed) {
                rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
            }
            if (SDL_UpdateWindowSurfaceRects(d.window, rects.data(),
                                             static_cast<int>(rects.size())) != 0) {
                SDL_RenderPresent(sdl);
            }
        } else {
            SDL_RenderPresent(sdl);
        }
    }
    ++drawnFrames_;
    return true;
}

void Director::stepFrame(float dt, bool draw) {
    if (dt < 0.f) {
        dt = 0.f;
    }
    // Switches the clock to manual and leaves it so: from here on time moves just by the steps
    // given. The clock advances before the tick, so code that reads it during the frame sees the
    // new time.
    Clock::setManual(true);
    Clock::advance(dt);
    tick(dt);
    if (draw) {
        // Draws without asking needsRedraw_, unlike advanceFrame(). drawFrame() still does nothing
        // visible when the frame is unchanged.
        drawFrame(true, false);
        needsRedraw_ = false;
    }
}

bool Director::advanceFrame(float dt) {
    tick(std::max(dt, 0.f));
    if (!needsRedraw_ || !display_) {
        return false;
    }
    // Cleared before drawing and not after, so that a redraw asked for while drawing, as by a
    // listener of EVENT_AFTER_DRAW, is kept for the next pass.
    needsRedraw_ = false;
    return drawFrame(true, false);
}

int Director::mainLoop() {
    beginLoop();
    for (;;) {
        const LoopPass pass = loopPass();
        if (pass.quit) {
            break;
        }
        if (!pass.idle) {
            if (pass.wait > 0.0) {
                // Rounds down to whole milliseconds: with 12.6 ms left it sleeps 12, so that the
                // frame is not late.
                SDL_Delay(static_cast<Uint32>(pass.wait * 1000.0));
            }
            continue;
        }
        // Nothing moves: a sound device left open wakes its thread for every buffer.
        AudioEngine::closeWhenQuiet();
        // Rounds up, so that the loop does not wake just before a timed call and spin: 0.0004 s
        // becomes 1 ms.
        const int ms = std::max(1, static_cast<int>(std::ceil(pass.wait * 1000.0)));
        // A null event leaves what arrived in the queue, where the next pollEvents() finds it. Any
        // event ends the wait early.
        SDL_WaitEventTimeout(nullptr, ms);
        loopSlept(pass.wait);
    }
    return 0;
}

void Director::beginLoop() {
    // Clears a quit left by an earlier end(), so that a loop can run again. Starting the time here
    // keeps the setup before the loop out of the first frame's step.
    quit_ = false;
    loopLast_ = Clock::nowSeconds();
    loopSlept_ = 0.0;
}

Director::LoopPass Director::loopPass() {
    LoopPass pass;
    if (!pollEvents()) {
        pass.quit = true;
        return pass;
    }
    if (!animating_) {
        // Stopped (in the background): only events, now and then.
        loopLast_ = Clock::nowSeconds();
        pass.idle = true;
        pass.wait = kIdleWaitSeconds;
        return pass;
    }
    // The limit below is 0.25 s plus the planned sleep. After a 3 s stall without a sleep the step
    // is 0.25 s; after a planned sleep of 1 s that took 1.01 s it is the full 1.01 s. A clock that
    // went back gives 0.
    const double start = Clock::nowSeconds();
    // A long stall (a debugger, a slow disk) counts as one frame, not a jump; a planned
    // sleep counts in full, so that timed calls come on time.
    const double dt = std::clamp(start - loopLast_, 0.0, 0.25 + loopSlept_);
    loopLast_ = start;
    advanceFrame(static_cast<float>(dt));
    const double spent = Clock::nowSeconds() - start;
    loopSlept_ = 0.0;
    // A negative value stands for no call to wait for, as when paused; 0 means the scheduler wants
    // the next frame, so the loop keeps its frame rate.
    const double next = paused_ ? -1.0 : scheduler_->getSecondsToNextCall();
    const bool moving =
        needsRedraw_ || next == 0.0 || (!paused_ && actionManager_->hasRunningActions());
    if (moving) {
        // The work already done counts towards the frame: with an interval of 16 ms and 4 ms
        // spent, 12 ms are left. A frame that took longer is followed at once by the next.
        pass.wait = std::max(0.0, interval_ - spent);
        return pass;
    }
    // Nothing moves: wait for an event or the next call.
    pass.idle = true;
    // A call due in 0.3 s gives 0.3; one due in 5 s gives 1, after which the loop looks again.
    // With no call due it also waits 1 s.
    pass.wait = next < 0.0 ? kIdleWaitSeconds : std::min(next, kIdleWaitSeconds);
    return pass;
}

void Director::end() {
    quit_ = true;
    // An empty stack makes applySceneChange() exit and clean up the running scene at once, while
    // the managers still exist. The loop itself ends when pollEvents() next reports quit_.
    stack_.clear();
    applySceneChange();
}

// --- input ---

Touch* Director::findTouch(int id) {
    for (auto& t : touches_) {
        if (t->getId() == id) {
            return t.get();
        }
    }
    return nullptr;
}

void Director::dispatchTouchBegan(int id, const Vec2& p) {
    needsRedraw_ = true;
    // A touch that begins after a scene change belongs to the new scene, so the change is made
    // first. It also cancels the old touches before this one joins the list.
    applySceneChange();
    if (Touch* old = findTouch(id)) {
        // A second begin with the same id means that the end of the first was missed. Cancelling
        // it lets its listener finish and keeps ids unique in touches_.
        dispatcher_->dispatchTouchCancelled(old);
        touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                      [id](const auto& t) { return t->getId() == id; }),
                       touches_.end());
    }
    RefPtr<Touch> touch = Touch::create(id, p);
    touches_.push_back(touch);
    // The focus ring is for keys and pads; a touch hides it.
    focus_->setRingShown(false);
    dispatcher_->dispatchTouchBegan(running_.get(), touch.get());
}

void Director::dispatchTouchMoved(int id, const Vec2& p) {
    needsRedraw_ = true;
    // An unknown id is ignored. That happens when a scene change cancelled the touch while the
    // finger or button stayed down.
    if (Touch* t = findTouch(id)) {
        t->moveTo(p);
        dispatcher_->dispatchTouchMoved(t);
    }
}

void Director::dispatchTouchEnded(int id, const Vec2& p) {
    needsRedraw_ = true;
    // Holds a reference of its own, since the erase below drops the list's. The touch leaves the
    // list before the dispatch, so a listener that changes the scene does not get it cancelled as
    // well.
    RefPtr<Touch> t(findTouch(id));
    if (!t) {
        return;
    }
    touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
    t->moveTo(p);
    dispatcher_->dispatchTouchEnded(t.get());
}

void Director::dispatchTouchCancelled(int id, const Vec2& p) {
    needsRedraw_ = true;
    RefPtr<Touch> t(findTouch(id));
    if (!t) {
        return;
    }
    // As for an ended touch: off the list first, then told, so that it is reported finished once.
    touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
    t->moveTo(p);
    dispatcher_->dispatchTouchCancelled(t.get());
}

void Director::dispatchKey(KeyCode key, bool pressed, KeyModifiers modifiers) {
    needsRedraw_ = true;
    applySceneChange();
    // Keeps the scene alive during the call, as a key handler may call end() or change scenes.
    RefPtr<Scene> scene = running_;
    // The focus manager has the first say; a key it uses up does not reach the dispatcher's
    // listeners.
    if (focus_->handleKey(scene.get(), key, pressed, modifiers)) {
        return;
    }
    dispatcher_->dispatchKey(scene.get(), key, pressed, modifiers);
}

KeyCode Director::keyCodeOfPadButton(PadButton button) {
    switch (button) {
        case PadButton::A:
            return KeyCode::PadA;
        case PadButton::B:
        case PadButton::Back:
            // B and Back both act as the back key, which Escape gives on a keyboard. The
            // directions become arrows, so focus and scenes need no code of their own for pads.
            return KeyCode::Back;
        case PadButton::X:
            return KeyCode::PadX;
        case PadButton::Y:
            return KeyCode::PadY;
        case PadButton::Start:
            return KeyCode::PadStart;
        case PadButton::LeftShoulder:
            return KeyCode::PadLeftShoulder;
        case PadButton::RightShoulder:
            return KeyCode::PadRightShoulder;
        case PadButton::Up:
            return KeyCode::Up;
        case PadButton::Down:
            return KeyCode::Down;
        case PadButton::Left:
            return KeyCode::Left;
        case PadButton::Right:
            return KeyCode::Right;
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new button is not handled.
    return KeyCode::Other;
}

void Director::dispatchPadButton(PadButton button, bool pressed) {
    dispatchKey(keyCodeOfPadButton(button), pressed);
}

void Director::dispatchPadStick(float x, float y) {
    // Each axis holds at most one arrow; past half way presses it, under a third lets go.
    auto axis = [this](float value, KeyCode& held, KeyCode low, KeyCode high) {
        // The gap between a half and a third stops a stick near the threshold from flickering. On
        // the x axis 0.6 presses Right, 0.4 keeps it held and 0.3 lets it go. A jump from 0.6 to
        // -0.6 releases Right and presses Left in one call.
        const KeyCode want = value <= -0.5f ? low : value >= 0.5f ? high : KeyCode::None;
        const bool release = held != KeyCode::None && std::fabs(value) < 1.f / 3.f;
        if (held != KeyCode::None && (release || (want != KeyCode::None && want != held))) {
            const KeyCode was = held;
            // The held key is updated before the dispatch, here and below, so a handler that leads
            // back to this method does not release or press the same arrow twice.
            held = KeyCode::None;
            dispatchKey(was, false);
        }
        if (held == KeyCode::None && want != KeyCode::None) {
            held = want;
            dispatchKey(want, true);
        }
    };
    // stickX_ and stickY_ hold the arrow pressed on each axis, not a position. SDL's y axis grows
    // downwards, so negative values mean Up.
    axis(x, stickX_, KeyCode::Left, KeyCode::Right);
    axis(y, stickY_, KeyCode::Up, KeyCode::Down);
}

bool Director::enableGamepads() {
    // Safe to repeat: the subsystem starts once, and later calls just answer true. Until this
    // succeeds pads_ is null, and the gamepad methods do nothing with devices.
    if (!pads_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            log("Director: no gamepads: %s", SDL_GetError());
            return false;
        }
        pads_ = std::make_unique<Gamepads>();
        // Those already plugged in arrive as SDL_CONTROLLERDEVICEADDED too.
    }
    return true;
}

int Director::getGamepadCount() const { return pads_ ? static_cast<int>(pads_->open.size()) : 0; }

void Director::openGamepad(int deviceIndex) {
    if (!pads_ || SDL_IsGameController(deviceIndex) == SDL_FALSE) {
        return;
    }
    // A device index shifts as devices come and go, while the instance id stays with one
    // connection, so the list is kept by id. A device reported twice is opened once.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto& [open, pad] : pads_->open) {
        if (open == id) {
            return;
        }
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        log("Director: gamepad %d cannot open: %s", deviceIndex, SDL_GetError());
        return;
    }
    pads_->open.emplace_back(id, pad);
    log("Director: gamepad \"%s\" plugged in", SDL_GameControllerName(pad));
}

void Director::closeGamepad(int instanceId) {
    if (!pads_) {
        return;
    }
    auto& open = pads_->open;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->first == instanceId) {
            SDL_GameControllerClose(it->second);
            open.erase(it);
            log("Director: a gamepad was unplugged");
            // The erase made the iterator invalid, so the loop has to stop here.
            break;
        }
    }
    // Arrows held by a stick that is gone are let go.
    dispatchPadStick(0.f, 0.f);
}

void Director::startTextInput() { SDL_StartTextInput(); }
void Director::stopTextInput() { SDL_StopTextInput(); }

void Director::dispatchTextInput(const std::string& utf8) {
    needsRedraw_ = true;
    // The pointer leads into the caller's text and is valid only during the call. The cast is
    // there because the event carries a non-const pointer; listeners must not write through it.
    dispatcher_->dispatchCustomEvent(EVENT_TEXT_INPUT, const_cast<char*>(utf8.c_str()));
}

void Director::enterBackground() {
    // Several events report the same move to the background, so the flag lets the first act and
    // ignores the others. enterForeground() mirrors this.
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    // With an Application its callback decides what stops; without one the animation is stopped
    // here. The event goes out after either.
    if (Application* app = Application::getInstance()) {
        app->applicationDidEnterBackground();
    } else {
        stopAnimation();
    }
    dispatcher_->dispatchCustomEvent(EVENT_BACKGROUND);
}

void Director::enterForeground() {
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    if (Application* app = Application::getInstance()) {
        app->applicationWillEnterForeground();
    } else {
        startAnimation();
    }
    dispatcher_->dispatchCustomEvent(EVENT_FOREGROUND);
}

bool Director::pollEvents() {
    // The signal's flag is looked at here, once per pass, so a quit signal takes effect at the
    // next poll.
    if (Application::isQuitSignalled()) {
        quit_ = true;
    }
    // Runs before the check for SDL events, so a hook works even when SDL's events were not
    // started.
    if (pollHook_) {
        pollHook_();
    }
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return !quit_;
    }
    // Window points to design units.
    auto toDesign = [this](int x, int y) {
        float sx = 1.f;
        float sy = 1.f;
        // Mouse positions are in window units, frames in pixels. In a window of 400x800 units and
        // 800x1600 pixels at 2 pixels per unit, the point (100, 200) becomes x = 100 * 2 / 2 = 100
        // and y = 800 - 200 * 2 / 2 = 600. The flip is needed because SDL counts y from the top.
        if (display_ && display_->window != nullptr) {
            int ww = 0;
            int wh = 0;
            SDL_GetWindowSize(display_->window, &ww, &wh);
            const Size px = getFrameSizeInPixels();
            if (ww > 0 && wh > 0) {
                sx = px.width / static_cast<float>(ww);
                sy = px.height / static_cast<float>(wh);
            }
        }
        const float ppu = getPixelsPerUnit();
        return Vec2(x * sx / ppu, getVisibleSize().height - y * sy / ppu);
    };
    auto fingerToDesign = [this](float nx, float ny) {
        // Finger positions come as fractions of the window, so no pixel scale is needed: (0.25,
        // 0.25) in a visible area of 400x800 gives (100, 600).
        const Size v = getVisibleSize();
        return Vec2(nx * v.width, (1.f - ny) * v.height);
    };
    // SDL's finger ids have 64 bits. The low 30 are kept and 1 is added, so the result fits an
    // int, is positive and leaves 0 to the mouse.
    auto fingerId = [](SDL_FingerID f) { return 1 + static_cast<int>(f & 0x3fffffff); };

    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_WINDOWEVENT) {
            invalidateFrame();  // shown, exposed, resized...
        }
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                // Either event of the pair leads here, and so does minimising below;
                // enterBackground() ignores the repeats.
                enterBackground();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                enterForeground();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    enterBackground();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    enterForeground();
                    // After restoring, the window has its plain size again, which
                    // rememberPlacement() skipped while it was minimised.
                    rememberPlacement();
                } else if (e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    rememberPlacement();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    rememberPlacement();
                    dispatcher_->dispatchCustomEvent(EVENT_WINDOW_RESIZED);
                } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                    rememberPlacement();
                }
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0;
                int my = 0;
                // The wheel event is used for its turn only, so the pointer's position is asked
                // for separately.
                SDL_GetMouseState(&mx, &my);
                // The precise value carries parts of a step, as from a touchpad; where it is 0 the
                // whole steps are used. A flipped direction is negated, so listeners see one sign
                // for the same turn.
                const float turn =
                    e.wheel.preciseY != 0.f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
                dispatchMouseWheel(toDesign(mx, my),
                                   e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -turn : turn);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes up from touches are skipped, since the finger events
                // below report the same press.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    dispatchTouchBegan(kMouseTouchId, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without the left button is hovering and is no touch.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK)) {
                    dispatchTouchMoved(kMouseTouchId, toDesign(e.motion.x, e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    dispatchTouchEnded(kMouseTouchId, toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                dispatchTouchBegan(fingerId(e.tfinger.fingerId),
                                   fingerToDesign(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                dispatchTouchMoved(fingerId(e.tfinger.fingerId),
                                   fingerToDesign(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                dispatchTouchEnded(fingerId(e.tfinger.fingerId),
                                   fingerToDesign(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
                // F11 is taken here and its press does not reach the scene. A repeat of it falls
                // to the next test, which drops it, so holding F11 toggles once.
                if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                    toggleFullScreen();
                } else if (e.key.repeat == 0 || isRepeatingKey(keyFromSdl(e.key.keysym.sym))) {
                    dispatchKey(keyFromSdl(e.key.keysym.sym), true,
                                modifiersFromSdl(e.key.keysym.mod));
                }
                break;
            case SDL_KEYUP:
                // Releases are sent for each key, also when focus or scene has changed since the
                // press, so a handler can meet a release without its press.
                dispatchKey(keyFromSdl(e.key.keysym.sym), false,
                            modifiersFromSdl(e.key.keysym.mod));
                break;
            case SDL_TEXTINPUT:
                dispatchTextInput(e.text.text);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device `which` is a device index, for a removed one the instance
                // id, hence the two kinds of parameter.
                openGamepad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                closeGamepad(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto button = padButtonFromSdl(e.cbutton.button)) {
                    dispatchPadButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (pads_ && (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                              e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
                    // The axis runs from -32768 to 32767. Dividing by 32767 takes the lowest value
                    // slightly below -1, so it is clamped there; the highest gives exactly 1.
                    const float v = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
                    (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? pads_->stickX : pads_->stickY) = v;
                    dispatchPadStick(pads_->stickX, pads_->stickY);
                }
                break;
            case SDL_TEXTEDITING:
                // An input method's composition in progress.
                dispatcher_->dispatchCustomEvent(EVENT_TEXT_EDITING, e.edit.text);
                break;
            default:
                break;
        }
    }
    // The rest of the queue is handled even after a quit event, and the caller then stops before
    // the next frame.
    return !quit_;
}

Scheduler* Director::getScheduler() const { return scheduler_.get(); }
ActionManager* Director::getActionManager() const { return actionManager_.get(); }
EventDispatcher* Director::getEventDispatcher() const { return dispatcher_.get(); }
Renderer* Director::getRenderer() const { return renderer_.get(); }

}  // namespace cw
