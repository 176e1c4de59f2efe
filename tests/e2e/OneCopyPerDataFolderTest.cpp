// Two copies of the binary on one data folder: the second hands over to the first or says it
// cannot run, and the first's progress stays whole. With the lock bypassed, two writers at
// once still keep both their wins. With no display the binary says so and stops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "BinaryRun.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// The fields start at -1 so that an unset one cannot pass for a real count of zero.
struct Progress {
    int wins = -1, games = -1, unlocked = -1;
};

// Reads the store inside the test process, through the same singletons the game uses. The numbers
// are copied out before both singletons are released and the path is cleared, so a later call can
// point them at another folder. The tests call it once the binaries have finished, when their
// progress is complete.
Progress progressIn(const std::string& dataDir) {
    cw::FileUtils::getInstance()->setWritablePath(dataDir);
    GameData* data = GameData::getInstance();
    const Progress p{data->getWinCount(MODE_4X4, 0), data->getGameCount(MODE_4X4, 0),
                     data->getLevelIndex(MODE_4X4, 0)};
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    return p;
}

// A script from the menu to a won first 4x4 level (its cells found by a headless run).
std::string fourByFourWin() {
    // Built once per test process and shared by the tests that need a win, because it costs a
    // whole run of the binary. A failure is kept too, as an empty string, which is why callers
    // assert that the result is not empty.
    static const std::string script = [] {
        BinaryRun probe("probe");
        // The puzzle is read through a folder of its own, apart from the "data" folder that the
        // probe's run uses.
        cw::FileUtils::getInstance()->setWritablePath(probe.path("probe"));
        const auto fields =
            ZnTools::znSplit(GameData::getInstance()->getSudokuPuzzle(MODE_4X4, 0, 0), "#");
        GameData::releaseInstance();
        cw::UserDefault::destroyInstance();
        cw::FileUtils::getInstance()->setWritablePath("");
        if (fields.size() < 3 || probe.runScript(std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) +
                                                 "dump game.json\n") != 0) {
            return std::string();
        }
        const nlohmann::json game = probe.readJson("game.json");
        std::string moves = BinaryRun::TO_FOUR_BY_FOUR_GAME;
        size_t cell = 0;
        for (const auto& node : game["nodes"]) {
            if (node["class"] != "GridNode") {
                continue;
            }
            // GridNodes are matched to the puzzle string by their order in the dump, so the first
            // is cell 0. The bound keeps a surplus node from indexing past the sixteen cells, and
            // the final count then rejects such a dump.
            if (cell < 16 && fields[1][cell] == '0') {
                const auto& r = node["rect"];
                // Taps the middle of the cell, then types its answer: a rect of 100, 200, 80, 80
                // gives a tap at 140 240.
                moves += "tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2.0) +
                         " " + std::to_string(r[1].get<double>() + r[3].get<double>() / 2.0) +
                         "\nkey " + std::string(1, fields[2][cell]) + "\n";
            }
            ++cell;
        }
        return cell == 16 ? moves : std::string();
    }();
    return script;
}

// The first copy takes its screenshot after the last move and then sleeps, so the file's
// appearance tells the test that the win is played and the process still holds the folder. The
// second copy has to start within that sleep.
TEST(OneCopyPerDataFolderTest, ASecondHeadlessCopyIsRefusedAndTheFirstsWinIsKept) {
    const std::string win = fourByFourWin();
    ASSERT_FALSE(win.empty());
    BinaryRun first("first");
    first.startScript(win + "screenshot won.png\nsleep 1.5\nquit\n");
    ASSERT_TRUE(BinaryRun::waitForFile(first.path("won.png"), 120.0));

    BinaryRun second("second");
    std::ofstream(second.path("script.txt")) << "quit\n";
    // The time limit tells a prompt refusal from a copy that waits for the first one to end, which
    // would also get past the lock.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(second.run({"--headless", "--data-dir", first.path("data"), "--script",
                          second.path("script.txt")}),
              1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(second.output().find("Cellwright is already running with this data folder"),
              std::string::npos)
        << second.output();

    // The first copy must have exited before its progress is read here and before the third copy
    // starts on the same folder.
    ASSERT_EQ(first.finish(), 0) << first.output();
    const Progress p = progressIn(first.path("data"));
    EXPECT_EQ(p.wins, 1);
    EXPECT_EQ(p.unlocked, 1);

    // Its lock went with it: the next start runs.
    BinaryRun third("third");
    std::ofstream(third.path("script.txt")) << "waitfor scene MenuScene\nquit\n";
    EXPECT_EQ(third.run({"--headless", "--data-dir", first.path("data"), "--script",
                         third.path("script.txt")}),
              0)
        << third.output();
}

