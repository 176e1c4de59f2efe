// The real binary against a settings store in trouble: locked at the start, on a full disk,
// with a damaged page, killed at random moments of a game; and a string table holding a NUL.
// Every stored figure and the saved game must come through.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BinaryRun.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "data/SavedGame.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/HeldLock.h"

namespace fs = std::filesystem;

namespace {

// Keys of the saved 9x9 and 4x4 games. They must match the game's own keys byte for byte, or the
// rows would not be found.
constexpr const char* kSavedGameKey9 = "lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x2";
constexpr const char* kSavedGameKey4 = "lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x0";

// Rows of a settings database as text ("i:5", "t:abc", "r:2.5").
using Rows = std::map<std::string, std::string>;

// Gives an empty map when the file or its table cannot be read, so that the caller's checks fail
// on missing keys.
Rows readRows(const std::string& path) {
    Rows rows;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing store is an error and not a new empty file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value, typeof(value) FROM kv", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                // A NULL value comes back as a null pointer and is stored as empty text after its
                // type letter.
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    type.substr(0, 1) + ":" + (v != nullptr ? v : "");
            }
        }
        sqlite3_finalize(st);
    }
    // SQLite wants the handle closed even when opening failed; closing a null one does nothing.
    sqlite3_close(db);
    return rows;
}

