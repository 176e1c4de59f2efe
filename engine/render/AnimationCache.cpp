/*
 * Keeps animations in one instance shared by the whole program, created at the first getInstance
 * call. Removing an entry drops only the cache's own reference, so an animation still held by a
 * RefPtr elsewhere lives on.
 */
#include "engine/render/AnimationCache.h"

namespace cw {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

void AnimationCache::addAnimation(const RefPtr<Animation>& animation, const std::string& name) {
    if (animation) {
        animations_[name] = animation;
    }
}

RefPtr<Animation> AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? RefPtr<Animation>() : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAllAnimations() { animations_.clear(); }

}  // namespace cw
