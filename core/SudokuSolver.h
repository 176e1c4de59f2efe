// Solutions of a puzzle (constraint propagation of naked singles plus depth-first branching on
// the cell with the fewest candidates) and the one-step hint finder.
//
// Work grid: n*n ints in cell index order. -k: the cell holds k; a positive value: the cell is
// open and the value is its candidate mask (bit k-1 for the number k); 0: open with no
// candidate left.
#pragma once

#include <string>
#include <vector>

class SudokuSolver {
public:
    SudokuSolver() = delete;

    // At most this many solutions are collected.
    static constexpr int MAX_ANSWERS = 8;

    // The solutions of a grid-only string, in the order the search reaches them (0 to 8). A
    // wrong length or a mode outside 0 to 3 gives none. Characters other than 1 to 12 are empty
    // cells.
    static std::vector<std::string> solveSudokuPuzzle(const std::string& puzzle, int mode);

    // Places k (1 to 12, otherwise nothing happens) in the cell and removes bit k-1 from every
    // open cell sharing its row, line or group. Checks nothing.
    static void setSudokuNum(int* grid, int side, int index, int k, int groupWidth,
                             int groupHeight);

    // Appends the solutions reachable from the grid to `answers`; with `stopAtFirst` it stops
    // expanding once one is known. The grid is worked on in place (naked singles are placed
    // into it), branches on copies.
    static void solveSudoku(int* grid, int side, int groupWidth, int groupHeight,
                            std::vector<std::string>& answers, bool stopAtFirst);

    // -1 a cell without candidates or two equal numbers in a row, line or group; 0 solved;
    // 1 still open.
    static int checkSudokuState(const int* grid, int side, int groupWidth, int groupHeight);

    // k when the value is exactly bit k-1 for k = 1 to 12, else 0.
    static int flagToNum(int value);
    // n*n cell characters: a filled cell's number, an open cell's single candidate, else "0".
    static std::string sudokuToStr(const int* grid, int side);

    // The next logical step on a board (grid-only string), working from the numbers on it
    // alone. Results: -1 nothing found (or wrong length), 0 naked single, 1/2/3 hidden single
    // in a row/line/group. cellIndex and number are set only when a step is found; for a naked
    // single the numbers of the cell's row, line and group are appended to the texts as
    // " 1, 2, 3" (numbers as the board writes them), every number once, attributed to the unit
    // holding the most numbers.
    static int getSudokuPuzzleHints(const std::string& puzzle, int mode, int& cellIndex,
                                    int& number, std::string& rowText, std::string& lineText,
                                    std::string& groupText);
};
