/*
 * Loads a sprite sheet or a single image into the engine's caches on construction and unloads it
 * when its count runs out or it is destroyed. The file names double as the loaded state: unloading
 * clears them, so a repeated unload finds nothing to do.
 */
#include "kit/ZnTexture.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

ZnTexture::ZnTexture(const std::string& imgFile) : imgFile_(imgFile) { loadTexture(); }

ZnTexture::ZnTexture(const std::string& plistFile, const std::string& imgFile)
    : plistFile_(plistFile), imgFile_(imgFile) {
    loadTexture();
}

ZnTexture::~ZnTexture() { cleanUpTexture(); }

void ZnTexture::loadTexture() {
    refCount_ = 0;
    // A property list takes precedence; the image name is then only passed along with it.
    if (!plistFile_.empty()) {
        if (imgFile_.empty()) {
            cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistFile_);
        } else {
            cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistFile_, imgFile_);
        }
    } else if (!imgFile_.empty()) {
        cw::TextureCache::getInstance()->addImage(imgFile_);
    } else {
        return;
    }
    refCount_ = 1;
}

void ZnTexture::cleanUpTexture() {
    if (!plistFile_.empty()) {
        cw::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistFile_);
        plistFile_.clear();
    }
    if (!imgFile_.empty()) {
        cw::TextureCache::getInstance()->removeTextureForKey(imgFile_);
        imgFile_.clear();
    }
}

void ZnTexture::textureRelease() {
    // The count drops even when it was already 0 or less, so callers should test for <= 0, not ==
    // 0.
    int before = refCount_--;
    if (before <= 1) {
        cleanUpTexture();
    }
}