// Returns "ok" for a sound database, the first problem SQLite reports for a bad one, and "cannot
// open" when the check could not run at all.
std::string integrity(const std::string& path) {
    std::string result = "cannot open";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// Adds or replaces rows in a store that already has its kv table, and leaves them all in the main
// file. It returns void because the ASSERT_ macros need that.
void writeRows(const std::string& path, const std::map<std::string, int>& numbers,
               const std::map<std::string, std::string>& texts) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                 &st, nullptr),
              SQLITE_OK);
    // One transaction for all rows: without it each of several hundred inserts would be a commit
    // of its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : numbers) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // Bound as an integer, so that readRows gives it back with the "i:" it is compared with.
        sqlite3_bind_int(st, 2, value);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        // A statement has to be reset before new values can be bound to it.
        sqlite3_reset(st);
    }
    for (const auto& [key, value] : texts) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Everything into the main file, so that a copy of it alone is the whole store.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The first level of a list as the game reads it (data string: serial#grid#answer).
std::string levelData(const std::string& scratch, int mode) {
    // Reading a puzzle goes through the singletons, so it gets a scratch folder and leaves the
    // store under test alone. They are released again so that later reads start afresh.
    cw::FileUtils::getInstance()->setWritablePath(scratch);
    const std::string data = GameData::getInstance()->getSudokuPuzzle(mode, 0, 0);
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    return data;
}

// Progress of many games: 9x9 easy unlocked to 12 with its best times, statistics, hints and
// a saved 9x9 game. Integers by key; the saved game apart.
struct Figures {
    std::map<std::string, int> numbers;
    std::string savedGame;

    // The levels come from the game's own lists, so the saved game holds a real board. If the
    // puzzle cannot be read, savedGame stays empty.
    explicit Figures(const std::string& scratch) {
        numbers = {{"djakfedakjflddkli_2_0", 12},
                   {"dajklfadlkadhfnabsetrecor_2_0", 95},
                   {"dagadaklgjalueigamejdcount_2_0", 20},
                   {"dlafjdklafwinkdfjkldacountj_2_0", 15},
                   {"dadffjperfectjgjwincount_2_0", 4},
                   {"dakdhtotalkedgameihtime_2_0", 5000},
                   {"totalhkpassyrtyleveleatime_2_0", 3000},
                   {"daaajklhrteahint273h", 9},
                   {"djakfedakjflddkli_1_1", 7}};
        // Levels 0 to 11 get the times 100 to 111, all different, so that a value stored under the
        // wrong level shows.
        for (int level = 0; level < 12; ++level) {
            numbers["dltjdhaiehdjziasklezkke_2_0_" + std::to_string(level)] = 100 + level;
        }
        const auto fields = ZnTools::znSplit(levelData(scratch, MODE_9X9), "#");
        if (fields.size() >= 3) {
            // Seven parts between dashes, the last one holding the board as 0#grid#answer.
            savedGame = "2-0-3-75-1-1-0#" + fields[1] + "#" + fields[2];
        }
    }

    // Seeds a store the binary made on a first start.
    void seed(const std::string& db) const {
        writeRows(db, numbers, {{kSavedGameKey9, savedGame}});
    }

    // Every figure as seeded (`rows` read back from the store).
    void expectKept(const Rows& rows) const {
        // Values are compared with their type, so 12 must come back as "i:12" and a text "12"
        // would fail. The checks are EXPECTs, so one run lists all the lost keys.
        for (const auto& [key, value] : numbers) {
            auto it = rows.find(key);
            EXPECT_TRUE(it != rows.end() && it->second == "i:" + std::to_string(value))
                << key << " = " << (it == rows.end() ? "(missing)" : it->second);
        }
        auto it = rows.find(kSavedGameKey9);
        EXPECT_TRUE(it != rows.end() && it->second == "t:" + savedGame) << "the saved 9x9 game";
        // The marker is not seeded: the binary wrote it on its first start, and it must outlast
        // the fault like the figures.
        it = rows.find("isHaveSavedFile_sudoku");
        EXPECT_TRUE(it != rows.end() && it->second == "i:1") << "the marker";
    }
};

// A store the binary made on its first start in `run`'s data folder, then seeded.
void firstStartAndSeed(BinaryRun& run, const Figures& figures) {
    // The binary has to create the store first, since seeding only inserts rows. It has quit by
    // the time they are written, so the two do not compete for the file.
    ASSERT_EQ(run.runScript("waitfor scene MenuScene\nquit\n"), 0) << run.output();
    figures.seed(run.path("data/settings.db"));
}

// The first 4x4 level: its grid, its answer and a tap on each cell (from a probe run).
struct FourByFour {
    std::string grid, answer;
    std::vector<std::string> taps;

    // A constructor cannot return a failure, so each early return leaves the members incomplete
    // and ok() tells the test.
    explicit FourByFour(BinaryRun& probe) {
        const auto level = ZnTools::znSplit(levelData(probe.path("scratch4"), MODE_4X4), "#");
        if (level.size() < 3) {
            return;
        }
        grid = level[1];
        answer = level[2];
        if (probe.runScript(std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "dump game.json\n") !=
            0) {
            return;
        }
        const nlohmann::json game = probe.readJson("game.json");
        if (game.is_discarded()) {
            return;
        }
        for (const auto& node : game["nodes"]) {
            if (node["class"] == "GridNode") {
                const auto& r = node["rect"];
                taps.push_back("tap " +
                               std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
                               std::to_string(r[1].get<double>() + r[3].get<double>() / 2) + "\n");
            }
        }
    }
    [[nodiscard]] bool ok() const { return grid.size() == 16 && taps.size() == 16; }
    // The answer entered in the n-th empty cell.
    [[nodiscard]] std::string move(size_t n) const {
        // The counter n goes down only at empty cells, because && skips the second test elsewhere.
        // With a grid starting "0300" and n = 1, cell 0 lowers n to 0, cell 1 is passed over and
        // cell 2 is the answer.
        for (size_t i = 0; i < 16; ++i) {
            if (grid[i] == '0' && n-- == 0) {
                return taps[i] + "key " + std::string(1, answer[i]) + "\n";
            }
        }
        // Past the last empty cell the result is empty, which callers use as the end of their
        // loop.
        return {};
    }
    // A run that makes one move in the 4x4 level, stays there a few seconds (on the wall
    // clock, past the two seconds of the fault) and quits.
    [[nodiscard]] std::string playAWhile() const {
        return std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "wait 0.5\n" + move(0) +
               "sleep 6\nquit\n";
    }
};

// The 4x4 game this run left behind, with one move made.
void expectFourByFourSaved(const Rows& rows) {
    auto it = rows.find(kSavedGameKey4);
    ASSERT_TRUE(it != rows.end());
    // The first two characters are the "t:" that readRows puts before a text.
    const auto saved = SavedGame::parse(it->second.substr(2));
    ASSERT_TRUE(saved.has_value()) << it->second;
    EXPECT_TRUE(saved->hasReadableBoard()) << it->second;
}

int countIn(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(StoreFaultsTest, StoreLockedForTheFirstTwoSecondsKeepsEveryFigure) {
    // The probe plays in a folder of its own, so finding the cells does not touch the store under
    // test.
    BinaryRun probe("probe");
    const FourByFour level(probe);
    ASSERT_TRUE(level.ok());
    BinaryRun run;
    const Figures figures(run.path("scratch"));
    ASSERT_FALSE(figures.savedGame.empty());
    firstStartAndSeed(run, figures);
    const std::string db = run.path("data/settings.db");
    {
        // The lock is taken before the binary starts, so its first try to open the store has to
        // fail. The block sets how long it is held.
        HeldLock lock(db);
        ASSERT_TRUE(lock.locked());
        run.startScript(level.playAWhile());
        // Held until the game has met the lock (a loaded machine may start it late), then
        // two seconds more.
        for (int waited = 0;
             waited < 600 &&
             run.readFile("output.txt").find("cannot open settings store") == std::string::npos;
             ++waited) {
            // Up to 600 looks 100 ms apart, about a minute, for the message that shows the game
            // has met the lock.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    ASSERT_EQ(run.finish(), 0) << run.output();
    // One message for the failed opening and one for the later merge: a retry must not log again,
    // and this run's progress must not be added twice.
    EXPECT_EQ(countIn(run.output(), "cannot open settings store"), 1) << run.output();
    EXPECT_EQ(countIn(run.output(), "this run's progress added to the stored one"), 1)
        << run.output();
    const Rows rows = readRows(db);
    figures.expectKept(rows);
    // What this run left behind reached the store once it could be read.
    expectFourByFourSaved(rows);
}

TEST(StoreFaultsTest, FullDiskFreedAfterTwoSecondsKeepsEveryFigure) {
    BinaryRun probe("probe");
    const FourByFour level(probe);
    ASSERT_TRUE(level.ok());
    BinaryRun run;
    const Figures figures(run.path("scratch"));
    const std::string dir = run.path("data");
    // The folder has to exist before something can be mounted on it. A small file system of its
    // own can be filled quickly without touching the machine's disk.
    fs::create_directories(dir);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4m") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    // The destructor also runs when an ASSERT leaves the test early. Detaching works even while a
    // file in the folder is still open, and as unmount is declared after run, it goes first.
    struct Unmount {
        std::string dir;
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir};
    // Seeding needs free space, so it comes before the disk is filled.
    firstStartAndSeed(run, figures);

    // Fill the disk to the last byte.
    const std::string filler = dir + "/filler";
    {
        // Blocks of 4096 bytes are written until one fails; the second file then takes what is
        // left, byte by byte.
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) {
        }
    }
    {
        std::ofstream out(dir + "/filler2", std::ios::binary);
        while (out.put('x')) {
        }
    }
    run.startScript(level.playAWhile());
    // The script sleeps six seconds in the level, so the game is still running when the space
    // comes back and has time to save again.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    fs::remove(filler);
    fs::remove(dir + "/filler2");
    ASSERT_EQ(run.finish(), 0) << run.output();
    const Rows rows = readRows(dir + "/settings.db");
    figures.expectKept(rows);
    expectFourByFourSaved(rows);
    EXPECT_EQ(integrity(dir + "/settings.db"), "ok");
}

// Page numbers (from 1) of the leaf pages of the store's table.
std::vector<size_t> leafPages(const std::string& bytes, size_t pageSize) {
    std::vector<size_t> pages;
    // Page 1 is left out, as it begins with the database file's header and not with a page type.
    for (size_t page = 2; page * pageSize <= bytes.size(); ++page) {
        // In SQLite's file format the first byte of a b-tree page is its type, and 0x0a is a leaf
        // of an index b-tree, where a table WITHOUT ROWID keeps its rows.
        if (bytes[(page - 1) * pageSize] == '\x0a') {
            pages.push_back(page);
        }
    }
    return pages;
}

TEST(StoreFaultsTest, OneDamagedPageKeepsEveryReadableRow) {
    BinaryRun run;
    Figures figures(run.path("scratch"));
    // Enough rows for many pages: every level of 9x9 easy and medium played.
    for (int d = 0; d < 2; ++d) {
        // Two lists of 399 levels make 798 times, which replace the 12 times set by the
        // constructor.
        figures.numbers["djakfedakjflddkli_2_" + std::to_string(d)] = 399;
        for (int level = 0; level < 399; ++level) {
            figures.numbers["dltjdhaiehdjziasklezkke_2_" + std::to_string(d) + "_" +
                            std::to_string(level)] = 60 + level;
        }
    }
    firstStartAndSeed(run, figures);
    const std::string db = run.path("data/settings.db");
    const Rows before = readRows(db);

    std::string bytes;
    {
        // Reading the main file alone is enough, because writeRows moved everything into it.
        std::ifstream in(db, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Must equal the store's page size, or the offsets would not fall on page borders.
    const size_t pageSize = 4096;
    // Damage the page that holds the first-start marker.
    size_t damaged = 0;
    // Page numbers start at 1, so 0 can stand for "not found" and is refused below.
    for (size_t page : leafPages(bytes, pageSize)) {
        if (bytes.substr((page - 1) * pageSize, pageSize).find("isHaveSavedFile_sudoku") !=
            std::string::npos) {
            damaged = page;
        }
    }
    ASSERT_GT(damaged, 0u);
    // The page as it was, kept to tell later which keys may be lost.
    const std::string page = bytes.substr((damaged - 1) * pageSize, pageSize);
    for (size_t i = 0; i < pageSize; ++i) {
        // The whole page is overwritten, its header included: the first byte becomes 0x5A, which
        // is no b-tree page type, so SQLite cannot take the page for a good one.
        bytes[(damaged - 1) * pageSize + i] = static_cast<char>(0x5A ^ (i * 13));
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the binary opens it.
    std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;

    ASSERT_EQ(run.runScript("waitfor scene MenuScene\nquit\n"), 0) << run.output();
    EXPECT_EQ(countIn(run.output(), "is damaged:"), 1) << run.output();
    // The marker was on the lost page, so this start has to find it missing and write it again.
    EXPECT_EQ(countIn(run.output(), "marker missing; rebuilt"), 1) << run.output();
    const Rows after = readRows(db);
    size_t kept = 0;
    for (const auto& [key, value] : before) {
        // The search is by substring, so a key ending in _1 is also excused when only the one
        // ending in _10 was on the page.
        if (page.find(key) != std::string::npos) {
            continue;  // on the damaged page
        }
        auto it = after.find(key);
        ASSERT_TRUE(it != after.end()) << key;
        // The seeded values must be unchanged. Other rows need only be there, since the start
        // itself may write them anew.
        if (figures.numbers.count(key) || key == kSavedGameKey9) {
            EXPECT_EQ(it->second, value) << key;
            ++kept;
        }
    }
    // Of the 809 seeded rows (808 numbers and the saved game) more than 700 must be compared, so
    // the test cannot pass by excusing nearly all of them.
    EXPECT_GT(kept, 700u);
    EXPECT_EQ(after.at("isHaveSavedFile_sudoku"), "i:1");
    int aside = 0;
    for (const auto& e : fs::directory_iterator(run.path("data"))) {
        // Adds 1 for each file whose name begins this way: the damaged store must have been set
        // aside exactly once.
        aside += e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    }
    EXPECT_EQ(aside, 1);
}

TEST(StoreFaultsTest, StringTableWithANulStartsWithThatTextMissing) {
    BinaryRun run;
    // The shipped assets, but for an English table whose statistics label holds a NUL.
    const fs::path source = CW_SOURCE_DIR "/assets";
    // A folder of links to the shipped assets, with one real file in it, so the changed table
    // never touches the source tree.
    const fs::path assets = run.path("assets");
    fs::create_directories(assets / "strings");
    for (const auto& e : fs::directory_iterator(source)) {
        if (e.path().filename() != "strings") {
            fs::create_directory_symlink(e.path(), assets / e.path().filename());
        }
    }
    for (const auto& e : fs::directory_iterator(source / "strings")) {
        if (e.path().filename() != "gameinfo_en.plist") {
            fs::create_symlink(e.path(), assets / "strings" / e.path().filename());
        }
    }
    std::string table;
    {
        std::ifstream in(source / "strings/gameinfo_en.plist", std::ios::binary);
        table.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string text = "<string>Statistics</string>";
    // Without this check a reworded label would leave the table unchanged and the test would prove
    // nothing.
    ASSERT_NE(table.find(text), std::string::npos);
    // The length is given because a plain C string would end at the NUL: 8 + 4 + 1 + 6 + 9 = 28
    // characters.
    table.replace(table.find(text), text.size(), std::string("<string>Stat\0istics</string>", 28));
    std::ofstream(assets / "strings/gameinfo_en.plist", std::ios::binary) << table;

    // "Help" shows that the rest of the table was read. Neither the full label nor the part before
    // the NUL may appear.
    std::ofstream(run.path("script.txt")) << "waitfor scene MenuScene\n"
                                             "expect text \"Help\"\n"
                                             "expect notext \"Statistics\"\n"
                                             "expect notext \"Stat\"\n"
                                             "quit\n";
    // The binary is called with its arguments spelled out, because the assets folder has to be set
    // in its environment. Quoting keeps the path one word for the shell.
    const int code = run.run({"--headless", "--data-dir", run.path("data"), "--lang", "en",
                              "--script", run.path("script.txt")},
                             "env CELLWRIGHT_ASSETS=" + BinaryRun::quote(assets.string()));
    EXPECT_EQ(code, 0) << run.output();
    EXPECT_GE(countIn(run.output(), "str_statistics holds a NUL byte"), 1) << run.output();
}

TEST(StoreFaultsTest, KilledAtRandomMomentsOfAGameAndAWinLosesNothing) {
    BinaryRun probe("probe");
    const Figures figures(probe.path("scratch"));
    const FourByFour level(probe);
    ASSERT_TRUE(level.ok());

    // The whole game, move by move, to the win and its panel.
    std::string play = std::string(BinaryRun::TO_FOUR_BY_FOUR_GAME) + "wait 0.5\n";
    // move(n) is empty once the empty cells run out, which ends the loop after the winning move.
    for (size_t n = 0; !level.move(n).empty(); ++n) {
        play += level.move(n) + "wait 0.3\n";
    }
    play += "wait 1.5\nexpect text \"Puzzle solved!\"\nwait 1\nquit\n";

    // The seeded store every trial starts from, and one uninterrupted run for its length.
    BinaryRun base("base");
    firstStartAndSeed(base, figures);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(base.runScript(play), 0) << base.output();
    // The real time of a full run is the upper limit for the random moments, so a kill can fall
    // anywhere from the start to the win panel.
    const double length =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Rows won = readRows(base.path("data/settings.db"));
    // Shows that a finished game does set this row, so the "i:0" accepted in the trials can only
    // mean that no win was stored yet.
    ASSERT_EQ(won.at("dlafjdklafwinkdfjkldacountj_0_0"), "i:1");
    // This store is seeded but never played on, so each trial gets a fresh copy of it.
    BinaryRun seeded("seeded");
    firstStartAndSeed(seeded, figures);

    // A fixed seed repeats the same draws on each run, though the times still scale with the
    // measured length.
    std::mt19937 random(2207);
    std::uniform_real_distribution<double> when(0.1, length);
    constexpr int kTrials = 6;
    for (int trial = 0; trial < kTrials; ++trial) {
        const double at = when(random);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(at) +
                     " s");
        BinaryRun run("trial" + std::to_string(trial));
        fs::create_directories(run.path("data"));
        // Copying the one file is enough, as seeding left all rows in it.
        fs::copy_file(seeded.path("data/settings.db"), run.path("data/settings.db"));
        run.startScript(play);
        std::this_thread::sleep_for(std::chrono::duration<double>(at));
        ASSERT_EQ(kill(run.pid(), SIGKILL), 0);
        run.finish();

        const std::string db = run.path("data/settings.db");
        ASSERT_EQ(integrity(db), "ok");
        const Rows rows = readRows(db);
        figures.expectKept(rows);
        // A missing row counts as 0, since a game that was not won need not have written its
        // counters.
        auto number = [](const Rows& in, const std::string& key) {
            auto it = in.find(key);
            return it == in.end() ? std::string("i:0") : it->second;
        };
        const std::string wins = number(rows, "dlafjdklafwinkdfjkldacountj_0_0");
        EXPECT_TRUE(wins == "i:0" || wins == "i:1") << wins;
        // The three counters must agree, all 0 or all 1. A mix would mean that the kill had split
        // the writing of the win.
        EXPECT_EQ(number(rows, "dagadaklgjalueigamejdcount_0_0"), wins);  // one transaction
        EXPECT_EQ(number(rows, "dadffjperfectjgjwincount_0_0"), wins);
        // A missing row or an empty text means no saved game, which is fine before the first move
        // and after the win. Anything else must be a whole game with a readable board.
        if (auto it = rows.find(kSavedGameKey4); it != rows.end() && it->second != "t:") {
            const auto saved = SavedGame::parse(it->second.substr(2));
            ASSERT_TRUE(saved.has_value()) << it->second;
            EXPECT_TRUE(saved->hasReadableBoard()) << it->second;
        }

        // The next start reads all of it and loses none of it.
        ASSERT_EQ(run.runScript("waitfor scene MenuScene\nquit\n"), 0) << run.output();
        const Rows again = readRows(db);
        figures.expectKept(again);
        // The restart may neither lose the win nor count it again.
        EXPECT_EQ(number(again, "dlafjdklafwinkdfjkldacountj_0_0"), wins);
        EXPECT_EQ(countIn(run.output(), "damaged"), 0) << run.output();
    }
}
