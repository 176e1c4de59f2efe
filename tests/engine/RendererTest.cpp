#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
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
    panel->setPosition(300.f, 2000.f);
    panel->setColor(cw::Color3B(200, 60, 60));
    scene->addChild(panel);

    auto bar = cw::Sprite::createWithTexture(twoColourBar());
    bar->setPosition(800.f, 2000.f);
    bar->setRotation(90.f);  // clockwise: the red (left) end points up
    scene->addChild(bar);

    auto label = cw::Label::createWithSystemFont("88", "", 240.f);
    label->setTextColor(Color4B::WHITE);
    label->enableOutline(Color4B::BLACK, 8.f);
    label->setPosition(562.f, 1500.f);
    scene->addChild(label);

    // A white patch under a dimming layer of alpha 150 over the lower part.
    auto patch = cw::LayerColor::create(Color4B::WHITE, 200.f, 200.f);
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

TEST_F(RendererTest, QuadsOfOneTextureShareADrawCallAndThinFramesKeepAPixel) {
    auto tex = twoColourBar();
    auto other = twoColourBar();
    for (int i = 0; i < 100; ++i) {
        auto s = cw::Sprite::createWithTexture(tex);
        s->setPosition(100.f + i * 5.f, 600.f);
        s->setColor(cw::Color3B(static_cast<uint8_t>(i), 255, 255));
        scene->addChild(s);
    }
    step(1);
    const cw::Renderer* r = director->getRenderer();
    EXPECT_EQ(r->getQuadCount(), 100);
    EXPECT_EQ(r->getDrawCalls(), 1);
    // Alternating textures break the batch every time.
    for (int i = 0; i < 10; ++i) {
        auto s = cw::Sprite::createWithTexture(i % 2 ? tex : other);
        scene->addChild(s);
    }
    step(1);
    EXPECT_EQ(r->getDrawCalls(), 1 + 10);

    // A line 1 design unit thin (under half a pixel here) still shows.
    scene->removeAllChildren();
    auto line = cw::LayerColor::create(Color4B::WHITE, 600.f, 1.f);
    line->setPosition(100.f, 1000.3f);
    scene->addChild(line);
    step(1);
    auto png = shoot("thin_line.png");
    int lit = 0;
    for (int y = 0; y < 1170; ++y) {
        unsigned char p[4];
        png->getPixel(200, y, p);
        lit += p[0] > 200 ? 1 : 0;
    }
    EXPECT_EQ(lit, 1);
}
