/*
 * Builds the level files of the game in two separate stages, each reading and writing text files
 * under a root folder. convertOrigFile solves raw puzzles, keeps those with exactly one solution
 * and writes them after the existing level list as "puzzle#answer" lines. convertLevelFile numbers
 * the lines of the level lists, scrambles them and cuts them into game files. Both write to the
 * result folder and first empty it, and the second stage reads level_data, not result, so the
 * output of the first has to be moved there in between.
 */
#include "core/TestUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "core/BoardSize.h"
#include "core/SudokuDefines.h"
#include "core/SudokuShape.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

const char* const ORIG_FOLDER = "orig_data";
const char* const LEVEL_FOLDER = "level_data";
const char* const RESULT_FOLDER = "result";

// The root as a folder prefix ending in "/".
std::string rootPrefix(const std::string& root) {
    // Without this case an empty root would turn into "/", the top of the file system.
    if (root.empty()) {
        return "./";
    }
    return root.back() == '/' ? root : root + "/";
}

bool readText(const std::string& path, std::string& text) {
    std::error_code ec;
    // An empty path is how getPathUnder refuses a name, so it reads as a missing file. The
    // error_code overload keeps a failed lookup from throwing.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

void writeText(const std::string& path, const std::string& text) {
    if (path.empty()) {
        return;
    }
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        cw::log("write failed: %s", path.c_str());
    }
}

// Lines of a text file without blank lines and without a carriage return at the end.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text;
    if (!readText(path, text)) {
        return lines;
    }
    for (std::string& line : ZnTools::znSplit(text, "\n")) {
        // The carriage return goes before the blank test, so that a line holding nothing else
        // counts as blank too.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string listName(const char* folder, int side, int difficulty) {
    char name[128];
    std::snprintf(name, sizeof(name), "%s/sudoku_%dx%d_%d.txt", folder, side, side, difficulty);
    return name;
}

}  // namespace

std::string TestUtils::getPathUnder(const std::string& root, const std::string& relative) {
    const fs::path rel(relative);
    if (rel.is_absolute()) {
        return {};
    }
    int depth = 0;
    // Counts how deep the path stands below the root after each part. "a/../b" normalises to "b"
    // and passes, while "a/../../b" becomes "../b", drops to -1 and gives an empty path. The check
    // works on the text alone and does not look at the disk.
    for (const fs::path& part : rel.lexically_normal()) {
        if (part == "..") {
            --depth;
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
        if (depth < 0) {
            return {};
        }
    }
    return rootPrefix(root) + relative;
}

void TestUtils::checkAndInit(const std::string& root) {
    char path[1024];
    std::snprintf(path, sizeof(path), "%s%s/", rootPrefix(root).c_str(), RESULT_FOLDER);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        cw::log("保存目录已存在!--->%s", path);
        // Everything left by an earlier run is deleted, so old game files cannot mix with new ones
        // when a list has become shorter.
        fs::remove_all(path, ec);
    }
    cw::log("创建保存目录!--->%s", path);
    fs::create_directories(path, ec);
    // create_directories sets `ec` anew, so this reports a failed creation and not a failed
    // removal.
    if (ec) {
        cw::log("cannot create %s: %s", path, ec.message().c_str());
    }
}

void TestUtils::convertOrigFile(const std::string& root) {
    checkAndInit(root);
    // Covers just the evil 6x6 lists, raw files 0 to 5; other lists need other arguments here.
    convertSudokuFileData(MODE_6X6, DIFFICULTY_EVIL, 6, 0, root);
}

std::string TestUtils::convertResultToPuzzle(const std::string& solved,
                                             const std::string& pattern) {
    if (pattern.size() != solved.size()) {
        return {};
    }
    std::string puzzle = solved;
    for (size_t i = 0; i < solved.size(); ++i) {
        // Only a '0' in the pattern blanks a cell, any other character keeps it: "1234" with the
        // pattern "1001" gives "1004".
        if (pattern[i] == '0') {
            puzzle[i] = '0';
        }
    }
    return puzzle;
}

