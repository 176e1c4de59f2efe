/*
 * Keeps one entry per key in a map and lets the entry itself load and unload. The first add under
 * a key builds the entry, whose constructor loads; a further add raises its count, and a remove
 * lowers it and drops the entry at zero. Adds and removes must balance: a sheet added twice stays
 * loaded after one remove.
 */
#include "kit/ZnTextureManager.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace {

std::unique_ptr<ZnTextureManager>& textureManagerSlot() {
    // Its textures leave the engine's caches when it goes, also at exit: the caches are made
    // first so that they are destroyed after it.
    [[maybe_unused]] static const bool cachesFirst =
        (cw::TextureCache::getInstance(), cw::SpriteFrameCache::getInstance(), true);
    static std::unique_ptr<ZnTextureManager> instance;
    return instance;
}

}  // namespace

ZnTextureManager* ZnTextureManager::getInstance() {
    auto& slot = textureManagerSlot();
    if (!slot) {
        slot = std::make_unique<ZnTextureManager>();
    }
    return slot.get();
}

// Pointers taken earlier from getInstance() or getTexture() dangle after this; the next
// getInstance() starts with an empty map.
void ZnTextureManager::releaseInstance() { textureManagerSlot().reset(); }

void ZnTextureManager::addTextureByPlistFile(const std::string& plistFile,
                                             const std::string& imgFile) {
    auto it = textures_.find(plistFile);
    if (it == textures_.end()) {
        textures_.emplace(plistFile, std::make_unique<ZnTexture>(plistFile, imgFile));
    } else {
        // The image name passed with a known key is ignored, so a sheet keeps the image of its
        // first request.
        it->second->textureRetain();
    }
}

void ZnTextureManager::addTextureByImgFile(const std::string& imgFile) {
    auto it = textures_.find(imgFile);
    if (it == textures_.end()) {
        textures_.emplace(imgFile, std::make_unique<ZnTexture>(imgFile));
    } else {
        it->second->textureRetain();
    }
}

void ZnTextureManager::removeTextureByKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        return;
    }
    it->second->textureRelease();
    if (it->second->getRefCount() <= 0) {
        textures_.erase(it);
    }
}

const ZnTexture* ZnTextureManager::getTexture(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}
