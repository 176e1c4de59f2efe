// Developer tool that turns raw puzzle collections into the game's level files; the game
// never calls it (cellwright-tools does).
//
// Stage one reads orig_data/sudoku_<n>x<n>_<s>_<k>.txt (s is the difficulty plus 1 on 9x9,
// the difficulty itself otherwise), keeps puzzles with exactly one solution and writes
// result/sudoku_<n>x<n>_<d>.txt. Stage two reads the verified lists from
// level_data/sudoku_<n>x<n>_<d>.txt and writes result/sudoku_<n>x<n>_<d>_<k>.kqdat, 200
// levels a file. Every folder lies under `root` (the working folder when empty); the
// result folder is deleted and made again by `checkAndInit`.
#pragma once

#include <string>

class TestUtils {
public:
    TestUtils() = delete;

    static constexpr int LEVELS_PER_FILE = 200;

    // Deletes root/result/ with its contents when it exists and makes it again.
    static void checkAndInit(const std::string& root = "");
    // Stage one for the list last configured: 6x6 evil, six source files from 0.
    static void convertOrigFile(const std::string& root = "");
    // Stage one for one list.
    static void convertSudokuFileData(int mode, int difficulty, int fileCount, int firstFile,
                                      const std::string& root = "");
    // The solved board with "0" wherever the pattern has "0". A pattern of another length
    // than the board gives an empty puzzle.
    static std::string convertResultToPuzzle(const std::string& solved, const std::string& pattern);
    // Stage two for the ten lists that have levels.
    static void convertLevelFile(const std::string& root = "");
    // Stage two for one list.
    static void convertToGameFile(int mode, int difficulty, const std::string& root = "");
    // Logs which cell pairs the answer check compares.
    static void testCompareNum(int side, int groupWidth, int groupHeight);

    // root joined with a relative path; empty when the path is absolute or climbs out of
    // the root with "..".
    static std::string getPathUnder(const std::string& root, const std::string& relative);
};