void TestUtils::convertSudokuFileData(int mode, int difficulty, int fileCount, int firstFile,
                                      const std::string& root) {
    const SudokuShape& shape = SudokuShape::forMode(mode);
    // A mode with no row in BoardSize has an empty shape, so this test also protects the unchecked
    // find(mode)-> uses below.
    if (!shape.isValid() || difficulty < DIFFICULTY_EASY || difficulty > DIFFICULTY_EVIL) {
        cw::log("no level list for mode %d, difficulty %d", mode, difficulty);
        return;
    }
    const int n = shape.getSide();
    std::vector<std::string> records;
    std::unordered_set<std::string> known;
    // Existing records go in first and are not solved again, so they keep their places and new
    // ones are added behind them. insert copies the line into the set, which leaves it free to be
    // moved afterwards.
    for (std::string& line : readLines(getPathUnder(root, listName(LEVEL_FOLDER, n, difficulty)))) {
        if (known.insert(line).second) {
            records.push_back(std::move(line));
        }
    }
    const int sourceDifficulty = difficulty + BoardSize::find(mode)->rawDifficultyBase;
    // Added as long long, because the sum of two large ints could overflow. A raw file that does
    // not exist simply yields no lines.
    const long long lastFile = static_cast<long long>(firstFile) + fileCount;
    for (long long k = firstFile; k < lastFile; ++k) {
        char name[128];
        std::snprintf(name, sizeof(name), "%s/sudoku_%dx%d_%d_%lld.txt", ORIG_FOLDER, n, n,
                      sourceDifficulty, k);
        for (const std::string& line : readLines(getPathUnder(root, name))) {
            std::string puzzle;
            if (BoardSize::find(mode)->rawPuzzleOnly) {
                puzzle = line;
            } else {
                // The raw line is "solution#pattern"; further fields are ignored, and a line
                // without a "#" is skipped.
                const std::vector<std::string> fields = ZnTools::znSplit(line, "#");
                if (fields.size() < 2) {
                    continue;
                }
                puzzle = convertResultToPuzzle(fields[0], fields[1]);
            }
            if (puzzle.empty()) {
                continue;
            }
            const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(puzzle, mode);
            // None means the puzzle contradicts itself, and more than one means the answer is not
            // unique. The solver stops at 8, so a logged 8 can stand for more.
            if (answers.size() != 1) {
                cw::log("数独mode: %d，难度: %d------%d个答案，谜题错误，不收录===>%s", mode,
                        difficulty, static_cast<int>(answers.size()), puzzle.c_str());
                continue;
            }
            if (!SudokuUtils::isRightSudokuAnswer(answers[0], n, shape.getGroupWidth(),
                                                  shape.getGroupHeight())) {
                continue;
            }
            std::string record = puzzle + "#" + answers[0];
            if (!known.insert(record).second) {
                cw::log("数独mode: %d，难度：%d, 重复数据!--->%s", mode, difficulty,
                        record.c_str());
                continue;
            }
            records.push_back(std::move(record));
        }
    }
    cw::log("数独mode: %d，难度: %d------关卡数: %d", mode, difficulty,
            static_cast<int>(records.size()));
    std::string text;
    for (const std::string& record : records) {
        text += record;
        text += "\n";
    }
    char path[1024];
    std::snprintf(path, sizeof(path), "%s%s/sudoku_%dx%d_%d.txt", rootPrefix(root).c_str(),
                  RESULT_FOLDER, n, n, difficulty);
    writeText(path, text);
}

void TestUtils::convertLevelFile(const std::string& root) {
    checkAndInit(root);
    for (const BoardSize& size : BoardSize::all()) {
        for (int d = 0; d < size.getDifficultyCount(); ++d) {
            convertToGameFile(size.mode, d, root);
        }
    }
}

void TestUtils::convertToGameFile(int mode, int difficulty, const std::string& root) {
    const SudokuShape& shape = SudokuShape::forMode(mode);
    if (!shape.isValid()) {
        return;
    }
    const int n = shape.getSide();
    std::vector<std::string> lines;
    std::unordered_set<std::string> known;
    for (std::string& line : readLines(getPathUnder(root, listName(LEVEL_FOLDER, n, difficulty)))) {
        if (known.insert(line).second) {
            lines.push_back(std::move(line));
        }
    }
    std::string fileText;
    int file = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The number runs on through the whole list and does not restart in each file: with 100
        // levels per file, file 1 would begin with "100#".
        fileText +=
            SudokuUtils::encodeString(ZnTools::znIntToStr(static_cast<int>(i)) + "#" + lines[i]);
        const bool fileFull = (i + 1) % LEVELS_PER_FILE == 0;
        // The last line closes its file even when it is not full, and a list that ends exactly on
        // a full file is written once, with no empty file after it. At 100 per file, 250 lines
        // would give files of 100, 100 and 50.
        if (fileFull || i + 1 == lines.size()) {
            char path[1024];
            std::snprintf(path, sizeof(path), "%s%s/sudoku_%dx%d_%d_%d.kqdat",
                          rootPrefix(root).c_str(), RESULT_FOLDER, n, n, difficulty, file);
            writeText(path, fileText);
            fileText.clear();
            ++file;
        } else {
            // The separator stays unscrambled. Inverting an ASCII byte sets its top bit, so a
            // plain "-" cannot turn up inside a scrambled ASCII record and the file can be split
            // before decoding.
            fileText += "-";
        }
    }
}

void TestUtils::testCompareNum(int side, int groupWidth, int groupHeight) {
    SudokuShape scratch;
    const SudokuShape& shape = SudokuShape::forGeometry(side, groupWidth, groupHeight, scratch);
    if (!shape.isValid()) {
        return;
    }
    const char* const titles[3] = {"对比每一行中是否有重复数字-------->%d",
                                   "对比每一列中是否有重复数字-------->%d",
                                   "对比每一组中是否有重复数字-------->%d"};
    for (int kind = 0; kind < 3; ++kind) {
        for (int u = 0; u < side; ++u) {
            cw::log(titles[kind], u);
            const auto cells = shape.getUnitCells(kind * side + u);
            for (int i = 0; i < side; ++i) {
                std::string line = ZnTools::znIntToStr(cells[i]) + "====>";
                // Lists the later cells only, so each pair of a unit is printed once and the last
                // cell's line stays empty. These are cell indices for reading by eye; no board
                // values are compared.
                for (int j = i + 1; j < side; ++j) {
                    line += ZnTools::znIntToStr(cells[j]) + ", ";
                }
                cw::log("%s", line.c_str());
            }
        }
    }
}
