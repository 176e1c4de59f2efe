// The binary's resident memory over many resizes and screen changes: after a warm-up it
// stays within 10% of the most it held then, and no cache keeps more entries than it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

Samples readSamples(const BinaryRun& run) {
    Samples s;
    std::istringstream lines(run.readFile("memory.jsonl"));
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
