/*
 * Checks how rich text markup is read and how the result is laid out in lines. Parsing is tested
 * without a widget: the runs are flattened to short strings and compared with a table. Layout is
 * tested on a widget whose lines are read back as labels and measured by position and size, first
 * in a fixed box and then in one that takes its size from the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/RichText.h"

using cw::Color4B;
using cw::RichText;

namespace {

using RichTextTest = WidgetFixture;

// Runs written compactly: "text|rrggbb|size" or "<br>".
std::vector<std::string> describe(const std::vector<RichText::Run>& runs) {
    std::vector<std::string> out;
    for (const auto& r : runs) {
        // A break is written as its tag alone, so whatever text, colour or size such a run carries
        // is not compared.
        if (r.lineBreak) {
            out.emplace_back("<br>");
            continue;
        }
        char colour[16];
        // Alpha is left out of the string, so it needs a check of its own further down.
        std::snprintf(colour, sizeof colour, "%02x%02x%02x", r.color.r, r.color.g, r.color.b);
        out.push_back(r.text + "|" + colour + "|" + std::to_string(static_cast<int>(r.fontSize)));
    }
    return out;
}

}  // namespace

TEST_F(RichTextTest, MarkupBecomesRunsOfColourAndSize) {
    cw::setLogQuiet(true);
    RichText::Style base;
    base.fontSize = 30.f;
    base.color = Color4B(0, 0, 0, 255);
    using V = std::vector<std::string>;
    // A closing tag goes back to the style outside it, so "b" in the second case is black at 30
    // again. Unknown tags and bad values stay in the text, while a closing tag with nothing to
    // close vanishes; the color=red case does both.
    const struct {
        const char* markup;
        V runs;
    } cases[] = {
        {"plain text", {"plain text|000000|30"}},
        {"a<color=#ff0000>red <size=40>big</size></color>b",
         {"a|000000|30", "red |ff0000|30", "big|ff0000|40", "b|000000|30"}},
        {"one<br>two\nthree<br/>",
         {"one|000000|30", "<br>", "two|000000|30", "<br>", "three|000000|30", "<br>"}},
        {"&lt;b&gt; &amp; &nbsp;", {"<b> & &nbsp;|000000|30"}},
        {"x<bold>y</bold>", {"x<bold>y</bold>|000000|30"}},
        {"<color=red>x</color>", {"<color=red>x|000000|30"}},
        {"<size=0>x<size=abc>", {"<size=0>x<size=abc>|000000|30"}},
        {"</color>x</size>", {"x|000000|30"}},
        {"<color=#00ff0080>half", {"half|00ff00|30"}},
        {"a < b", {"a < b|000000|30"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(RichText::parseMarkup(c.markup, base)), c.runs) << c.markup;
    }
    EXPECT_EQ(RichText::parseMarkup("<color=#00ff0080>x", base)[0].color.a, 0x80);
    EXPECT_TRUE(logged("unknown tag <bold>"));
}

TEST_F(RichTextTest, WrapsToAFixedWidthFromTheTop) {
    auto text = RichText::createWithMarkup("");
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize({400.f, 600.f});
    // Where wrapping depends on glyph widths the line count is a range. Three breaks between short
    // letters give exactly four lines, the blank one included.
    const struct {
        const char* what;
        const char* markup;
        size_t minLines, maxLines;
    } cases[] = {
        {"one short line", "Hello", 1, 1},
        {"words wrap at spaces", "lorem ipsum dolor sit amet consectetur adipiscing elit", 3, 8},
        {"a word too long breaks between letters", "Pneumonoultramicroscopicsilicovolcanoconiosis",
         2, 6},
        {"Chinese wraps between characters", "这是一个没有空格的很长的中文句子用来测试换行", 2, 8},
        {"line breaks count", "a<br>b<br><br>c", 4, 4},
        {"mixed sizes", "small <size=60>LARGE</size> small again and again", 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text->setMarkup(c.markup);
        EXPECT_GE(text->getLineCount(), c.minLines);
        EXPECT_LE(text->getLineCount(), c.maxLines);
        EXPECT_EQ(text->getContentSize(), cw::Size(400.f, 600.f));
        // Upper limit for the next line: the top edge of the box at first, then the bottom of the
        // line before.
        float top = 600.f;
        for (size_t i = 0; i < text->getLineCount(); ++i) {
            float lineTop = 0.f;
            for (cw::Label* label : text->getLineLabels(i)) {
                // Every label stays inside the width (a little slack for glyph overhang).
                EXPECT_LE(label->getPositionX() + label->getContentSize().width, 402.f);
                EXPECT_GE(label->getPositionX(), 0.f);
                EXPECT_LE(label->getPositionY(), top);
                // Positions are taken as lower left corners, so a label's top edge is y plus
                // height, and the highest one counts for the line.
                lineTop = std::max(lineTop, label->getPositionY() + label->getContentSize().height);
            }
            // A line without labels leaves the limit where it was.
            if (!text->getLineLabels(i).empty()) {
                EXPECT_LE(lineTop, top + 0.5f);
                top = text->getLineLabels(i)[0]->getPositionY();
            }
        }
    }
    // Colours and sizes reach the labels.
    text->setMarkup("<color=#102030>dark</color> <size=50>big</size>");
    auto labels = text->getLineLabels(0);
    // The checks below need front() and back() to be different labels.
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels.front()->getTextColor(), Color4B(0x10, 0x20, 0x30, 255));
    EXPECT_FLOAT_EQ(labels.back()->getFontSize(), 50.f);
}

TEST_F(RichTextTest, AdaptingTextTakesTheSizeOfItsLines) {
    auto text = RichText::createWithMarkup("first line<br>second, longer line");
    ASSERT_EQ(text->getLineCount(), 2u);
    const auto one = text->getLineLabels(0);
    const auto two = text->getLineLabels(1);
    // With no fixed size set, the box ends at the right edge of the last label in the longer line.
    EXPECT_FLOAT_EQ(text->getContentSize().width,
                    two.back()->getPositionX() + two.back()->getContentSize().width);
    EXPECT_GT(text->getContentSize().width, one.back()->getContentSize().width);
    EXPECT_FLOAT_EQ(text->getContentSize().height, text->getTextHeight());
    text->setMarkup("");
    EXPECT_EQ(text->getLineCount(), 0u);
    EXPECT_EQ(text->getContentSize(), cw::Size::ZERO);
}
