/*
 * Turns cell characters into numbers and back, tests a finished board and inverts the bytes of a
 * text. The functions keep no state; the board test reads characters with convertSudokuCharToNum
 * and takes the cells to compare from SudokuShape.
 */
#include "core/SudokuUtils.h"

#include <array>

#include "core/SudokuShape.h"

std::string SudokuUtils::convertSudokuNumToStr(int value) {
    // The value is the index, so 11 picks 'B'.
    static const char* const table = "0123456789ABC";
    if (value < 0 || value > 12) {
        return {};
    }
    return std::string(1, table[value]);
}

int SudokuUtils::convertSudokuCharToNum(char c) {
    // Going through signed char gives one result whether plain char is signed or not: byte 0xC3
    // becomes -61 and reads as -109.
    const int code = static_cast<signed char>(c);
    if (code < 'A') {
        return code - '0';
    }
    return code - 'A' + 10;
}

bool SudokuUtils::isRightSudokuAnswer(const std::string& answer, int side, int groupWidth,
                                      int groupHeight) {
    SudokuShape scratch;
    const SudokuShape& shape = SudokuShape::forGeometry(side, groupWidth, groupHeight, scratch);
    if (!shape.isValid() || answer.size() != static_cast<size_t>(shape.getCellCount())) {
        return false;
    }
    std::array<int, SudokuShape::MAX_CELLS> values{};
    for (size_t i = 0; i < answer.size(); ++i) {
        values[i] = convertSudokuCharToNum(answer[i]);
        // An open cell, '0' or '.', ends the test here.
        if (values[i] <= 0) {
            return false;
        }
    }
    // Rows, then lines, then groups; every pair of cells of a unit compared.
    for (int unit = 0; unit < shape.getUnitCount(); ++unit) {
        const auto cells = shape.getUnitCells(unit);
        for (size_t a = 0; a < cells.size(); ++a) {
            for (size_t b = a + 1; b < cells.size(); ++b) {
                if (values[cells[a]] == values[cells[b]]) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::string SudokuUtils::encodeString(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        // The inversion works on an int and the cast keeps its low eight bits: '0', 0x30, becomes
        // 0xCF.
        result.push_back(static_cast<char>(~static_cast<unsigned char>(c)));
    }
    return result;
}
