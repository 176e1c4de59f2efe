/*
 * Turns a "#"-separated board string into cells and writes cells back in the same field order.
 * Reading never stops on missing fields: it sets flags on the board it returns, so a caller has to
 * look at these before relying on the cells.
 */
#include "core/SudokuBoardData.h"

#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "engine/base/Log.h"

SudokuBoardData SudokuBoardData::read(const std::string& data, int mode) {
    SudokuBoardData board;
    if (data.empty()) {
        return board;
    }
    board.isChanged = true;
    const std::vector<std::string> fields = ZnTools::znSplit(data, "#");
    // Not an early return: "0#grid" is flagged here, yet its grid is still loaded below, with
    // answers of 0.
    if (fields.size() <= 2) {
        board.isMissingData = true;
        cw::log("sudoku miss necessary data");
    }
    const size_t count = static_cast<size_t>(SudokuShape::forMode(mode).getCellCount());
    board.cells.assign(count, Cell{});

    // Static and const so that the references below bind to it or to a field without copying.
    static const std::string none;
    const std::string& grid = fields.size() > 1 ? fields[1] : none;
    const std::string& answer = fields.size() > 2 ? fields[2] : none;
    const bool hasMask = fields.size() > 3;
    const std::string& mask = hasMask ? fields[3] : none;
    if (grid.size() < count) {
        board.isBadData = true;
        cw::logWarning("sudoku bad data");
        return board;
    }
    for (size_t i = 0; i < count; ++i) {
        Cell& cell = board.cells[i];
        cell.number = SudokuUtils::convertSudokuCharToNum(grid[i]);
        cell.answer = i < answer.size() ? SudokuUtils::convertSudokuCharToNum(answer[i]) : 0;
        // With the mask "01", cell 0 is editable, cell 1 is fixed, and cell 2 falls back on its
        // number.
        cell.isEditable = hasMask && i < mask.size() ? mask[i] == '0' : cell.number < 1;
    }
    return board;
}

std::string SudokuBoardData::toDataString() const {
    std::string numbers;
    std::string answers;
    std::string mask;
    for (const Cell& cell : cells) {
        numbers += SudokuUtils::convertSudokuNumToStr(cell.number);
        answers += SudokuUtils::convertSudokuNumToStr(cell.answer);
        mask += cell.isEditable ? '0' : '1';
    }
    // The leading 0 fills the first field, which read skips.
    return "0#" + numbers + "#" + answers + "#" + mask;
}

std::string SudokuBoardData::toPuzzleString() const {
    std::string numbers;
    for (const Cell& cell : cells) {
        numbers += SudokuUtils::convertSudokuNumToStr(cell.number);
    }
    return numbers;
}
