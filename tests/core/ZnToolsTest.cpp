#include <gtest/gtest.h>

#include "core/ZnTools.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(ZnTools, SplitKeepsInnerEmptyPiecesAndDropsOneTrailing) {
    struct Case {
        std::string text;
        std::string separator;
        Pieces pieces;
    };
    const Case cases[] = {
        {"", "#", {}},
        {"abc", "#", {"abc"}},
        {"a#b", "#", {"a", "b"}},
        {"#a", "#", {"", "a"}},
        {"a##b", "#", {"a", "", "b"}},
        {"a#b#", "#", {"a", "b"}},
        {"a##", "#", {"a", ""}},
        {"#", "#", {""}},
        {"1<>2<>3", "<>", {"1", "2", "3"}},
        {"1<><>", "<>", {"1", ""}},
        // Occurrences never overlap: the search resumes behind the whole separator.
        {"a###b", "##", {"a", "#b"}},
        {"0#4030#4231", "#", {"0", "4030", "4231"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZnTools::znSplit(c.text, c.separator), c.pieces)
            << "text '" << c.text << "' at '" << c.separator << "'";
    }
}

TEST(ZnTools, SplitWithEmptySeparatorGivesTheWholeText) {
    EXPECT_EQ(ZnTools::znSplit("abc", ""), Pieces{"abc"});
}

TEST(ZnTools, NumberAndTimeFormats) {
    EXPECT_EQ(ZnTools::znIntToStr(-7), "-7");
    EXPECT_EQ(ZnTools::znIntToStr(2147483647), "2147483647");
    EXPECT_EQ(ZnTools::znFloatToStr(66.666664f, 1), "66.7");
    EXPECT_EQ(ZnTools::znFloatToStr(0.0f, 1), "0.0");
    EXPECT_EQ(ZnTools::znFloatToStr(2.5f, 3), "2.500");
    EXPECT_EQ(ZnTools::znFloatToStr(2.5f, 0), "2");

    const std::pair<int, const char*> times[] = {
        {0, "00:00"},    {59, "00:59"},      {61, "01:01"},
        {3599, "59:59"}, {3600, "01:00:00"}, {86400 + 3600 + 61, "25:01:01"},
    };
    for (const auto& [seconds, text] : times) {
        EXPECT_EQ(ZnTools::znTimeToStr(seconds), text) << seconds;
    }
}

}  // namespace
