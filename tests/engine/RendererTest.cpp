/*
 * Draws small scenes with the real renderer, saves the frame as a PNG and compares chosen pixels
 * with colours worked out by hand. A test adds nodes to the fixture's scene, runs frames with
 * step(), then calls shoot() and reads the image through at(), which turns design coordinates into
 * pixels. One test reads the renderer's quad and draw call counts as well, to check batching.
 * Sample points depend on the node positions and sizes set in the same test, so the two have to
 * change together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/ScaleTo.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using cw::Color4B;
using cw::RefPtr;
using cw::Vec2;

namespace {

struct Pixel {
    int r, g, b, a;
};

class RendererTest : public EngineFixture {
protected:
    // The frames must be loaded before a test creates sprites by frame name, and a failed load
    // ends the test here.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(
            cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist"));
    }

    // Writes the frame as a PNG and reads it back.
    RefPtr<cw::Texture> shoot(const std::string& name) {
        const std::string path = std::string(CW_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(director->saveScreenshot(path));
        auto png = cw::Texture::createWithFile(path);
        EXPECT_TRUE(png);
        EXPECT_EQ(png->getPixelsWide(), 540);
        EXPECT_EQ(png->getPixelsHigh(), 1170);
        return png;
    }

    // The pixel under a design point.
    static Pixel at(const cw::Texture& png, Vec2 design) {
        // The design space is 1125 units wide and the image 540 pixels, so one unit is 0.48 pixel.
        // Design y grows upwards from the bottom while image rows count down from the top, hence
        // the subtraction from 2437.5, which is 1170 / 0.48. The point (300, 2000) becomes pixel
        // (144, 210).
        const float ppu = 540.f / 1125.f;
        const int x = static_cast<int>(design.x * ppu);
        const int y = static_cast<int>((2437.5f - design.y) * ppu);
        unsigned char p[4];
        png.getPixel(x, y, p);
        return {p[0], p[1], p[2], p[3]};
    }

    static RefPtr<cw::Texture> twoColourBar() {
        // 100 x 20: left half red, right half blue.
        std::vector<unsigned char> px(100 * 20 * 4);
        // Both halves are fully opaque and saturated, so a sample tells at once which end of the
        // bar it hit.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) {
                unsigned char* p = &px[(y * 100 + x) * 4];
                p[0] = x < 50 ? 255 : 0;
                p[1] = 0;
                p[2] = x < 50 ? 0 : 255;
                p[3] = 255;
            }
        }
        return cw::Texture::createWithRGBA(px.data(), 100, 20);
    }
};

// Alpha is not compared. A tolerance of 0 demands the exact colour, and what names the sampled
// spot in a failure.
void expectPixel(const Pixel& p, int r, int g, int b, int tolerance, const char* what) {
    EXPECT_NEAR(p.r, r, tolerance) << what;
    EXPECT_NEAR(p.g, g, tolerance) << what;
    EXPECT_NEAR(p.b, b, tolerance) << what;
}

}  // namespace

TEST_F(RendererTest, DrawsTintedNineSliceRotatedSpriteOutlinedLabelAndDimming) {
    scene->addChild(cw::LayerColor::create(Color4B(40, 40, 40, 255)));

    auto panel = cw::Scale9Sprite::createWithSpriteFrameName("round_corner.png");
    ASSERT_TRUE(panel);
    panel->setPreferredSize(cw::Size(500.f, 300.f));
    // Placed by its centre, the panel covers x 50..550 and y 1850..2150. The edge samples lie 10
    // units inside, the corner sample 1 unit inside both edges, where the rounding must leave the
    // background visible.
    panel->setPosition(300.f, 2000.f);
    panel->setColor(cw::Color3B(200, 60, 60));
    scene->addChild(panel);

    auto bar = cw::Sprite::createWithTexture(twoColourBar());
    bar->setPosition(800.f, 2000.f);
    // After the turn the bar covers x 790..810 and y 1950..2050, so samples 30 units above and
    // below the centre fall in different halves.
    bar->setRotation(90.f);  // clockwise: the red (left) end points up
    scene->addChild(bar);

    auto label = cw::Label::createWithSystemFont("88", "", 240.f);
    label->setTextColor(Color4B::WHITE);
    label->enableOutline(Color4B::BLACK, 8.f);
    label->setPosition(562.f, 1500.f);
    scene->addChild(label);

    // A white patch under a dimming layer of alpha 150 over the lower part.
    auto patch = cw::LayerColor::create(Color4B::WHITE, 200.f, 200.f);
    // A colour layer is placed by its lower left corner: the patch covers x 100..300 and y
    // 200..400. It has to be added before the dimming layer to be drawn beneath it.
    patch->setPosition(100.f, 200.f);
    scene->addChild(patch);
    scene->addChild(cw::LayerColor::create(Color4B(0, 0, 0, 150), 1125.f, 1000.f));

    step(1);
    auto png = shoot("renderer_test.png");
    ASSERT_TRUE(png);

    // Nine-slice: tinted middle and edges at full size, rounded corner left clear.
    expectPixel(at(*png, {300.f, 2000.f}), 200, 60, 60, 3, "panel middle");
    expectPixel(at(*png, {60.f, 2000.f}), 200, 60, 60, 3, "panel left edge");
    expectPixel(at(*png, {300.f, 2140.f}), 200, 60, 60, 3, "panel top edge");
    expectPixel(at(*png, {51.f, 2149.f}), 40, 40, 40, 3, "panel corner");
    expectPixel(at(*png, {300.f, 2160.f}), 40, 40, 40, 3, "above the panel");

    // Rotated sprite: 20 wide, 100 tall, red above blue.
    expectPixel(at(*png, {800.f, 2030.f}), 255, 0, 0, 3, "bar top");
    expectPixel(at(*png, {800.f, 1970.f}), 0, 0, 255, 3, "bar bottom");
    expectPixel(at(*png, {830.f, 2000.f}), 40, 40, 40, 3, "beside the bar");

    // Outlined label: both white fill and black outline inside its box.
    const cw::Rect box = label->getWorldBoundingBox();
    // Glyph shapes vary with the system font, so the label is checked by counting samples rather
    // than at fixed points. A step of 2 units is 0.96 pixel, close to one sample per pixel. The
    // background of 40 is above the black limit of 15, so it can't pass for outline, and blended
    // edge pixels between the limits count for neither.
    int white = 0;
    int black = 0;
    for (float y = box.getMinY(); y < box.getMaxY(); y += 2.f) {
        for (float x = box.getMinX(); x < box.getMaxX(); x += 2.f) {
            const Pixel p = at(*png, {x, y});
            white += (p.r > 240 && p.g > 240 && p.b > 240) ? 1 : 0;
            black += (p.r < 15 && p.g < 15 && p.b < 15) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_GT(black, 200);

    // Dimming: 255 * (1 - 150/255) = 105 over white, 40 * 105 / 255 = 16 elsewhere.
    expectPixel(at(*png, {200.f, 300.f}), 105, 105, 105, 3, "dimmed patch");
    expectPixel(at(*png, {600.f, 500.f}), 16, 16, 16, 3, "dimmed background");
    expectPixel(at(*png, {600.f, 1100.f}), 40, 40, 40, 3, "above the dimming");
}

// Opaque colour rectangles take a cheaper path than blended quads: they must keep their
// place among the other quads and their clip.
TEST_F(RendererTest, OpaqueColourRectanglesKeepTheirOrderAndClip) {
    scene->addChild(cw::LayerColor::create(Color4B(40, 40, 40, 255)));
    auto under = cw::Sprite::createWithTexture(twoColourBar());
    under->setScale(4.f);
    under->setPosition(400.f, 1800.f);  // 400 x 80, x 200..600
    scene->addChild(under);
    auto cover = cw::LayerColor::create(Color4B(0, 200, 0, 255), 100.f, 200.f);
    // Covers x 250..350 and y 1700..1900, taller than the bar, so it can be sampled both over the
    // bar and below it. The bar's red half runs from 200 to 400, which leaves red visible at 220.
    cover->setPosition(250.f, 1700.f);  // over the red half
    scene->addChild(cover);
    // Alpha 128 makes this a blended quad, drawn after an opaque one. Over blue, red and green
    // rise from 0 to 255 * 128 / 255 = 128 and blue stays at 255.
    auto veil = cw::LayerColor::create(Color4B(255, 255, 255, 128), 100.f, 200.f);
    veil->setPosition(450.f, 1700.f);  // over the blue half
    scene->addChild(veil);
    auto clip = cw::ClippingNode::create(cw::Size(200.f, 200.f));
    clip->setPosition(700.f, 1000.f);
    scene->addChild(clip);
    auto wide = cw::LayerColor::create(Color4B(250, 250, 0, 255), 600.f, 600.f);
    // In world terms the fill spans x 500..1100 and y 800..1400, well past the clip's x 700..900
    // and y 1000..1200. The four samples outside the clip would therefore turn yellow if clipping
    // were lost.
    wide->setPosition(-200.f, -200.f);
    clip->addChild(wide);
    auto over = cw::Sprite::createWithTexture(twoColourBar());
    over->setPosition(100.f, 100.f);  // world x 750..850, red then blue, on the yellow
    clip->addChild(over);

    step(1);
    auto png = shoot("opaque_rects.png");
    expectPixel(at(*png, {220.f, 1800.f}), 255, 0, 0, 0, "red beside the cover");
    expectPixel(at(*png, {300.f, 1800.f}), 0, 200, 0, 0, "cover over the bar");
    expectPixel(at(*png, {300.f, 1720.f}), 0, 200, 0, 0, "cover below the bar");
    expectPixel(at(*png, {500.f, 1800.f}), 128, 128, 255, 2, "veil over blue");
    expectPixel(at(*png, {760.f, 1100.f}), 255, 0, 0, 0, "sprite over the fill");
    expectPixel(at(*png, {840.f, 1100.f}), 0, 0, 255, 0, "sprite over the fill");
    expectPixel(at(*png, {720.f, 1020.f}), 250, 250, 0, 0, "fill inside its clip");
    expectPixel(at(*png, {680.f, 1100.f}), 40, 40, 40, 0, "left of the clip");
    expectPixel(at(*png, {920.f, 1100.f}), 40, 40, 40, 0, "right of the clip");
    expectPixel(at(*png, {800.f, 1230.f}), 40, 40, 40, 0, "above the clip");
    expectPixel(at(*png, {800.f, 970.f}), 40, 40, 40, 0, "below the clip");
}

TEST_F(RendererTest, QuadsOfOneTextureShareADrawCallAndThinFramesKeepAPixel) {
    // The pixels are the same but the textures are separate, which is what keeps their quads out
    // of one batch.
    auto tex = twoColourBar();
    auto other = twoColourBar();
    for (int i = 0; i < 100; ++i) {
        auto s = cw::Sprite::createWithTexture(tex);
        s->setPosition(100.f + i * 5.f, 600.f);
        // Each sprite gets its own tint, so the single draw call also shows that a change of
        // colour doesn't split a batch.
        s->setColor(cw::Color3B(static_cast<uint8_t>(i), 255, 255));
        scene->addChild(s);
    }
    step(1);
    const cw::Renderer* r = director->getRenderer();
    EXPECT_EQ(r->getQuadCount(), 100);
    EXPECT_EQ(r->getDrawCalls(), 1);
    // Alternating textures break the batch every time.
    for (int i = 0; i < 10; ++i) {
        // The first of these uses other, while the 100 sprites before it use tex, so even i = 0
        // starts a new call. That gives 10 more calls on top of the first batch.
        auto s = cw::Sprite::createWithTexture(i % 2 ? tex : other);
        scene->addChild(s);
    }
    step(1);
    EXPECT_EQ(r->getDrawCalls(), 1 + 10);

    // Labels share text pages: many labels, one call.
    scene->removeAllChildren();
    // The earlier sprites are removed first, since they would add their own calls to the count.
    for (int i = 0; i < 40; ++i) {
        auto l = cw::Label::createWithSystemFont(std::to_string(i), "", 40.f);
        l->setPosition(100.f + (i % 8) * 120.f, 300.f + (i / 8) * 80.f);
        scene->addChild(l);
    }
    step(1);
    EXPECT_EQ(r->getDrawCalls(), 1);

    // A line 1 design unit thin (under half a pixel here) still shows.
    scene->removeAllChildren();
    auto line = cw::LayerColor::create(Color4B::WHITE, 600.f, 1.f);
    // At 0.48 pixel per unit the line runs from about 689.4 to 689.9 in image rows, all within row
    // 689.
    line->setPosition(100.f, 1000.3f);
    scene->addChild(line);
    step(1);
    auto png = shoot("thin_line.png");
    int lit = 0;
    // Column 200 is about design x 417, inside the line's 100..700. Exactly one lit row means the
    // line neither vanished nor spread over two.
    for (int y = 0; y < 1170; ++y) {
        unsigned char p[4];
        png->getPixel(200, y, p);
        lit += p[0] > 200 ? 1 : 0;
    }
    EXPECT_EQ(lit, 1);
}

// A small screen of the kinds of things the game draws, written to engine_demo.png.
TEST_F(RendererTest, DemoScene) {
    const cw::Size v = director->getVisibleSize();
    scene->addChild(cw::LayerColor::create(Color4B(236, 240, 245, 255)));

    auto title = cw::Label::createWithSystemFont("Cellwright", "", 110.f);
    title->setTextColor(Color4B(255, 200, 60, 255));
    title->enableOutline(Color4B(60, 40, 20, 255), 5.f);
    title->setPosition(v.width / 2.f, v.height - 180.f);
    scene->addChild(title);

    // A 9 x 9 board of tinted cells with a few numbers.
    const float cell = 110.f;
    const float gap = 6.f;
    // Nine cells with a gap on both sides of each: 9 * 110 + 10 * 6 = 1050.
    const float side = 9 * cell + 10 * gap;
    auto board = cw::Scale9Sprite::createWithSpriteFrameName("round_corner.png");
    board->setPreferredSize(cw::Size(side, side));
    board->setColor(cw::Color3B(90, 100, 120));
    board->setPosition(v.width / 2.f, v.height / 2.f + 150.f);
    scene->addChild(board);
    const char* givens =
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
    for (int i = 0; i < 81; ++i) {
        const int row = i / 9;
        const int col = i % 9;
        auto bg = cw::Scale9Sprite::createWithSpriteFrameName("round_corner.png");
        bg->setPreferredSize(cw::Size(cell, cell));
        // Alternates whole 3 x 3 boxes, not single cells: the top left box has sum 0 and is
        // shaded, the next one has sum 1 and is not.
        const bool shaded = ((row / 3) + (col / 3)) % 2 == 0;
        // Index 40 is row 4, column 4, the centre cell. Its highlight is tested first because its
        // box is shaded too.
        bg->setColor(i == 40  ? cw::Color3B(255, 220, 120)
                     : shaded ? cw::Color3B(225, 232, 245)
                              : cw::Color3B::WHITE);
        // Positions are relative to the board's lower left corner, but row 0 belongs at the top,
        // so y is taken down from side. Cell 0 lands at (61, 989) and cell 40 at (525, 525), the
        // middle of the board.
        bg->setPosition(gap + cell / 2.f + col * (cell + gap),
                        side - (gap + cell / 2.f + row * (cell + gap)));
        board->addChild(bg);
        if (givens[i] != '0') {
            auto n = cw::Label::createWithSystemFont(std::string(1, givens[i]), "", 64.f);
            n->setTextColor(Color4B(40, 50, 70, 255));
            // The number is a child of the board, like its cell, so it can reuse the cell's
            // position, and being added later it is drawn on top.
            n->setPosition(bg->getPosition());
            board->addChild(n);
        }
    }
    auto frame = cw::Scale9Sprite::createWithSpriteFrameName("solid_line_border.png");
    frame->setPreferredSize(cw::Size(cell + 4.f, cell + 4.f));
    frame->setColor(cw::Color3B(255, 120, 0));
    // Same formula as for the cells with row and column 4, so the border surrounds the highlighted
    // cell, 2 units larger on each side.
    frame->setPosition(gap + cell / 2.f + 4 * (cell + gap),
                       side - (gap + cell / 2.f + 4 * (cell + gap)));
    board->addChild(frame, 4);

    // A bar turned by -90 degrees carrying icon buttons.
    auto bar = cw::Scale9Sprite::createWithSpriteFrameName("round_corner.png");
    bar->setPreferredSize(cw::Size(700.f, 150.f));
    bar->setColor(cw::Color3B(70, 140, 220));
    bar->setPosition(110.f, 500.f);
    // The turn is anticlockwise, so the bar stands 150 wide and 700 tall and its own x axis points
    // up the screen. The first icon is the lowest one.
    bar->setRotation(-90.f);
    scene->addChild(bar);
    const char* icons[] = {"icon_undo.png", "icon_erase.png", "icon_pencil.png", "icon_hints.png"};
    for (int i = 0; i < 4; ++i) {
        auto icon = cw::Sprite::createWithSpriteFrameName(icons[i]);
        ASSERT_TRUE(icon);
        icon->setPosition(110.f + i * 160.f, 75.f);
        // Cancels the bar's -90 degrees, which children inherit, so the icons appear upright.
        icon->setRotation(90.f);
        bar->addChild(icon);
    }

    // Dimming with a pop-up panel on top.
    scene->addChild(cw::LayerColor::create(Color4B(0, 0, 0, 120)), 10);
    auto panel = cw::Scale9Sprite::createWithSpriteFrameName("round_corner.png");
    panel->setPreferredSize(cw::Size(700.f, 420.f));
    panel->setPosition(v.width / 2.f + 150.f, 450.f);
    // Order 11 puts the panel above the dimming layer at 10, so it keeps its full brightness.
    scene->addChild(panel, 11);
    auto text = cw::Label::createWithSystemFont(
        "Paused. 一時停止中。 일시 정지됨. Пауза. Tap to go on with the game.", "", 46.f, 600.f,
        cw::TextHAlignment::Center);
    text->setTextColor(Color4B(40, 50, 70, 255));
    text->setPosition(350.f, 250.f);
    panel->addChild(text);
    auto play = cw::Sprite::createWithSpriteFrameName("icon_play.png");
    play->setColor(cw::Color3B(70, 140, 220));
    play->setPosition(350.f, 90.f);
    panel->addChild(play);
    // The action lasts 2 seconds, so the frame is taken while the icon is still growing.
    play->runAction(cw::ScaleTo::create(2.f, 1.5f));

    step(15);
    auto png = shoot("engine_demo.png");
    ASSERT_TRUE(png);
    // The selected cell's tint shows through the dimming: 255,220,120 at 135/255.
    const Vec2 centre = board->convertToWorldSpace(Vec2(side / 2.f, side / 2.f - 30.f));
    // Black at alpha 120 leaves 135/255 of each channel: 255 gives 135, 220 gives about 116 and
    // 120 about 64.
    expectPixel(at(*png, centre), 135, 116, 64, 4, "selected cell");
}
