// Collects textured quads for one frame and hands them to SDL in batches: consecutive
// quads with the same texture and blend mode become one SDL_RenderGeometry call.
// Positions come in design units (world space); the renderer maps them to window pixels
// (full design width, y up). Axis-aligned quads are snapped to whole pixels and never
// shrink below one pixel, so thin frames do not vanish in small windows.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendMode.h"

struct SDL_Renderer;

namespace cw {

class Texture;

class Renderer {
public:
    // Corners in order bottom-left, bottom-right, top-left, top-right.
    struct Quad {
        Vec2 pos[4];
        Vec2 uv[4];
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Engine internal: binds to an SDL renderer and sets the design-to-pixel mapping.
    void beginFrame(SDL_Renderer* sdl, float pixelsPerUnit, float visibleHeight);
    void endFrame();

    // A quad of `texture` (null: a solid colour) tinted by `color`.
    void drawQuad(Texture* texture, const Quad& quad, const Color4B& color,
                  BlendMode blend = BlendMode::Alpha);
    // Draws everything collected so far.
    void flush();
    // Clips later drawing to a world rectangle (nested clips intersect).
    void pushClip(const Rect& worldRect);
    void popClip();

    [[nodiscard]] float getPixelsPerUnit() const { return pixelsPerUnit_; }
    // Frame statistics: SDL calls and quads of the last finished frame.
    [[nodiscard]] int getDrawCalls() const { return lastDrawCalls_; }
    [[nodiscard]] int getQuadCount() const { return lastQuads_; }

private:
    struct Batch;
    std::unique_ptr<Batch> batch_;
    SDL_Renderer* sdl_ = nullptr;
    float pixelsPerUnit_ = 1.f;
    float visibleHeight_ = 0.f;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    int quads_ = 0;
    int lastDrawCalls_ = 0;
    int lastQuads_ = 0;
};

}  // namespace cw
