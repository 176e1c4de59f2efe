/*
 * Builds frame animations and keeps the named ones in the engine's animation cache. The lookup by
 * first frame name only cuts out the name and goes on to the cached lookup, which builds from
 * sprite frames on a miss. The way from picture files bypasses that cache, so its callers get a
 * fresh object each time.
 */
#include "kit/ZnAnimationManager.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

std::unique_ptr<ZnAnimationManager>& animationManagerSlot() {
    static std::unique_ptr<ZnAnimationManager> instance;
    return instance;
}

// "<name>_<i>.png". The name is data, never a format.
std::string frameName(const std::string& name, int i) {
    // The number is not padded with zeros: "walk" and 3 give "walk_3.png".
    return name + "_" + std::to_string(i) + ".png";
}

}  // namespace

ZnAnimationManager* ZnAnimationManager::getInstance() {
    auto& slot = animationManagerSlot();
    if (!slot) {
        slot = std::make_unique<ZnAnimationManager>();
    }
    return slot.get();
}

void ZnAnimationManager::releaseInstance() { animationManagerSlot().reset(); }

cw::RefPtr<cw::Animation> ZnAnimationManager::getAnimationByName(const std::string& name, int count,
                                                                 float delay) {
    cw::AnimationCache* cache = cw::AnimationCache::getInstance();
    // The name alone is the cache key, so animations that differ only in count or delay need
    // different names.
    if (cw::RefPtr<cw::Animation> cached = cache->getAnimation(name)) {
        return cached;
    }
    std::vector<cw::RefPtr<cw::SpriteFrame>> frames;
    cw::SpriteFrameCache* frameCache = cw::SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        cw::RefPtr<cw::SpriteFrame> frame = frameCache->getSpriteFrameByName(frameName(name, i));
        if (!frame) {
            cw::logWarning("animation %s: frame %s missing", name.c_str(),
                           frameName(name, i).c_str());
            // The gap closes: when frame 1 of 0 to 2 is missing, frame 2 follows frame 0 directly
            // and the animation is one delay shorter.
            continue;
        }
        frames.push_back(frame);
    }
    cw::RefPtr<cw::Animation> animation = cw::Animation::create(frames, delay, 1);
    cache->addAnimation(animation, name);
    return animation;
}

cw::RefPtr<cw::Animation> ZnAnimationManager::getAnimationByNameFromPic(const std::string& name,
                                                                        int count, float delay) {
    cw::RefPtr<cw::Animation> animation = cw::Animation::create();
    for (int i = 0; i < count; ++i) {
        animation->addSpriteFrameWithFile(frameName(name, i));
    }
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(false);
    return animation;
}

cw::RefPtr<cw::Animation> ZnAnimationManager::getAnimationByFirstFrameName(
    const std::string& firstFrameName, int count, float delay) {
    // "hero_walk_0.png" is cut at index 9 and gives "hero_walk"; a search from the front would
    // stop at "hero".
    std::string::size_type cut = firstFrameName.rfind('_');
    if (cut == std::string::npos) {
        cw::log("animation frame name %s has no '_'", firstFrameName.c_str());
        return {};
    }
    return getAnimationByName(firstFrameName.substr(0, cut), count, delay);
}
