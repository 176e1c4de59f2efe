// Sprite sheets and images loaded on first request and counted, so that one shared by
// several screens is unloaded only when the last of them lets it go.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kit/ZnTexture.h"

class ZnTextureManager {
public:
    static ZnTextureManager* getInstance();
    // Deletes every entry, unloading what is still loaded.
    static void releaseInstance();

    // Loads on the first request, counts the later ones. Keyed by the property list for
    // sheets, by the image for single images.
    void addTextureByPlistFile(const std::string& plistFile, const std::string& imgFile);
    void addTextureByImgFile(const std::string& imgFile);
    void removeTextureByPlistFile(const std::string& plistFile) { removeTextureByKey(plistFile); }
    void removeTextureByImgFile(const std::string& imgFile) { removeTextureByKey(imgFile); }
    // Releases one request; the last one unloads and forgets the entry.
    void removeTextureByKey(const std::string& key);

    // The entry under a key, or null.
    [[nodiscard]] const ZnTexture* getTexture(const std::string& key) const;
    [[nodiscard]] size_t getEntryCount() const { return textures_.size(); }

    ZnTextureManager() = default;
    ZnTextureManager(const ZnTextureManager&) = delete;
    ZnTextureManager& operator=(const ZnTextureManager&) = delete;

private:
    std::map<std::string, std::unique_ptr<ZnTexture>> textures_;
};
