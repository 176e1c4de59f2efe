#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/detail/FontCache.h"
#include "engine/render/detail/TextAtlas.h"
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

namespace {

cw::detail::AtlasSlot insertBox(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xffffffff);
    cw::detail::AtlasSlot slot = cw::detail::atlasInsert(s);
    SDL_FreeSurface(s);
    return slot;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A released image's place is taken by the next one of its size (or a little narrower), and
// a page with nothing left on it goes.
TEST_F(LabelTest, TheAtlasReusesAReleasedSlot) {
    const int pagesBefore = cw::detail::atlasPageCount();
    std::vector<cw::detail::AtlasSlot> held;
    for (int i = 0; i < 40; ++i) {
        held.push_back(insertBox(30 + i, 24));
    }
    cw::detail::AtlasSlot middle = held[20];
    const cw::Rect freed = middle.rect;
    cw::detail::atlasRelease(held[20]);
    cw::detail::AtlasSlot again = insertBox(static_cast<int>(freed.size.width) - 1, 24);
    EXPECT_EQ(again.page, middle.page);
    EXPECT_EQ(again.rect.origin, freed.origin);
    held[20] = again;
    for (auto& slot : held) {
        cw::detail::atlasRelease(slot);
    }
    EXPECT_LE(cw::detail::atlasPageCount(), pagesBefore);

    // Images of many sizes coming and going for a long time fill no second page.
    std::vector<cw::detail::AtlasSlot> ring(64);
    for (int i = 0; i < 20000; ++i) {
        auto& slot = ring[static_cast<size_t>(i) % ring.size()];
        cw::detail::atlasRelease(slot);
        slot = insertBox(10 + (i * 7) % 200, 12 + (i * 13) % 60);
        ASSERT_GE(slot.index, 0);
    }
    EXPECT_LE(cw::detail::atlasPageCount(), std::max(1, pagesBefore));
    for (auto& slot : ring) {
        cw::detail::atlasRelease(slot);
    }
}

// Labels whose texts change every frame (clocks, counters) keep to their pages, hold no
// pixels in memory once drawn, and draw the same pixels as a label made fresh.
TEST_F(LabelTest, ChangingLabelsKeepTheirPageCount) {
    std::vector<cw::RefPtr<Label>> labels;
    for (int i = 0; i < 25; ++i) {
        auto label = Label::createWithTTF("00:00", "fonts/font_latin.ttf", 30.f + i % 5 * 8);
        label->setPosition(100.f + 200.f * (i % 5), 200.f + 400.f * (i / 5));
        scene->addChild(label);
        labels.push_back(label);
    }
    step(1);
    const int pages = cw::detail::atlasPageCount();
    for (int round = 0; round < 60; ++round) {
        for (size_t i = 0; i < labels.size(); ++i) {
            const int t = round * 37 + static_cast<int>(i) * 611;
            labels[i]->setString(std::to_string(t / 60) + ":" + std::to_string(t % 60));
        }
        step(1);
        ASSERT_LE(cw::detail::atlasPageCount(), pages) << "round " << round;
    }
    EXPECT_EQ(cw::detail::atlasMemoryBytes(), 0u);

    const std::string churned = std::string(CW_BINARY_DIR) + "/atlas_churned.png";
    const std::string fresh = std::string(CW_BINARY_DIR) + "/atlas_fresh.png";
    ASSERT_TRUE(director->saveScreenshot(churned));
    std::vector<std::string> texts;
    for (auto& label : labels) {
        texts.push_back(label->getString());
        label->removeFromParent();
    }
    labels.clear();
    for (size_t i = 0; i < texts.size(); ++i) {
        auto label = Label::createWithTTF(texts[i], "fonts/font_latin.ttf", 30.f + i % 5 * 8);
        label->setPosition(100.f + 200.f * (i % 5), 200.f + 400.f * (i / 5));
        scene->addChild(label);
    }
    ASSERT_TRUE(director->saveScreenshot(fresh));
    EXPECT_EQ(readBytes(churned), readBytes(fresh));
}

// Window sizes come and go: the faces of sizes no longer drawn are closed, and a label
// drawn again at an old size still renders.
TEST_F(LabelTest, TheFontCacheKeepsRecentSizesOnly) {
    auto label = Label::createWithTTF("12:34", "fonts/font_latin.ttf", 40.f);
    label->enableOutline(cw::Color4B::BLACK, 2.f);
    scene->addChild(label);
    const cw::Size first = label->getContentSize();
    for (int i = 0; i < 300; ++i) {
        label->setFontSize(10.f + static_cast<float>(i));
        (void)label->getContentSize();
        ASSERT_LE(cw::detail::openFontCount(), 64u);
    }
    label->setFontSize(40.f);
    EXPECT_EQ(label->getContentSize().width, first.width);
    EXPECT_EQ(label->getContentSize().height, first.height);
}
