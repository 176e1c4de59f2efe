/*
 * Plays a list of parsed commands against the running game, turning them into touches, keys, host
 * answers and checks, with frames run in between. Game time moves only through frame(), which
 * polls events, keeps the window's pace if asked to and steps the Director. Checks and text
 * lookups take a new NodeDump when they need one, so they see the tree as the last frame or input
 * left it. The run ends at the first command that fails, and a quit seen while polling ends it
 * without an error.
 */
#include "app/ScriptDriver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/DesktopHost.h"
#include "app/MemoryReport.h"
#include "app/NodeDump.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/ZnTextManager.h"
#include "screens/ScreenRouter.h"

namespace {

constexpr int kTouchId = 0;  // the id the mouse's touches carry

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

ScriptDriver::ScriptDriver(DesktopHost* host, bool paced) : host_(host), paced_(paced) {}

namespace {

// A steady clock does not jump when the system time is set. Its starting point is arbitrary, so
// only differences between two readings mean anything.
double wallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

void ScriptDriver::pace() {
    const double now = wallSeconds();
    if (nextFrameAt_ > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
    }
    // On time, the next deadline counts from the last one, so the rhythm does not drift; when
    // late, it counts from now, so lost frames are not made up in a burst. With a deadline of
    // 10.000, arriving at 9.990 sleeps 10 ms and sets 10.017; arriving at 10.050 does not sleep
    // and sets 10.067.
    nextFrameAt_ = std::max(now, nextFrameAt_) + FRAME_SECONDS;
}

bool ScriptDriver::frame(bool draw, float dt) {
    cw::Director* director = cw::Director::getInstance();
    // Events are polled before the pacing sleep and the step, so a quit takes effect without
    // running another frame. quit_ keeps it for callers that ignore the return value.
    if (!director->pollEvents()) {
        quit_ = true;
        return false;
    }
    if (paced_) {
        pace();
    }
    director->stepFrame(dt, draw || paced_);
    return true;
}

// Returns false every time, so a case can record the reason and clear `ok` in one statement.
bool ScriptDriver::fail(const Command& command, const std::string& why) {
    error_ = "script line " + std::to_string(command.line) + ": " + why;
    cw::logError("%s", error_.c_str());
    return false;
}

// Tests the state as it is now and runs no frame. Without a running scene the dump has no nodes,
// so text is never found and ExpectNoText holds.
bool ScriptDriver::holds(const Command& command) const {
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    switch (command.op) {
        case Op::WaitForText:
        case Op::ExpectText:
            return NodeDump(scene).hasVisibleText(command.text);
        case Op::ExpectNoText:
            return !NodeDump(scene).hasVisibleText(command.text);
        case Op::WaitForScene:
        case Op::ExpectScene:
            return scene != nullptr && scene->getClassName() == command.text;
        case Op::ExpectClipboard: {
            // SDL hands over a buffer that the caller must free, so the comparison comes before
            // SDL_free.
            char* clip = SDL_GetClipboardText();
            const bool same = clip != nullptr && command.text == clip;
            SDL_free(clip);
            return same;
        }
        default:
            return true;
    }
}

int ScriptDriver::run(const std::vector<Command>& commands) {
    cw::Director* director = cw::Director::getInstance();
    error_.clear();
    quit_ = false;
    // The first scene enters on the first frame.
    if (!frame()) {
        return 0;
    }
    for (const Command& c : commands) {
        bool ok = true;
        switch (c.op) {
            case Op::Tap:
                // Both halves of the tap are dispatched before the frame, so the game does not
                // update between them. Hold is the command that lets frames pass while the touch
                // is down.
                director->dispatchTouchBegan(kTouchId, c.point);
                director->dispatchTouchEnded(kTouchId, c.point);
                frame();
                break;
            case Op::TapText: {
                cw::Vec2 point;
                // Searched once, with no waiting: a label that appears a frame later needs a
                // waitfor line first.
                if (!NodeDump(director->getRunningScene()).findVisibleText(c.text, point)) {
                    ok = fail(c, "tap text " + quoted(c.text) + ": no visible label shows it");
                    break;
                }
                director->dispatchTouchBegan(kTouchId, point);
                director->dispatchTouchEnded(kTouchId, point);
                frame();
                break;
            }
            case Op::TapKey: {
                const std::string text = ZnTextManager::getInstance()->getStringByName(c.text);
                cw::Vec2 point;
                // An empty text is refused before the search, as it would match a visible label
                // that shows nothing.
                if (text.empty() ||
                    !NodeDump(director->getRunningScene()).findVisibleText(text, point)) {
                    ok = fail(c, "tap key " + c.text + ": no visible label shows " + quoted(text));
                    break;
                }
                director->dispatchTouchBegan(kTouchId, point);
                director->dispatchTouchEnded(kTouchId, point);
                frame();
                break;
            }
            case Op::Open: {
                ScreenArgs args;
                // The command carries the screen and the mode as plain ints, which are cast back
                // to their enums here.
                args.mode = static_cast<SUDOKU_MODE>(c.mode);
                if (!ScreenRouter::shared().open(static_cast<Screen>(c.screen), args)) {
                    ok = fail(c, "open: the screen could not be built");
                    break;
                }
                frame();
                break;
            }
            case Op::Press:
                // The touch stays down after this command, through the frames of later ones, until
                // a release line ends it.
                director->dispatchTouchBegan(kTouchId, c.point);
                frame();
                break;
            case Op::Move:
                director->dispatchTouchMoved(kTouchId, c.point);
                frame();
                break;
            case Op::Release:
                director->dispatchTouchEnded(kTouchId, c.point);
                frame();
                break;
            case Op::Key:
                director->dispatchKey(c.key, true, c.modifiers);
                director->dispatchKey(c.key, false, c.modifiers);
                frame();
                break;
            case Op::Pad:
                director->dispatchPadButton(c.pad, true);
                director->dispatchPadButton(c.pad, false);
                frame();
                break;
            case Op::PadStick:
                // For this command `point` is the direction of the push, not a place on the
                // screen. The return to the middle goes out before the frame.
                director->dispatchPadStick(c.point.x, c.point.y);
                director->dispatchPadStick(0.f, 0.f);
                frame();
                break;
            case Op::Hold: {
                // Down, frames for the time given, up: a long press.
                director->dispatchTouchBegan(kTouchId, c.point);
                // Rounded to the nearest whole frame: 0.5 s is 30 frames, and 0.005 s is none.
                const long frames = std::lround(c.seconds / FRAME_SECONDS);
                for (long i = 0; i < frames && frame(false); ++i) {
                }
                // Sent even when a quit cuts the loop short, so the touch does not stay down.
                director->dispatchTouchEnded(kTouchId, c.point);
                frame();
                break;
            }
            case Op::Wait: {
                const long frames = std::lround(c.seconds / FRAME_SECONDS);
                // Asks for drawing on the last frame alone: of 3 frames, the one with i = 2. A
                // wait of 0 runs no frame.
                for (long i = 0; i < frames && frame(i + 1 == frames); ++i) {
                }
                break;
            }
            case Op::Sleep: {
                // The game's clock keeps up with the wall clock, however long a frame takes
                // (a window's loop does the same, a quarter second at most a frame).
                const double end = wallSeconds() + c.seconds;
                double last = wallSeconds();
                for (;;) {
                    // In a window frame() already calls pace(). Calling it here too would push the
                    // deadline on twice a frame and halve the frame rate.
                    if (!paced_) {
                        pace();
                    }
                    const double now = wallSeconds();
                    if (now >= end) {
                        break;
                    }
                    // The step is the real time since the previous round, capped so that a long
                    // stall is not passed on whole: a gap of 0.4 s steps the game by 0.25 s.
                    const auto dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
                    last = now;
                    if (!frame(false, dt)) {
                        break;
                    }
                }
                break;
            }
            case Op::WaitForText:
            case Op::WaitForScene: {
                const long frames = std::lround(c.seconds / FRAME_SECONDS);
                long i = 0;
                // The condition is tested before each frame, so one that already holds costs no
                // frame. The limit counts frames, not wall time: 10 s is 600 frames, which
                // headless may pass much faster.
                while (!holds(c) && i < frames && frame(false)) {
                    ++i;
                }
                // Tested once more because the loop may have stopped on its frame count. A quit
                // during the wait is not reported as a failure; the check after the switch ends
                // the run.
                if (!quit_ && !holds(c)) {
                    ok = fail(c, "waitfor " +
                                     std::string(c.op == Op::WaitForText ? "text " : "scene ") +
                                     quoted(c.text) + ": not seen within " +
                                     std::to_string(c.seconds) + " s");
                }
                break;
            }
            case Op::Resize:
                director->setFrameSize(c.width, c.height);
                frame();
                break;
            case Op::Memory: {
                std::string why;
                // Memory, screenshot and dump run no frame, so they record the state the previous
                // command left.
                if (!MemoryReport::appendTo(c.text, why)) {
                    ok = fail(c, "memory: " + why);
                }
                break;
            }
            case Op::Screenshot:
                if (!director->saveScreenshot(c.text)) {
                    ok = fail(c, "screenshot: cannot write '" + c.text + "'");
                }
                break;
            case Op::Dump: {
                std::string why;
                if (!NodeDump(director->getRunningScene()).writeFile(c.text, why)) {
                    ok = fail(c, "dump: " + why);
                }
                break;
            }
            case Op::HostReward:
                // Without a host the command fails instead of being skipped. The answer is tried
                // next, and a frame runs only if it was taken.
                if (host_ == nullptr) {
                    ok = fail(c, "host reward: no desktop host (--host none)");
                } else if (!host_->answerRewardAd(c.yes)) {
                    ok = fail(c, "host reward: no reward ad is showing");
                } else {
                    frame();
                }
                break;
            case Op::HostExit:
                if (host_ == nullptr) {
                    ok = fail(c, "host exit: no desktop host (--host none)");
                } else if (!host_->answerExitView(c.yes)) {
                    ok = fail(c, "host exit: no exit view is showing");
                } else {
                    frame();
                }
                break;
            case Op::ExpectText:
                // The expect commands check once and at once; something that needs more frames to
                // show up calls for waitfor.
                if (!holds(c)) {
                    ok = fail(c, "expect text " + quoted(c.text) + ": no visible label shows it");
                }
                break;
            case Op::ExpectNoText:
                if (!holds(c)) {
                    ok = fail(c, "expect notext " + quoted(c.text) + ": a visible label shows it");
                }
                break;
            case Op::ExpectScene:
                if (!holds(c)) {
                    cw::Scene* scene = director->getRunningScene();
                    ok = fail(c, "expect scene " + c.text + ": the running scene is " +
                                     (scene != nullptr ? scene->getClassName() : "none"));
                }
                break;
            case Op::ExpectClipboard:
                if (!holds(c)) {
                    ok = fail(c, "expect clipboard " + quoted(c.text) + ": the clipboard differs");
                }
                break;
            case Op::Quit:
                return 0;
        }
        if (!ok) {
            return 1;
        }
        // Most cases above ignore what frame() returns, so a quit during a command is noticed
        // here, before the next one starts.
        if (quit_) {
            cw::log("script: the game quit at line %d", c.line);
            return 0;
        }
    }
    return 0;
}
