/*
 * Loads sheet property lists into a table of frames by name and keeps, for each list, the names it
 * added, so that a whole sheet can be dropped later. The frames of one sheet share a single
 * texture obtained from TextureCache. Both tables stay untouched until the list and its image have
 * loaded, so a failed load changes nothing here. Names form one flat space across sheets: adding a
 * name that is present replaces its frame.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace cw {
namespace {

// "{{x,y},{w,h}}", "{x,y}", "{w,h}": the numbers in order, ignoring braces and commas.
int readNumbers(const std::string& text, float* out, int count) {
    // Returns how many slots of `out` were filled and leaves the rest as they were, so callers
    // preset their defaults. "{{2,3},{40,50}}" with count 4 gives 2, 3, 40, 50.
    int found = 0;
    const char* p = text.c_str();
    while (*p != '\0' && found < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            out[found++] = std::strtof(p, &end);
            // strtof leaves `end` at `p` when nothing converts, as with a lone "-". Going on from
            // there would fill the remaining slots from the same character.
            if (end == p) {
                break;
            }
            p = end;
        } else {
            ++p;
        }
    }
    return found;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and "a.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    const ValueMap root = FileUtils::getInstance()->getValueMapFromFile(plist);
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || !framesIt->second.isMap()) {
        logWarning("SpriteFrameCache: '%s' is missing or has no \"frames\" dictionary",
                   plist.c_str());
        return false;
    }
    // A texture file passed in is used as it stands; the name from the metadata gets the list's
    // folder put in front.
    std::string imageName = textureFile;
    if (imageName.empty()) {
        auto metaIt = root.find("metadata");
        if (metaIt != root.end()) {
            const ValueMap& meta = metaIt->second.asValueMap();
            auto nameIt = meta.find("textureFileName");
            if (nameIt != meta.end()) {
                imageName = folderOf(plist) + nameIt->second.asString();
            }
        }
    }
    if (imageName.empty()) {
        log("SpriteFrameCache: '%s' names no texture file", plist.c_str());
        return false;
    }
    RefPtr<Texture> texture = TextureCache::getInstance()->addImage(imageName);
    if (!texture) {
        logWarning("SpriteFrameCache: image '%s' of '%s' cannot be read", imageName.c_str(),
                   plist.c_str());
        return false;
    }
    // Creates the entry even when "frames" is empty, so such a sheet still counts as loaded.
    std::vector<std::string>& names = framesByFile_[plist];
    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        const ValueMap& f = value.asValueMap();
        auto get = [&f](const char* key) -> std::string {
            auto it = f.find(key);
            return it == f.end() ? std::string() : it->second.asString();
        };
        float r[4] = {0, 0, 0, 0};
        // All four numbers and a positive size are required: "{{0,0},{0,8}}" is skipped. The other
        // frames still load and the result stays true.
        if (readNumbers(get("frame"), r, 4) != 4 || r[2] <= 0.f || r[3] <= 0.f) {
            logWarning(
                "SpriteFrameCache: frame '%s' in '%s' has no usable \"frame\" rectangle; skipped",
                name.c_str(), plist.c_str());
            continue;
        }
        // Offset and source size are optional: a missing key reads as an empty string, which
        // leaves the zeros that are also the defaults of SpriteFrame::create.
        float off[2] = {0, 0};
        readNumbers(get("offset"), off, 2);
        float src[2] = {0, 0};
        readNumbers(get("sourceSize"), src, 2);
        auto rotIt = f.find("rotated");
        const bool rotated = rotIt != f.end() && rotIt->second.asBool();
        auto frame = SpriteFrame::create(texture, Rect(r[0], r[1], r[2], r[3]), rotated,
                                         Vec2(off[0], off[1]), Size(src[0], src[1]));
        frames_[name] = frame;
        names.push_back(name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesByFile_.count(plist) != 0;
}

// A frame added here belongs to no list. A null frame is ignored and leaves an existing entry of
// that name in place.
void SpriteFrameCache::addSpriteFrame(const RefPtr<SpriteFrame>& frame, const std::string& name) {
    if (frame) {
        frames_[name] = frame;
    }
}

RefPtr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Frames still referenced elsewhere live on, and the texture stays in TextureCache, which holds
// its own reference.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesByFile_.find(plist);
    if (it == framesByFile_.end()) {
        return;
    }
    // The names live inside the entry, so they are walked before it is erased.
    for (const auto& name : it->second) {
        frames_.erase(name);
    }
    framesByFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesByFile_.clear();
}

}  // namespace cw
