/*
 * Covers the text helpers: splitting, checked printf-style formatting, cutting UTF-8 at a byte
 * limit, and number and time texts. The tests are mainly tables of edge cases and need no files or
 * shared state, so they can run in any order.
 */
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
    // Only one empty piece at the end is dropped: "a##" would split into "a", "" and "", and the
    // last one goes. An empty text therefore gives no piece, while a lone "#" still gives one.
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

TEST(ZnTools, FormatTakesExactlyTheExpectedConversions) {
    struct Case {
        const char* format;
        const char* expected;
        bool takes;
    };
    // The expected text has one letter per argument, s or d, and %i counts as d. Flags, width and
    // precision are allowed up to 64, while %% takes no argument. The check matters because a
    // conversion that does not fit its variadic argument is undefined behaviour.
    const Case cases[] = {
        {"row %s, number %d", "sd", true},
        {"%-5s|%+03d|%.2s|%i", "sdsd", true},
        {"100%% sure: %d", "d", true},
        {"no conversions", "", true},
        {"%d then %s", "sd", false},  // order matters
        {"%s", "sd", false},          // too few
        {"%s %d %d", "sd", false},    // too many
        {"%n", "d", false},
        {"%s %x", "sd", false},
        {"ends in %", "", false},
        {"%5.", "d", false},
        {"%64s|%.64d|%64.64s", "sds", true},  // the widest width and precision
        {"%65s", "s", false},
        {"%.65s", "s", false},
        {"%999999999s", "s", false},
        {"%99999999999999999999d", "d", false},  // would overflow an int
        {"%*s", "s", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZnTools::znFormatTakes(c.format, c.expected), c.takes) << c.format;
    }
    EXPECT_EQ(ZnTools::znFormat("%s has %d", "sd", 64, "row", 3), "row has 3");
    // A format that does not fit gives an empty string instead of reading the arguments.
    EXPECT_EQ(ZnTools::znFormat("%d has %s", "sd", 64, "row", 3), "");
    EXPECT_EQ(ZnTools::znFormat("%s", "s", 4, "abcdef"), "abc");  // a 4-byte buffer holds 3
}

TEST(ZnTools, CutUtf8LeavesOutAPartCharacterWhole) {
    struct Cut {
        std::string text;
        size_t max;
        std::string expected;
    };
    // The limit counts bytes. U+FFFD takes three, so at limit 3 the stray byte after "a" no longer
    // fits, and cutting stops there although "b" would. The literals are split because "\x80b"
    // would be read as one hex escape.
    const Cut cuts[] = {
        {"abc", 5, "abc"},
        {"abc", 0, ""},
        {"ab\xe6\x97\xb6", 4, "ab"},  // a three-byte character left out whole
        {"ab\xe6\x97\xb6", 5, "ab\xe6\x97\xb6"},
        {"\xc3\xa9\xc3\xa9", 3, "\xc3\xa9"},
        {"\xf0\x9f\x98\x80x", 4, "\xf0\x9f\x98\x80"},
        // A stray continuation byte or a cut-off sequence is no character: U+FFFD.
        {"a\x80"
         "b",
         10,
         "a\xef\xbf\xbd"
         "b"},
        {"ab\xe6\x97", 10, "ab\xef\xbf\xbd"},
        {"a\x80"
         "b",
         3, "a"},
    };
    for (const Cut& c : cuts) {
        EXPECT_EQ(ZnTools::znCutUtf8(c.text, c.max), c.expected) << c.text << " to " << c.max;
    }
}

TEST(ZnTools, SplitWithEmptySeparatorGivesTheWholeText) {
    // An empty separator matches at every position without moving forward, so it needs a case of
    // its own.
    EXPECT_EQ(ZnTools::znSplit("abc", ""), Pieces{"abc"});
}

TEST(ZnTools, NumberAndTimeFormats) {
    EXPECT_EQ(ZnTools::znIntToStr(-7), "-7");
    EXPECT_EQ(ZnTools::znIntToStr(2147483647), "2147483647");
    EXPECT_EQ(ZnTools::znFloatToStr(66.666664f, 1), "66.7");
    EXPECT_EQ(ZnTools::znFloatToStr(0.0f, 1), "0.0");
    EXPECT_EQ(ZnTools::znFloatToStr(2.5f, 3), "2.500");
    // 2.5 lies exactly between 2 and 3, and the tie goes to the even digit.
    EXPECT_EQ(ZnTools::znFloatToStr(2.5f, 0), "2");

    // Hours appear only from 3600 seconds on and do not wrap at a day: 90061 seconds are 25 hours
    // and 61 seconds.
    const std::pair<int, const char*> times[] = {
        {0, "00:00"},    {59, "00:59"},      {61, "01:01"},
        {3599, "59:59"}, {3600, "01:00:00"}, {86400 + 3600 + 61, "25:01:01"},
    };
    for (const auto& [seconds, text] : times) {
        EXPECT_EQ(ZnTools::znTimeToStr(seconds), text) << seconds;
    }
}

}  // namespace
