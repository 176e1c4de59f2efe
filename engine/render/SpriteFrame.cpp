/*
 * Builds frames and maps points of a picture to its place in the texture. create refuses a null
 * texture, which lets textureCoord use texture_ unchecked.
 */
#include "engine/render/SpriteFrame.h"

namespace cw {

RefPtr<SpriteFrame> SpriteFrame::create(const RefPtr<Texture>& texture, const Rect& rect,
                                        bool rotated, const Vec2& offset,
                                        const Size& originalSize) {
    if (!texture) {
        return nullptr;
    }
    auto frame = makeRef<SpriteFrame>();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // Without a positive width and height the picture counts as untrimmed.
    frame->originalSize_ =
        (originalSize.width > 0.f && originalSize.height > 0.f) ? originalSize : rect.size;
    return frame;
}

Vec2 SpriteFrame::textureCoord(float px, float py) const {
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    if (tw <= 0.f || th <= 0.f) {
        return Vec2::ZERO;
    }
    float sx;
    float sy;
    // A 30 by 20 picture at (100, 50) fills 20 by 30 pixels when turned; its top-left point (0, 0)
    // is found at (120, 50).
    if (rotated_) {
        // Stored turned clockwise: the picture's top row is the region's right column.
        sx = rect_.origin.x + rect_.size.height - py;
        sy = rect_.origin.y + px;
    } else {
        sx = rect_.origin.x + px;
        sy = rect_.origin.y + py;
    }
    return {sx / tw, sy / th};
}

}  // namespace cw
