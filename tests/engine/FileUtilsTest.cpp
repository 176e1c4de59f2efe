/*
 * Runs FileUtils against a temporary folder with separate asset and data roots. The tests cover
 * property lists in XML and binary form, search order, whole-file reads and writes, directory
 * creation and removal, and the choice of the writable folder. Several check that a path cannot
 * climb out of its root and that removal does not follow links. FileUtils is a singleton, so each
 * test sets its roots at the start and destroys the instance at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

using cw::FileUtils;
using cw::Value;
using cw::ValueMap;
using cw::ValueVector;

// Writes through the standard library and not through FileUtils, so inputs do not depend on the
// code under test and can be placed outside its roots. Parent folders are made as needed, and
// binary mode keeps the bytes as given.
void writeRaw(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test a fresh folder with "assets" and "data" in it and collects log lines while the
// log is quiet.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/cw-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        fs::create_directories(base_ / "assets");
        fs::create_directories(base_ / "data");
        files()->setAssetRoot((base_ / "assets").string());
        files()->setWritablePath((base_ / "data").string());
        cw::setLogSink([this](const std::string& line) { logged_.push_back(line); });
        cw::setLogQuiet(true);
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken away before the fixture goes.
        cw::setLogSink({});
        cw::setLogQuiet(false);
        // Forgets the roots and search paths, which would otherwise lead the next test into a
        // deleted folder.
        FileUtils::destroyInstance();
        fs::remove_all(base_);
    }
    static FileUtils* files() { return FileUtils::getInstance(); }
    [[nodiscard]] std::string dataDir() const { return (base_ / "data").string() + "/"; }

    fs::path base_;
    std::vector<std::string> logged_;
};

TEST_F(FileUtilsTest, PropertyListRoundTripKeepsEveryType) {
    // Includes the edge cases of the format: non-ASCII text, a negative number, the largest 32-bit
    // int, an empty string, and lists and maps inside each other.
    ValueMap map{
        {"name", Value("Zellen ☺")},
        {"count", Value(-7)},
        {"max", Value(2147483647)},
        {"ratio", Value(0.25)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueMap{{"k", Value("v")}})})},
        {"nested", Value(ValueMap{{"deeper", Value(ValueMap{{"x", Value(3.5)}})}})},
        {"empty", Value("")},
    };
    ASSERT_TRUE(files()->writeValueMapToFile(map, "saved.plist"));
    ValueMap back = files()->getValueMapFromFile(dataDir() + "saved.plist");
    // Wrapping both maps in Value compares the whole tree at once.
    EXPECT_EQ(Value(back), Value(map));
    EXPECT_TRUE(back.at("count").isInt());
    EXPECT_TRUE(back.at("ratio").isDouble());
    EXPECT_TRUE(back.at("on").isBool());
    // A successful write must leave no temporary file beside the result.
    EXPECT_FALSE(fs::exists(dataDir() + "saved.plist.tmp"));
}

TEST_F(FileUtilsTest, ReadsXmlAndBinaryListsAndNumbersAsText) {
    writeRaw(base_ / "assets/strings/table.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>title</key><string>Level</string>
  <key>level_count</key><integer>200</integer>
  <key>scale</key><real>0.5</real>
</dict></plist>)");
    ValueMap xml = files()->getValueMapFromFile("strings/table.plist");
    EXPECT_EQ(xml.at("title").asString(), "Level");
    EXPECT_EQ(xml.at("level_count").asString(), "200");
    EXPECT_EQ(xml.at("scale").asString(), "0.5");

    // {"name":"cell","count":-7,"ratio":0.25,"on":true,"list":[1,"two",{"k":"v"}],
    //  "big":5000000000} in the binary format.
    static const unsigned char kBinary[] = {
        0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd6, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
        0x07, 0x08, 0x09, 0x0f, 0x10, 0x11, 0x53, 0x62, 0x69, 0x67, 0x55, 0x63, 0x6f, 0x75, 0x6e,
        0x74, 0x54, 0x6c, 0x69, 0x73, 0x74, 0x54, 0x6e, 0x61, 0x6d, 0x65, 0x52, 0x6f, 0x6e, 0x55,
        0x72, 0x61, 0x74, 0x69, 0x6f, 0x13, 0x00, 0x00, 0x00, 0x01, 0x2a, 0x05, 0xf2, 0x00, 0x13,
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xf9, 0xa3, 0x0a, 0x0b, 0x0c, 0x10, 0x01, 0x53,
        0x74, 0x77, 0x6f, 0xd1, 0x0d, 0x0e, 0x51, 0x6b, 0x51, 0x76, 0x54, 0x63, 0x65, 0x6c, 0x6c,
        0x09, 0x23, 0x3f, 0xd0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x15, 0x19, 0x1f, 0x24,
        0x29, 0x2c, 0x32, 0x3b, 0x44, 0x48, 0x4a, 0x4e, 0x51, 0x53, 0x55, 0x5a, 0x5b, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64};
    writeRaw(base_ / "assets/bin.plist",
             std::string(reinterpret_cast<const char*>(kBinary), sizeof kBinary));
    ValueMap bin = files()->getValueMapFromFile("bin.plist");
    EXPECT_EQ(bin.at("name").asString(), "cell");
    EXPECT_EQ(bin.at("count").asInt(), -7);
    EXPECT_DOUBLE_EQ(bin.at("ratio").asDouble(), 0.25);
    EXPECT_TRUE(bin.at("on").asBool());
    ASSERT_EQ(bin.at("list").asValueVector().size(), 3u);
    EXPECT_EQ(bin.at("list").asValueVector()[2].asValueMap().at("k").asString(), "v");
    // 5000000000 does not fit in a 32-bit int, so the value is read as text, which must keep all
    // its digits.
    EXPECT_EQ(bin.at("big").asString(), "5000000000");

    // In turn: an empty file, plain text, XML that is cut off, a binary header with nothing usable
    // behind it, and a valid list whose top level is an array and not a dictionary. Each gives an
    // empty map, just as a missing file does, so callers cannot tell these cases apart by the
    // result.
    for (const char* bad : {"", "not a plist at all", "<plist><dict><key>a</key>", "bplist00xx",
                            "<plist><array><string>x</string></array></plist>"}) {
        SCOPED_TRACE(bad);
        writeRaw(base_ / "assets/bad.plist", bad);
        EXPECT_TRUE(files()->getValueMapFromFile("bad.plist").empty());
    }
    EXPECT_TRUE(files()->getValueMapFromFile("missing.plist").empty());
}

TEST_F(FileUtilsTest, SearchPathsInOrderAndWholeFileReads) {
    writeRaw(base_ / "assets/a.txt", "from root");
    writeRaw(base_ / "extra/a.txt", "from extra");
    // The length is passed because the text holds a NUL byte; without it the string would end
    // after "x". The reads below must return all 3 bytes.
    writeRaw(base_ / "extra/b.txt", std::string("x\0y", 3));
    // Added paths come after the asset root: a.txt exists in both and is taken from the root,
    // while b.txt is found only here.
    files()->addSearchPath((base_ / "extra").string());

    EXPECT_EQ(files()->getStringFromFile("a.txt"), "from root");
    EXPECT_EQ(files()->getStringFromFile("b.txt"), std::string("x\0y", 3));
    EXPECT_EQ(files()->getDataFromFile("b.txt").size(), 3u);
    EXPECT_EQ(files()->fullPathForFilename("b.txt"), (base_ / "extra/b.txt").string());
    EXPECT_TRUE(files()->isFileExist("a.txt"));
    EXPECT_FALSE(files()->isFileExist("nope.txt"));
    EXPECT_EQ(files()->fullPathForFilename("nope.txt"), "");
    EXPECT_EQ(files()->getStringFromFile("nope.txt"), "");

    ASSERT_TRUE(files()->writeStringToFile("first", "w.txt"));
    ASSERT_TRUE(files()->writeStringToFile("second", "w.txt"));  // replaces
    EXPECT_EQ(files()->getStringFromFile(dataDir() + "w.txt"), "second");
    // Writing does not create missing parent folders; it fails instead.
    EXPECT_FALSE(files()->writeStringToFile("x", "no/such/folder/w.txt"));
}

TEST_F(FileUtilsTest, PathsNeverLeaveTheirRoot) {
    writeRaw(base_ / "secret.txt", "outside");
    writeRaw(base_ / "assets/inside.txt", "inside");
    fs::create_directories(base_ / "data/keep");

    // The second name goes down one folder and up two, so counting only a leading ".." would not
    // catch it.
    for (const char* name : {"../secret.txt", "strings/../../secret.txt", "./../secret.txt"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that each one must produce its own log line.
        logged_.clear();
        EXPECT_EQ(files()->fullPathForFilename(name), "");
        EXPECT_EQ(files()->getStringFromFile(name), "");
        EXPECT_FALSE(files()->writeStringToFile("evil", name));
        EXPECT_FALSE(files()->removeDirectory(name));
        EXPECT_FALSE(files()->createDirectory(name));
        EXPECT_FALSE(logged_.empty());
    }
    // Built by gluing a root to outside input: still refused.
    EXPECT_FALSE(files()->removeDirectory(dataDir() + "keep/../.."));
    EXPECT_FALSE(files()->writeStringToFile("evil", dataDir() + "../secret.txt"));
    // An absolute path is read as it stands. It shows here that the refused writes left the file
    // unchanged.
    EXPECT_EQ(files()->getStringFromFile((base_ / "secret.txt").string()), "outside");
    EXPECT_TRUE(fs::exists(base_ / "data/keep"));

    // The root may be given with or without its final slash; the result has exactly one between
    // root and name.
    EXPECT_EQ(FileUtils::resolveInside("/r/", "a/b.txt"), "/r/a/b.txt");
    EXPECT_EQ(FileUtils::resolveInside("/r", "a.txt"), "/r/a.txt");
    // Absolute names, names that climb above the root and the empty name all give an empty string,
    // which callers must take as a refusal.
    for (const char* bad : {"/etc/passwd", "../x", "a/../../x", ""}) {
        EXPECT_EQ(FileUtils::resolveInside("/r/", bad), "") << bad;
    }
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedAndRemovedWithoutFollowingLinks) {
    writeRaw(base_ / "precious/file.txt", "keep me");
    // Creates the missing folders in between as well, unlike a file write.
    ASSERT_TRUE(files()->createDirectory("result/deep/er"));
    EXPECT_TRUE(fs::is_directory(base_ / "data/result/deep/er"));
    ASSERT_TRUE(files()->writeStringToFile("x", "result/deep/er/f.txt"));
    // A link inside the tree to a folder outside it. Removal has to delete the link and leave the
    // target's file alone.
    fs::create_directory_symlink(base_ / "precious", base_ / "data/result/link");

    ASSERT_TRUE(files()->removeDirectory("result"));
    EXPECT_FALSE(fs::exists(base_ / "data/result"));
    EXPECT_EQ(files()->getStringFromFile((base_ / "precious/file.txt").string()), "keep me");
    EXPECT_TRUE(files()->removeDirectory("result"));  // already gone
}

TEST_F(FileUtilsTest, WritablePathComesFromOverrideThenEnvironment) {
    // Values of CELLWRIGHT_DATA_DIR, XDG_DATA_HOME, HOME ("" = unset) and the expected folder.
    const std::string b = base_.string();
    // Each row lists the three variables in order of precedence. The first is used as given, while
    // the other two get a "cellwright" folder added. In the third row the relative XDG_DATA_HOME
    // is ignored and HOME decides.
    const std::string cases[][4] = {
        {b + "/d1", b + "/x", b + "/h", b + "/d1/"},
        {"", b + "/x", b + "/h", b + "/x/cellwright/"},
        {"", "relative/xdg", b + "/h", b + "/h/.local/share/cellwright/"},
        {"", "", b + "/h", b + "/h/.local/share/cellwright/"},
    };
    const char* names[] = {"CELLWRIGHT_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v != nullptr ? v : "";
    }
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            if (!c[i].empty()) {
                setenv(names[i], c[i].c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
        // A new instance is needed for each row so that the folder is worked out again from the
        // changed environment.
        FileUtils::destroyInstance();
        std::string path = files()->getWritablePath();
        EXPECT_EQ(path, c[3]);
        EXPECT_TRUE(fs::is_directory(path)) << "created on first use: " << path;
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i]) {
            setenv(names[i], saved[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
    FileUtils::destroyInstance();
    // A path set by hand wins over the environment and gains its final slash.
    files()->setWritablePath(b + "/other");
    EXPECT_EQ(files()->getWritablePath(), b + "/other/");
}

}  // namespace
