// A plain colour rectangle, by default the whole visible area (full-window dimming).
// The colour's alpha becomes the node's opacity.
#pragma once

#include "engine/base/Color4B.h"
#include "engine/scene/Layer.h"

namespace cw {

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create();
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

}  // namespace cw
