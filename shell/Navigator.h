// How a screen opens another: by naming it. The navigator builds the screen and decides
// whether it is shown over the current one (and comes back with back()) or instead of it, so
// no screen needs to know the others' classes. The screens' router implements it; every
// screen scene carries one.
#pragma once

#include <string>

#include "core/SudokuDefines.h"

namespace cw {
class Node;
}

enum class Screen {
    Start,
    Menu,
    Level,
    Game,
    Help,
    Settings,
    ThemeEditor,
    Solver,
    Statistics,
};

// What a screen is built from, where it needs more than the player data.
struct ScreenArgs {
    SUDOKU_MODE mode = MODE_9X9;  // Solver, and Game with a puzzle: the board size
    int themeId = 0;              // ThemeEditor: the theme to edit
    std::string puzzle;           // Game: a puzzle of the player's own, "0#grid#answer";
                                  // Solver: a game code to open
    std::string moves;            // Game with a puzzle: "cell.number,..." written at the start
};

class Navigator {
public:
    // Builds and shows the screen; false (logged) when it could not be built.
    virtual bool open(Screen screen, const ScreenArgs& args = {}) = 0;
    // Leaves a screen that was opened over another; false (logged) when there is none below.
    virtual bool back() = 0;

    // The navigator of the scene `node` is shown in; null, logged, when the node is in no
    // screen scene or that scene has none.
    static Navigator* of(const cw::Node* node);
    // open() and back() on the navigator of `node`'s scene; false when it has none.
    static bool openFrom(const cw::Node* node, Screen screen, const ScreenArgs& args = {});
    static bool backFrom(const cw::Node* node);

protected:
    ~Navigator() = default;
};
