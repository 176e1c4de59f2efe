// The translation import: a translation sheet matched against a string table, seven string
// tables out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/TranslationSheet.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

using Table = std::map<std::string, std::string>;

const std::vector<std::string>& outputLanguages() {
    static const std::vector<std::string> list = {"zh", "ja", "ko", "de", "fr", "ru", "it"};
    return list;
}

// A fresh output folder per test, a string table of the given texts (stored form) to match
// against, the log captured.
class TranslationSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random part: a web build's processes all have one id.
        static std::atomic<int> serial{0};
        static const unsigned nonce = std::random_device{}();
        root_ =
            fs::temp_directory_path() / ("cw_gameinfo_" + std::to_string(::getpid()) + "_" +
                                         std::to_string(nonce) + "_" + std::to_string(serial++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "out");
        cw::setLogQuiet(true);
        cw::setLogSink([this](const std::string& line) { log.push_back(line); });
        cw::FileUtils::getInstance()->setWritablePath((root_ / "out").string());
    }

    void TearDown() override {
        cw::setLogSink({});
        cw::setLogQuiet(false);
        cw::FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void loadEnglish(const Table& texts) { table_ = texts; }

    // Imports the sheet file, matching first cells as the tool does: the first key in key
    // order whose text is the cell.
    bool importSheet(const std::string& path) const {
        return TranslationSheet::importFile(path, [this](const std::string& cell) {
            for (const auto& [key, text] : table_) {
                if (text == cell) {
                    return key;
                }
            }
            return std::string();
        });
    }

    std::string writeInput(const std::string& bytes) {
        const fs::path path = root_ / "table.csv";
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    [[nodiscard]] bool written(const std::string& language) const {
        return fs::exists(root_ / "out" / ("gameinfo_" + language + ".plist"));
    }

    [[nodiscard]] Table output(const std::string& language) const {
        Table table;
        const fs::path path = root_ / "out" / ("gameinfo_" + language + ".plist");
        for (const auto& [key, value] :
             cw::FileUtils::getInstance()->getValueMapFromFile(path.string())) {
            table[key] = value.asString();
        }
        return table;
    }

    [[nodiscard]] int countLog(const std::string& part) const {
        int n = 0;
        for (const std::string& line : log) {
            n += line.find(part) != std::string::npos;
        }
        return n;
    }

    std::vector<std::string> log;

private:
    fs::path root_;
    Table table_;
};

TEST_F(TranslationSheetTest, OneMatchingLineGivesEachLanguageItsColumn) {
    loadEnglish({{"btn_cancel", "Cancel"}, {"btn_ok", "OK"}});
    EXPECT_TRUE(importSheet(writeInput("OK,OK-ja,OK-ko,OK-de,OK-fr,OK-ru,OK-it\n")));

    const std::vector<std::string> column = {"OK",    "OK-ja", "OK-ko", "OK-de",
                                             "OK-fr", "OK-ru", "OK-it"};
    for (std::size_t i = 0; i < outputLanguages().size(); ++i) {
        EXPECT_EQ(output(outputLanguages()[i]), (Table{{"btn_ok", column[i]}}))
            << outputLanguages()[i];
    }
    EXPECT_EQ(countLog("------>"), 0);
}

// One table holding the awkward lines; each comment names what the line checks.
TEST_F(TranslationSheetTest, SkipsLogsAndCutsLinesAsTheFormatSays) {
    loadEnglish({{"a_two_lines", "Line one\\Line two"},
                 {"b_short", "Short"},
                 {"c_long", "Long"},
                 {"d_windows", "Crlf"},
                 {"e_bom", "Marked"},
                 {"f_tab", "Col#umn"}});
    const std::string table =
        "\xEF\xBB\xBF"
        "Marked,m1,m2,m3,m4,m5,m6\n"      // byte order mark before the first cell
        "\n"                              // empty line
        ",orphan,o2,o3,o4,o5,o6\n"        // empty first cell: skipped, not logged
        "Nobody,n1,n2,n3,n4,n5,n6\n"      // no such text: logged, skipped
        "Short,s1,s2\n"                   // three cells: only three languages get it
        "Long,l1,l2,l3,l4,l5,l6,l7,l8\n"  // cells past the seventh have no language
        "Crlf,w1,w2,w3,w4,w5,w6\r\n"      // Windows line end
        "Line one\\Line two,t1\\u1,t2\n"  // stored-form line break matches the loaded text
        "Col#umn,c#1\n"                   // stored-form tab likewise
        "Short";                          // last line without a line end, one cell
    EXPECT_TRUE(importSheet(writeInput(table)));

    EXPECT_EQ(countLog("------>Nobody"), 1);
    EXPECT_EQ(countLog("------>"), 1);
    EXPECT_EQ(output("zh"), (Table{{"a_two_lines", "Line one\\Line two"},
                                   {"b_short", "Short"},
                                   {"c_long", "Long"},
                                   {"d_windows", "Crlf"},
                                   {"e_bom", "Marked"},
                                   {"f_tab", "Col#umn"}}));
    EXPECT_EQ(output("ja"), (Table{{"a_two_lines", "t1\\u1"},
                                   {"b_short", "s1"},
                                   {"c_long", "l1"},
                                   {"d_windows", "w1"},
                                   {"e_bom", "m1"},
                                   {"f_tab", "c#1"}}));
    EXPECT_EQ(output("ko"), (Table{{"a_two_lines", "t2"},
                                   {"b_short", "s2"},
                                   {"c_long", "l2"},
                                   {"d_windows", "w2"},
                                   {"e_bom", "m2"}}));
    EXPECT_EQ(output("it"), (Table{{"c_long", "l6"}, {"d_windows", "w6"}, {"e_bom", "m6"}}));
}

TEST_F(TranslationSheetTest, NoMatchWritesSevenEmptyTablesAndNoFileWritesNothing) {
    loadEnglish({{"btn_ok", "OK"}});
    EXPECT_FALSE(importSheet((fs::temp_directory_path() / "cw_no_such_table.csv").string()));
    for (const std::string& language : outputLanguages()) {
        EXPECT_FALSE(written(language)) << language;
    }

    EXPECT_TRUE(importSheet(writeInput("Okay,a,b\nok,c,d\n OK,e,f\n")));
    EXPECT_EQ(countLog("------>"), 3);
    for (const std::string& language : outputLanguages()) {
        EXPECT_TRUE(written(language)) << language;
        EXPECT_TRUE(output(language).empty()) << language;
    }
}

}  // namespace
