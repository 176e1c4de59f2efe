// The board controller's key map.
#include <gtest/gtest.h>

#include "board/BoardController.h"

namespace {

using Command = BoardController::Command;
using KeyAction = BoardController::KeyAction;

// Counts on from A, so it needs consecutive letter key codes and a lowercase argument: 'c' gives A
// + 2.
cw::KeyCode letter(char c) {
    return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (c - 'a'));
}
// Counts on from Digit0 in the same way; k must be 0 to 9.
cw::KeyCode digit(int k) {
    return static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::Digit0) + k);
}

// Pairs a key and its modifiers with the action expected. Letters continue the digits, so b is 11
// and c is 12, and Shift turns a number into a lock of that number. Ctrl changes what a letter
// means: c alone writes 12, with Ctrl it copies.
TEST(BoardControllerKeys, MapTakesModifiersIntoAccount) {
    const cw::KeyModifiers none;
    const cw::KeyModifiers ctrl{.ctrl = true};
    const cw::KeyModifiers shift{.shift = true};
    const cw::KeyModifiers alt{.alt = true};
    // Fields left out of an action keep their defaults, and the comparison covers the whole
    // action, so a row also fails on a stray value. An empty action is what a key without a
    // command must give, such as digit 0 or a digit with Ctrl or Alt.
    const struct {
        cw::KeyCode key;
        cw::KeyModifiers mods;
        KeyAction action;
    } cases[] = {
        {cw::KeyCode::Left, none, {.command = Command::Move, .dx = -1}},
        {cw::KeyCode::Down, ctrl, {.command = Command::Move, .dy = 1}},
        {cw::KeyCode::Delete, none, {.command = Command::Erase}},
        {cw::KeyCode::Backspace, none, {.command = Command::Erase}},
        {cw::KeyCode::Enter, none, {.command = Command::Answer}},
        {digit(1), none, {.command = Command::Number, .number = 1}},
        {digit(9), shift, {.command = Command::Lock, .number = 9}},
        {letter('b'), shift, {.command = Command::Lock, .number = 11}},
        {letter('y'), ctrl, {.command = Command::Redo}},
        {letter('z'), cw::KeyModifiers{.ctrl = true, .shift = true}, {.command = Command::Redo}},
        {digit(0), none, {}},
        {letter('c'), none, {.command = Command::Number, .number = 12}},
        {letter('c'), ctrl, {.command = Command::Copy}},
        {letter('v'), ctrl, {.command = Command::Paste}},
        {letter('z'), ctrl, {.command = Command::Undo}},
        {letter('z'), none, {}},
        {letter('u'), none, {.command = Command::Undo}},
        {letter('n'), none, {.command = Command::Notes}},
        {letter('n'), ctrl, {}},
        {letter('h'), none, {.command = Command::Hint}},
        {digit(3), ctrl, {}},
        {digit(3), alt, {}},
        {letter('z'), cw::KeyModifiers{.ctrl = true, .alt = true}, {}},
        {cw::KeyCode::Back, none, {}},
        {cw::KeyCode::Other, none, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoardController::mapKey(c.key, c.mods), c.action)
            << static_cast<int>(c.key) << " ctrl " << c.mods.ctrl << " alt " << c.mods.alt;
    }
}

}  // namespace
