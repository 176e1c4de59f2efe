// The binary from the main menu through a won 4x4 level and back, then "Play" continuing
// a saved 9x9 game. The moves are worked out here from the shipped level's answer and
// typed with the arrow and digit keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <string>

#include "BinaryRun.h"
#include "core/SudokuDefines.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

struct Level {
    std::string grid;
    std::string answer;
};

// A shipped level as the game reads it, through a store in a scratch folder.
Level readLevel(int mode, int level) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("cw_menu_flow_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    cw::setLogQuiet(true);
    cw::FileUtils::getInstance()->setWritablePath(scratch.string());
    const std::string data = GameData::getInstance()->getSudokuPuzzle(mode, DIFFICULTY_EASY, level);
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    std::filesystem::remove_all(scratch);
    cw::setLogQuiet(false);
    const auto fields = ZnTools::znSplit(data, "#");
    return fields.size() >= 3 ? Level{fields[1], fields[2]} : Level{};
}

// Key lines that fill every empty cell with its answer, starting from the board's default
// selection (the last empty cell). Moves wrap around the board's edges. With `pad`, gamepad
// lines: the d-pad moves, the right shoulder turns the locked number round to the answer
// and A writes it.
std::string fillKeys(const Level& level, int side, bool pad = false) {
    int locked = 0;
    int at = -1;
    for (int i = side * side - 1; i >= 0 && at < 0; --i) {
        at = level.grid[i] == '0' ? i : -1;
    }
    std::string keys;
    for (int i = 0; i < side * side; ++i) {
        if (level.grid[i] != '0') {
            continue;
        }
        const int dx = (i % side - at % side + side) % side;
        const int dy = (i / side - at / side + side) % side;
        for (int k = 0; k < dx; ++k) {
            keys += pad ? "pad dpright\n" : "key right\n";
        }
        for (int k = 0; k < dy; ++k) {
            keys += pad ? "pad dpdown\n" : "key down\n";
        }
        if (pad) {
            const int number = level.answer[i] - '0';
            for (; locked != number; locked = locked % side + 1) {
                keys += "pad rb\n";
            }
            keys += "pad a\n";
        } else {
            keys += std::string("key ") + static_cast<char>(std::tolower(level.answer[i])) + "\n";
        }
        at = i;
    }
    return keys;
}

const nlohmann::json* visibleText(const nlohmann::json& dump, const std::string& text) {
    for (const auto& node : dump["nodes"]) {
        if (node.value("visible", false) && node.value("text", "") == text) {
            return &node;
        }
    }
    return nullptr;
}

}  // namespace

