#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/detail/FontCache.h"
#include "engine/scene/Label.h"

using cw::Label;

namespace {
using LabelTest = EngineFixture;
}  // namespace

TEST_F(LabelTest, RendersOnlyWhenTextOrStyleChanges) {
    auto label = Label::createWithSystemFont("00:00", "", 46.f);
    scene->addChild(label);
    step(10);
    EXPECT_EQ(label->getRenderCount(), 1);
    label->setPosition(300.f, 300.f);
    label->setOpacity(100);
    label->setColor(cw::Color3B(200, 0, 0));
    label->setScale(2.f);
    label->setString("00:00");
    step(10);
    EXPECT_EQ(label->getRenderCount(), 1);  // moves and tints are not re-rendered

    // Each change of text or style renders once, however often it is drawn or measured.
    const std::function<void()> changes[] = {
        [&] { label->setString("00:01"); },
        [&] { label->setTextColor(cw::Color4B(0, 0, 0, 255)); },
        [&] { label->enableOutline(cw::Color4B::BLACK, 2.f); },
        [&] { label->setFontSize(52.f); },
        [&] { label->setMaxLineWidth(400.f); },
        [&] { label->setHorizontalAlignment(cw::TextHAlignment::Center); },
    };
    int expected = 1;
    for (const auto& change : changes) {
        change();
        (void)label->getContentSize();
        step(3);
        EXPECT_EQ(label->getRenderCount(), ++expected);
    }
    // A new window size means a new pixel density: one more render.
    director->setFrameSize(1080, 2340);
    step(3);
    EXPECT_EQ(label->getRenderCount(), ++expected);
    director->setFrameSize(540, 1170);
}

TEST_F(LabelTest, SizeFollowsTextWrappingAndOutline) {
    auto one = Label::createWithSystemFont("Sudoku", "", 46.f);
    auto two = Label::createWithSystemFont("Sudoku Sudoku", "", 46.f);
    const cw::Size s1 = one->getContentSize();
    const cw::Size s2 = two->getContentSize();
    EXPECT_GT(s1.width, 46.f);
    EXPECT_GT(s2.width, s1.width * 1.8f);
    EXPECT_NEAR(s1.height, s2.height, 0.5f);

    // Wrapped at a width: several lines, none wider than the width.
    const struct {
        const char* text;
    } texts[] = {{"the quick brown fox jumps over the lazy dog again and again"},
                 {"数独是一种数学游戏玩家需要根据九乘九盘面上的已知数字推理出所有剩余空格的数字"},
                 {"Судоку — головоломка с числами на клетчатом поле"},
                 {"supercalifragilisticexpialidocious-without-any-space-to-break"}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        auto wrapped = Label::createWithSystemFont(t.text, "", 46.f, 400.f);
        const cw::Size s = wrapped->getContentSize();
        EXPECT_NEAR(s.width, 400.f, 2.f);
        EXPECT_GT(s.height, s1.height * 2.5f);
    }

    // An outline makes the block bigger by its width on each side.
    auto outlined = Label::createWithSystemFont("Sudoku", "", 46.f);
    outlined->enableOutline(cw::Color4B::BLACK, 4.f);
    EXPECT_NEAR(outlined->getContentSize().width, s1.width + 8.f, 2.5f);

    // An empty text has no size; a font file that is missing falls back to the system font.
    EXPECT_EQ(Label::createWithSystemFont("", "", 46.f)->getContentSize(), cw::Size::ZERO);
    cw::setLogQuiet(true);
    auto fallback = Label::createWithTTF("Sudoku", "fonts/no_such_font.ttf", 46.f);
    EXPECT_NEAR(fallback->getContentSize().width, s1.width, 1.f);
    EXPECT_TRUE(logged("no_such_font.ttf"));
}

// A character the label's font lacks is drawn from the first fallback font that has it, each
// one on its own: the line is as wide as its pieces drawn in their own fonts.
TEST_F(LabelTest, MissingCharactersComeFromTheFallbackFontsOneByOne) {
    const char* latin = "fonts/font_latin.ttf";
    const char* jp = "fonts/font_jp.otf";
    const char* kr = "fonts/font_kr.otf";
    Label::setFallbackFonts({jp, kr});
    auto width = [](const char* text, const char* font) {
        return Label::createWithTTF(text, font, 46.f)->getContentSize().width;
    };
    const float mixed = width("Aか한B", latin);
    const float pieces = width("A", latin) + width("か", jp) + width("한", kr) + width("B", latin);
    EXPECT_NEAR(mixed, pieces, 4.f);
    EXPECT_GT(width("か", jp), width("A", latin));

    // Outlined, wrapped text takes the same route: no system font is looked up.
    auto outlined = Label::createWithTTF("ひらがな 한국어 Latin", latin, 46.f, 300.f);
    outlined->enableOutline(cw::Color4B::BLACK, 2.f);
    EXPECT_GT(outlined->getContentSize().height, 46.f * 1.5f);
    EXPECT_FALSE(logged("fontconfig"));
    Label::setFallbackFonts({});
}

// Each font file is read once, whatever the number of sizes and outlines drawn from it.
TEST_F(LabelTest, AFontFileIsReadOnceForEverySize) {
    const int before = cw::detail::fontFileLoads();
    for (float size : {20.f, 34.f, 36.f, 46.f, 52.f, 68.f, 108.f}) {
        auto label = Label::createWithTTF("Sudoku 12", "fonts/font_latin.ttf", size);
        label->enableOutline(cw::Color4B::BLACK, 2.f);
        EXPECT_GT(label->getContentSize().width, size);
    }
    EXPECT_LE(cw::detail::fontFileLoads() - before, 1);
}

// A paragraph that would end in a short tail ("か？" alone) is wrapped narrower so that its
// lines come out even, in no more lines; a last line of a fair length stays as it is.
TEST_F(LabelTest, AShortLastLineIsEvenedOut) {
    auto chars = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
    };
    const std::string question = "このサイズのプレイ途中のゲームがあります。続けますか？";
    const float wide =
        Label::createWithTTF(question, "fonts/font_jp.otf", 46.f)->getContentSize().width;
    // 13.5 characters a line: 13 + 12 + "か？" unless evened out.
    auto label = Label::createWithTTF(question, "fonts/font_jp.otf", 46.f, wide / 27.f * 13.5f);
    const std::vector<std::string>& lines = label->getLines();
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_GE(chars(line), 8) << line;
    }
    EXPECT_EQ(lines[0] + lines[1] + lines[2], question);

    const float word =
        Label::createWithTTF("Sudoku Sudoku", "fonts/font_latin.ttf", 46.f)->getContentSize().width;
    auto latin =
        Label::createWithTTF("Sudoku Sudoku Sudoku", "fonts/font_latin.ttf", 46.f, word * 1.2f);
    EXPECT_EQ(latin->getLines(), (std::vector<std::string>{"Sudoku Sudoku", "Sudoku"}));
}
