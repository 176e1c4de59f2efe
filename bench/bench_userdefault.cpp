// libs: cw_engine
// The settings store: 20,000 keys set and flushed in one go, and the everyday case of one
// changed key flushed into a store that already holds 20,000.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// Times the settings store in three situations: filling and flushing an empty one, flushing a
// single change into a full one, and opening a full one again. Each benchmark works in a temporary
// folder, so runs do not meet each other's data. The store is a process-wide instance, so openAt()
// must drop the old one before a folder change can count, and each benchmark destroys it before
// deleting its folder.
constexpr int kKeys = 20000;

// mkdtemp() creates the folder and replaces the X characters in the array with its unique name. If
// that fails, a fixed path is used.
std::string freshFolder() {
    char pattern[] = "/tmp/cw-bench-settings-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return "/tmp/cw-bench-settings";
    }
    return pattern;
}

// A pointer from an earlier call is no longer valid after this one, as the instance behind it is
// destroyed.
cw::UserDefault* openAt(const std::string& dir) {
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath(dir);
    return cw::UserDefault::getInstance();
}

void BM_SetAndFlush20000Keys(benchmark::State& state) {
    cw::setLogQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        std::string dir = freshFolder();
        cw::UserDefault* store = openAt(dir);
        state.ResumeTiming();
        for (int i = 0; i < kKeys; ++i) {
            std::string key = "key_" + std::to_string(i);
            // Half the keys hold integers and half hold text, so both kinds of value are written.
            if (i % 2 == 0) {
                store->setIntegerForKey(key, i);
            } else {
                store->setStringForKey(key, "value " + std::to_string(i));
            }
        }
        bool ok = store->flush();
        state.PauseTiming();
        if (!ok) {
            state.SkipWithError("flush failed");
        }
        cw::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SetAndFlush20000Keys)->Unit(benchmark::kMillisecond);

void BM_FlushOneChangeAmong20000(benchmark::State& state) {
    cw::setLogQuiet(true);
    std::string dir = freshFolder();
    cw::UserDefault* store = openAt(dir);
    for (int i = 0; i < kKeys; ++i) {
        store->setIntegerForKey("key_" + std::to_string(i), i);
    }
    store->flush();
    int n = 0;
    for (auto _ : state) {
        // The counter gives a new value each time, so every flush has a real change to write.
        store->setIntegerForKey("key_7", ++n);
        if (!store->flush()) {
            state.SkipWithError("flush failed");
        }
    }
    cw::UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlushOneChangeAmong20000)->Unit(benchmark::kMicrosecond);

void BM_Reopen20000Keys(benchmark::State& state) {
    cw::setLogQuiet(true);
    std::string dir = freshFolder();
    cw::UserDefault* store = openAt(dir);
    for (int i = 0; i < kKeys; ++i) {
        store->setIntegerForKey("key_" + std::to_string(i), i);
    }
    store->flush();
    for (auto _ : state) {
        // Each iteration times closing the old instance as well as loading the new one; reading a
        // key makes sure the store is usable.
        store = openAt(dir);
        benchmark::DoNotOptimize(store->getIntegerForKey("key_1"));
    }
    cw::UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Reopen20000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
