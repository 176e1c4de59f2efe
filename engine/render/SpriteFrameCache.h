// Sprite frames by name, read from sheet property lists: a root dictionary with
// "frames" (frame name -> { "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated" bool,
// "sourceSize" "{w,h}" }) and "metadata" ({ "textureFileName", "size", "format" }).
// The texture file is relative to the property list's folder.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace cw {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of the sheet; the image is "metadata.textureFileName" next to the
    // list. Returns false (and logs) when the list or its image cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(const RefPtr<SpriteFrame>& frame, const std::string& name);
    // Empty when the name is unknown (not logged; callers decide).
    [[nodiscard]] RefPtr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    [[nodiscard]] size_t getFrameCount() const { return frames_.size(); }
    [[nodiscard]] size_t getFileCount() const { return framesByFile_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesByFile_;
};

}  // namespace cw
