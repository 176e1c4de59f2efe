/*
 * Fills an animation's frame list from ready frames or image files; the create() that takes frames
 * goes through the public setters, so their lower limits on delay and loops hold there too.
 */
#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace cw {

RefPtr<Animation> Animation::create() { return makeRef<Animation>(); }

RefPtr<Animation> Animation::create(const std::vector<RefPtr<SpriteFrame>>& frames,
                                    float delayPerUnit, int loops) {
    auto a = makeRef<Animation>();
    // A skipped null shortens the animation: five entries with one null at 0.1 s each last 0.4 s
    // per loop.
    for (const auto& f : frames) {
        a->addSpriteFrame(f);
    }
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    if (!frame) {
        logWarning("animation: null frame skipped");
        return;
    }
    frames_.push_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
    RefPtr<Texture> tex = TextureCache::getInstance()->addImage(file);
    // Returning here leaves the frames added earlier untouched.
    if (!tex) {
        log("animation: frame image not loaded: %s", file.c_str());
        return false;
    }
    frames_.push_back(
        SpriteFrame::create(tex, Rect(0.f, 0.f, static_cast<float>(tex->getPixelsWide()),
                                      static_cast<float>(tex->getPixelsHigh()))));
    return true;
}

}  // namespace cw
