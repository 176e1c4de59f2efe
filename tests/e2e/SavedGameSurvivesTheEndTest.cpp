// A move, its notes and the undo history survive every way the binary can end mid-game: the
// script's quit (the loop ends as on a window close), a SIGTERM, and a kill -9 half a second
// after the move. The next start offers the game as it was. A win is kept however the run
// ends right after the winning move, before its panel opens.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>

#include "BinaryRun.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// One unfinished game, as the four strings the store keeps for a board size.
struct Stored {
    std::string game, notes, history, redo;
};

// What the store in `dataDir` holds for the board size (and its first level's grid/answer).
Stored readStore(const std::string& dataDir, std::string* grid = nullptr,
                 std::string* answer = nullptr, SUDOKU_MODE mode = MODE_4X4) {
    // The path has to be set before GameData is asked for, so that the singletons work on this
    // folder. They live in the test process, not in the binary, so a folder is read here after its
    // run has ended.
    cw::FileUtils::getInstance()->setWritablePath(dataDir);
    GameData* data = GameData::getInstance();
    Stored s{data->getUnfinishedGame(mode), data->getUnfinishedNotes(mode),
             data->getUnfinishedHistory(mode), data->getUnfinishedRedo(mode)};
    // The puzzle is handed out when both pointers are given. Its string reads serial#grid#answer;
    // one with fewer than three fields leaves both strings empty, and the callers' size checks
    // then stop the test.
    if (grid != nullptr && answer != nullptr) {
        const auto fields = ZnTools::znSplit(data->getSudokuPuzzle(mode, 0, 0), "#");
        *grid = fields.size() >= 3 ? fields[1] : "";
        *answer = fields.size() >= 3 ? fields[2] : "";
    }
    // Both singletons are dropped and the path cleared, or the next call, for another run's
    // folder, could be answered from this one's data.
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    return s;
}

