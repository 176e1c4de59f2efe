// The automation driver: runs a script of one command a line against the running game.
//
//   tap X Y                  touch began and ended at a design point (origin bottom-left)
//   tap text "T"             the same at the centre of the topmost visible label showing T
//                            (of those whose centre is on the window)
//   tap key KEY              the same for the label showing the text of string key KEY in
//                            the game's language (the same script in every language)
//   press X Y | move X Y | release X Y
//   key back | key NAME      press and release (enter, space, tab, backspace, menu,
//                            left, right, up, down, a-z, 0-9); modifiers held go first:
//                            key ctrl+z, key ctrl+shift+z, key shift+4
//   key tab | shift+tab | home | end | pageup | pagedown | f1 (the keyboard focus)
//   pad BUTTON               a gamepad button pressed and let go (a, b, x, y, back, start,
//                            lb, rb, dpup, dpdown, dpleft, dpright)
//   pad stick left|right|up|down
//                            the left stick pushed that way and back to the middle
//   hold X Y SECONDS         touch down, frames for SECONDS, touch up (a long press)
//   wait SECONDS             frames of 1/60 s (as fast as it can headless, real time in a
//                            window)
//   sleep SECONDS            frames at the window's pace for SECONDS of real time, also
//                            headless, the game's clock moving with the wall clock (for
//                            what runs on the wall clock: files, locks)
//   waitfor text "T" [S] | waitfor scene CLASS [S]
//                            frames until it holds, failing after S seconds (default 10)
//   open SCREEN [SIZE]       shows start, menu, levels, game, help, settings, statistics or
//                            solver (SIZE 4x4, 6x6, 9x9 or 12x12, default 9x9) as the game
//                            opens it, and runs one frame
//   resize W H               the window (headless: the frame) to W x H pixels, then one frame
//   screenshot FILE          PNG of the current frame
//   dump FILE                JSON of the running scene's nodes (see NodeDump)
//   memory FILE              appends one JSON line: resident memory and the caches' sizes
//   host reward ok|fail      the desktop host's answer to the reward ad that is showing
//   host exit yes|no         the answer to the exit view that is showing
//   expect text "T" | expect notext "T" | expect scene CLASS | expect clipboard "T"
//   quit
// Blank lines and lines starting with '#' are skipped. Input and host lines end with one
// frame, so what they cause is on screen for the next line. Headless, a wait or hold draws
// only its last frame, waitfor and sleep none (nobody sees them; a screenshot draws its own). Text
// arguments are quoted
// ("\"" and "\\" inside) or single words; FILE is a path as given.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/PadButton.h"

class DesktopHost;

class ScriptDriver {
public:
    enum class Op {
        Tap,
        TapText,
        TapKey,
        Press,
        Move,
        Release,
        Key,
        Pad,
        PadStick,
        Hold,
        Wait,
        Sleep,
        Open,
        WaitForText,
        WaitForScene,
        Resize,
        Screenshot,
        Dump,
        Memory,
        HostReward,
        HostExit,
        ExpectText,
        ExpectNoText,
        ExpectScene,
        ExpectClipboard,
        Quit,
    };

    struct Command {
        Op op = Op::Quit;
        int line = 0;
        cw::Vec2 point;
        cw::KeyCode key = cw::KeyCode::None;
        cw::KeyModifiers modifiers;
        cw::PadButton pad = cw::PadButton::A;
        double seconds = 0.0;
        std::string text;  // file, text, string key or class name
        bool yes = false;  // ok / yes
        int screen = 0;    // open: a Screen
        int mode = 0;      // open: a SUDOKU_MODE
        int width = 0;     // resize: pixels
        int height = 0;
    };

    static constexpr double MAX_WAIT_SECONDS = 3600.0;
    static constexpr double DEFAULT_WAITFOR_SECONDS = 10.0;
    static constexpr float FRAME_SECONDS = 1.f / 60.f;

    // `host` may be null (--host none). `paced`: frames take real time (a window).
    ScriptDriver(DesktopHost* host, bool paced);

    // Runs the commands on the Director's running scene. 0 when the script ends, quits or
    // the game quits; 1 when an expectation fails or a command cannot be carried out
    // (the reason in getError()).
    int run(const std::vector<Command>& commands);
    [[nodiscard]] const std::string& getError() const { return error_; }

private:
    // One frame of `dt` seconds, drawn when `draw` or in a window; false once the application
    // was asked to quit.
    bool frame(bool draw = true, float dt = FRAME_SECONDS);
    // Waits until the next frame is due at the window's pace.
    void pace();
    bool fail(const Command& command, const std::string& why);
    [[nodiscard]] bool holds(const Command& command) const;

    DesktopHost* host_;
    bool paced_;
    bool quit_ = false;
    double nextFrameAt_ = 0.0;
    std::string error_;
};
