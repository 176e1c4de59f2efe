// Stored values at the largest int (a tampered or damaged store): the game opens, the clock
// and the counters stay where they are instead of wrapping (the sanitizer build stops on a
// signed overflow), and a level outside its list is not played.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "BinaryRun.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// The first 4x4 level's text, as the level files hold it.
std::string firstFourByFour(const std::string& scratch) {
    cw::FileUtils::getInstance()->setWritablePath(scratch);
    const std::string level = GameData::getInstance()->getSudokuPuzzle(MODE_4X4, 0, 0);
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    return level;
}

void seed(const std::string& dataDir, const std::string& savedGame) {
    cw::FileUtils::getInstance()->setWritablePath(dataDir);
    cw::UserDefault* store = cw::UserDefault::getInstance();
    store->setBoolForKey("isHaveSavedFile_sudoku", true);
    store->setIntegerForKey("dajkhfeluehjresm", MODE_4X4);
    store->setIntegerForKey("daaajklhrteahint273h", INT_MAX);
    store->setIntegerForKey("dagadaklgjalueigamejdcount_0_0", INT_MAX);
    store->setIntegerForKey("dakdhtotalkedgameihtime_0_0", INT_MAX);
    store->setStringForKey("lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x0", savedGame);
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
}

bool shows(const nlohmann::json& dump, const std::string& text) {
    for (const auto& node : dump["nodes"]) {
        if (node.value("text", "") == text && node.value("visible", false)) {
            return true;
        }
    }
    return false;
}

TEST(TamperedStoreTest, ClockMistakesAndLevelAtTheLargestIntNeitherWrapNorLockOut) {
    BinaryRun scratch("scratch");
    const std::string level = firstFourByFour(scratch.path("levels"));
    ASSERT_FALSE(level.empty());
    const std::string max = std::to_string(INT_MAX);
    const std::string play =
        "waitfor scene MenuScene\ntap text \"Play\"\nwaitfor scene GameScene\n";

    // The clock and both mistake counts at INT_MAX: the clock stays, mistakes read as the
    // most a game allows.
    BinaryRun clock("clock");
    seed(clock.path("data"), "0-0-0-" + max + "-" + max + "-" + max + "-" + level);
    ASSERT_EQ(clock.runScript(play + "sleep 2.2\ndump game.json\nquit\n"), 0) << clock.output();
    const nlohmann::json game = clock.readJson("game.json");
    EXPECT_TRUE(shows(game, ZnTools::znTimeToStr(INT_MAX))) << game.dump();
    EXPECT_TRUE(shows(game, "5/5")) << game.dump();

    // A level past the end of its list: the list's first level is played instead.
    BinaryRun beyond("level");
    seed(beyond.path("data"), "0-0-" + max + "-5-0-0-" + level);
    ASSERT_EQ(beyond.runScript(play + "dump game.json\nquit\n"), 0) << beyond.output();
    EXPECT_TRUE(shows(beyond.readJson("game.json"), "Level 1")) << beyond.output();
}

}  // namespace
