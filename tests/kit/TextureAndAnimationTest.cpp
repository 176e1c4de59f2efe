/*
 * Runs the texture and animation managers against the engine's own caches, using one-pixel images
 * and a three-frame sprite sheet written to the test's asset folder. One test follows the request
 * count of a sheet and of a single image up and down, and checks that the cached data disappears
 * with the last request. The other builds animations from sheet frames and from separate pictures
 * and checks which of them are kept by name. Managers and caches outlive a test, so the fixture
 * empties them all afterwards.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "kit/ZnAnimationManager.h"
#include "kit/ZnTextureManager.h"

namespace {

// A 1 x 1 PNG.
const std::string kPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63"
    "\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44"
    "\xae\x42\x60\x82",
    70);

class TextureAndAnimationTest : public DataTestEnv {
protected:
    void SetUp() override {
        // The base fixture has to run first: writeAsset() and assetDir() work on the asset folder
        // it sets up.
        DataTestEnv::SetUp();
        writeAsset("res/sheet.png", kPixelPng);
        writeAsset("res/pic_0.png", kPixelPng);
        writeAsset("res/pic_1.png", kPixelPng);
        cw::ValueMap frames;
        for (const char* name : {"dot_0.png", "dot_1.png", "dot_2.png"}) {
            cw::ValueMap frame;
            // The three frames share the sheet's single pixel; the tests look only at their names
            // and number, never at what they show.
            frame.emplace("frame", cw::Value("{{0,0},{1,1}}"));
            frame.emplace("offset", cw::Value("{0,0}"));
            frame.emplace("rotated", cw::Value(false));
            frame.emplace("sourceSize", cw::Value("{1,1}"));
            frames.emplace(name, cw::Value(frame));
        }
        cw::ValueMap metadata;
        // The name is relative to the plist's own folder, while the tests pass the image as
        // "res/sheet.png".
        metadata.emplace("textureFileName", cw::Value("sheet.png"));
        cw::ValueMap root;
        root.emplace("frames", cw::Value(frames));
        root.emplace("metadata", cw::Value(metadata));
        ASSERT_TRUE(cw::FileUtils::getInstance()->writeValueMapToFile(
            root, (assetDir() / "res" / "sheet.plist").string()));
    }
    void TearDown() override {
        // The managers go before the caches they load into, so they release their entries while
        // those are still there. The base teardown comes last.
        ZnTextureManager::releaseInstance();
        ZnAnimationManager::releaseInstance();
        cw::AnimationCache::getInstance()->removeAllAnimations();
        cw::SpriteFrameCache::getInstance()->removeSpriteFrames();
        cw::TextureCache::getInstance()->removeAllTextures();
        DataTestEnv::TearDown();
    }
    static bool sheetLoaded() {
        // One frame stands for the whole sheet, since its frames are added and removed together.
        return cw::SpriteFrameCache::getInstance()->getSpriteFrameByName("dot_0.png") != nullptr;
    }
};

TEST_F(TextureAndAnimationTest, SheetsAndImagesAreCountedPerRequest) {
    ZnTextureManager* textures = ZnTextureManager::getInstance();
    textures->removeTextureByKey("res/sheet.plist");  // never added: nothing happens
    for (int i = 0; i < 3; ++i) {
        textures->addTextureByPlistFile("res/sheet.plist", "res/sheet.png");
    }
    ASSERT_TRUE(textures->getTexture("res/sheet.plist"));
    EXPECT_EQ(textures->getTexture("res/sheet.plist")->getRefCount(), 3);
    EXPECT_TRUE(sheetLoaded());

    // Two removals take the count from 3 to 1, and the frames must survive that; the third one
    // unloads them.
    textures->removeTextureByPlistFile("res/sheet.plist");
    textures->removeTextureByPlistFile("res/sheet.plist");
    EXPECT_EQ(textures->getTexture("res/sheet.plist")->getRefCount(), 1);
    EXPECT_TRUE(sheetLoaded());
    textures->removeTextureByPlistFile("res/sheet.plist");
    // Three places have to be empty now: the manager's entry, kept under the plist path, the
    // sprite frames, and the engine's texture, kept under the image path.
    EXPECT_FALSE(textures->getTexture("res/sheet.plist"));
    EXPECT_FALSE(sheetLoaded());
    EXPECT_FALSE(cw::TextureCache::getInstance()->getTextureForKey("res/sheet.png"));

    textures->addTextureByImgFile("res/pic_0.png");
    textures->addTextureByImgFile("res/pic_0.png");
    EXPECT_TRUE(cw::TextureCache::getInstance()->getTextureForKey("res/pic_0.png"));
    // Images follow the same count under their own path: two requests, so the first removal leaves
    // the texture cached.
    textures->removeTextureByImgFile("res/pic_0.png");
    EXPECT_TRUE(cw::TextureCache::getInstance()->getTextureForKey("res/pic_0.png"));
    textures->removeTextureByImgFile("res/pic_0.png");
    EXPECT_FALSE(cw::TextureCache::getInstance()->getTextureForKey("res/pic_0.png"));
    EXPECT_FALSE(textures->getTexture("res/pic_0.png"));

    // Releasing the manager unloads what is still loaded.
    textures->addTextureByPlistFile("res/sheet.plist", "res/sheet.png");
    // The textures pointer must not be used after this.
    ZnTextureManager::releaseInstance();
    EXPECT_FALSE(sheetLoaded());
}

TEST_F(TextureAndAnimationTest, AnimationsFromFramesAndPictures) {
    // The sheet must be loaded first, because the animation looks its frames up by name: "dot"
    // with a count of 3 means "dot_0.png" to "dot_2.png".
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/sheet.plist", "res/sheet.png");
    ZnAnimationManager* animations = ZnAnimationManager::getInstance();
    cw::RefPtr<cw::Animation> dot = animations->getAnimationByName("dot", 3, 0.1f);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(dot->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(dot->getLoops(), 1);
    // An animation already known by name comes back as it is; the new count and delay are ignored.
    EXPECT_EQ(animations->getAnimationByName("dot", 1, 0.5f).get(), dot.get());
    // "dot_0.png" leads back to the name "dot", again whatever the count and delay. Without the
    // underscore, as in "dot0.png", no name is found and the result is null.
    EXPECT_EQ(animations->getAnimationByFirstFrameName("dot_0.png", 7, 1.0f).get(), dot.get());
    EXPECT_FALSE(animations->getAnimationByFirstFrameName("dot0.png", 3, 0.1f));

    cw::RefPtr<cw::Animation> pic = animations->getAnimationByNameFromPic("res/pic", 2, 0.2f);
    EXPECT_EQ(pic->getFrames().size(), 2u);
    EXPECT_FALSE(pic->getRestoreOriginalFrame());
    // Animations from pictures are built anew on each call. pic keeps the first one alive, so its
    // address can't be reused and different pointers really mean different objects.
    EXPECT_NE(animations->getAnimationByNameFromPic("res/pic", 2, 0.2f).get(), pic.get());

    // A name is never used as a format.
    cw::RefPtr<cw::Animation> odd = animations->getAnimationByName("%s%n%d", 2, 0.1f);
    ASSERT_TRUE(odd);
    // Missing frames give an animation without frames, not a null pointer.
    EXPECT_TRUE(odd->getFrames().empty());
    EXPECT_EQ(countLog("frame %s%n%d_0.png missing"), 1);
}

}  // namespace
