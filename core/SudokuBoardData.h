// The cells of a board as carried by a sudoku data string ("serial#grid#answer[#mask]"): the
// reading rules the board loads with, and the text it writes itself back as.
#pragma once

#include <string>
#include <vector>

class SudokuBoardData {
public:
    struct Cell {
        int number = 0;  // 0 empty; values outside 0 to 12 are kept as read
        int answer = 0;
        bool isEditable = true;
    };

    // Reads a sudoku data string for a `SUDOKU_MODE`:
    // - an empty string leaves isChanged false and no cells: the board keeps what it shows;
    // - two fields or fewer log "sudoku miss necessary data";
    // - a grid field shorter than n*n (or none) logs "sudoku bad data" and gives n*n cleared
    //   cells (number and answer 0, editable);
    // - otherwise cell i takes grid character i as its number and answer character i as its
    //   answer (0 where the answer field is missing or short); with a mask field (the fourth)
    //   it is editable when mask character i is "0", without one when its number is below 1
    //   (also where the mask is short). Longer fields and further fields are ignored.
    static SudokuBoardData read(const std::string& data, int mode);

    // "0#grid#answer#mask", each cell written with the value table ("1" marks a fixed cell).
    std::string toDataString() const;
    // The grid field alone: the cells' numbers.
    std::string toPuzzleString() const;

    bool isChanged = false;      // false only for an empty string
    bool isMissingData = false;  // "sudoku miss necessary data" was logged
    bool isBadData = false;      // "sudoku bad data" was logged; the cells are cleared
    std::vector<Cell> cells;     // n*n cells in index order when isChanged
};
