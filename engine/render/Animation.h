// A frame animation: sprite frames shown one after the other, `delayPerUnit` seconds each,
// `loops` times over. Played on a Sprite by the Animate action.
#pragma once

#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace cw {

class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    // Null frames are skipped (and logged).
    static RefPtr<Animation> create(const std::vector<RefPtr<SpriteFrame>>& frames,
                                    float delayPerUnit, int loops = 1);

    void addSpriteFrame(const RefPtr<SpriteFrame>& frame);
    // A whole image file as one frame (through the TextureCache); false and logged when
    // the image cannot be read.
    bool addSpriteFrameWithFile(const std::string& file);
    [[nodiscard]] const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    // Negative delays count as 0.
    void setDelayPerUnit(float delay) { delay_ = delay < 0.f ? 0.f : delay; }
    [[nodiscard]] float getDelayPerUnit() const { return delay_; }
    // At least 1.
    void setLoops(int loops) { loops_ = loops < 1 ? 1 : loops; }
    [[nodiscard]] int getLoops() const { return loops_; }
    // Whether the sprite gets its earlier frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // One pass over the frames, and all loops, in seconds.
    [[nodiscard]] float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    [[nodiscard]] float getTotalDuration() const {
        return getDuration() * static_cast<float>(loops_);
    }

    Animation() = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.f;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace cw
