// Frame animations by name, kept until removed.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Animation.h"

namespace cw {

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Stores (or replaces) the animation under `name`; a null animation is ignored.
    void addAnimation(const RefPtr<Animation>& animation, const std::string& name);
    // Empty when the name is unknown (not logged; callers decide).
    [[nodiscard]] RefPtr<Animation> getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    [[nodiscard]] size_t getAnimationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace cw
