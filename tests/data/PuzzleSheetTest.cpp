// Puzzle pages written as PDF: a new file beside earlier ones, never over them, and the
// failures that leave nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/PuzzleSheet.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

const std::string kFont = std::string(CW_SOURCE_DIR) + "/assets/fonts/font_latin.ttf";

// Sixteen digits give the grid row by row, with 0 for an empty cell. The second string agrees with
// the first wherever that has a digit: 4030 becomes 4231.
PuzzleSheet fourByFour() {
    PuzzleSheet sheet(PuzzleSheet::Paper::A4, 1);
    sheet.add({"4x4 Puzzle 1", 0, "4030030024030124", "4231134224133124"});
    return sheet;
}

std::string contents(const fs::path& path) {
    // Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty
    // string, so the comparison in the test fails.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

PuzzleSheet::Text table(const std::string& language) {
    auto map = std::make_shared<cw::ValueMap>(cw::FileUtils::getInstance()->getValueMapFromFile(
        std::string(CW_SOURCE_DIR) + "/assets/strings/gameinfo_" + language + ".plist"));
    // The lambda holds the shared pointer, so the map outlives this function and copies of the
    // lambda share it. A key that is not in the map gives an empty text.
    return [map](const std::string& key) {
        const auto it = map->find(key);
        return it != map->end() ? it->second.asString() : std::string();
    };
}

// As the game names its levels, in the table's language; a size with one list shows no
// difficulty, and a table that lacks the texts still gives a readable name.
TEST(PuzzleSheet, NamesAsTheGameGivesThem) {
    struct Case {
        const char* language;
        int mode;
        int difficulty;
        int number;
        bool own;
        const char* name;
    };
    const Case cases[] = {
        {"en", 2, 0, 12, false, "9×9 · Level 12 · Easy"},
        {"en", 2, 3, 1, false, "9×9 · Level 1 · Expert"},
        {"en", 3, 0, 1995, false, "12×12 · Level 1995"},
        {"en", 1, 0, 2, true, "6×6 · Own puzzle 2"},
        {"de", 2, 3, 7, false, "9×9 · Level 7 · Extrem"},
        {"ja", 2, 1, 3, false, "9×9 · レベル3 · 中級"},
        {"zh", 0, 0, 5, false, "4×4 · 第5关"},
        {"none", 2, 2, 4, false, "9x9 · Hard 4"},
    };
    for (const Case& c : cases) {
        // The "none" table answers one key and gives an empty text for the rest, so the name falls
        // back to a plain x and has no word for level: "9x9 · Hard 4".
        const PuzzleSheet::Text text =
            c.language == std::string("none") ? PuzzleSheet::Text([](const std::string& key) {
                return key == "mode_hard" ? std::string("Hard") : std::string();
            })
                                              : table(c.language);
        EXPECT_EQ(c.own ? PuzzleSheet::puzzleName(text, c.mode, c.number)
                        : PuzzleSheet::levelName(text, c.mode, c.difficulty, c.number),
                  c.name)
            << c.language;
    }
    EXPECT_STREQ(PuzzleSheet::fontFor("ko"), "fonts/font_kr.otf");
    EXPECT_STREQ(PuzzleSheet::fontFor("ru"), "fonts/font_latin.ttf");
}

TEST(PuzzleSheet, NewFilesNeverReplaceOldOnes) {
    const fs::path dir = fs::temp_directory_path() / ("cw_sheet_" + std::to_string(getpid()));
    // A run that stopped early may have left files under the same process id, and these would
    // shift the expected numbers.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const PuzzleSheet sheet = fourByFour();
    std::string error;
    EXPECT_EQ(sheet.writeNew(dir.string(), "4x4 Puzzle 1", kFont, error),
              (dir / "4x4 Puzzle 1.pdf").string());
    EXPECT_EQ(contents(dir / "4x4 Puzzle 1.pdf").substr(0, 5), "%PDF-");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next write. With the plain name and (2) both taken, the next free number is 3.
    std::ofstream(dir / "4x4 Puzzle 1 (2).pdf") << "mine";
    // The trailing slash must not show up doubled in the returned path, which is compared as text.
    EXPECT_EQ(sheet.writeNew(dir.string() + "/", "4x4 Puzzle 1", kFont, error),
              (dir / "4x4 Puzzle 1 (3).pdf").string());
    EXPECT_EQ(contents(dir / "4x4 Puzzle 1 (2).pdf"), "mine");

    // No font: nothing written. No folder: said.
    EXPECT_EQ(sheet.writeNew(dir.string(), "none", (dir / "missing.ttf").string(), error), "");
    EXPECT_NE(error.find("font"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "none.pdf"));
    // Emptied so that the next check cannot pass on text left by the font failure.
    error.clear();
    EXPECT_EQ(sheet.writeNew((dir / "no" / "such").string(), "x", kFont, error), "");
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
