// A nine-slice picture: corners keep their size, edges stretch along one axis and the
// middle stretches both ways, so a frame can be drawn at any size. The cap insets name
// the stretchable middle rectangle in the frame's own pixels (top-left origin); by default
// it is the middle third of each side. When the preferred size is smaller than the two
// corners together, the corners shrink to fit. The node's colour tints all nine parts.
#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace cw {

class Scale9Sprite : public Node {
public:
    static RefPtr<Scale9Sprite> create(const std::string& file);
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& capInsets);
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& name);
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& name,
                                                          const Rect& capInsets);
    static RefPtr<Scale9Sprite> createWithSpriteFrame(const RefPtr<SpriteFrame>& frame);

    bool initWithSpriteFrame(const RefPtr<SpriteFrame>& frame, const Rect& capInsets);

    void setSpriteFrame(const RefPtr<SpriteFrame>& frame);
    [[nodiscard]] const RefPtr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    // The drawn size; the same as setContentSize.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    [[nodiscard]] const Size& getPreferredSize() const { return getContentSize(); }
    // Rect::ZERO restores the default (middle third).
    void setCapInsets(const Rect& insets);
    [[nodiscard]] const Rect& getCapInsets() const { return insets_; }
    [[nodiscard]] Size getOriginalSize() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect insets_;
};

}  // namespace cw
