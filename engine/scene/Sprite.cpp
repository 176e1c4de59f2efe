/*
 * Shows one sprite frame as a single textured quad stretched to the node's content size. Files,
 * textures and frame names are all turned into a SpriteFrame first, and the frame overload of
 * setSpriteFrame() is where frame_ is replaced and the content size reset. A failed lookup or load
 * in a factory gives a null result instead of an empty sprite. Drawing places the frame's
 * rectangle inside its original size, so trimmed pictures keep their position.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace cw {

RefPtr<Sprite> Sprite::create() {
    auto sprite = makeRef<Sprite>();
    return sprite->init() ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = makeRef<Sprite>();
    return sprite->initWithFile(file) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture) {
    if (!texture) {
        // Checked here because the next step reads the texture's size.
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture, const Rect& rect) {
    auto sprite = makeRef<Sprite>();
    return sprite->initWithTexture(texture, rect) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    auto sprite = makeRef<Sprite>();
    return sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    RefPtr<SpriteFrame> frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: sprite frame '%s' is not in the cache", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    RefPtr<Texture> texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(const RefPtr<Texture>& texture, const Rect& rect) {
    if (!texture) {
        return false;
    }
    return initWithSpriteFrame(SpriteFrame::create(texture, rect));
}

// Refuses a null frame, although setSpriteFrame() accepts one as a way to clear the sprite.
bool Sprite::initWithSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    if (!frame || !init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// Resets the content size to the frame's original size, so a stretch set earlier is lost. Null
// empties the sprite and makes its size zero.
void Sprite::setSpriteFrame(const RefPtr<SpriteFrame>& frame) {
    frame_ = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size::ZERO);
}

// An unknown name leaves the current picture and size as they were.
void Sprite::setSpriteFrame(const std::string& name) {
    RefPtr<SpriteFrame> frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite::setSpriteFrame: sprite frame '%s' is not in the cache", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTexture(const RefPtr<Texture>& texture) {
    if (!texture) {
        setSpriteFrame(RefPtr<SpriteFrame>());
        return;
    }
    setSpriteFrame(SpriteFrame::create(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::setTextureRect(const Rect& rect) {
    if (!frame_) {
        log("Sprite::setTextureRect: the sprite has no texture");
        return;
    }
    // Makes a new frame instead of changing the current one, which the cache or other sprites may
    // share.
    setSpriteFrame(SpriteFrame::create(frame_->getTextureRef(), rect));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t) {
    if (!frame_) {
        return;
    }
    const Size& full = frame_->getOriginalSize();
    const Size& part = frame_->getRect().size;
    const Vec2& off = frame_->getOffset();
    const Size& content = getContentSize();
    // Content size may differ from the frame size: stretch to it.
    const float sx = full.width > 0.f ? content.width / full.width : 1.f;
    // The fallback of 1 avoids dividing by zero for a frame without height.
    const float sy = full.height > 0.f ? content.height / full.height : 1.f;
    // Centres the part in the full picture, shifts it by the offset, then scales. With full width
    // 100, part 60 and offset 5, the left edge is 20 + 5 = 25 and the right 85; at content width
    // 200 they become 50 and 170.
    const float x0 = ((full.width - part.width) * 0.5f + off.x) * sx;
    const float y0 = ((full.height - part.height) * 0.5f + off.y) * sy;
    const float x1 = x0 + part.width * sx;
    const float y1 = y0 + part.height * sy;

    Renderer::Quad q;
    q.pos[0] = t.apply(Vec2(x0, y0));
    q.pos[1] = t.apply(Vec2(x1, y0));
    q.pos[2] = t.apply(Vec2(x0, y1));
    q.pos[3] = t.apply(Vec2(x1, y1));
    // Flipping swaps texture coordinates and leaves the corner positions alone, so the quad covers
    // the same area.
    const float l = flippedX_ ? part.width : 0.f;
    const float r = flippedX_ ? 0.f : part.width;
    const float top = flippedY_ ? part.height : 0.f;
    const float bottom = flippedY_ ? 0.f : part.height;
    // Frame coordinates start at the top, so an unflipped bottom edge is part.height. The order
    // must match q.pos: bottom-left, bottom-right, top-left, top-right.
    q.uv[0] = frame_->textureCoord(l, bottom);
    q.uv[1] = frame_->textureCoord(r, bottom);
    q.uv[2] = frame_->textureCoord(l, top);
    q.uv[3] = frame_->textureCoord(r, top);
    const Color3B& c = getDisplayedColor();
    renderer.drawQuad(frame_->getTexture(), q, Color4B(c, getDisplayedOpacity()), blend_);
}

}  // namespace cw
