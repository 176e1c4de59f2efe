/*
 * Checks that requests for sprite sheets and single images are counted per key, and that the
 * engine's caches let go of a texture only when the last request is given back. The fixture writes
 * a tiny sheet, its plist and one image before a test, and the test then compares the manager's
 * count with what SpriteFrameCache and TextureCache hold. Those caches are singletons that outlive
 * a test, so the fixture empties them afterwards.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "kit/ZnTextureManager.h"

namespace {

// A 1 x 1 PNG.
const std::string kPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63"
    "\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    70);

class TextureManagerTest : public DataTestEnv {
protected:
    void SetUp() override {
        DataTestEnv::SetUp();
        writeAsset("res/sheet.png", kPixelPng);
        writeAsset("res/pic_0.png", kPixelPng);
        cw::ValueMap frames;
        // The frames share the same single pixel, since the test cares about whether they are
        // registered and not about what they show.
        for (const char* name : {"dot_0.png", "dot_1.png", "dot_2.png"}) {
            cw::ValueMap frame;
            frame.emplace("frame", cw::Value("{{0,0},{1,1}}"));
            frame.emplace("offset", cw::Value("{0,0}"));
            frame.emplace("rotated", cw::Value(false));
            frame.emplace("sourceSize", cw::Value("{1,1}"));
            frames.emplace(name, cw::Value(frame));
        }
        cw::ValueMap metadata;
        // The plist names its texture relative to itself, so sheet.png must lie in the same res
        // directory.
        metadata.emplace("textureFileName", cw::Value("sheet.png"));
        cw::ValueMap root;
        root.emplace("frames", cw::Value(frames));
        root.emplace("metadata", cw::Value(metadata));
        // A fatal failure in SetUp keeps the test body from running without a sheet.
        ASSERT_TRUE(cw::FileUtils::getInstance()->writeValueMapToFile(
            root, (assetDir() / "res" / "sheet.plist").string()));
    }
    void TearDown() override {
        // The manager goes first, while the caches still hold what it will unload; the caches are
        // then cleared of anything a failed test left behind.
        ZnTextureManager::releaseInstance();
        cw::SpriteFrameCache::getInstance()->removeSpriteFrames();
        cw::TextureCache::getInstance()->removeAllTextures();
        DataTestEnv::TearDown();
    }
    // One frame stands for the whole sheet, since the frames are added and removed together.
    static bool sheetLoaded() {
        return cw::SpriteFrameCache::getInstance()->getSpriteFrameByName("dot_0.png") != nullptr;
    }
};

TEST_F(TextureManagerTest, SheetsAndImagesAreCountedPerRequest) {
    ZnTextureManager* textures = ZnTextureManager::getInstance();
    textures->removeTextureByKey("res/sheet.plist");  // never added: nothing happens
    for (int i = 0; i < 3; ++i) {
        textures->addTextureByPlistFile("res/sheet.plist", "res/sheet.png");
    }
    // Guards the dereference on the next line.
    ASSERT_TRUE(textures->getTexture("res/sheet.plist"));
    EXPECT_EQ(textures->getTexture("res/sheet.plist")->getRefCount(), 3);
    EXPECT_TRUE(sheetLoaded());

    textures->removeTextureByPlistFile("res/sheet.plist");
    // Two of three requests are returned, 3 - 2 = 1, so the frames must still be there.
    textures->removeTextureByPlistFile("res/sheet.plist");
    EXPECT_EQ(textures->getTexture("res/sheet.plist")->getRefCount(), 1);
    EXPECT_TRUE(sheetLoaded());
    textures->removeTextureByPlistFile("res/sheet.plist");
    EXPECT_FALSE(textures->getTexture("res/sheet.plist"));
    EXPECT_FALSE(sheetLoaded());
    // Removing the frames is not enough: the texture under them has to leave its own cache too.
    EXPECT_FALSE(cw::TextureCache::getInstance()->getTextureForKey("res/sheet.png"));

    textures->addTextureByImgFile("res/pic_0.png");
    textures->addTextureByImgFile("res/pic_0.png");
    EXPECT_TRUE(cw::TextureCache::getInstance()->getTextureForKey("res/pic_0.png"));
    textures->removeTextureByImgFile("res/pic_0.png");
    EXPECT_TRUE(cw::TextureCache::getInstance()->getTextureForKey("res/pic_0.png"));
    textures->removeTextureByImgFile("res/pic_0.png");
    EXPECT_FALSE(cw::TextureCache::getInstance()->getTextureForKey("res/pic_0.png"));
    EXPECT_FALSE(textures->getTexture("res/pic_0.png"));

    // Releasing the manager unloads what is still loaded.
    textures->addTextureByPlistFile("res/sheet.plist", "res/sheet.png");
    // The textures pointer must not be used after this call, so the check asks the frame cache
    // instead.
    ZnTextureManager::releaseInstance();
    EXPECT_FALSE(sheetLoaded());
}

}  // namespace
