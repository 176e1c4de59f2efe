// A textured rectangle: a whole image file, a part of a texture, or a sprite frame of a
// sheet (trimmed and rotated frames are drawn in their original size and orientation).
// The node's colour tints the picture; anchor defaults to the middle.
#pragma once

#include <string>

#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace cw {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    // An image file (looked up through FileUtils, cached in the TextureCache).
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture, const Rect& rect);
    static RefPtr<Sprite> createWithSpriteFrame(const RefPtr<SpriteFrame>& frame);
    // A frame already in the SpriteFrameCache; empty (and logged) when it is not there.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(const RefPtr<Texture>& texture, const Rect& rect);
    bool initWithSpriteFrame(const RefPtr<SpriteFrame>& frame);

    void setSpriteFrame(const RefPtr<SpriteFrame>& frame);
    // Logged and ignored when the frame is not in the cache.
    void setSpriteFrame(const std::string& name);
    [[nodiscard]] const RefPtr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    void setTexture(const RefPtr<Texture>& texture);
    [[nodiscard]] Texture* getTexture() const;
    // Shows a part of the current texture (pixels, top-left origin).
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    [[nodiscard]] bool isFlippedX() const { return flippedX_; }
    [[nodiscard]] bool isFlippedY() const { return flippedY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    [[nodiscard]] BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace cw
