// One counted entry of `ZnTextureManager`: a sprite sheet (property list plus image) or a
// single image, loaded into the engine's caches while its count is above zero.
#pragma once

#include <string>

class ZnTexture {
public:
    // A single image; loads it.
    explicit ZnTexture(const std::string& imgFile);
    // A sheet; loads its frames and image.
    ZnTexture(const std::string& plistFile, const std::string& imgFile);
    ~ZnTexture();

    ZnTexture(const ZnTexture&) = delete;
    ZnTexture& operator=(const ZnTexture&) = delete;

    // Loads into the caches; the count is then 1 (0 when there is nothing to load).
    void loadTexture();
    // Unloads and forgets the file names; harmless when repeated.
    void cleanUpTexture();

    void textureRetain() { ++refCount_; }
    // Unloads when the count was 1 or less.
    void textureRelease();
    [[nodiscard]] int getRefCount() const { return refCount_; }

    [[nodiscard]] const std::string& getPlistFile() const { return plistFile_; }
    [[nodiscard]] const std::string& getImgFile() const { return imgFile_; }

private:
    int refCount_ = 0;
    std::string plistFile_;
    std::string imgFile_;
};