std::string tapCentre(const nlohmann::json& node) {
    const auto& r = node["rect"];
    const double x = r[0].get<double>() + r[2].get<double>() / 2.0;
    const double y = r[1].get<double>() + r[3].get<double>() / 2.0;
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

// A probe run learns where the cells are drawn. Then the same moves are played in three runs, each
// ended in its own way, and each store must hold the same notes, history and entered number. The
// run that quit is also started again, to see the game restored on screen and undone.
TEST(SavedGameSurvivesTheEndTest, QuitSigtermAndKillEachLeaveTheMoveNotesAndHistory) {
    BinaryRun probe("probe");
    std::string grid;
    std::string answer;
    readStore(probe.path("probe"), &grid, &answer);
    ASSERT_EQ(grid.size(), 16u);
    ASSERT_EQ(probe.runScript(std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "dump game.json\n"), 0)
        << probe.output();
    const nlohmann::json game = probe.readJson("game.json");
    ASSERT_FALSE(game.is_discarded());
    std::vector<nlohmann::json> cells;
    for (const auto& node : game["nodes"]) {
        if (node["class"] == "GridNode") {
            cells.push_back(node);
        }
    }
    // The dump's order of GridNodes is taken as the order of the grid string, so cells[i] is where
    // grid[i] is drawn.
    ASSERT_EQ(cells.size(), 16u);
    std::vector<size_t> empty;
    for (size_t i = 0; i < 16; ++i) {
        if (grid[i] == '0') {
            empty.push_back(i);
        }
    }
    ASSERT_GE(empty.size(), 2u);
    const size_t a = empty[0];
    const size_t b = empty[1];

    // The answer in a; notes 1 and 3 in b, in note mode.
    std::string moves = std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "wait 1\n" +
                        tapCentre(cells[a]) + "key " + std::string(1, answer[a]) + "\n" +
                        tapCentre(cells[b]) + "key n\nkey 1\nkey 3\nkey n\n";
    const std::string history = "1." + std::to_string(a) + "." + std::string(1, answer[a]) +
                                ".0,2." + std::to_string(b) + ".1.1,2." + std::to_string(b) +
                                ".3.1";
    // A cell's notes are kept as a bit mask, digit d at bit d - 1: notes 1 and 3 give 1 + 4 = 5.
    const std::string notes = std::to_string(b) + ":5";

    enum class End { Quit, Term, Kill };
    for (End end : {End::Quit, End::Term, End::Kill}) {
        SCOPED_TRACE(static_cast<int>(end));
        BinaryRun run(std::to_string(static_cast<int>(end)));
        if (end == End::Quit) {
            ASSERT_EQ(run.runScript(moves + "quit\n"), 0) << run.output();
        } else {
            // Half a second of play after the last move, then a long wait to be ended in.
            run.startScript(moves + "wait 0.5\nscreenshot ready.png\nwait 3000\n");
            // The script takes this picture after the moves and the half second, so the file shows
            // that they were played. A fixed delay here could hit a slow start instead.
            ASSERT_TRUE(BinaryRun::waitForFile(run.path("ready.png"), 120.0));
            ASSERT_EQ(kill(run.pid(), end == End::Term ? SIGTERM : SIGKILL), 0);
            const int code = run.finish();
            // SIGTERM must lead to an orderly exit with code 0; finish() is expected to give -1
            // for the run that SIGKILL ended.
            EXPECT_EQ(code, end == End::Term ? 0 : -1) << run.output();
        }
        const Stored stored = readStore(run.path("data"));
        const auto fields = ZnTools::znSplit(stored.game, "-");
        // The game string has seven parts between dashes. The last holds the board, itself split
        // by '#', and its second part is the grid with the player's number in it.
        ASSERT_EQ(fields.size(), 7u) << stored.game;
        const auto board = ZnTools::znSplit(fields[6], "#");
        ASSERT_GE(board.size(), 2u);
        EXPECT_EQ(board[1][a], answer[a]);
        EXPECT_EQ(stored.notes, notes);
        EXPECT_EQ(stored.history, history);

        // The same run object keeps its data folder, so this start finds the game just stored.
        // Three undos match the three steps of the history: note 3, note 1, then the number.
        if (end == End::Quit) {
            // The next start continues it from the menu: notes on the board, and undo
            // walks back through the restored history.
            ASSERT_EQ(run.runScript("waitfor scene MenuScene\ntap text \"Play\"\n"
                                    "waitfor scene GameScene\nscreenshot continued.png\n"
                                    "dump continued.json\nkey ctrl+z\nkey ctrl+z\nkey ctrl+z\n"
                                    "dump undone.json\nquit\n"),
                      0)
                << run.output();
            // The visible texts inside the cell's node (its number, its marks).
            auto marks = [&](const std::string& file, size_t cell) {
                const nlohmann::json dump = run.readJson(file);
                const auto& nodes = dump["nodes"];
                // Positions of the GridNodes in the dump's node list, so that grids.at(cell) leads
                // from a board cell to its node.
                std::vector<size_t> grids;
                for (size_t i = 0; i < nodes.size(); ++i) {
                    if (nodes[i]["class"] == "GridNode") {
                        grids.push_back(i);
                    }
                }
                // Nodes name their parent by index, negative at the top. Climbing until the cell's
                // node or the top is met finds labels nested at any depth.
                auto inside = [&](size_t i) {
                    for (long p = nodes[i]["parent"].get<long>(); p >= 0;
                         p = nodes[static_cast<size_t>(p)]["parent"].get<long>()) {
                        if (static_cast<size_t>(p) == grids.at(cell)) {
                            return true;
                        }
                    }
                    return false;
                };
                std::string shown;
                for (size_t i = 0; i < nodes.size(); ++i) {
                    const auto& n = nodes[i];
                    // The contains() test must come before n["text"], since reading a missing key
                    // of a const json object is undefined.
                    if (n["class"] == "Label" && n["visible"] == true && n.contains("text") &&
                        n["text"] != "" && inside(i)) {
                        shown += n["text"].get<std::string>() + " ";
                    }
                }
                return shown;
            };
            // Each text is followed by a space, so two marks read "1 3 " and a number 4 reads "4
            // ".
            EXPECT_EQ(marks("continued.json", b), "1 3 ");
            EXPECT_EQ(marks("continued.json", a), std::string(1, answer[a]) + " ");
            EXPECT_EQ(marks("undone.json", b), "");
            EXPECT_EQ(marks("undone.json", a), "");
            // Taken back, not lost: the moves wait for redo.
            const Stored undone = readStore(run.path("data"));
            EXPECT_EQ(undone.history, "");
            EXPECT_EQ(undone.redo, "2." + std::to_string(b) + ".3.1,2." + std::to_string(b) +
                                       ".1.1,1." + std::to_string(a) + "." +
                                       std::string(1, answer[a]) + ".0");
        }
    }
}

// The script fills the empty cells in board order, so its last key wins. One run is killed before
// that last move and then continued to the win; three more play the whole game and are ended right
// after it. Each store must show one win and no game left over.
TEST(SavedGameSurvivesTheEndTest, AWinEndedAtOnceByQuitSigtermOrKillIsRecorded) {
    BinaryRun probe("probe");
    std::string grid;
    std::string answer;
    readStore(probe.path("probe"), &grid, &answer);
    ASSERT_EQ(grid.size(), 16u);
    ASSERT_EQ(probe.runScript(std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "dump game.json\n"), 0)
        << probe.output();
    const nlohmann::json game = probe.readJson("game.json");
    ASSERT_FALSE(game.is_discarded());
    std::vector<nlohmann::json> cells;
    for (const auto& node : game["nodes"]) {
        if (node["class"] == "GridNode") {
            cells.push_back(node);
        }
    }
    ASSERT_EQ(cells.size(), 16u);
    std::string win = std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "wait 1.2\n";
    for (size_t i = 0; i < 16; ++i) {
        if (grid[i] == '0') {
            win += tapCentre(cells[i]) + "key " + std::string(1, answer[i]) + "\n";
        }
    }

    // Killed with one cell to go: the game comes back that far, and its last move wins.
    {
        // Each cell's move starts with "tap ", so the last one found begins the winning move: the
        // text before it plays all but one cell, the text from there on plays that cell.
        const size_t cut = win.rfind("tap ");
        BinaryRun before("before");
        before.startScript(win.substr(0, cut) + "wait 0.5\nscreenshot ready.png\nwait 3000\n");
        ASSERT_TRUE(BinaryRun::waitForFile(before.path("ready.png"), 120.0));
        ASSERT_EQ(kill(before.pid(), SIGKILL), 0);
        before.finish();
        const Stored kept = readStore(before.path("data"));
        EXPECT_FALSE(kept.game.empty());
        // With n empty cells, n - 1 moves were made, and their steps have n - 2 commas between
        // them: 10 empty cells give 9 steps and 8 commas.
        EXPECT_EQ(std::count(kept.history.begin(), kept.history.end(), ','),
                  std::count(grid.begin(), grid.end(), '0') - 2);
        // Only the winning move is sent here, so a win proves that the earlier moves came back
        // from the store.
        ASSERT_EQ(before.runScript("waitfor scene MenuScene\ntap text \"Play\"\n"
                                   "waitfor scene GameScene\n" +
                                   win.substr(cut) + "quit\n"),
                  0)
            << before.output();
        cw::FileUtils::getInstance()->setWritablePath(before.path("data"));
        EXPECT_EQ(GameData::getInstance()->getWinCount(MODE_4X4, 0), 1);
        EXPECT_EQ(GameData::getInstance()->getUnfinishedGame(MODE_4X4), "");
        GameData::releaseInstance();
        cw::UserDefault::destroyInstance();
        cw::FileUtils::getInstance()->setWritablePath("");
    }

    enum class End { Quit, Term, Kill };
    for (End end : {End::Quit, End::Term, End::Kill}) {
        SCOPED_TRACE(static_cast<int>(end));
        BinaryRun run(std::to_string(static_cast<int>(end)));
        if (end == End::Quit) {
            ASSERT_EQ(run.runScript(win + "quit\n"), 0) << run.output();
        } else {
            // Ended in the blocker's second, before the panel opens.
            run.startScript(win + "screenshot won.png\nwait 3000\n");
            // The picture is asked for straight after the winning key, with no wait between, so
            // the signal follows the win as closely as the test can manage.
            ASSERT_TRUE(BinaryRun::waitForFile(run.path("won.png"), 120.0));
            ASSERT_EQ(kill(run.pid(), end == End::Term ? SIGTERM : SIGKILL), 0);
            EXPECT_EQ(run.finish(), end == End::Term ? 0 : -1) << run.output();
        }
        cw::FileUtils::getInstance()->setWritablePath(run.path("data"));
        GameData* data = GameData::getInstance();
        // Each run has its own folder and a single game in it, so both counts are exactly 1 and
        // the level's time is also the best record.
        EXPECT_EQ(data->getWinCount(MODE_4X4, 0), 1);
        EXPECT_EQ(data->getGameCount(MODE_4X4, 0), 1);
        EXPECT_EQ(data->getLevelIndex(MODE_4X4, 0), 1);
        EXPECT_GE(data->getBestRecord(MODE_4X4, 0), 1);
        EXPECT_EQ(data->getLevelTime(MODE_4X4, 0, 0), data->getBestRecord(MODE_4X4, 0));
        EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
        GameData::releaseInstance();
        cw::UserDefault::destroyInstance();
        cw::FileUtils::getInstance()->setWritablePath("");
    }
}

// The larger boards, with notes and a move taken back (waiting for redo), ended by a SIGTERM
// and by a kill -9 half a second after the last move.
TEST(SavedGameSurvivesTheEndTest, NineAndTwelveGamesKeepNotesAndRedoThroughSigtermAndKill) {
    struct Board {
        SUDOKU_MODE mode;
        const char* button;
        size_t cells;
    };
    for (const Board& m : {Board{MODE_9X9, "9×9", 81}, Board{MODE_12X12, "12×12", 144}}) {
        SCOPED_TRACE(m.button);
        const std::string tag = std::to_string(static_cast<int>(m.mode));
        const std::string toGame = std::string("waitfor scene MenuScene\ntap text \"") + m.button +
                                   "\"\nwaitfor scene LevelScene\ntap text \"1\"\n"
                                   "waitfor scene GameScene\nwait 0.5\n";
        BinaryRun probe("probe" + tag);
        std::string grid;
        std::string answer;
        readStore(probe.path("probe"), &grid, &answer, m.mode);
        ASSERT_EQ(grid.size(), m.cells);
        ASSERT_EQ(probe.runScript(toGame + "dump game.json\n"), 0) << probe.output();
        std::vector<nlohmann::json> cells;
        const nlohmann::json dump = probe.readJson("game.json");
        for (const auto& node : dump["nodes"]) {
            if (node["class"] == "GridNode") {
                cells.push_back(node);
            }
        }
        ASSERT_EQ(cells.size(), m.cells);
        // a: an empty cell whose answer is a digit key; b: another empty cell.
        size_t a = m.cells;
        // The value m.cells is one past the last index and stands for "not found".
        size_t b = m.cells;
        for (size_t i = 0; i < m.cells; ++i) {
            if (grid[i] != '0') {
                continue;
            }
            // The answer is typed as one digit key, so a needs an answer from 1 to 9, while b
            // takes notes and may be any other empty cell. If the first empty cell's answer is no
            // such digit, it becomes b and a is found further on.
            if (a == m.cells && answer[i] >= '1' && answer[i] <= '9') {
                a = i;
            } else if (b == m.cells) {
                b = i;
            }
        }
        ASSERT_LT(a, m.cells);
        ASSERT_LT(b, m.cells);
        // Two notes are set in b and one undo takes back the later, so note 1 stays in the history
        // and note 3 waits in redo.
        const std::string moves = toGame + "wait 1\n" + tapCentre(cells[a]) + "key " +
                                  std::string(1, answer[a]) + "\n" + tapCentre(cells[b]) +
                                  "key n\nkey 1\nkey 3\nkey n\nkey ctrl+z\n";
        for (const int signal : {SIGTERM, SIGKILL}) {
            SCOPED_TRACE(signal);
            BinaryRun run(tag + "_" + std::to_string(signal));
            run.startScript(moves + "wait 0.5\nscreenshot ready.png\nwait 3000\n");
            ASSERT_TRUE(BinaryRun::waitForFile(run.path("ready.png"), 120.0));
            ASSERT_EQ(kill(run.pid(), signal), 0);
            EXPECT_EQ(run.finish(), signal == SIGTERM ? 0 : -1) << run.output();
            // The mode must be passed on, as the default would read the 4x4 game.
            const Stored stored = readStore(run.path("data"), nullptr, nullptr, m.mode);
            const auto fields = ZnTools::znSplit(stored.game, "-");
            ASSERT_EQ(fields.size(), 7u) << stored.game;
            const auto board = ZnTools::znSplit(fields[6], "#");
            ASSERT_GE(board.size(), 2u);
            EXPECT_EQ(board[1][a], answer[a]);
            // Note 1 alone is bit 0, a mask of 1; with note 3 still there it would be 5.
            EXPECT_EQ(stored.notes, std::to_string(b) + ":1");
            EXPECT_EQ(stored.history, "1." + std::to_string(a) + "." + std::string(1, answer[a]) +
                                          ".0,2." + std::to_string(b) + ".1.1");
            EXPECT_EQ(stored.redo, "2." + std::to_string(b) + ".3.1");
        }
    }
}
