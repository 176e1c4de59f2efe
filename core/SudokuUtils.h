// Cell values as characters, the complete-answer check and the level file scrambler.
#pragma once

#include <string>

class SudokuUtils {
public:
    SudokuUtils() = delete;

    // "0" to "9", "A" to "C" for 0 to 12; an empty text for any other value.
    static std::string convertSudokuNumToStr(int value);

    // A character below 'A' reads as its code minus '0', any other as its code minus 'A' plus
    // 10 (signed 8-bit characters), so anything outside "0"-"9", "A"-"C" reads outside 0-12.
    static int convertSudokuCharToNum(char c);

    // True when the text is side*side positive values with no repeat in any row, line or group.
    // A geometry that does not make a board (group width times height not the side) gives false.
    static bool isRightSudokuAnswer(const std::string& answer, int side, int groupWidth,
                                    int groupHeight);

    // Every byte inverted; applying it twice gives back the text.
    static std::string encodeString(const std::string& text);
};