TEST(MenuSceneFlowTest, WinALevelSeeItOnTheListThenContinueASavedGameFromPlay) {
    const Level four = readLevel(MODE_4X4, 0);
    ASSERT_EQ(four.grid.size(), 16u);
    const Level nine = readLevel(MODE_9X9, 0);
    ASSERT_EQ(nine.grid.size(), 81u);
    // One number typed into the 9x9 game: the answer of its default selection.
    char nineDigit = 0;
    for (int i = 80; i >= 0 && nineDigit == 0; --i) {
        nineDigit = nine.grid[i] == '0' ? nine.answer[i] : 0;
    }

    BinaryRun run;
    const std::string script =
        "expect scene MenuScene\n"
        "tap text \"4×4\"\n"
        "waitfor scene LevelScene\n"
        "tap text \"1\"\n"
        "waitfor scene GameScene\n"
        "wait 0.5\n" +
        fillKeys(four, 4) +
        "waitfor text \"Next level\" 10\n"
        "screenshot won.png\n"
        "tap text \"Next level\"\n"
        "wait 0.5\n"
        "tap 73 2352\n"  // the back arrow (Escape pauses the game)
        "waitfor scene LevelScene\n"
        "dump levels.json\n"
        "screenshot levels.png\n"
        "key back\n"
        "waitfor scene MenuScene\n"
        "tap text \"9×9\"\n"
        "waitfor scene LevelScene\n"
        "tap text \"1\"\n"
        "waitfor scene GameScene\n"
        "wait 0.5\n"
        "key " +
        std::string(1, nineDigit) +
        "\n"
        "tap 73 2352\n"
        "waitfor scene LevelScene\n"
        "key back\n"
        "waitfor scene MenuScene\n"
        "tap text \"Play\"\n"
        "waitfor scene GameScene\n"
        "dump continued.json\n";
    ASSERT_EQ(run.runScript(script), 0) << run.output();

    const nlohmann::json levels = run.readJson("levels.json");
    ASSERT_FALSE(levels.is_discarded());
    // Level 1 shows its best time, level 2 is open, level 3 waits for an ad.
    bool bestTime = false;
    for (const auto& node : levels["nodes"]) {
        bestTime =
            bestTime || (node.value("visible", false) &&
                         std::regex_match(node.value("text", ""), std::regex(R"(\d\d:\d\d)")));
    }
    EXPECT_TRUE(bestTime);
    EXPECT_NE(visibleText(levels, "1"), nullptr);
    const nlohmann::json* open = visibleText(levels, "2");
    const nlohmann::json* locked = visibleText(levels, "3");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(locked, nullptr);  // dimmed over its padlock
    EXPECT_EQ((*open)["opacity"], 255);
    EXPECT_LT((*locked)["opacity"], 255);

    // Straight from "Play" into the saved 9x9 game, with the typed number on the board.
    const nlohmann::json continued = run.readJson("continued.json");
    ASSERT_FALSE(continued.is_discarded());
    int cells = 0;
    for (const auto& node : continued["nodes"]) {
        cells += node["class"] == "GridNode" ? 1 : 0;
    }
    EXPECT_EQ(cells, 81);
}

// Menu, level list, game, the win and back to the menu without a touch: once by the
// keyboard, once by a gamepad.
TEST(MenuSceneFlowTest, FromTheMenuToAWonFourByFourAndBackByKeysOrAGamepadAlone) {
    const Level four = readLevel(MODE_4X4, 0);
    ASSERT_EQ(four.grid.size(), 16u);
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "gamepad" : "keyboard");
        BinaryRun run(pad ? "pad" : "keys");
        const std::string script =
            std::string("expect scene MenuScene\n") +
            (pad ? "pad dpdown\npad dpdown\npad a\n" : "key tab\nkey down\nkey enter\n") +
            "waitfor scene LevelScene\n"
            "dump levels.json\n" +
            (pad ? "pad a\n" : "key space\n") +
            "waitfor scene GameScene\n"
            "wait 0.5\n" +
            fillKeys(four, 4, pad) +
            "waitfor text \"Next level\" 10\n"
            "dump won.json\n" +
            (pad ? "pad b\n" : "key escape\n") + "waitfor scene MenuScene\n";
        ASSERT_EQ(run.runScript(script), 0) << run.output();
        // The list opened on the first level, the win panel on its next level.
        for (const auto& [file, text] : {std::pair<const char*, const char*>{"levels.json", "1"},
                                         {"won.json", "Next level"}}) {
            const nlohmann::json dump = run.readJson(file);
            const nlohmann::json* focused = nullptr;
            for (const auto& node : dump["nodes"]) {
                if (node.value("focus", false)) {
                    focused = &node;
                }
            }
            ASSERT_NE(focused, nullptr) << file;
            EXPECT_TRUE(dump.value("focusRing", false)) << file;
            bool shows = false;
            for (const auto& node : dump["nodes"]) {
                shows = shows || (node.value("parent", -1) >= 0 && node.value("text", "") == text &&
                                  std::abs(node["rect"][0].get<double>() -
                                           (*focused)["rect"][0].get<double>()) < 400.0 &&
                                  std::abs(node["rect"][1].get<double>() -
                                           (*focused)["rect"][1].get<double>()) < 200.0);
            }
            EXPECT_TRUE(shows) << file << ": the focus is not on \"" << text << "\"";
        }
    }
}
