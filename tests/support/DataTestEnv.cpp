/*
 * Gives each test its own temporary folder, points the engine's file paths at it and puts the
 * shared state back afterwards. SetUp saves the asset root that TearDown restores; in between, log
 * lines collect in logLines, where countLog searches them. The asset writers put files below
 * assetDir_, which SetUp makes the asset root.
 */
#include "DataTestEnv.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <system_error>

#include "GameSingletons.h"

namespace fs = std::filesystem;

void DataTestEnv::SetUp() {
    static std::atomic<int> serial{0};
    // Process id, random number and serial together keep the folders of parallel and successive
    // runs apart.
    root_ = fs::temp_directory_path() /
            ("cw_data_" + std::to_string(::getpid()) + "_" +
             std::to_string(std::random_device{}()) + "_" + std::to_string(serial++));
    fs::remove_all(root_);
    assetDir_ = root_ / "assets";
    fs::create_directories(root_ / "data");
    fs::create_directories(assetDir_ / "levels");
    fs::create_directories(assetDir_ / "strings");

    releaseGameSingletons();
    cw::FileUtils* files = cw::FileUtils::getInstance();
    savedAssetRoot_ = files->getAssetRoot();
    files->setWritablePath((root_ / "data").string());
    files->setAssetRoot(assetDir_.string());
    cw::setLogQuiet(true);
    cw::setLogSink([this](const std::string& line) { logLines.push_back(line); });
}

void DataTestEnv::TearDown() {
    releaseGameSingletons();
    // The sink captures this, so it has to go before the fixture is destroyed.
    cw::setLogSink({});
    cw::setLogQuiet(false);
    cw::FileUtils* files = cw::FileUtils::getInstance();
    files->setAssetRoot(savedAssetRoot_);
    files->setWritablePath("");
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(root_, ec);
}

void DataTestEnv::releaseGameSingletons() { ::releaseGameSingletons(); }

void DataTestEnv::restart() { releaseGameSingletons(); }

void DataTestEnv::writeAsset(const std::string& name, const std::string& bytes) const {
    fs::path path = assetDir_ / name;
    // The name may hold subfolders, as in levels/a.txt; ofstream does not create them itself.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void DataTestEnv::writeStringTable(const std::string& name,
                                   const std::map<std::string, std::string>& texts) const {
    cw::ValueMap map;
    for (const auto& [key, text] : texts) {
        map.emplace(key, cw::Value(text));
    }
    ASSERT_TRUE(cw::FileUtils::getInstance()->writeValueMapToFile(
        map, (assetDir_ / "strings" / name).string()));
}

int DataTestEnv::countLog(const std::string& part) const {
    int n = 0;
    for (const auto& line : logLines) {
        if (line.find(part) != std::string::npos) {
            ++n;
        }
    }
    return n;
}
