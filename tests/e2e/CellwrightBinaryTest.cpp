/*
 * Drives the real binary with small scripts and judges it by exit code, written text, JSON dumps
 * of the node tree and screenshots. Tap positions are not fixed numbers: a first run dumps the
 * level list, and the centre of a tile found there goes into the scripts of later runs. Every
 * BinaryRun has its own folder, so runs start fresh and can go on side by side.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "BinaryRun.h"
#include "engine/base/Vec2.h"
#include "kit/ZnKeyBackListener.h"

namespace {

// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& bytes) {
    // The signature takes 8 bytes and the chunk length 4, so IHDR starts at 12, the width at 16
    // and the height at 20, which makes 24 bytes the least that can be read.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            // char may be signed, and without the cast a byte of 0x80 or more would spread ones
            // over the higher bits. The bytes 00 00 02 1C give 540.
            v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        }
        return v;
    };
    return {be32(16), be32(20)};
}

// Nodes come back in dump order, which callers rely on when they index the result.
std::vector<nlohmann::json> nodesOfClass(const nlohmann::json& dump, const std::string& cls) {
    std::vector<nlohmann::json> out;
    for (const auto& node : dump["nodes"]) {
        if (node["class"] == cls) {
            out.push_back(node);
        }
    }
    return out;
}

// The centre of the first level of the 4x4 list that is still locked: the one a reward ad
// unlocks. From a run that opens the list and dumps it.
cw::Vec2 lockedLevelCentre() {
    // The tag keeps this folder apart from the caller's own run in the same test; with equal names
    // one constructor would wipe the other's files.
    BinaryRun run("layout");
    EXPECT_EQ(run.runScript("tap text \"4×4\"\ndump levels.json\n"), 0) << run.output();
    const nlohmann::json levels = run.readJson("levels.json");
    // An unreadable dump becomes an empty list, so it ends in the failure below instead of in
    // indexing a discarded value.
    const auto tiles =
        levels.is_discarded() ? std::vector<nlohmann::json>() : nodesOfClass(levels, "LevelNode");
    if (tiles.size() < 2) {
        // The ASSERT macros need a function that returns void, so the failure is added by hand and
        // a point off the screen is returned.
        ADD_FAILURE() << "no level tiles: " << run.output();
        return cw::Vec2(-1.f, -1.f);
    }
    const auto& r = tiles[1]["rect"];  // level 1 is open on a fresh start
    // A rect holds x, y, width and height, so the centre is the corner plus half the size.
    return cw::Vec2(r[0].get<float>() + r[2].get<float>() / 2.f,
                    r[1].get<float>() + r[3].get<float>() / 2.f);
}

std::string tapAt(const cw::Vec2& p) {
    return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

TEST(CellwrightBinaryTest, ConfirmPanelBackKeyAndRewardAd) {
    const cw::Vec2 tile = lockedLevelCentre();
    BinaryRun run;
    // The panel is opened twice. The back key closes it first, which must leave the list
    // unchanged; then OK asks for the ad, and the script itself answers as the host.
    const int code = run.runScript(
        "tap text \"4×4\"\n"
        "expect scene LevelScene\n"
        "screenshot before.png\n"
        "dump start.json\n" +
        tapAt(tile) +
        "expect text \"OK\"\n"
        "dump panel.json\n"
        "screenshot panel.png\n"
        "key back\n"
        "expect notext \"OK\"\n"
        "dump closed.json\n"
        "screenshot after.png\n" +
        tapAt(tile) +
        "tap text \"OK\"\n"
        "host reward ok\n"
        "expect text \"2\"\n"
        "dump unlocked.json\n");
    // Stops here on failure, because a script that broke off may not have written the files read
    // below.
    ASSERT_EQ(code, 0) << run.output();
    EXPECT_NE(run.output().find("desktop host: showRewardAd (waiting for the script's answer)"),
              std::string::npos);

    const nlohmann::json start = run.readJson("start.json");
    const nlohmann::json panel = run.readJson("panel.json");
    const nlohmann::json closed = run.readJson("closed.json");
    ASSERT_FALSE(start.is_discarded());
    EXPECT_EQ(start["scene"], "LevelScene");
    EXPECT_EQ(start["nodes"][0]["class"], "LevelScene");
    // The scene is 1125 units wide and its height follows the window: 1125 * 1170 / 540 = 2437.5.
    EXPECT_EQ(start["nodes"][0]["rect"], nlohmann::json({0.0, 0.0, 1125.0, 2437.5}));
    EXPECT_TRUE(nodesOfClass(start, "CommonConfirmPanel").empty());

    const auto panels = nodesOfClass(panel, "CommonConfirmPanel");
    ASSERT_EQ(panels.size(), 1u) << panel.dump(1);
    // The parent is an index into the dump's nodes, and node 0 was checked above to be the scene.
    EXPECT_EQ(panels[0]["parent"], 0);  // on the running scene, not the layer
    EXPECT_EQ(panels[0]["tag"], KEY_BACK_PANEL_TAG);
    EXPECT_TRUE(panels[0]["visible"]);
    bool okInPanel = false;
    for (const auto& node : panel["nodes"]) {
        // The panel's button is drawn after the panel itself.
        if (node.value("text", "") == "OK" && node["visible"] && node["id"] > panels[0]["id"]) {
            okInPanel = true;
        }
    }
    EXPECT_TRUE(okInPanel);

    EXPECT_TRUE(nodesOfClass(closed, "CommonConfirmPanel").empty());
    // An equal count shows that the closed panel left no node behind.
    EXPECT_EQ(closed["nodes"].size(), start["nodes"].size());
    const nlohmann::json unlocked = run.readJson("unlocked.json");
    EXPECT_TRUE(nodesOfClass(unlocked, "CommonConfirmPanel").empty());
    // Level 2 keeps its number dimmed while locked, full once the ad has opened it.
    auto levelTwoOpacity = [](const nlohmann::json& dump) {
        // The first visible label reading "2" decides. Without one the result is -1, which the
        // check for more than 0 catches.
        for (const auto& node : dump["nodes"]) {
            if (node.value("visible", false) && node.value("text", "") == "2") {
                return node.value("opacity", -1);
            }
        }
        return -1;
    };
    EXPECT_GT(levelTwoOpacity(closed), 0);
    EXPECT_LT(levelTwoOpacity(closed), 255);
    EXPECT_EQ(levelTwoOpacity(unlocked), 255);

    const std::string before = run.readFile("before.png");
    const std::string shown = run.readFile("panel.png");
    EXPECT_EQ(pngSize(before), std::make_pair(540u, 1170u));
    EXPECT_EQ(pngSize(shown), std::make_pair(540u, 1170u));
    // Shows that the picture does change, which gives the equality below its meaning.
    EXPECT_NE(shown, before);
    // The files are compared byte for byte, so the list must be drawn identically both times.
    EXPECT_EQ(run.readFile("after.png"), before);  // the screen is as it was
}

TEST(CellwrightBinaryTest, TabletSize) {
    BinaryRun run;
    ASSERT_EQ(run.runScript("dump d.json\nscreenshot s.png\n", {"--size", "768x1024"}), 0)
        << run.output();
    // 1125 * 1024 / 768 = 1500, so a tablet gets the same width and a shorter scene.
    EXPECT_EQ(run.readJson("d.json")["nodes"][0]["rect"],
              nlohmann::json({0.0, 0.0, 1125.0, 1500.0}));
    EXPECT_EQ(pngSize(run.readFile("s.png")), std::make_pair(768u, 1024u));
}

TEST(CellwrightBinaryTest, ScriptOutcomes) {
    struct Row {
        std::string script;
        std::vector<std::string> extra;
        int code;
        const char* output;  // a piece of what the binary writes
    };
    const std::string askForAd =
        "tap text \"4×4\"\n" + tapAt(lockedLevelCentre()) + "tap text \"OK\"\n";
    const Row rows[] = {
        {askForAd + "host reward fail\n"
                    "expect text \"The video could not be played to the end. "
                    "Please try again later.\"\n",
         {},
         0,
         "desktop host: reward ad failed"},
        {askForAd + "host reward ok\n",
         {"--host", "none"},
         1,
         "script line 4: host reward: no desktop host"},
        {"host reward ok\n", {}, 1, "script line 1: host reward: no reward ad is showing"},
        {"key back\nhost exit no\nkey back\nhost exit yes\nexpect text \"never\"\n",
         {},
         0,
         "the game quit at line 4"},
        {"host exit yes\n", {}, 1, "no exit view is showing"},
        {"expect scene MenuScene\nquit\nexpect scene Nope\n", {}, 0, ""},
        {"\nexpect scene LevelScene\n",
         {},
         1,
         "script line 2: expect scene LevelScene: the running scene is MenuScene"},
        {"expect text \"Nope\"\n", {}, 1, "expect text \"Nope\": no visible label shows it"},
        {"tap text \"Nope\"\n", {}, 1, "tap text \"Nope\": no visible label shows it"},
        {"waitfor text \"Nope\" 0.25\n", {}, 1, "not seen within"},
        {"tap text \"4×4\"\nwaitfor scene LevelScene 1\n", {}, 0, ""},
        {"dump /nonexistent-dir/d.json\n", {}, 1, "cannot open '/nonexistent-dir/d.json'"},
        {"screenshot /nonexistent-dir/s.png\n", {}, 1, "screenshot: cannot write"},
        {"wait 0.1\n# fine so far\nfly away\n", {}, 2, "line 3: unknown command 'fly'"},
    };
    // Every row at once, each in a folder of its own.
    std::vector<std::unique_ptr<BinaryRun>> runs;
    for (const Row& row : rows) {
        // The count before the push serves as the tag, giving each row its own folder name
        // although all belong to one test.
        runs.push_back(std::make_unique<BinaryRun>(std::to_string(runs.size())));
        runs.back()->startScript(row.script, row.extra);
    }
    // Every run is finished even when an earlier row fails, so no process is left unwaited.
    for (size_t i = 0; i < runs.size(); ++i) {
        BinaryRun& run = *runs[i];
        EXPECT_EQ(run.finish(), rows[i].code) << rows[i].script << run.output();
        EXPECT_NE(run.output().find(rows[i].output), std::string::npos)
            << rows[i].script << run.output();
    }
}

// Headless frames run as fast as they can; sleep keeps the game running on the wall clock,
// its clock moving with it.
TEST(CellwrightBinaryTest, SleepTakesRealTimeAndTheGameClockGoesOn) {
    BinaryRun run;
    const auto started = std::chrono::steady_clock::now();
    // 1.3 seconds leaves room on both sides of the expected 00:01: past one second, well short of
    // two.
    ASSERT_EQ(run.runScript("tap text \"4×4\"\ntap text \"1\"\nwaitfor scene GameScene\n"
                            "sleep 1.3\nexpect text \"00:01\"\n"),
              0)
        << run.output();
    // The measured time includes starting the binary, so only a lower limit can be checked.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
              1.3);
}

TEST(CellwrightBinaryTest, CommandLineExitCodes) {
    BinaryRun run;
    // The same object serves several runs in turn, and each finish replaces the output of the one
    // before.
    EXPECT_EQ(run.run({"--help"}), 0);
    EXPECT_NE(run.output().find("--headless"), std::string::npos);
    EXPECT_EQ(run.run({"--headless", "--no-such-option"}), 2);
    EXPECT_NE(run.output().find("--no-such-option"), std::string::npos);
    EXPECT_NE(run.output().find("Usage: cellwright"), std::string::npos);
    EXPECT_EQ(run.run({"--headless", "--size", "wide"}), 2);
}

}  // namespace
