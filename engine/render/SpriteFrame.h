// A picture inside a texture: its rectangle in the texture (pixels, top-left origin),
// whether it is stored turned 90 degrees clockwise, and, for trimmed pictures, the
// untrimmed size and the offset of the stored part's centre from the untrimmed centre
// (pixels, y up). Sheets without trimming have offset zero and originalSize = rect size.
#pragma once

#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

namespace cw {

class SpriteFrame : public Ref {
public:
    // `rect` is the picture's own size (unrotated) placed at its corner in the texture.
    static RefPtr<SpriteFrame> create(const RefPtr<Texture>& texture, const Rect& rect,
                                      bool rotated = false, const Vec2& offset = Vec2::ZERO,
                                      const Size& originalSize = Size::ZERO);

    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
    [[nodiscard]] const RefPtr<Texture>& getTextureRef() const { return texture_; }
    [[nodiscard]] const Rect& getRect() const { return rect_; }
    [[nodiscard]] bool isRotated() const { return rotated_; }
    [[nodiscard]] const Vec2& getOffset() const { return offset_; }
    [[nodiscard]] const Size& getOriginalSize() const { return originalSize_; }

    // Texture coordinates (0..1) of a point of the picture given in its own pixels
    // (top-left origin, unrotated), accounting for the rotated storage.
    [[nodiscard]] Vec2 textureCoord(float px, float py) const;

    SpriteFrame() = default;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace cw
