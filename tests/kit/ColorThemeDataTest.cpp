/*
 * Checks the text forms of a colour theme and the themes made by id. The full string joins the
 * name, 45 colours, the id and the sort index with number signs, and the simple string holds 26
 * colours only. Tests write a theme to text, load it into another and compare, and also feed in
 * strings that are too short or too long. Other tests cover single colour texts, names from the
 * string table and the contrast of the entry digits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DataTestEnv.h"
#include "core/ZnTools.h"
#include "kit/ColorThemeData.h"
#include "kit/ZnTextManager.h"

namespace {

class ColorThemeDataTest : public DataTestEnv {
protected:
    // The base fixture is set up first, then the table is written, before any theme exists:
    // create() takes the name from it. The table has no entry for themes 0, 1, 3 and 4, which one
    // test relies on.
    void SetUp() override {
        DataTestEnv::SetUp();
        writeStringTable("gameinfo_en.plist", {{"diy_theme_name", "My theme"},
                                               {"theme_name_2", "Lavender"},
                                               {"theme_name_-3", "Minus three"}});
    }
};

// Gives every colour a distinct value so that a shifted or dropped field shows.
void paintDistinct(ColorThemeData& theme) {
    ColorThemeData::ColorArray colors;
    for (int k = 0; k < ColorThemeData::COLOR_COUNT; ++k) {
        colors[k] = cw::Color3B(static_cast<uint8_t>(k), static_cast<uint8_t>(100 + k),
                                static_cast<uint8_t>(250 - k));
    }
    // The mask has every bit set, so all the colours are replaced and none keeps its default.
    theme.setColorArray(colors, std::bitset<ColorThemeData::COLOR_COUNT>().set());
}

TEST_F(ColorThemeDataTest, FullThemeStringRoundTrip) {
    auto source = ColorThemeData::create(7);
    paintDistinct(*source);
    source->setThemeName("Night-2");
    source->setSortIndex(-12);
    std::string text = source->getThemeDataStr();
    // One name, 45 colours, the id and the sort index make 48 fields.
    EXPECT_EQ(ZnTools::znSplit(text, "#").size(), 48u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Night-2#0-100-250#1-101-249#", 0), 0u) << text;
    // The last colour has k = 44, giving 44, 100 + 44 and 250 - 44. Finding it right before the id
    // shows that no colour was lost or added on the way.
    EXPECT_NE(text.find("#44-144-206#7#-12"), std::string::npos) << text;

    auto copy = ColorThemeData::create(0);
    // Alpha 9 is set beforehand so that the check for 255 below proves that loading resets it.
    copy->setGridNoteNumColor(cw::Color4B(1, 2, 3, 9));
    copy->setThemeDataStr(text);
    EXPECT_EQ(copy->getThemeName(), "Night-2");
    EXPECT_EQ(copy->getThemeId(), 7);
    EXPECT_EQ(copy->getSortIndex(), -12);
    EXPECT_EQ(copy->getColorArray(), source->getColorArray());
    EXPECT_EQ(copy->getThemeDataStr(), text);
    // RGBA colours come back opaque, whatever alpha they had.
    EXPECT_EQ(copy->getGridNoteNumColor(), cw::Color4B(42, 142, 208, 255));
    EXPECT_EQ(copy->getLayerBgColor().a, 255);

    // An empty name leads the string and reads back empty.
    copy->setThemeName("");
    // The empty first field has to survive the split. If it were dropped, every later field would
    // move up by one and the id would be wrong.
    std::string unnamed = copy->getThemeDataStr();
    EXPECT_EQ(unnamed[0], '#');
    auto again = ColorThemeData::create(0);
    again->setThemeDataStr(unnamed);
    EXPECT_EQ(again->getThemeName(), "");
    EXPECT_EQ(again->getThemeId(), 7);
}

TEST_F(ColorThemeDataTest, FieldCountsOfFullString) {
    auto source = ColorThemeData::create(7);
    paintDistinct(*source);
    std::string text = source->getThemeDataStr();
    // Cutting at the last number sign removes just the sort index and leaves 47 fields.
    std::string fortySeven = text.substr(0, text.rfind('#'));
    std::string fortyNine = text + "#99";

    auto theme = ColorThemeData::create(2);
    std::string before = theme->getThemeDataStr();
    // A string with too few fields is refused as a whole: nothing is taken from it, not even the
    // name.
    theme->setThemeDataStr(fortySeven);
    EXPECT_EQ(theme->getThemeDataStr(), before);
    theme->setThemeDataStr("");
    EXPECT_EQ(theme->getThemeDataStr(), before);

    // Extra fields at the end are ignored, so the theme becomes the same as from the 48-field
    // text.
    theme->setThemeDataStr(fortyNine);
    EXPECT_EQ(theme->getThemeDataStr(), text);
}

TEST_F(ColorThemeDataTest, ColourTexts) {
    struct Case {
        const char* text;
        cw::Color3B color;
    };
    // A number keeps only its low byte, so 300 becomes 300 - 256 = 44. A leading minus is a
    // separator: "-1-5-6" splits into an empty part, 1, 5 and 6, the empty part reads as 0 and the
    // fourth is dropped. Fewer than three parts give black. Within a part, leading digits count
    // and the rest is skipped, so "7x" is 7 and "x" is 0.
    const Case cases[] = {
        {"45-97-200", {45, 97, 200}},
        {"300-0-0", {44, 0, 0}},
        {"256-1-2", {0, 1, 2}},
        {"-1-5-6", {0, 1, 5}},
        {"12-34", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"1-2-3-4", {1, 2, 3}},
        {"7x-8-9", {7, 8, 9}},
        {" 5-+6-x", {5, 6, 0}},
        {"--", {0, 0, 0}},
        {"99999999999-0-0", {255, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorThemeData::strToColor(c.text), c.color) << c.text;
    }
    EXPECT_EQ(ColorThemeData::colorToStr(cw::Color3B(45, 97, 200)), "45-97-200");
    // Alpha is not written, which is why colours loaded from text come back opaque.
    EXPECT_EQ(ColorThemeData::colorToStr(cw::Color4B(0, 1, 2, 128)), "0-1-2");
}

TEST_F(ColorThemeDataTest, SimpleThemeString) {
    auto theme = ColorThemeData::create(7);
    paintDistinct(*theme);
    ColorThemeData::ColorArray before = theme->getColorArray();

    std::vector<std::string> fields;
    for (int i = 0; i < 26; ++i) {
        // Field i is the grey i-i-i. No colour from paintDistinct() has three equal channels, so
        // every field that is applied counts as a change below.
        fields.push_back(std::to_string(i) + "-" + std::to_string(i) + "-" + std::to_string(i));
    }
    std::string twentySix;
    for (size_t i = 0; i < fields.size(); ++i) {
        twentySix += (i ? "#" : "") + fields[i];
    }
    std::string twentyFive = twentySix.substr(0, twentySix.rfind('#'));

    // One field short of 26, so no colour may change.
    theme->setSimpleDataStr(twentyFive);
    EXPECT_EQ(theme->getColorArray(), before);

    // The 27th field must be ignored; reading the simple string back gives the 26 fields alone.
    theme->setSimpleDataStr(twentySix + "#200-200-200");
    EXPECT_EQ(theme->getSimpleDataStr(), twentySix);
    ColorThemeData::ColorArray after = theme->getColorArray();
    int changed = 0;
    for (int k = 0; k < ColorThemeData::COLOR_COUNT; ++k) {
        changed += after[k] == before[k] ? 0 : 1;
    }
    // The 26 fields change 26 colours, and two of them set a second colour each, which makes 28.
    // The other 17 of the 45 stay as they were.
    EXPECT_EQ(changed, 28);
    // Fields 9 and 11 also set the selected and unselected toggle faces.
    EXPECT_EQ(theme->getToggleBtnSelectColor(), cw::Color3B(8, 8, 8));
    EXPECT_EQ(theme->getToggleBtnNorColor(), cw::Color3B(10, 10, 10));
    EXPECT_EQ(theme->getLevelNodeUnlockBgColor(), cw::Color3B(13, 13, 13));
    EXPECT_EQ(theme->getGridNoteNumColor(), cw::Color4B(25, 25, 25, 255));
    // The last colour, index 44, has no place in the simple string and keeps its painted value.
    EXPECT_EQ(theme->getGridEditColor(), before[44]);
}

TEST_F(ColorThemeDataTest, FactoryByIdAndBuiltinThemes) {
    auto diy = ColorThemeData::create(7);
    EXPECT_EQ(diy->getThemeId(), 7);
    EXPECT_EQ(diy->getThemeName(), "My theme");
    EXPECT_EQ(diy->getSortIndex(), 0);
    EXPECT_EQ(diy->getBtnNorColor(), cw::Color3B(45, 97, 200));
    EXPECT_EQ(diy->getGridNoteNumColor(), cw::Color4B(114, 152, 238, 255));
    EXPECT_EQ(diy->getGridEditColor(), cw::Color3B(120, 255, 255));

    // A negative id has no built-in colours and starts from the same defaults as id 7, but its
    // name is still looked up by id.
    auto negative = ColorThemeData::create(-3);
    EXPECT_EQ(negative->getThemeName(), "Minus three");
    EXPECT_EQ(negative->getColorArray(), diy->getColorArray());

    for (int id = 0; id < 5; ++id) {
        auto builtin = ColorThemeData::create(id);
        // Writing the theme back must give the very text it was built from, so no built-in field
        // is lost or altered.
        EXPECT_EQ(builtin->getSimpleDataStr(), ColorThemeData::getBuiltinThemeStr(id)) << id;
        EXPECT_EQ(builtin->getSortIndex(), 0);
        // Colours outside the simple string keep their defaults.
        EXPECT_EQ(builtin->getSwitchBtnOnColor(), cw::Color3B(150, 240, 70));
        EXPECT_EQ(builtin->getGridSelectBorderColor(), cw::Color3B(19, 19, 255));
    }
    auto lavender = ColorThemeData::create(2);
    EXPECT_EQ(lavender->getThemeName(), "Lavender");
    EXPECT_EQ(lavender->getLayerBgColor(), cw::Color4B(110, 104, 140, 255));
    EXPECT_EQ(lavender->getToggleBtnSelectColor(), cw::Color3B(255, 239, 165));
    EXPECT_EQ(lavender->getToggleBtnNorColor(), cw::Color3B(210, 210, 210));
    EXPECT_EQ(lavender->getGridNoteNumColor(), cw::Color4B(99, 87, 150, 255));
    // Its toggle text is dark on the light faces, outside the simple string.
    EXPECT_EQ(lavender->getToggleBtnSelectFontColor(), cw::Color4B(72, 65, 114, 255));
    EXPECT_EQ(ColorThemeData::create(0)->getToggleBtnSelectFontColor(), cw::Color4B::WHITE);
    // A key missing from the table gives an empty name.
    EXPECT_EQ(ColorThemeData::create(1)->getThemeName(), "");
}

TEST_F(ColorThemeDataTest, NumberSignInNameNeverBreaksTheString) {
    auto theme = ColorThemeData::create(1005);
    theme->setSortIndex(8);
    // The number sign separates fields, so it is replaced when the name is set. Left in, the two
    // signs here would make 50 fields and push the colours and the id out of place.
    theme->setThemeName("#1 red#");
    EXPECT_EQ(theme->getThemeName(), "_1 red_");
    auto copy = ColorThemeData::create(0);
    copy->setThemeDataStr(theme->getThemeDataStr());
    EXPECT_EQ(copy->getThemeName(), "_1 red_");
    EXPECT_EQ(copy->getThemeId(), 1005);
    EXPECT_EQ(copy->getSortIndex(), 8);
}

}  // namespace

namespace {

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is first
// made linear, with a straight segment near black and a power curve above it, then weighted by how
// bright it looks; the weights add up to 1.
double luminance(const cw::Color3B& c) {
    auto channel = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Contrast ratio from 1 for equal colours to 1.05 / 0.05 = 21 for black on white. The lighter
// colour goes on top, so the order of the arguments does not matter, and the added 0.05 keeps the
// divisor above zero.
double contrast(const cw::Color3B& a, const cw::Color3B& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST_F(ColorThemeDataTest, EntryDigitsReadOnPlainAndSelectedCellsOfEveryTheme) {
    // The built-in themes, a dark board and a board whose selection is its own colour.
    std::vector<cw::RefPtr<ColorThemeData>> themes;
    for (int id = 0; id <= 4; ++id) {
        themes.push_back(ColorThemeData::create(id));
    }
    themes.push_back(ColorThemeData::create(-1));
    // No single entry colour can pass on both this board and the white one. For 4.5 on white its
    // luminance must be at most about 0.18, and here, where the board has about 0.01, at least
    // about 0.22. So the entry colour has to follow the board.
    themes.back()->setGridNormalColor({20, 24, 40});
    themes.back()->setGridSelectColor({60, 70, 120});
    themes.push_back(ColorThemeData::create(-1));
    themes.back()->setGridNormalColor({255, 255, 255});
    themes.back()->setGridSelectColor({255, 255, 255});
    for (const auto& theme : themes) {
        const cw::Color4B entry = theme->getGridEntryFontColor();
        const cw::Color3B e{entry.r, entry.g, entry.b};
        // Names the three colours in a failure message, since the loop has no theme id to show.
        SCOPED_TRACE(ColorThemeData::colorToStr(e) + " on " +
                     ColorThemeData::colorToStr(theme->getGridNormalColor()) + " / " +
                     ColorThemeData::colorToStr(theme->getGridSelectColor()));
        EXPECT_GE(contrast(e, theme->getGridNormalColor()), 4.5);
        // A mid-bright selection on a dark board leaves no colour 3:1 on both; close.
        EXPECT_GE(contrast(e, theme->getGridSelectColor()), 2.8);
        EXPECT_EQ(entry.a, 255);
    }
}
