// Sudoku data strings as the board and the level files read them. The first byte picks the
// board size; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/SudokuBoardData.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "fuzz/FuzzSupport.h"

// Calls whose result is cast to void only have to come back without a crash; the others are
// checked against a rule and end in finding() when they break it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    if (size == 0) {
        return 0;
    }
    // The remainder maps any first byte to a mode from 0 to 3, so 7 gives mode 3 and no input is
    // wasted.
    const int mode = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const auto cells = static_cast<size_t>(shape.getSide() * shape.getSide());

    const SudokuBoardData board = SudokuBoardData::read(text, mode);
    if (board.isChanged && !board.isMissingData && board.cells.size() != cells) {
        fuzz::finding("a read board has the wrong number of cells");
    }
    if (board.isChanged && !board.isMissingData) {
        // What the board writes back reads as the same board.
        const SudokuBoardData again = SudokuBoardData::read(board.toDataString(), mode);
        // The round trip is demanded only when each number and answer lies in 0 to 12. One cell
        // outside, say 13, turns the comparison off for the whole board.
        bool inRange = true;
        for (const auto& c : board.cells) {
            inRange = inRange && c.number >= 0 && c.number <= 12 && c.answer >= 0 && c.answer <= 12;
        }
        if (inRange) {
            // The sizes are compared first because the loop below indexes both boards with one
            // counter.
            if (again.cells.size() != board.cells.size()) {
                fuzz::finding("a written board reads back with another size");
            }
            for (size_t i = 0; i < again.cells.size(); ++i) {
                if (again.cells[i].number != board.cells[i].number ||
                    again.cells[i].answer != board.cells[i].answer ||
                    again.cells[i].isEditable != board.cells[i].isEditable) {
                    fuzz::finding("a written board reads back with other cells");
                }
            }
        }
    }

    (void)SudokuUtils::isRightSudokuAnswer(text, shape.getSide(), shape.getGroupWidth(),
                                           shape.getGroupHeight());
    // The scrambling has to be its own inverse for arbitrary bytes, not just for text that looks
    // like a board.
    if (SudokuUtils::encodeString(SudokuUtils::encodeString(text)) != text) {
        fuzz::finding("scrambling twice does not give the text back");
    }
    (void)ZnTools::znSplit(text, "#");
    (void)ZnTools::znSplit(text, "-");
    return 0;
}
