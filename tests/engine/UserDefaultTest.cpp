/*
 * Exercises the settings store UserDefault against a real SQLite file, settings.db, in a temporary
 * folder. Typed setters fill a cache and leave changes pending until flush() or the closing of the
 * store writes them, so a test reopens the store to see what reached the file. Other tests change
 * the file behind the store, with raw bytes or a second SQLite connection, and check values, log
 * lines and the files left in the folder. The store is a singleton: after destroyInstance() an
 * earlier pointer is stale and has to be fetched again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/HeldLock.h"

namespace fs = std::filesystem;

namespace {

using cw::FileUtils;
using cw::UserDefault;

// Gives a test its own folder with an open store, and keeps log lines in memory so that a test can
// check what the store reported.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/cw-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        useFolder(base_ / "data");
        // Set after the first open, so logged_ holds nothing from that opening. The lambda keeps a
        // pointer to this fixture, so TearDown has to take it out before the fixture is gone.
        cw::setLogSink([this](const std::string& line) { logged_.push_back(line); });
        cw::setLogQuiet(true);
    }
    void TearDown() override {
        // The store closes first, while its folder and the log sink still exist, because closing
        // writes whatever is pending.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        cw::setLogSink({});
        cw::setLogQuiet(false);
        fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(base_);
    }
    // Closes the store and opens it again on `dir`.
    static UserDefault* useFolder(const fs::path& dir) {
        // getInstance() opens a new store only when there is no live one, so the old one has to go
        // before the new path can take effect.
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.string());
        return UserDefault::getInstance();
    }
    static UserDefault* reopen() {
        // Closing writes the pending changes and drops the cache, so what the new instance returns
        // was read from the file.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    // Matches any part of a line and looks at all lines since the last logged_.clear(). A test
    // that expects a message from one step clears the list before that step, or an older line
    // could satisfy it.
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
    // The quote and bracket would end a string literal and start a new statement if the key were
    // pasted into SQL text, so this key works only if it is bound or escaped.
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
    // The explicit length of 10 (3 + 1 + 6) keeps the part after the NUL; built from the plain
    // literal, the string would stop at "nul".
    store->setStringForKey(trickyKey, std::string("nul\0inside", 10));
    // Seven different keys were set; the reads of "missing" above add nothing to the count.
    EXPECT_EQ(store->pendingCount(), 7u);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->pendingCount(), 0u);
    store->setIntegerForKey("unflushed", 9);  // written when the store closes

    store = reopen();
    // The default is the opposite of the stored value, so a lost row would show as true.
    EXPECT_FALSE(store->getBoolForKey("sound", true));
    EXPECT_EQ(store->getIntegerForKey("hints"), 3);
    EXPECT_EQ(store->getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store->getStringForKey("theme"), "名字 #1\\n");
    // An empty text is a stored value and not a missing one, so the default must not replace it.
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getStringForKey("empty", "dflt"), "");
    EXPECT_EQ(store->getStringForKey(trickyKey), std::string("nul\0inside", 10));
    EXPECT_EQ(store->getIntegerForKey("unflushed"), 9);

    // Equal to what was just read from the file, so none of the three becomes pending.
    store->setBoolForKey("sound", false);
    store->setIntegerForKey("hints", 3);
    store->setStringForKey("theme", "名字 #1\\n");
    EXPECT_EQ(store->pendingCount(), 0u);
    // The key goes from 3 to 4 to the text "4" and still counts as one pending change, because
    // changes are counted by key.
    store->setIntegerForKey("hints", 4);
    store->setStringForKey("hints", "4");  // same number as text is a change of type
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_TRUE(store->flush());
    // A normal run logs nothing. front() is evaluated only when the check fails, so it is never
    // called on an empty list.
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
    // No row holds -1, so an expected -1 means that the integer read fell back to its default. The
    // number 7 reads as true, and the stored boolean true reads as 1 and as the text "1".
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
    // The first content is plain text; the second starts with the 16-byte SQLite file signature,
    // its closing NUL kept by the explicit length, and goes on with 4000 bytes that are no
    // database. The second shows that a right signature alone is not enough for the store to
    // accept the file.
    const std::string garbage[] = {
        "this is not a database, just text that happens to be here",
        std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a'),
    };
    for (const auto& bytes : garbage) {
        SCOPED_TRACE(bytes.substr(0, 15));
        // The sizes differ (57 and 4016 bytes), so each content gets a folder of its own and the
        // count of files set aside starts from zero.
        fs::path dir = base_ / ("garbage" + std::to_string(bytes.size()));
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the store opens it.
        std::ofstream(dir / "settings.db", std::ios::binary) << bytes;
        logged_.clear();

        auto* store = useFolder(dir);
        EXPECT_TRUE(store->isOpen());
        EXPECT_TRUE(loggedSomething("moved the settings store aside"));
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir)) {
            // rfind with position 0 can match only at the start of the name, which makes it a
            // prefix test.
            if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) {
                aside.push_back(e.path());
            }
        }
        // Has to stop the test on failure, because the next line reads aside[0].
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
        // Read and execute allow the folder to be listed and entered, but without write permission
        // no file can be made in it.
        fs::permissions(base_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(base_ / "readonly");
    }
    for (const auto& dir : folders) {
        SCOPED_TRACE(dir.string());
        logged_.clear();
        // Replaces the store of the previous folder, so the pending count starts at zero and the
        // two keys below make it 2 each time.
        auto* store = useFolder(dir);
        EXPECT_FALSE(store->isOpen());
        EXPECT_TRUE(loggedSomething("cannot open settings store"));
        store->setIntegerForKey("hints", 5);
        store->setStringForKey("name", "x");
        // Reads are answered from the cache, so a store without a database still returns what was
        // set.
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
    // The second connection now holds the write lock until its COMMIT, so the store cannot write
    // in between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setIntegerForKey("a", 2);
    store->setIntegerForKey("b", 3);
    EXPECT_FALSE(store->flush());
    // A failed flush must drop nothing: both changes stay pending, and the cache keeps the new
    // value 2 while the file still has 1.
    EXPECT_EQ(store->pendingCount(), 2u);
    EXPECT_EQ(store->getIntegerForKey("a"), 2);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set again here; the kept changes alone have to reach the file, as the reopened
    // store then shows.
    EXPECT_TRUE(store->flush());
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("a"), 2);
    EXPECT_EQ(store->getIntegerForKey("b"), 3);
}

// A file that cannot be read yet may hold real progress, so values set in the meantime must not
// overwrite it. Once the file is read, its rows win over earlier plain sets, and only keys it
// lacks are taken from memory.
TEST_F(UserDefaultTest, LockedAtTheStartTheFileIsLeftAloneAndItsValuesWinOnceRead) {
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("level", 7);
    store->setStringForKey("game", "saved");
    ASSERT_TRUE(store->flush());
    const std::string path = store->getDatabasePath();
    UserDefault::destroyInstance();

    // Taken after the store has closed and before it opens again, so that the new instance meets
    // the lock at its very first read.
    HeldLock lock(path);
    ASSERT_TRUE(lock.locked());
    logged_.clear();
    store = UserDefault::getInstance();
    EXPECT_FALSE(store->isOpen());
    EXPECT_TRUE(loggedSomething("cannot open settings store"));
    // Defaults of a first start, and a key the file does not have.
    store->setIntegerForKey("level", 0);
    store->setStringForKey("game", "");
    store->setIntegerForKey("new", 5);
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->retryOpen());
    // Three attempts failed since the list was cleared (getInstance, flush and retryOpen), but the
    // message appears once, so repeated tries do not fill the log.
    EXPECT_EQ(std::count_if(logged_.begin(), logged_.end(),
                            [](const std::string& l) {
                                return l.find("cannot open settings store") != std::string::npos;
                            }),
              1);

    lock.release();
    EXPECT_TRUE(store->retryOpen());
    EXPECT_EQ(store->getIntegerForKey("level"), 7);
    EXPECT_EQ(store->getStringForKey("game"), "saved");
    // The two values are "level" and "game". The key "new" has no row in the file, so its 5 stays
    // and is written by the flush below.
    EXPECT_TRUE(loggedSomething("2 values set before it was read keep their stored value"));
    EXPECT_TRUE(store->flush());
    store->setIntegerForKey("level", 8);  // set after the read: written
    // Closing the store writes the 8: with the file read, a plain set replaces the stored row
    // again.
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("level"), 8);
    EXPECT_EQ(store->getStringForKey("game"), "saved");
    EXPECT_EQ(store->getIntegerForKey("new"), 5);
}

TEST_F(UserDefaultTest, RealsAndHugeValuesReadAsTheNearestInteger) {
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("seed", 1);
    ASSERT_TRUE(store->flush());
    // The path is copied out while the store still exists, since the pointer cannot be used after
    // the next line.
    const std::string path = store->getDatabasePath();
    UserDefault::destroyInstance();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Written through SQLite directly because the store's setters take only int, bool and text.
    // 9e999 is beyond the range of a double and becomes infinity, and 9007199254740993 is 2^53 +
    // 1, an integer that a double cannot hold exactly.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES('huge', 1e300), ('tiny', -1e300), "
                           "('half', 2.75), ('nan', NULL), ('big', 9007199254740993), "
                           "('inf', 9e999), ('neg', -3.5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    store = UserDefault::getInstance();
    struct Case {
        const char* key;
        int asInt;
        bool asBool;
    };
    // Fractions are cut off towards zero: 2.75 gives 2 and -3.5 gives -3. Values outside the int
    // range stop at INT_MAX or INT_MIN, and NULL gives the caller's default. As a boolean, each of
    // the numbers here is true because none is zero.
    const Case cases[] = {
        {"huge", INT_MAX, true}, {"tiny", INT_MIN, true}, {"half", 2, true}, {"nan", -1, false},
        {"big", INT_MAX, true},  {"inf", INT_MAX, true},  {"neg", -3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getIntegerForKey(c.key, -1), c.asInt);
        EXPECT_EQ(store->getBoolForKey(c.key, false), c.asBool);
    }
    EXPECT_TRUE(loggedSomething("huge holds the real number 1e+300, read as the integer"));
    EXPECT_TRUE(loggedSomething("big is out of the integer range; clamped"));
}

TEST_F(UserDefaultTest, EmptyFileIsLoggedAndStartsAFreshStore) {
    const fs::path dir = base_ / "empty";
    fs::create_directories(dir);
    // Opening the stream for writing creates the file with 0 bytes; nothing is put into it.
    std::ofstream(dir / "settings.db");
    auto* store = useFolder(dir);
    EXPECT_TRUE(store->isOpen());
    EXPECT_TRUE(loggedSomething("is empty (0 bytes)"));
    store->setIntegerForKey("a", 1);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("a"), 1);
}

// Page numbers (from 1) of the table's leaf pages, in file order.
std::vector<size_t> leafPages(const std::string& bytes, size_t pageSize) {
    std::vector<size_t> pages;
    // Page 1 starts with the database header and not with a page type, so the search begins at
    // page 2, whose first byte is at offset 4096 when pages have 4096 bytes.
    for (size_t page = 2; page * pageSize <= bytes.size(); ++page) {
        if (bytes[(page - 1) * pageSize] == '\x0a') {  // leaf page of an index tree
            pages.push_back(page);
        }
    }
    return pages;
}

TEST_F(UserDefaultTest, DamagedPageLosesOnlyItsRowsAndTheOriginalIsKept) {
    auto* store = UserDefault::getInstance();
    std::vector<std::string> keys;
    for (int i = 0; i < 600; ++i) {
        char key[32];
        // Four digits with leading zeros give all keys the same length, so no key is part of
        // another and the search for keys in a page below cannot match the wrong one.
        std::snprintf(key, sizeof key, "key_%04d", i);
        keys.emplace_back(key);
        store->setStringForKey(key, std::string(40, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store->flush());
    const std::string path = store->getDatabasePath();
    UserDefault::destroyInstance();  // checkpoints the WAL into the file

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t pageSize = 4096;
    const std::vector<size_t> leaves = leafPages(bytes, pageSize);
    ASSERT_GE(leaves.size(), 5u);
    // A leaf from the middle, so that there are readable rows both before and after the damage.
    const size_t damaged = leaves[leaves.size() / 2];
    const std::string page = bytes.substr((damaged - 1) * pageSize, pageSize);
    std::vector<std::string> lost;
    // The keys are stored as plain text in the page, so a search of its bytes gives the rows that
    // the damage will destroy.
    for (const auto& key : keys) {
        if (page.find(key) != std::string::npos) {
            lost.push_back(key);
        }
    }
    ASSERT_FALSE(lost.empty());
    // Overwrites the whole page in place. Its first byte becomes 0xA5, which is no page type, and
    // the file keeps its length, which the size check at the end depends on.
    for (size_t i = 0; i < pageSize; ++i) {
        bytes[(damaged - 1) * pageSize + i] = static_cast<char>(0xA5 ^ (i * 7));
    }
    // Closed at the end of the statement, so the damaged bytes are written out before the store
    // opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    logged_.clear();
    store = UserDefault::getInstance();
    EXPECT_TRUE(store->isOpen());
    // The number has to be exact: if the page held 70 of the 600 keys, the message must say 530.
    EXPECT_TRUE(loggedSomething("is damaged: " + std::to_string(keys.size() - lost.size()) +
                                " readable rows kept"))
        << (logged_.empty() ? "" : logged_.front());
    EXPECT_TRUE(loggedSomething("moved the settings store aside"));
    store = reopen();  // what was read went into the new file
    for (const auto& key : keys) {
        const bool wasLost = std::find(lost.begin(), lost.end(), key) != lost.end();
        // Checked both ways: a readable row must survive, and a key from the damaged page must be
        // missing.
        EXPECT_EQ(store->hasKey(key), !wasLost) << key;
    }
    int aside = 0;
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
        // Adds 1 for a file with the prefix and the full size of the damaged original. The size is
        // asked for only if the name matches.
        aside += e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0 &&
                 fs::file_size(e.path()) == bytes.size();
    }
    EXPECT_EQ(aside, 1);
}

}  // namespace

namespace {

// Another process's write, straight into the file.
void writeBehind(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads through a connection of its own, so it returns what is committed in the file, whatever the
// store's cache says. Returns -1 if the key has no row.
int64_t fileValue(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    const int64_t value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : -1;
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
}

}  // namespace

TEST_F(UserDefaultTest, MergedWritesKeepAnotherWritersChangeToTheSameKey) {
    auto* store = UserDefault::getInstance();
    // Creates the rows first, because the UPDATE statements below change only rows that exist.
    // "new" is left out on purpose to cover a merge without a row.
    for (const char* key : {"games", "level", "best", "bestNone", "full", "hints", "text"}) {
        store->setIntegerForKey(key, 0);
    }
    store->setIntegerForKey("games", 2);
    store->setIntegerForKey("level", 4);
    store->setIntegerForKey("best", 90);
    store->setIntegerForKey("full", INT_MAX - 1);
    store->setIntegerForKey("hints", 1);
    ASSERT_TRUE(store->flush());
    const std::string path = store->getDatabasePath();
    // Meanwhile another copy wins two games, reaches level 9 and a best of 60, and spends
    // a hint; "text" is not a number there.
    writeBehind(path,
                "UPDATE kv SET value = 4 WHERE key = 'games'; UPDATE kv SET value = 9 WHERE "
                "key = 'level'; UPDATE kv SET value = 60 WHERE key = 'best'; UPDATE kv SET "
                "value = 0 WHERE key = 'hints'; UPDATE kv SET value = 'x' WHERE key = 'text'");

    struct Case {
        const char* key;
        // A pointer to the merging method, so that one table can cover adding, maximum and
        // smallest positive value.
        void (UserDefault::*op)(const std::string&, int);
        std::vector<int> operands;
        int64_t merged;  // in the file and in the cache after the flush
    };
    // Each operand is applied to the file's value at the flush, not to this copy's older one. For
    // "games" the file has 4 and 1 + 1 gives 6. A best of 0 counts as none, so 75 replaces it.
    // INT_MAX - 1 plus 5 stops at INT_MAX, 0 - 1 stays at 0, and the text 'x' counts as 0, so
    // adding 3 gives 3.
    const Case cases[] = {
        {"games", &UserDefault::addIntegerForKey, {1, 1}, 6},
        {"level", &UserDefault::maxIntegerForKey, {5}, 9},
        {"best", &UserDefault::minPositiveIntegerForKey, {75, 70}, 60},
        {"bestNone", &UserDefault::minPositiveIntegerForKey, {75}, 75},
        {"full", &UserDefault::addIntegerForKey, {5}, INT_MAX},
        {"hints", &UserDefault::addIntegerForKey, {-1}, 0},
        {"text", &UserDefault::addIntegerForKey, {3}, 3},
        {"new", &UserDefault::addIntegerForKey, {2}, 2},
    };
    for (const Case& c : cases) {
        for (int operand : c.operands) {
            (store->*c.op)(c.key, operand);
        }
    }
    // Before the flush the cache shows this copy's own view.
    EXPECT_EQ(store->getIntegerForKey("games"), 4);
    // The smallest of its own 90, 75 and 70; the other writer's 60 becomes visible only with the
    // flush.
    EXPECT_EQ(store->getIntegerForKey("best"), 70);
    ASSERT_TRUE(store->flush());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fileValue(path, c.key), c.merged);
        EXPECT_EQ(store->getIntegerForKey(c.key, -1), c.merged);
    }
    // A plain set after a merge is a plain set again.
    store->addIntegerForKey("games", 1);
    // The set discards the waiting addition. Were it still merged, the file's 6 would become 7
    // instead of 0.
    store->setIntegerForKey("games", 0);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(fileValue(path, "games"), 0);
}

TEST_F(UserDefaultTest, TextsWrittenTogetherReplaceAnotherWritersWholeGroup) {
    auto* store = UserDefault::getInstance();
    store->setStringsTogether({{"game", "A"}, {"notes", "a-notes"}, {"history", "a-moves"}});
    ASSERT_TRUE(store->flush());
    const std::string path = store->getDatabasePath();
    writeBehind(path,
                "UPDATE kv SET value = 'B' WHERE key = 'game'; UPDATE kv SET value = 'b-notes' "
                "WHERE key = 'notes'; UPDATE kv SET value = 'b-moves' WHERE key = 'history'");
    // This copy's game changes only its board: its notes and history go with it.
    store->setStringsTogether({{"game", "A2"}, {"notes", "a-notes"}, {"history", "a-moves"}});
    ASSERT_TRUE(store->flush());
    store = reopen();
    EXPECT_EQ(store->getStringForKey("game"), "A2");
    EXPECT_EQ(store->getStringForKey("notes"), "a-notes");
    EXPECT_EQ(store->getStringForKey("history"), "a-moves");
}

TEST_F(UserDefaultTest, AMergeSetBeforeALockedFileIsReadIsLaidOverItsRow) {
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("games", 5);
    ASSERT_TRUE(store->flush());
    const std::string path = store->getDatabasePath();
    UserDefault::destroyInstance();
    {
        HeldLock lock(path);
        ASSERT_TRUE(lock.locked());
        store = UserDefault::getInstance();
        ASSERT_FALSE(store->isOpen());
        // Unlike a plain set, which gives way to the stored row, an addition made before the file
        // is read is kept and applied to it.
        store->addIntegerForKey("games", 1);
        EXPECT_FALSE(store->flush());
    }
    // With the lock gone, this flush opens the file, reads 5 and adds the waiting 1. Both the file
    // and the cache have to show 6.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(fileValue(path, "games"), 6);
    EXPECT_EQ(store->getIntegerForKey("games"), 6);
}
