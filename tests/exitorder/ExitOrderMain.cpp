// Loads the game's sprite sheet and an image through the texture manager before anything
// else touches the engine's caches, as the game's first screen does, and then returns from
// main with the manager still holding them: static destruction must not let the manager's
// entries reach a cache that is already gone. Built with a standard library whose
// destroyed containers fault when used (libc++ under ASan), where a wrong order crashes.
#include <cstdio>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "kit/ZnTextureManager.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_FOLDER\n", argv[0]);
        return 2;
    }
    ZnTextureManager* manager = ZnTextureManager::getInstance();
    cw::FileUtils::getInstance()->addSearchPath(argv[1]);
    manager->addTextureByPlistFile("res/common.plist", "res/common.png");
    manager->addTextureByImgFile("res/common.png");
    if (!cw::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/common.plist") ||
        !cw::TextureCache::getInstance()->getTextureForKey("res/common.png")) {
        std::fprintf(stderr, "exit order: the sheet or the image did not load\n");
        return 1;
    }
    std::printf("exit order: loaded; exiting with the manager holding them\n");
    return 0;
}
