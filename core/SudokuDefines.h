// Board sizes and level difficulties shared by every part of the game.
#pragma once

// Board size; the shape of each board is in SudokuShape. Both enums hold any int, so a value
// read from outside can be checked against the range before it is used.
enum SUDOKU_MODE : int {
    MODE_4X4 = 0,
    MODE_6X6 = 1,
    MODE_9X9 = 2,
    MODE_12X12 = 3,
};

enum SUDOKU_DIFFICULTY : int {
    DIFFICULTY_EASY = 0,
    DIFFICULTY_MEDIUM = 1,
    DIFFICULTY_HARD = 2,
    DIFFICULTY_EVIL = 3,
};

// Number of board sizes (modes 0 to 3).
constexpr int SUDOKU_MODE_COUNT = 4;
