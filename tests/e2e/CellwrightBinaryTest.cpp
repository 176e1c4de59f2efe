#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "BinaryRun.h"
#include "screens/ZnKeyBackListener.h"

namespace {

// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
        }
        return v;
    };
    return {be32(16), be32(20)};
}

std::vector<nlohmann::json> nodesOfClass(const nlohmann::json& dump, const std::string& cls) {
    std::vector<nlohmann::json> out;
    for (const auto& node : dump["nodes"]) {
        if (node["class"] == cls) {
            out.push_back(node);
        }
    }
    return out;
}

TEST(CellwrightBinaryTest, ConfirmPanelOpensAndBackKeyClosesIt) {
    BinaryRun run;
    const int code = run.runScript(
        "screenshot before.png\n"
        "dump start.json\n"
        "tap text \"Play\"\n"
        "expect text \"Cancel\"\n"
        "dump panel.json\n"
        "screenshot panel.png\n"
        "key back\n"
        "expect notext \"Cancel\"\n"
        "dump closed.json\n"
        "screenshot after.png\n");
    ASSERT_EQ(code, 0) << run.output();

    const nlohmann::json start = run.readJson("start.json");
    const nlohmann::json panel = run.readJson("panel.json");
    const nlohmann::json closed = run.readJson("closed.json");
    ASSERT_FALSE(start.is_discarded());
    EXPECT_EQ(start["scene"], "StartScene");
    EXPECT_EQ(start["nodes"][0]["class"], "StartScene");
    EXPECT_EQ(start["nodes"][0]["rect"], nlohmann::json({0.0, 0.0, 1125.0, 2437.5}));
    EXPECT_TRUE(nodesOfClass(start, "CommonConfirmPanel").empty());

    const auto panels = nodesOfClass(panel, "CommonConfirmPanel");
    ASSERT_EQ(panels.size(), 1u) << panel.dump(1);
    EXPECT_EQ(panels[0]["parent"], 0);  // on the running scene, not the layer
    EXPECT_EQ(panels[0]["tag"], KEY_BACK_PANEL_TAG);
    EXPECT_TRUE(panels[0]["visible"]);
    bool cancelInPanel = false;
    for (const auto& node : panel["nodes"]) {
        // The panel's buttons are drawn after the panel itself.
        if (node.value("text", "") == "Cancel" && node["visible"] && node["id"] > panels[0]["id"]) {
            cancelInPanel = true;
        }
    }
    EXPECT_TRUE(cancelInPanel);

    EXPECT_TRUE(nodesOfClass(closed, "CommonConfirmPanel").empty());
    EXPECT_EQ(closed["nodes"].size(), start["nodes"].size());

    const std::string before = run.readFile("before.png");
    const std::string shown = run.readFile("panel.png");
    EXPECT_EQ(pngSize(before), std::make_pair(540u, 1170u));
    EXPECT_EQ(pngSize(shown), std::make_pair(540u, 1170u));
    EXPECT_NE(shown, before);
    EXPECT_EQ(run.readFile("after.png"), before);  // the screen is as it was
}

TEST(CellwrightBinaryTest, TabletSize) {
    BinaryRun run;
    ASSERT_EQ(run.runScript("dump d.json\nscreenshot s.png\n", {"--size", "768x1024"}), 0)
        << run.output();
    EXPECT_EQ(run.readJson("d.json")["nodes"][0]["rect"],
              nlohmann::json({0.0, 0.0, 1125.0, 1500.0}));
    EXPECT_EQ(pngSize(run.readFile("s.png")), std::make_pair(768u, 1024u));
}

TEST(CellwrightBinaryTest, ScriptOutcomes) {
    struct Row {
        const char* script;
        std::vector<std::string> extra;
        int code;
        const char* output;  // a piece of what the binary writes
    };
    const Row rows[] = {
        // The hint button's panel asks for a reward ad; the script answers for the host.
        {"tap text \"Hint\"\ntap text \"OK\"\nexpect text \"Hints: 3\"\nhost reward ok\n"
         "expect text \"Hints: 6\"\n",
         {},
         0,
         "desktop host: showRewardAd (waiting for the script's answer)"},
        {"tap text \"Hint\"\ntap text \"OK\"\nhost reward fail\n"
         "expect text \"Hints: 3\"\nexpect text \"The video could not be played to the end. "
         "Please try again later.\"\n",
         {},
         0,
         "reward ad failed"},
        {"host reward ok\n", {}, 1, "script line 1: host reward: no reward ad is showing"},
        {"tap text \"Hint\"\ntap text \"OK\"\nhost reward ok\n",
         {"--host", "none"},
         1,
         "script line 3: host reward: no desktop host"},
        {"key back\nhost exit no\nkey back\nhost exit yes\nexpect text \"never\"\n",
         {},
         0,
         "the game quit at line 4"},
        {"host exit yes\n", {}, 1, "no exit view is showing"},
        {"expect scene StartScene\nquit\nexpect scene Nope\n", {}, 0, ""},
        {"\nexpect scene MenuScene\n",
         {},
         1,
         "script line 2: expect scene MenuScene: the running scene is StartScene"},
        {"expect text \"Nope\"\n", {}, 1, "expect text \"Nope\": no visible label shows it"},
        {"tap text \"Nope\"\n", {}, 1, "tap text \"Nope\": no visible label shows it"},
        {"waitfor text \"Nope\" 0.25\n", {}, 1, "not seen within"},
        {"tap text \"Undo\"\nwaitfor text \"Nothing to undo.\" 1\n", {}, 0, ""},
        {"dump /nonexistent-dir/d.json\n", {}, 1, "cannot open '/nonexistent-dir/d.json'"},
        {"screenshot /nonexistent-dir/s.png\n", {}, 1, "screenshot: cannot write"},
        {"wait 0.1\n# fine so far\nfly away\n", {}, 2, "line 3: unknown command 'fly'"},
    };
    for (const Row& row : rows) {
        BinaryRun run;
        EXPECT_EQ(run.runScript(row.script, row.extra), row.code) << row.script << run.output();
        EXPECT_NE(run.output().find(row.output), std::string::npos) << row.script << run.output();
    }
}

TEST(CellwrightBinaryTest, CommandLineExitCodes) {
    BinaryRun run;
    EXPECT_EQ(run.run({"--help"}), 0);
    EXPECT_NE(run.output().find("--headless"), std::string::npos);
    EXPECT_EQ(run.run({"--headless", "--no-such-option"}), 2);
    EXPECT_NE(run.output().find("--no-such-option"), std::string::npos);
    EXPECT_NE(run.output().find("Usage: cellwright"), std::string::npos);
    EXPECT_EQ(run.run({"--headless", "--size", "wide"}), 2);
}

}  // namespace
