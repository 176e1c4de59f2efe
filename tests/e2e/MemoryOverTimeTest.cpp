// The binary's resident memory over many resizes and screen changes, headless and in a
// window: after a warm-up it stays within 10% of the most it held then, and no cache keeps
// more entries than it did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryRun.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kWarmUpBlocks = 2;
constexpr int kBlocks = 18;  // after the warm-up
constexpr int kPerBlock = 50;

struct Start {
    const char* name;
    const char* script;
};

// How each screen is reached; a 12x12 game with every note filled in.
const std::vector<Start>& starts() {
    static const std::vector<Start> list = {
        {"menu", ""},
        {"game12",
         "tap text \"12×12\"\nwaitfor scene LevelScene\ntap text \"1\"\n"
         "waitfor scene GameScene\nwait 0.5\ntap key tool_fill_notes\n"},
        {"help", "open help\n"},
        {"statistics", "open statistics\n"},
        {"solver", "open solver 12x12\n"},
    };
    return list;
}

// Samples of one run: resident KiB, and each cache's entries, in order.
struct Samples {
    std::vector<long> rss;
    std::vector<nlohmann::json> caches;
};

Samples readSamples(const BinaryRun& run, const std::string& name = "memory.jsonl") {
    Samples s;
    std::istringstream lines(run.readFile(name));
    std::string line;
    while (std::getline(lines, line)) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) {
            s.rss.push_back(j.value("rssKiB", -1L));
            s.caches.push_back(j["caches"]);
        }
    }
    return s;
}

// Each sample at the same size, so that the frame itself is the same in all of them.
std::string sample(const std::string& file) {
    return "resize 540 1170\nwait 0.05\nmemory " + file + "\n";
}

// After the warm-up's samples (the first `warm`), the resident size stays within 10% of
// the most seen in the warm-up, and no cache holds more entries than its most then.
void expectFlat(const Samples& s, size_t warm, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GT(s.rss.size(), warm);
    ASSERT_GT(s.rss.front(), 0) << "no resident size reported";
    const long baseline = *std::max_element(s.rss.begin(), s.rss.begin() + warm);
    const long worst = *std::max_element(s.rss.begin() + warm, s.rss.end());
    EXPECT_LE(worst, baseline + baseline / 10)
        << "resident KiB: " << baseline << " after the warm-up, up to " << worst << " later";
    for (const auto& [cache, figures] : s.caches.back().items()) {
        long most = 0;
        for (size_t i = 0; i < warm; ++i) {
            most = std::max(most, s.caches[i][cache].value("entries", 0L));
        }
        long later = 0;
        for (size_t i = warm; i < s.caches.size(); ++i) {
            later = std::max(later, s.caches[i][cache].value("entries", 0L));
        }
        EXPECT_LE(later, most) << cache << " keeps more entries than in the warm-up";
    }
}

}  // namespace

// 900 resizes to a new size each time on each screen that matters, after 100 of warm-up.
TEST(MemoryOverTimeTest, ResizesKeepEveryScreenFlat) {
    if (kSanitized) {
        GTEST_SKIP() << "resident sizes mean nothing under the address sanitizer";
    }
    std::vector<std::unique_ptr<BinaryRun>> runs;
    for (const Start& start : starts()) {
        auto run = std::make_unique<BinaryRun>(start.name);
        const std::string file = run->path("memory.jsonl");
        std::mt19937 sizes(7);
        std::uniform_int_distribution<int> width(320, 1400);
        std::uniform_int_distribution<int> height(480, 1600);
        std::string script = std::string("waitfor scene MenuScene\n") + start.script + "wait 0.1\n";
        for (int block = 0; block < kWarmUpBlocks + kBlocks; ++block) {
            for (int i = 0; i < kPerBlock; ++i) {
                script += "resize " + std::to_string(width(sizes)) + " " +
                          std::to_string(height(sizes)) + "\n";
            }
            script += sample(file);
        }
        script += "screenshot end.png\n";
        run->startScript(script);
        runs.push_back(std::move(run));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i]->finish(), 0) << starts()[i].name << ": " << runs[i]->output();
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Samples s = readSamples(*runs[i]);
        EXPECT_EQ(s.rss.size(), static_cast<size_t>(kWarmUpBlocks + kBlocks));
        expectFlat(s, kWarmUpBlocks, starts()[i].name);
    }
}

