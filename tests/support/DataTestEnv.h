// Fixture for the game data tests: a fresh writable folder (settings store) and a fresh
// asset folder per test, the log captured, and every game singleton released afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

class DataTestEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Drops the game singletons and closes the store, as a new start of the application.
    static void releaseGameSingletons();
    void restart();

    [[nodiscard]] const std::filesystem::path& assetDir() const { return assetDir_; }
    // Writes an asset file (bytes as given).
    void writeAsset(const std::string& name, const std::string& bytes) const;
    void writeStringTable(const std::string& name,
                          const std::map<std::string, std::string>& texts) const;

    static cw::UserDefault* store() { return cw::UserDefault::getInstance(); }

    // Log lines since the last clearLog(), and how many contain `part`.
    std::vector<std::string> logLines;
    [[nodiscard]] int countLog(const std::string& part) const;
    void clearLog() { logLines.clear(); }

private:
    std::filesystem::path root_;
    std::filesystem::path assetDir_;
    std::string savedAssetRoot_;
};
