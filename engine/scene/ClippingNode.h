// Draws its children clipped to its own content rectangle (axis-aligned in world space;
// under rotation the clip is the rectangle's bounding box).
#pragma once

#include "engine/scene/Node.h"

namespace cw {

class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create(const Size& size);

    void setClippingEnabled(bool on) { clipping_ = on; }
    [[nodiscard]] bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    bool clipping_ = true;
};

}  // namespace cw