// Every screen opened and left as a player does, over and over: the screens that open over
// another go back to it, the others replace it; a 12x12 game with every note each time.
TEST(MemoryOverTimeTest, ScreenChangesKeepMemoryFlat) {
    if (kSanitized) {
        GTEST_SKIP() << "resident sizes mean nothing under the address sanitizer";
    }
    constexpr int kWarmUp = 2;
    constexpr int kRounds = 12;
    BinaryRun run;
    const std::string file = run.path("memory.jsonl");
    // A 12x12 game started once, so that each round is asked whether to continue it.
    const std::string game =
        "waitfor scene GameScene\nwait 0.3\ntap key tool_fill_notes\nwait 0.2\nopen menu\n"
        "wait 0.05\n";
    std::string script =
        "waitfor scene MenuScene\ntap text \"12×12\"\nwaitfor scene LevelScene\n"
        "tap text \"1\"\n" +
        game;
    for (int round = 0; round < kWarmUp + kRounds; ++round) {
        for (const char* over : {"help", "settings", "statistics"}) {
            script += std::string("open ") + over + "\nwait 0.05\nkey back\nwait 0.05\n";
        }
        script +=
            "open solver 12x12\nwait 0.05\nopen solver 4x4\nwait 0.05\nopen menu\n"
            "tap text \"12×12\"\ntap text \"New game\"\nwaitfor scene LevelScene\n"
            "tap text \"1\"\n" +
            game + "expect scene MenuScene\nmemory " + file + "\n";
    }
    ASSERT_EQ(run.runScript(script), 0) << run.output();
    const Samples s = readSamples(run);
    EXPECT_EQ(s.rss.size(), static_cast<size_t>(kWarmUp + kRounds));
    expectFlat(s, kWarmUp, "screen changes");
}

// A real window under Xvfb, drawn by each renderer: resized 300 times after 100 of warm-up.
TEST(MemoryOverTimeTest, AWindowResizedByEachRendererStaysFlat) {
    if (kSanitized) {
        GTEST_SKIP() << "resident sizes mean nothing under the address sanitizer";
    }
    if (!BinaryRun::haveTool("xvfb-run") || !BinaryRun::haveTool("Xvfb")) {
        GTEST_SKIP() << "xvfb-run or Xvfb is not installed";
    }
    constexpr int kWarmUp = 2;
    constexpr int kMore = 6;
    BinaryRun run;
    const std::vector<std::string> renderers = {"software", "opengl"};
    std::string both;
    for (const std::string& renderer : renderers) {
        std::mt19937 sizes(11);
        std::uniform_int_distribution<int> width(320, 1400);
        std::uniform_int_distribution<int> height(480, 1600);
        std::string script = "waitfor scene MenuScene\nwait 0.1\n";
        for (int block = 0; block < kWarmUp + kMore; ++block) {
            for (int i = 0; i < kPerBlock; ++i) {
                script += "resize " + std::to_string(width(sizes)) + " " +
                          std::to_string(height(sizes)) + "\n";
            }
            script += sample(run.path(renderer + ".jsonl"));
        }
        std::ofstream(run.path(renderer + ".txt")) << script;
        both += BinaryRun::quote(BinaryRun::binary()) + " --" + renderer + " --data-dir " +
                BinaryRun::quote(run.path("data_" + renderer)) + " --lang en --script " +
                BinaryRun::quote(run.path(renderer + ".txt")) + " > " +
                BinaryRun::quote(run.path(renderer + ".log")) + " 2>&1 & ";
    }
    std::ofstream(run.path("both.sh")) << both << "wait\n";
    const std::string command = "cd " + BinaryRun::quote(run.path("")) +
                                " && env -u SDL_VIDEODRIVER timeout 300 xvfb-run -a -n " +
                                std::to_string(200 + getpid() % 700) +
                                " -s '-screen 0 1920x1800x24' sh both.sh > xvfb.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << run.readFile("xvfb.txt");
    for (const std::string& renderer : renderers) {
        const Samples s = readSamples(run, renderer + ".jsonl");
        ASSERT_EQ(s.rss.size(), static_cast<size_t>(kWarmUp + kMore))
            << renderer << ": " << run.readFile(renderer + ".log");
        expectFlat(s, kWarmUp, renderer);
    }
}
