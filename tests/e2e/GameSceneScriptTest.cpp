// The binary plays the first 4x4 level from the main menu to the win, entering every
// answer by taps on the board and the number row, and the dump shows the win panel's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "BinaryRun.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// The first level of the 4x4 list as the game reads it: grid and answer.
std::pair<std::string, std::string> firstLevel(const std::string& dataDir) {
    // Lets the game data be read in this process with its files kept in the given folder.
    cw::FileUtils::getInstance()->setWritablePath(dataDir);
    const std::string data = GameData::getInstance()->getSudokuPuzzle(MODE_4X4, 0, 0);
    // Both singletons are dropped before the path is reset, so no later user finds them tied to
    // this folder.
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    const auto fields = ZnTools::znSplit(data, "#");
    // The grid is field 1 and the answer field 2. A shorter record gives two empty strings, which
    // the caller's length checks catch.
    return fields.size() >= 3 ? std::make_pair(fields[1], fields[2])
                              : std::make_pair(std::string(), std::string());
}

std::string tapCentre(const nlohmann::json& node) {
    const auto& r = node["rect"];
    // A rect of 100, 200, 50, 80 gives the point 125, 240.
    const double x = r[0].get<double>() + r[2].get<double>() / 2.0;
    const double y = r[1].get<double>() + r[3].get<double>() / 2.0;
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

TEST(GameSceneScriptTest, PlaysAFourByFourLevelToTheWin) {
    BinaryRun run;
    // The probe folder is separate from the data folder the binary uses, so reading the level here
    // leaves no trace in the game.
    const auto [grid, answer] = firstLevel(run.path("probe"));
    ASSERT_EQ(grid.size(), 16u);
    ASSERT_EQ(answer.size(), 16u);

    // First run: where the cells and number buttons are.
    ASSERT_EQ(run.runScript(std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "dump game.json\n"), 0)
        << run.output();
    const nlohmann::json game = run.readJson("game.json");
    ASSERT_FALSE(game.is_discarded());
    const auto& nodes = game["nodes"];
    std::vector<nlohmann::json> cells;
    std::map<std::string, nlohmann::json> numbers;
    // Cells are gathered in dump order, which is taken to be board order: cells[i] must belong to
    // grid[i].
    for (const auto& node : nodes) {
        if (node["class"] == "GridNode") {
            cells.push_back(node);
        }
        if (node["class"] == "Label" && node.contains("text")) {
            // A number button is a label inside a MenuItemSprite inside a Menu. Parents are
            // indexes into the same node list, and the button, not its label, is stored under the
            // label's text.
            const auto& parent = nodes[node["parent"].get<size_t>()];
            const auto& holder = nodes[parent["parent"].get<size_t>()];
            if (parent["class"] == "MenuItemSprite" && holder["class"] == "Menu") {
                numbers[node["text"].get<std::string>()] = parent;
            }
        }
    }
    ASSERT_EQ(cells.size(), 16u);

    // Second run: every empty cell gets its answer.
    std::string script = BinaryRun::TO_FOUR_BY_FOUR_GAME;
    script += "wait 2\n";
    int entries = 0;
    for (size_t i = 0; i < 16; ++i) {
        // 0 marks an empty cell; the givens are skipped.
        if (grid[i] != '0') {
            continue;
        }
        const std::string k(1, answer[i]);
        ASSERT_TRUE(numbers.count(k)) << k;
        // The cell is tapped first to select it, then the number. An empty cell whose answer is 3
        // gets the tap on itself and then the one on button "3".
        script += tapCentre(cells[i]) + tapCentre(numbers[k]);
        ++entries;
    }
    // A grid without empty cells would make the rest of the test prove nothing.
    ASSERT_GT(entries, 0);
    // The win text must not be there right after the last entry, but must be after 1.2 seconds, so
    // the delay before the panel is checked too.
    script +=
        "expect notext \"Puzzle solved!\"\n"
        "wait 1.2\n"
        "expect text \"Puzzle solved!\"\n"
        "dump over.json\n"
        "screenshot over.png\n";
    ASSERT_EQ(run.runScript(script), 0) << run.output();

    const nlohmann::json over = run.readJson("over.json");
    std::vector<std::string> texts;
    bool panel = false;
    for (const auto& node : over["nodes"]) {
        // The flag stays set once the panel has been met, so labels listed before it, such as
        // those of the board, are left out.
        panel = panel || node["class"] == "GameOverPanel";
        if (panel && node["class"] == "Label" && node.contains("text")) {
            const std::string text = node["text"].get<std::string>();
            // An empty label also has no character other than a dash, so it is dropped as well.
            if (text.find_first_not_of('-') != std::string::npos) {  // not a dash line
                texts.push_back(text);
            }
        }
    }
    ASSERT_TRUE(panel);
    // Mistakes is 0 because every entry was the right answer. The list stops at "Time", since the
    // value after it differs from run to run.
    const std::vector<std::string> rows = {"Puzzle solved!", "Mistakes", "0", "Time"};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Stops the test before a short list is read past its end.
        ASSERT_LT(i, texts.size());
        EXPECT_EQ(texts[i], rows[i]);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Best time"), texts.end());
    // The panel of this 4x4 level has no difficulty row.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Difficulty"), texts.end());
}
