/*
 * Checks the command line parser inside the test process, without starting the binary. The helper
 * puts a program name in front of the arguments and gathers the returned code, the filled options
 * and both text streams in one value. An empty code means the options were accepted, 0 goes with
 * help and version, and 2 with a rejected command line. The last test drives the size parser
 * directly with its limits and malformed texts.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "app/AppOptions.h"

namespace {

struct Parsed {
    std::optional<int> code;
    AppOptions options;
    std::string info;
    std::string error;
};

Parsed parse(std::vector<const char*> args) {
    // Fills the argv[0] slot, so tests list just what follows the program name; parse({}) gives
    // argc 1.
    args.insert(args.begin(), "cellwright");
    Parsed p;
    std::ostringstream info;
    std::ostringstream error;
    p.code = AppOptions::parse(static_cast<int>(args.size()), args.data(), p.options, info, error);
    p.info = info.str();
    p.error = error.str();
    return p;
}

TEST(AppOptionsTest, ReadsEveryOption) {
    const Parsed p =
        parse({"--headless", "--data-dir", "/tmp/cw-data", "--assets", CW_SOURCE_DIR, "--lang",
               "ja", "--size", "768x1024", "--notch", "--host", "none", "--software"});
    ASSERT_FALSE(p.code.has_value()) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.dataDir, "/tmp/cw-data");
    EXPECT_EQ(p.options.assetsDir, CW_SOURCE_DIR);
    EXPECT_EQ(p.options.lang, "ja");
    EXPECT_EQ(p.options.width, 768);
    EXPECT_EQ(p.options.height, 1024);
    EXPECT_TRUE(p.options.notch);
    EXPECT_FALSE(p.options.desktopHost);
    EXPECT_TRUE(p.options.software);

    const Parsed defaults = parse({});
    ASSERT_FALSE(defaults.code.has_value());
    EXPECT_FALSE(defaults.options.headless);
    EXPECT_FALSE(defaults.options.software);
    EXPECT_TRUE(defaults.options.desktopHost);
    // Without --size the width stays 0 rather than taking a default window size.
    EXPECT_EQ(defaults.options.width, 0);
    EXPECT_TRUE(defaults.options.lang.empty());
}

TEST(AppOptionsTest, HelpAndBadCommandLines) {
    const Parsed help = parse({"--help"});
    // An empty optional never equals 0, so this also proves that parsing ended with a code.
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.info.find("--script FILE"), std::string::npos);
    EXPECT_NE(help.info.find("--version"), std::string::npos);
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.code, 0);
    // regex_match has to cover the whole text, so the final newline is required and extra output
    // fails.
    EXPECT_TRUE(std::regex_match(version.info, std::regex("cellwright [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.info;

    // Each row has one reason to be refused. "0x100" is not hexadecimal here: it splits at the x
    // into width 0 and height 100.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"extra"},
        {"--lang", "pt"},
        {"--host", "phone"},
        {"--size", "540"},
        {"--size", "0x100"},
        {"--size", "100x-5"},
        {"--size", "9000x100"},
        {"--assets", "/nonexistent/cellwright-assets"},
        {"--script", "/nonexistent/script.txt"},
        {"--data-dir"},
    };
    for (const auto& args : bad) {
        const Parsed p = parse(args);
        EXPECT_EQ(p.code, 2) << args[0];
        EXPECT_NE(p.error.find("Usage: cellwright"), std::string::npos) << args[0];
    }
}

TEST(AppOptionsTest, SizeText) {
    struct Row {
        const char* text;
        bool ok;
        int w, h;
    };
    // Each side runs from 1 to 8192, so 8193 is already too large. The separator is a single
    // lowercase x, signs are refused, and 99999999999 does not fit an int.
    const Row rows[] = {
        {"540x1170", true, 540, 1170}, {"1x1", true, 1, 1},    {"8192x8192", true, 8192, 8192},
        {"8193x10", false, 0, 0},      {"x10", false, 0, 0},   {"10x", false, 0, 0},
        {"10X10", false, 0, 0},        {"+5x10", false, 0, 0}, {"5x10x2", false, 0, 0},
        {"99999999999x1", false, 0, 0}};
    for (const Row& row : rows) {
        // Starting from 0 shows that a refused text leaves no half result: "5x10x2" must not leave
        // 5 in w.
        int w = 0;
        int h = 0;
        EXPECT_EQ(AppOptions::parseSize(row.text, w, h), row.ok) << row.text;
        EXPECT_EQ(w, row.w) << row.text;
        EXPECT_EQ(h, row.h) << row.text;
    }
}

}  // namespace