// Both copies use a's data folder, while each keeps its script and output in its own. The overlap
// rests on timing: the one-second sleep at the menu gives both time to start before either plays
// its moves.
TEST(OneCopyPerDataFolderTest, TwoWritersAtOnceWithoutTheLockKeepBothWins) {
    const std::string win = fourByFourWin();
    ASSERT_FALSE(win.empty());
    BinaryRun a("a");
    BinaryRun b("b");
    // Both read the store before either has won.
    const std::string script = "waitfor scene MenuScene\nsleep 1\n" + win + "quit\n";
    for (BinaryRun* run : {&a, &b}) {
        std::ofstream(run->path("script.txt")) << script;
        run->start({"--headless", "--data-dir", a.path("data"), "--lang", "en", "--script",
                    run->path("script.txt")},
                   "env CELLWRIGHT_NO_LOCK=1");
    }
    ASSERT_EQ(a.finish(), 0) << a.output();
    ASSERT_EQ(b.finish(), 0) << b.output();
    const Progress p = progressIn(a.path("data"));
    EXPECT_EQ(p.wins, 2);
    EXPECT_EQ(p.games, 2);
    // Both copies win the same level, so wins and games add up to 2 while the level index moves
    // only from 0 to 1.
    EXPECT_EQ(p.unlocked, 1);
}

TEST(OneCopyPerDataFolderTest, WithNoDisplayTheBinarySaysSoAndStops) {
    BinaryRun run;
    // The empty entry leaves DISPLAY unset, as the prefix has just removed it; the other names a
    // display number with no server expected behind it.
    for (const char* display : {"", "DISPLAY=:987"}) {
        SCOPED_TRACE(display);
        const auto start = std::chrono::steady_clock::now();
        // Should the binary hang, `timeout` ends it after 20 seconds and returns 124, which fails
        // the check for 1 instead of blocking the test.
        const int code = run.run({"--data-dir", run.path("data")},
                                 std::string("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY "
                                             "timeout 20 env ") +
                                     display);
        EXPECT_EQ(code, 1) << run.output();
        EXPECT_NE(
            run.output().find("cellwright: cannot open a display (set DISPLAY or use --headless)"),
            std::string::npos)
            << run.output();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

// Both copies run from one shell script inside a single Xvfb server, so they share a display as
// well as a data folder. The first copy's dump of ready.json signals that its menu is up, and its
// sleep keeps it open while the second starts.
TEST(OneCopyPerDataFolderTest, ASecondWindowedCopyHandsOverToTheFirst) {
    if (!BinaryRun::haveTool("xvfb-run") || !BinaryRun::haveTool("Xvfb")) {
        GTEST_SKIP() << "xvfb-run or Xvfb is not installed";
    }
    BinaryRun run("window");
    std::ofstream(run.path("script.txt")) << "waitfor scene MenuScene 20\ndump ready.json\n"
                                             "sleep 4\n";
    // The loop waits at most 300 times 0.1 seconds, about 30, which outlasts the first copy's own
    // limit of 20 for reaching the menu. The second copy's exit code goes to a file because the
    // script ends with `wait $pid`, making the first copy's code the one that `status` reflects.
    std::ofstream(run.path("two.sh"))
        << "\"$1\" --verbose --data-dir data --lang en --script script.txt > first.txt 2>&1 &\n"
        << "pid=$!\n"
        << "n=0; while [ ! -f ready.json ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done\n"
        << "\"$1\" --data-dir data --lang en > second.txt 2>&1\n"
        << "echo $? > second.code\n"
        << "wait $pid\n";
    // The pid spreads concurrent test processes over server numbers 201 to 900: pid 1500 gives 200
    // + 100 + 1 = 301. With -a, xvfb-run tries another number if that one is taken.
    const std::string command = "cd " + BinaryRun::quote(run.path("")) +
                                " && env -u SDL_VIDEODRIVER timeout 90 xvfb-run -a -n " +
                                std::to_string(200 + getpid() % 700 + 1) +
                                " -s "
                                "'-screen 0 1280x1024x24' sh two.sh " +
                                BinaryRun::quote(BinaryRun::binary()) + " > xvfb.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string log =
        run.readFile("xvfb.txt") + run.readFile("first.txt") + run.readFile("second.txt");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(run.readFile("second.code"), "0\n") << log;
    // The message is looked for in the first copy's log, since the handover has to show in the
    // copy that stays open; the second merely exits with 0.
    EXPECT_NE(run.readFile("first.txt").find("window raised"), std::string::npos) << log;
}

}  // namespace
