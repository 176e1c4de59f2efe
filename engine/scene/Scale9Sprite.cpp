/*
 * Draws one sprite frame as a grid of up to nine quads whose outer rows and columns keep their
 * picture size. The factories all end in initWithSpriteFrame(), which stores the frame, derives
 * the insets from it and starts at the picture's size. Drawing combines two sets of grid lines,
 * one in node units and one in picture pixels, and pairs them cell by cell. The insets are tied to
 * the current frame, so replacing the frame resets them.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace cw {

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file) {
    return create(file, Rect::ZERO);
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    RefPtr<Texture> texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        return nullptr;
    }
    auto sprite = makeRef<Scale9Sprite>();
    auto frame = SpriteFrame::create(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    return sprite->initWithSpriteFrame(frame, capInsets) ? sprite : nullptr;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect::ZERO);
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                             const Rect& capInsets) {
    RefPtr<SpriteFrame> frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: sprite frame '%s' is not in the cache", name.c_str());
        return nullptr;
    }
    auto sprite = makeRef<Scale9Sprite>();
    return sprite->initWithSpriteFrame(frame, capInsets) ? sprite : nullptr;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    auto sprite = makeRef<Scale9Sprite>();
    return sprite->initWithSpriteFrame(frame, Rect::ZERO) ? sprite : nullptr;
}

// The frame must be stored before setCapInsets(), which measures it through getOriginalSize().
bool Scale9Sprite::initWithSpriteFrame(const RefPtr<SpriteFrame>& frame, const Rect& capInsets) {
    if (!frame || !init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    frame_ = frame;
    setCapInsets(capInsets);
    setContentSize(frame->getRect().size);
    return true;
}

// A null frame is ignored and the old picture stays. Custom insets are lost, so set them again
// afterwards; the content size is kept.
void Scale9Sprite::setSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    if (!frame) {
        return;
    }
    frame_ = frame;
    setCapInsets(Rect::ZERO);
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getRect().size : Size::ZERO; }

// A rectangle without area selects the default: a 30 by 30 picture gets (10, 10, 10, 10).
void Scale9Sprite::setCapInsets(const Rect& insets) {
    const Size size = getOriginalSize();
    if (insets.size.width <= 0.f || insets.size.height <= 0.f) {
        insets_ = Rect(size.width / 3.f, size.height / 3.f, size.width / 3.f, size.height / 3.f);
        return;
    }
    // Keep the middle inside the picture.
    const float x = std::clamp(insets.origin.x, 0.f, size.width);
    const float y = std::clamp(insets.origin.y, 0.f, size.height);
    // Cuts off what sticks out. In a picture 30 wide, x 20 with width 15 becomes width 10.
    insets_ = Rect(x, y, std::min(insets.size.width, size.width - x),
                   std::min(insets.size.height, size.height - y));
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& t) {
    if (!frame_) {
        return;
    }
    const Size pic = getOriginalSize();
    const Size& target = getContentSize();
    if (target.width <= 0.f || target.height <= 0.f) {
        return;
    }
    float left = insets_.origin.x;
    float right = pic.width - insets_.getMaxX();
    float top = insets_.origin.y;
    float bottom = pic.height - insets_.getMaxY();
    // Destination caps, shrunk together when the size cannot hold them.
    float dl = left;
    float dr = right;
    float db = bottom;
    float dt = top;
    // Both caps shrink by one factor and so keep their proportion. Caps of 10 and 30 in a width of
    // 20 give k 0.5, hence 5 and 15. The source lines below still use the full caps, so the
    // picture is squeezed, not cropped.
    if (dl + dr > target.width && dl + dr > 0.f) {
        const float k = target.width / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (db + dt > target.height && db + dt > 0.f) {
        const float k = target.height / (db + dt);
        db *= k;
        dt *= k;
    }
    // Four lines bound three columns or rows. Node y grows upward, so the bottom cap comes first.
    const float dx[4] = {0.f, dl, target.width - dr, target.width};
    const float dy[4] = {0.f, db, target.height - dt, target.height};
    // Source in picture pixels, top-left origin; rows listed bottom to top.
    const float sx[4] = {0.f, left, pic.width - right, pic.width};
    // Picture y grows downward, so this list falls from the full height to 0 while dy rises.
    const float sy[4] = {pic.height, pic.height - bottom, top, 0.f};
    const Color3B& c = getDisplayedColor();
    const Color4B color(c, getDisplayedOpacity());
    for (int row = 0; row < 3; ++row) {
        // Skips rows without height, such as the middle one when the caps fill the target or an
        // edge one whose cap is 0.
        if (dy[row + 1] - dy[row] <= 0.f) {
            continue;
        }
        for (int col = 0; col < 3; ++col) {
            if (dx[col + 1] - dx[col] <= 0.f) {
                continue;
            }
            Renderer::Quad q;
            // Neighbouring cells share the same grid lines, so they meet without gaps. Positions
            // and texture coordinates must keep the same corner order.
            q.pos[0] = t.apply(Vec2(dx[col], dy[row]));
            q.pos[1] = t.apply(Vec2(dx[col + 1], dy[row]));
            q.pos[2] = t.apply(Vec2(dx[col], dy[row + 1]));
            q.pos[3] = t.apply(Vec2(dx[col + 1], dy[row + 1]));
            q.uv[0] = frame_->textureCoord(sx[col], sy[row]);
            q.uv[1] = frame_->textureCoord(sx[col + 1], sy[row]);
            q.uv[2] = frame_->textureCoord(sx[col], sy[row + 1]);
            q.uv[3] = frame_->textureCoord(sx[col + 1], sy[row + 1]);
            renderer.drawQuad(frame_->getTexture(), q, color);
        }
    }
}

}  // namespace cw
