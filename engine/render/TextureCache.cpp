/*
 * Shares decoded images by the file name callers pass, not by the resolved path. Each entry holds
 * a reference, so a texture stays loaded until it is removed here and its other users let go.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace cw {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

RefPtr<Texture> TextureCache::addImage(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) {
        return it->second;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        logWarning("TextureCache: image '%s' not found", file.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::createWithFile(path);
    // Failures are not stored, so a later call searches and decodes again.
    if (texture) {
        textures_[file] = texture;
    }
    return texture;
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

// Current holders keep their texture; the next addImage of this name makes a separate one.
void TextureCache::removeTextureForKey(const std::string& file) { textures_.erase(file); }

void TextureCache::removeAllTextures() { textures_.clear(); }

size_t TextureCache::getMemoryBytes() const {
    size_t bytes = 0;
    for (const auto& [file, texture] : textures_) {
        bytes += texture->getMemoryBytes();
    }
    return bytes;
}

}  // namespace cw
