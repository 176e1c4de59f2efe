// Collects textured quads for one frame and hands them to SDL in batches: consecutive
// quads with the same texture and blend mode become one SDL_RenderGeometry call.
// Positions come in design units (world space); the renderer maps them to window pixels
// (full design width, y up). Axis-aligned quads are snapped to whole pixels and never
// shrink below one pixel, so thin frames do not vanish in small windows.
//
// A frame is collected first and drawn after: compared with the frame drawn before it,
// only the rectangles where they differ are drawn again (the target keeps its pixels),
// and a frame equal to the last one draws nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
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

    // Window pixels, top-left origin.
    struct PixelRect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    // Engine internal: binds to an SDL renderer and sets the design-to-pixel mapping;
    // quads until endFrame are collected.
    // The frame covers `outputWidth` x `outputHeight` pixels at the target's top left (0:
    // the whole target).
    void beginFrame(SDL_Renderer* sdl, float pixelsPerUnit, float visibleHeight,
                    int outputWidth = 0, int outputHeight = 0);
    void endFrame();
    // Engine internal: draws the collected frame into the SDL renderer's target, in full
    // or where it differs from the frame drawn last (which the target must still show).
    // The rectangles drawn go to `changed`; false when nothing needed drawing.
    bool drawFrame(bool full, std::vector<PixelRect>& changed);
    // The target no longer shows the last frame (a new window, size or renderer).
    void forgetLastFrame();

    // A quad of `texture` (null: a solid colour) tinted by `color`. `content` tells apart
    // images that change in place in one texture (0: the texture's pixels never change).
    void drawQuad(Texture* texture, const Quad& quad, const Color4B& color,
                  BlendMode blend = BlendMode::Alpha, unsigned content = 0);
    // Clips later drawing to a world rectangle (nested clips intersect).
    void pushClip(const Rect& worldRect);
    void popClip();

    [[nodiscard]] float getPixelsPerUnit() const { return pixelsPerUnit_; }
    // Frame statistics of the last finished frame: SDL calls it takes drawn in full, and
    // its quads.
    [[nodiscard]] int getDrawCalls() const { return lastDrawCalls_; }
    [[nodiscard]] int getQuadCount() const { return lastQuads_; }
    // Pixels drawn by the last drawFrame.
    [[nodiscard]] long getDrawnPixels() const { return drawnPixels_; }

private:
    struct Command;
    struct Batch;
    void applyClip();
    void drawRegion(const PixelRect& region);
    void flushBatch();
    void fillRect(const Command& c);

    std::unique_ptr<Batch> batch_;
    std::vector<Command> frame_;
    std::vector<Command> shown_;
    bool shownValid_ = false;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    SDL_Renderer* sdl_ = nullptr;
    float pixelsPerUnit_ = 1.f;
    float visibleHeight_ = 0.f;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::vector<Rect> clips_;
    bool clipped_ = false;
    PixelRect clip_;
    int lastDrawCalls_ = 0;
    int lastQuads_ = 0;
    long drawnPixels_ = 0;
};

}  // namespace cw
