// Board sizes and level difficulties shared by every part of the game.
#pragma once

#include "core/BoardSize.h"

enum SUDOKU_DIFFICULTY : int {
    DIFFICULTY_EASY = 0,
    DIFFICULTY_MEDIUM = 1,
    DIFFICULTY_HARD = 2,
    DIFFICULTY_EVIL = 3,
};

static_assert(BoardSize::DIFFICULTIES == DIFFICULTY_EVIL + 1);
