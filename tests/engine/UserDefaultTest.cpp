#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

using cw::FileUtils;
using cw::UserDefault;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/cw-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        useFolder(base_ / "data");
        cw::setLogSink([this](const std::string& line) { logged_.push_back(line); });
        cw::setLogQuiet(true);
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        cw::setLogSink({});
        cw::setLogQuiet(false);
        fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(base_);
    }
    // Closes the store and opens it again on `dir`.
    static UserDefault* useFolder(const fs::path& dir) {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.string());
        return UserDefault::getInstance();
    }
    static UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    [[nodiscard]] bool loggedSomething(const std::string& part) const {
        for (const auto& line : logged_) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path base_;
    std::vector<std::string> logged_;
};

TEST_F(UserDefaultTest, ValuesSurviveReopenAndUnchangedValuesAreNotRewritten) {
    const std::string trickyKey = "it's'); DROP TABLE kv; --";
    auto* store = UserDefault::getInstance();
    EXPECT_TRUE(store->isOpen());
    EXPECT_TRUE(store->getBoolForKey("missing", true));
    EXPECT_EQ(store->getIntegerForKey("missing", -5), -5);
    EXPECT_EQ(store->getStringForKey("missing", "dflt"), "dflt");

    store->setBoolForKey("sound", false);
    store->setIntegerForKey("hints", 3);
    store->setIntegerForKey("min", INT_MIN);
    store->setIntegerForKey("max", INT_MAX);
    store->setStringForKey("theme", "名字 #1\\n");
    store->setStringForKey("empty", "");
    store->setStringForKey(trickyKey, std::string("nul\0inside", 10));
    EXPECT_EQ(store->pendingCount(), 7u);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->pendingCount(), 0u);
    store->setIntegerForKey("unflushed", 9);  // written when the store closes

    store = reopen();
    EXPECT_FALSE(store->getBoolForKey("sound", true));
    EXPECT_EQ(store->getIntegerForKey("hints"), 3);
    EXPECT_EQ(store->getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store->getStringForKey("theme"), "名字 #1\\n");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getStringForKey("empty", "dflt"), "");
    EXPECT_EQ(store->getStringForKey(trickyKey), std::string("nul\0inside", 10));
    EXPECT_EQ(store->getIntegerForKey("unflushed"), 9);

    store->setBoolForKey("sound", false);
    store->setIntegerForKey("hints", 3);
    store->setStringForKey("theme", "名字 #1\\n");
    EXPECT_EQ(store->pendingCount(), 0u);
    store->setIntegerForKey("hints", 4);
    store->setStringForKey("hints", "4");  // same number as text is a change of type
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(UserDefaultTest, ReadingAnotherTypeConvertsPlainMeaningsOrGivesTheDefault) {
    auto* store = UserDefault::getInstance();
    store->setStringForKey("text42", "42");
    store->setStringForKey("textAbc", "abc");
    store->setStringForKey("textTrue", "true");
    store->setStringForKey("textSpace", " 7");
    store->setIntegerForKey("int7", 7);
    store->setBoolForKey("boolOn", true);
    ASSERT_TRUE(store->flush());
    store = reopen();  // the types come back from the database

    struct Case {
        const char* key;
        int asInt;
        bool asBool;
        const char* asString;
    };
    const Case cases[] = {
        {"text42", 42, false, "42"},     // "42" is no boolean: default
        {"textAbc", -1, false, "abc"},   // neither: defaults
        {"textTrue", -1, true, "true"},  //
        {"textSpace", -1, false, " 7"},  // not a plain integer
        {"int7", 7, true, "7"},         {"boolOn", 1, true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getIntegerForKey(c.key, -1), c.asInt);
        EXPECT_EQ(store->getBoolForKey(c.key, false), c.asBool);
        EXPECT_EQ(store->getStringForKey(c.key, "dflt"), c.asString);
    }
    EXPECT_TRUE(loggedSomething("textAbc holds text that is not an integer"));
    EXPECT_TRUE(loggedSomething("int7 holds a number, read as text"));
}

TEST_F(UserDefaultTest, GarbageDatabaseIsSetAsideAndAFreshOneWorks) {
    const std::string garbage[] = {
        "this is not a database, just text that happens to be here",
        std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a'),
    };
    for (const auto& bytes : garbage) {
        SCOPED_TRACE(bytes.substr(0, 15));
        fs::path dir = base_ / ("garbage" + std::to_string(bytes.size()));
        fs::create_directories(dir);
        std::ofstream(dir / "settings.db", std::ios::binary) << bytes;
        logged_.clear();

        auto* store = useFolder(dir);
        EXPECT_TRUE(store->isOpen());
        EXPECT_TRUE(loggedSomething("moved the settings store aside"));
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
                aside.push_back(e.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), bytes.size());  // kept as it was

        store->setIntegerForKey("level", 12);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopen()->getIntegerForKey("level"), 12);
    }
}

TEST_F(UserDefaultTest, UnwritableFolderRunsFromMemoryAndRetriesAtTheNextFlush) {
    // A folder that cannot be made: its parent is a file. (A read-only folder does not stop
    // root, so that variant runs only for other users.)
    std::ofstream(base_ / "blocker") << "x";
    std::vector<fs::path> folders = {base_ / "blocker/data"};
    if (geteuid() != 0) {
        fs::create_directories(base_ / "readonly");
        fs::permissions(base_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(base_ / "readonly");
    }
    for (const auto& dir : folders) {
        SCOPED_TRACE(dir.string());
        logged_.clear();
        auto* store = useFolder(dir);
        EXPECT_FALSE(store->isOpen());
        EXPECT_TRUE(loggedSomething("cannot open settings store"));
        store->setIntegerForKey("hints", 5);
        store->setStringForKey("name", "x");
        EXPECT_EQ(store->getIntegerForKey("hints"), 5);
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(store->pendingCount(), 2u);
        EXPECT_TRUE(loggedSomething("2 changes kept in memory"));
    }

    // The folder becomes usable: the next flush opens the database and writes what waited.
    fs::remove(base_ / "blocker");
    fs::create_directories(base_ / "blocker/data");
    auto* store = UserDefault::getInstance();
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(reopen()->getIntegerForKey("hints"), 5);
}

TEST_F(UserDefaultTest, WriteRefusedByALockIsKeptAndRetried) {
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("a", 1);
    ASSERT_TRUE(store->flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store->getDatabasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setIntegerForKey("a", 2);
    store->setIntegerForKey("b", 3);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->pendingCount(), 2u);
    EXPECT_EQ(store->getIntegerForKey("a"), 2);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store->flush());
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("a"), 2);
    EXPECT_EQ(store->getIntegerForKey("b"), 3);
}

}  // namespace
