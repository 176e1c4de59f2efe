// The import-translations subcommand of the built cellwright-tools binary, against the
// shipped English table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ToolsRun.h"

namespace {

namespace fs = std::filesystem;

// Rows are matched by the English text in their first column, and the columns after it hold ja,
// ko, de, fr, ru and it. A row whose text is not in the table is left out of the output.
TEST(ImportTranslationsCommand, WritesTheSevenTablesOfTheLinesThatNameATableText) {
    // The process id keeps test runs at the same time apart, and clearing the folder first removes
    // leftovers of an earlier run with the same id.
    const fs::path dir =
        fs::path(testing::TempDir()) / ("cw_import_translations_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path sheet = dir / "sheet.csv";
    // The sheet mixes a byte order mark, CRLF and LF line ends and a row with just one
    // translation. The temporary stream closes at the end of the statement, so the file is
    // complete before the tool reads it.
    std::ofstream(sheet) << "\xEF\xBB\xBF"
                            "Solving\xE2\x80\xA6,ja1,ko1,de1,fr1,ru1,it1\r\n"
                            "Not a text of the table,x,x,x,x,x,x\n"
                            "This puzzle has no solution.,ja2\n";
    ASSERT_EQ(
        runTools("import-translations --out " + (dir / "out").string() + " " + sheet.string()), 0);
    const std::string zh = readAll(dir / "out/gameinfo_zh.plist");
    const std::string ja = readAll(dir / "out/gameinfo_ja.plist");
    const std::string it = readAll(dir / "out/gameinfo_it.plist");
    EXPECT_NE(zh.find("<key>str_solving</key>"), std::string::npos) << zh;
    EXPECT_NE(ja.find("<string>ja1</string>"), std::string::npos) << ja;
    EXPECT_NE(ja.find("<key>str_no_answer</key>"), std::string::npos) << ja;
    EXPECT_NE(it.find("<string>it1</string>"), std::string::npos) << it;
    // The last row stops after its ja cell, so the Italian table must not get that key at all.
    EXPECT_EQ(it.find("str_no_answer"), std::string::npos) << it;
    EXPECT_EQ(zh.find("Not a text"), std::string::npos);

    // No sheet, no table of that language, no arguments.
    EXPECT_EQ(runTools("import-translations --out " + dir.string() + " " +
                       (dir / "missing.csv").string()),
              1);
    EXPECT_EQ(
        runTools("import-translations --language xx --out " + dir.string() + " " + sheet.string()),
        1);
    // Wrong usage exits with 2, whereas input that cannot be used exits with 1.
    EXPECT_EQ(runTools("import-translations"), 2);
    fs::remove_all(dir);
}

}  // namespace
