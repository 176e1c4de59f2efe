// Textures by file name, loaded once (through FileUtils) and kept until removed.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace cw {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture, loading it on first use; empty (and logged) on failure.
    RefPtr<Texture> addImage(const std::string& file);
    [[nodiscard]] RefPtr<Texture> getTextureForKey(const std::string& file) const;
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    [[nodiscard]] size_t getTextureCount() const { return textures_.size(); }
    // Bytes the cached textures hold in memory.
    [[nodiscard]] size_t getMemoryBytes() const;

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace cw
