/*
 * Writes encoded level files under the asset folder and checks how GameData turns them into
 * numbered levels. A record starts with its own level number, so comparing the text that
 * getSudokuPuzzle() returns with record(n) shows whether level n came from the right place. The
 * log is the second witness: its load lines tell which files were read and when, so tests clear it
 * between steps. A file covers 200 levels, and file n begins at level n * 200. Missing, cut or
 * oversized files must not move the levels that follow them.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "core/SudokuUtils.h"
#include "data/GameData.h"

namespace {

// Only the leading number differs from one record to the next; the two grids stay the same, as the
// tests compare text and play nothing.
std::string record(int level) {
    return std::to_string(level) + "#1200003400000012#1234341221434321";
}

// A level file holding the records of `count` levels from `first`, scrambled and joined.
std::string levelFile(int first, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Each record is encoded by itself and the "-" is added outside, so a loader can split the
        // file before decoding. A count of 0 gives an empty text.
        text += (i ? "-" : "") + SudokuUtils::encodeString(record(first + i));
    }
    return text;
}

class LevelCatalogueTest : public DataTestEnv {
protected:
    void writeLevels(const std::string& key, int file, int count) {
        // The first level follows from the file number: file 2 with 200 records holds levels 400
        // to 599.
        writeAsset("levels/" + key + "_" + std::to_string(file) + ".kqdat",
                   levelFile(file * 200, count));
    }
    // The level files named in "load sudoku" lines, in order.
    std::vector<std::string> loadedFiles() const {
        std::vector<std::string> files;
        const std::string prefix = "load sudoku =====>>> ";
        for (const auto& line : logLines) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test. The name is then cut after the last slash of the path.
            if (line.rfind(prefix, 0) == 0) {
                files.push_back(line.substr(line.rfind('/') + 1));
            }
        }
        return files;
    }
};

TEST_F(LevelCatalogueTest, ListTable) {
    struct Case {
        int mode, difficulty, count;
    };
    // The zero rows are of three kinds: a board that lacks the difficulty, a mode outside the four
    // boards (4 and -1), and a difficulty past the last one (4).
    const Case cases[] = {{MODE_4X4, DIFFICULTY_EASY, 40},
                          {MODE_4X4, DIFFICULTY_MEDIUM, 0},
                          {MODE_6X6, DIFFICULTY_HARD, 320},
                          {MODE_6X6, DIFFICULTY_EVIL, 160},
                          {MODE_9X9, DIFFICULTY_EVIL, 2000},
                          {MODE_12X12, DIFFICULTY_EASY, 2000},
                          {MODE_12X12, DIFFICULTY_HARD, 0},
                          {4, 0, 0},
                          {-1, 0, 0},
                          {MODE_9X9, 4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameData::getLevelCount(c.mode, c.difficulty), c.count)
            << c.mode << "/" << c.difficulty;
    }
    EXPECT_EQ(GameData::getDifficultyCount(MODE_4X4), 1);
    EXPECT_EQ(GameData::getDifficultyCount(MODE_6X6), 4);
    EXPECT_EQ(GameData::getDifficultyCount(MODE_9X9), 4);
    EXPECT_EQ(GameData::getDifficultyCount(MODE_12X12), 1);
    EXPECT_EQ(GameData::getDifficultyCount(4), 0);
    EXPECT_EQ(GameData::getDataKey(MODE_12X12, DIFFICULTY_EASY), "sudoku_12x12_0");
    EXPECT_EQ(GameData::getDataKey(MODE_9X9, DIFFICULTY_HARD), "sudoku_9x9_2");
}

TEST_F(LevelCatalogueTest, LoadsFileByFileOnDemand) {
    // Ten files of 200 make up the 2000 levels of the list, so no load in this test meets a gap.
    for (int file = 0; file < 10; ++file) {
        writeLevels("sudoku_9x9_0", file, 200);
    }
    GameData* data = GameData::getInstance();
    EXPECT_TRUE(loadedFiles().empty());  // nothing is read at start

    // Level 450 lies in file 450 / 200 = 2, and the files before it are read as well, in order.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EASY, 450), record(450));
    EXPECT_EQ(loadedFiles(),
              (std::vector<std::string>{"sudoku_9x9_0_0.kqdat", "sudoku_9x9_0_1.kqdat",
                                        "sudoku_9x9_0_2.kqdat"}));
    clearLog();
    // Level 120 sits in file 0, already in memory. Level 600 is the first of file 3, so exactly
    // one more file is read.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EASY, 120), record(120));
    EXPECT_TRUE(loadedFiles().empty());
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EASY, 600), record(600));
    EXPECT_EQ(loadedFiles(), std::vector<std::string>{"sudoku_9x9_0_3.kqdat"});
    clearLog();

    // Outside the list: nothing to load, nothing to return.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EASY, -1), "");
    // Reaching the last level loads the remaining files and logs them; the log is cleared
    // afterwards so that the refused requests below can be held to a log with no lines at all.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EASY, 1999), record(1999));
    clearLog();
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EASY, 2000), "");
    EXPECT_EQ(data->getSudokuPuzzle(MODE_4X4, DIFFICULTY_MEDIUM, 0), "");
    EXPECT_EQ(data->getSudokuPuzzle(4, 0, 0), "");
    EXPECT_TRUE(logLines.empty());
}

// Far-unlocked lists cost nothing at start; each reads its files when first asked.
TEST_F(LevelCatalogueTest, UnlockedListsAreReadWhenFirstAsked) {
    writeLevels("sudoku_6x6_1", 0, 200);
    writeLevels("sudoku_6x6_1", 1, 200);
    for (int file = 0; file < 5; ++file) {
        writeLevels("sudoku_9x9_3", file, 200);
    }
    store()->setBoolForKey("isHaveSavedFile_sudoku", true);
    // Unlocked positions well inside both lists: 250 falls in file 1 of 6x6 medium and 600 in file
    // 3 of 9x9 evil. Reading files up to these positions at start would show in the log.
    store()->setIntegerForKey("djakfedakjflddkli_1_1", 250);
    store()->setIntegerForKey("djakfedakjflddkli_2_3", 600);
    store()->flush();
    restart();
    GameData* data = GameData::getInstance();
    EXPECT_TRUE(loadedFiles().empty());
    // The unlocked position comes from the store, so asking for it needs no level file.
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_EVIL), 600);
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EVIL, 600), record(600));
    EXPECT_EQ(loadedFiles(),
              (std::vector<std::string>{"sudoku_9x9_3_0.kqdat", "sudoku_9x9_3_1.kqdat",
                                        "sudoku_9x9_3_2.kqdat", "sudoku_9x9_3_3.kqdat"}));
    clearLog();
    EXPECT_EQ(data->getSudokuPuzzle(MODE_6X6, DIFFICULTY_MEDIUM, 399), record(399));
    EXPECT_EQ(loadedFiles(),
              (std::vector<std::string>{"sudoku_6x6_1_0.kqdat", "sudoku_6x6_1_1.kqdat"}));
    clearLog();
    // Level 799 is the last of file 3 (600 to 799), which the request for level 600 brought in.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_EVIL, 799), record(799));
    EXPECT_TRUE(loadedFiles().empty());
}

TEST_F(LevelCatalogueTest, MissingAndDamagedFilesKeepLevelsInPlace) {
    // 9x9 medium: file 1 missing.
    writeLevels("sudoku_9x9_1", 0, 200);
    // File 2 exists behind the gap, which lets level 450 show whether later levels keep their
    // numbers.
    writeLevels("sudoku_9x9_1", 2, 200);
    // 6x6 easy: file 0 truncated in the middle of record 150.
    std::string truncated = levelFile(0, 151);
    // The cut removes the end of the last record but none of the 150 separators, so the file still
    // counts as 151 levels.
    truncated.resize(truncated.size() - 10);
    writeAsset("levels/sudoku_6x6_0_0.kqdat", truncated);
    writeLevels("sudoku_6x6_0", 1, 200);
    // 6x6 medium: file 0 is garbage with many separators, file 1 is empty.
    std::string garbage;
    // 37 is odd, so i * 37 runs through all 256 byte values before it repeats; in 3000 steps the
    // separator turns up at least 11 times, along with zero bytes.
    for (int i = 0; i < 3000; ++i) {
        garbage += static_cast<char>((i * 37) % 256);
    }
    writeAsset("levels/sudoku_6x6_1_0.kqdat", garbage);
    writeAsset("levels/sudoku_6x6_1_1.kqdat", "");
    // 4x4: a file with more records than its list has levels.
    writeAsset("levels/sudoku_4x4_0_0.kqdat", levelFile(0, 45));

    GameData* data = GameData::getInstance();
    // Asking for level 0 makes each list read its first file, which is when the count messages are
    // logged.
    for (int mode : {MODE_6X6, MODE_4X4}) {
        for (int difficulty = 0; difficulty < GameData::getDifficultyCount(mode); ++difficulty) {
            data->getSudokuPuzzle(mode, difficulty, 0);
        }
    }
    EXPECT_EQ(countLog("sudoku_6x6_0_0.kqdat holds 151 levels, 200 expected"), 1);
    // The expected count is limited by the list: 4x4 easy has 40 levels, so its file is measured
    // against 40 and not 200.
    EXPECT_EQ(countLog("sudoku_4x4_0_0.kqdat holds 45 levels, 40 expected"), 1);
    EXPECT_EQ(countLog("sudoku_6x6_1_0.kqdat holds"), 1);
    clearLog();

    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_MEDIUM, 250), "");
    EXPECT_EQ(countLog("level file levels/sudoku_9x9_1_1.kqdat missing: its 200 levels are empty"),
              1);
    // Levels 200 to 399 are filled with empty entries, so file 2 still begins at 400 and level 450
    // is its 51st record.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_MEDIUM, 450), record(450));
    EXPECT_EQ(data->getSudokuPuzzle(MODE_9X9, DIFFICULTY_MEDIUM, 199), record(199));
    EXPECT_EQ(countLog("sudoku_9x9_1_1.kqdat missing"), 1);  // once, when the list loads

    EXPECT_EQ(data->getSudokuPuzzle(MODE_6X6, DIFFICULTY_EASY, 149), record(149));
    // The cut record is handed on as it is; the board refuses it.
    EXPECT_NE(data->getSudokuPuzzle(MODE_6X6, DIFFICULTY_EASY, 150), record(150));
    EXPECT_EQ(data->getSudokuPuzzle(MODE_6X6, DIFFICULTY_EASY, 151), "");
    // File 0 gave 151 records; 151 to 199 are padded with empty ones. Without the padding file 1
    // would begin at 151 and level 200 would return record 249.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_6X6, DIFFICULTY_EASY, 200), record(200));

    EXPECT_EQ(data->getSudokuPuzzle(MODE_6X6, DIFFICULTY_MEDIUM, 399), "");
    EXPECT_EQ(data->getSudokuPuzzle(MODE_4X4, DIFFICULTY_EASY, 39), record(39));
    // The five surplus records, 40 to 44, are dropped instead of lengthening the list.
    EXPECT_EQ(data->getSudokuPuzzle(MODE_4X4, DIFFICULTY_EASY, 40), "");
}

// Mode, difficulty and level are range-checked by the getters, which answer 0 for a place outside
// the lists.
TEST_F(LevelCatalogueTest, LevelTimeOutsideItsRange) {
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_EASY, 2000), 0);
    EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_EASY, -1), 0);
    EXPECT_EQ(data->getLevelTime(4, DIFFICULTY_EASY, 0), 0);
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, 4), 0);
}

}  // namespace
