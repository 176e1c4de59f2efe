/*
 * Reads and writes a game as one line of text. parse cuts the text into size, grid and optional
 * moves, checks each part against the board named by the size and gives nothing at the first
 * mismatch, so a caller never gets a half-filled code. findIn runs parse on the whole text and
 * then line by line. format and gridText go the other way, and of builds a code from a board's
 * givens and the numbers entered by the player.
 */
#include "data/GameCode.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/BoardSize.h"
#include "core/SudokuShape.h"

namespace {

// 0 for an empty cell, -1 for a character that is no cell.
int cellOf(char c) {
    if (c == '.' || c == '0') {
        return 0;
    }
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    // Letters are taken in either case. The cast to unsigned char is needed because toupper is
    // undefined for negative char values, which bytes above 127 can be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'C') {
        return 10 + (upper - 'A');
    }
    return -1;
}

// Reverse of cellOf: 10 to 12 become A to C, and a number outside 1 to 12 is written as an empty
// cell.
char charOf(int k) {
    if (k >= 1 && k <= 9) {
        return static_cast<char>('0' + k);
    }
    return k >= 10 && k <= 12 ? static_cast<char>('A' + (k - 10)) : '0';
}

bool readInt(const std::string& text, int& out) {
    // Four digits at most keep the sum below 10000, so it cannot overflow however long the input
    // is.
    if (text.empty() || text.size() > 4) {
        return false;
    }
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

int GameCode::sideOf(SUDOKU_MODE mode) { return SudokuShape::forMode(mode).getSide(); }

std::optional<GameCode> GameCode::parse(const std::string& text) {
    // The longest code (12x12, a move on every cell) is under 1,300 characters; far longer
    // texts are not read at all.
    constexpr size_t kLongestText = 16 * 1024;
    if (text.size() > kLongestText) {
        return std::nullopt;
    }
    std::istringstream in(text);
    std::string size;
    std::string grid;
    std::string moves;
    std::string extra;
    in >> size >> grid >> moves >> extra;
    // The moves hold no spaces, so a fourth word means the text is something other than a code.
    if (!extra.empty()) {
        return std::nullopt;
    }
    GameCode code;
    bool known = false;
    for (const BoardSize& row : BoardSize::all()) {
        const std::string n = std::to_string(row.side);
        if (size == n + "x" + n || size == n + "X" + n) {
            code.mode = row.mode;
            known = true;
        }
    }
    const int side = sideOf(code.mode);
    if (!known || grid.size() != static_cast<size_t>(side * side)) {
        return std::nullopt;
    }
    for (char c : grid) {
        const int k = cellOf(c);
        // The bound depends on the size: A (10) is a number on 12x12 but refuses a 9x9 grid.
        if (k < 0 || k > side) {
            return std::nullopt;
        }
        code.givens.push_back(k);
    }
    // getline gives no empty last piece after a final comma, so the loop below would not notice
    // it.
    if (!moves.empty() && moves.back() == ',') {
        return std::nullopt;
    }
    // No more moves than the board has cells: a longer list is refused before it is read.
    const size_t cells = static_cast<size_t>(side * side);
    // n commas separate n + 1 moves, so on 81 cells 80 commas still pass and 81 do not.
    if (static_cast<size_t>(std::count(moves.begin(), moves.end(), ',')) >= cells) {
        return std::nullopt;
    }
    std::vector<int> numberAt(cells, -1);  // the last move on each cell counts
    std::vector<int> order;
    std::istringstream list(moves);
    std::string move;
    while (std::getline(list, move, ',')) {
        const size_t dot = move.find('.');
        int cell = 0;
        int number = 0;
        // The order matters: the cell is checked against the board before it is used as an index
        // into the givens.
        if (dot == std::string::npos || !readInt(move.substr(0, dot), cell) ||
            !readInt(move.substr(dot + 1), number) || cell >= side * side || number > side ||
            code.givens[static_cast<size_t>(cell)] != 0) {
            return std::nullopt;
        }
        // "5.1,7.2,5.3" puts 5 and 7 in the order once and leaves 3 on cell 5, which gives (5,3),
        // (7,2).
        if (numberAt[static_cast<size_t>(cell)] < 0) {
            order.push_back(cell);
        }
        numberAt[static_cast<size_t>(cell)] = number;
    }
    for (int cell : order) {
        code.moves.emplace_back(cell, numberAt[static_cast<size_t>(cell)]);
    }
    return code;
}

std::optional<GameCode> GameCode::findIn(const std::string& text) {
    // The whole text goes first because a code may be broken over several lines, which the line
    // loop could not join.
    if (std::optional<GameCode> whole = parse(text)) {
        return whole;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (std::optional<GameCode> code = parse(line)) {
            return code;
        }
    }
    return std::nullopt;
}

std::string GameCode::gridText() const {
    std::string grid;
    for (int k : givens) {
        grid += charOf(k);
    }
    return grid;
}

std::string GameCode::format() const {
    const std::string n = std::to_string(sideOf(mode));
    std::string text = n + "x" + n + " " + gridText();
    for (size_t i = 0; i < moves.size(); ++i) {
        text += i == 0 ? ' ' : ',';
        text += std::to_string(moves[i].first);
        text += '.';
        text += std::to_string(moves[i].second);
    }
    return text;
}

GameCode GameCode::of(const BoardState& state) {
    GameCode code;
    code.mode = static_cast<SUDOKU_MODE>(state.getMode());
    code.givens = state.getGivens();
    for (int cell = 0; cell < state.getCellCount(); ++cell) {
        // A given is left out here because parse refuses a move on one.
        if (!state.isGiven(cell) && state.getNumber(cell) > 0) {
            code.moves.emplace_back(cell, state.getNumber(cell));
        }
    }
    return code;
}
