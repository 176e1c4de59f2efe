/*
 * Turns an unfinished game into one line of text and back. parse and format rely on the same field
 * order, so a change to one needs the same change in the other. parse checks the numbers and that
 * a board text is present; whether that board is usable is a separate question, answered by
 * hasReadableBoard.
 */
#include "data/SavedGame.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/SudokuBoardData.h"
#include "core/ZnTools.h"
#include "engine/base/Log.h"

namespace {

// The number must fill the whole piece: "75" passes, while "7x", "+7", an empty piece or a value
// too big for int fails.
bool readWhole(const std::string& piece, int& value) {
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    return !piece.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<SavedGame> SavedGame::parse(const std::string& text) {
    const std::vector<std::string> pieces = ZnTools::znSplit(text, SEPARATOR);
    if (pieces.size() < static_cast<size_t>(FIELDS)) {
        return std::nullopt;
    }
    int numbers[FIELDS - 1] = {};
    for (int i = 0; i < FIELDS - 1; ++i) {
        if (!readWhole(pieces[static_cast<size_t>(i)], numbers[i])) {
            return std::nullopt;
        }
    }
    SavedGame game;
    game.mode = numbers[0];
    if (numbers[1] < DIFFICULTY_EASY || numbers[1] > DIFFICULTY_EVIL) {
        cw::log("SavedGame: difficulty %d read as 0", numbers[1]);
        numbers[1] = DIFFICULTY_EASY;
    }
    game.difficulty = static_cast<SUDOKU_DIFFICULTY>(numbers[1]);
    game.level = numbers[2];
    game.costTime = numbers[3];
    game.errorCount = numbers[4];
    game.realErrCount = numbers[5];
    game.board = pieces[FIELDS - 1];
    if (pieces.size() > static_cast<size_t>(FIELDS)) {
        game.marks = pieces[FIELDS];
    }
    if (game.board.empty()) {
        return std::nullopt;  // "a-b-c-d-e-f--g": no board, and no text to write back
    }
    return game;
}

std::string SavedGame::format() const {
    // A minus sign would read as a separator.
    const int numbers[FIELDS - 1] = {mode, difficulty, level, costTime, errorCount, realErrCount};
    std::string text;
    for (int number : numbers) {
        text += ZnTools::znIntToStr(std::max(0, number)) + SEPARATOR;
    }
    // Board and marks are written unescaped, so a "-" inside either would split it on reading.
    text += board;
    return marks.empty() ? text : text + SEPARATOR + marks;
}

bool SavedGame::hasReadableBoard() const {
    // parse accepts any whole number as mode, so the range is checked before the board reader gets
    // it.
    if (mode < 0 || mode >= SUDOKU_MODE_COUNT) {
        return false;
    }
    const SudokuBoardData read = SudokuBoardData::read(board, mode);
    return read.isChanged && !read.isBadData;
}
