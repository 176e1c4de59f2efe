// Puzzle pages written as PDF: a new file beside earlier ones, never over them, and the
// failures that leave nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/PuzzleSheet.h"

namespace {

namespace fs = std::filesystem;

// An absolute path built from a compile-time macro, so the font is found from any working
// directory.
const std::string kFont = std::string(CW_SOURCE_DIR) + "/assets/fonts/font_latin.ttf";

PuzzleSheet fourByFour() {
    PuzzleSheet sheet(PuzzleSheet::Paper::A4, 1);
    // One digit for each of the 16 cells, row by row; 0 marks an empty cell in the puzzle, and the
    // second text is its full answer.
    sheet.add({PuzzleSheet::puzzleName(0, 1), 0, "4030030024030124", "4231134224133124"});
    return sheet;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PuzzleSheet, NamesAsThePrintCommandGivesThem) {
    EXPECT_EQ(PuzzleSheet::levelName(2, 0, 12), "9x9 Easy 12");
    EXPECT_EQ(PuzzleSheet::levelName(3, 3, 1), "12x12 Evil 1");
    EXPECT_EQ(PuzzleSheet::puzzleName(1, 2), "6x6 Puzzle 2");
}

TEST(PuzzleSheet, NewFilesNeverReplaceOldOnes) {
    // The process id keeps parallel runs apart. Leftovers are removed first because an old file
    // would shift the numbers expected below.
    const fs::path dir = fs::temp_directory_path() / ("cw_sheet_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const PuzzleSheet sheet = fourByFour();
    std::string error;
    EXPECT_EQ(sheet.writeNew(dir.string(), "4x4 Puzzle 1", kFont, error),
              (dir / "4x4 Puzzle 1.pdf").string());
    EXPECT_EQ(contents(dir / "4x4 Puzzle 1.pdf").substr(0, 5), "%PDF-");
    // Occupies the next free name with foreign content, so the second write has to move on to (3).
    // Its folder ends in a slash, which must not change the returned path.
    std::ofstream(dir / "4x4 Puzzle 1 (2).pdf") << "mine";
    EXPECT_EQ(sheet.writeNew(dir.string() + "/", "4x4 Puzzle 1", kFont, error),
              (dir / "4x4 Puzzle 1 (3).pdf").string());
    EXPECT_EQ(contents(dir / "4x4 Puzzle 1 (2).pdf"), "mine");

    // No font: nothing written. No folder: said.
    EXPECT_EQ(sheet.writeNew(dir.string(), "none", (dir / "missing.ttf").string(), error), "");
    EXPECT_NE(error.find("font"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "none.pdf"));
    // Cleared so that the next check cannot match the font message.
    error.clear();
    EXPECT_EQ(sheet.writeNew((dir / "no" / "such").string(), "x", kFont, error), "");
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
