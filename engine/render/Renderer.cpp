/*
 * Quads gather in one pending batch, already converted to pixels, until something forces a flush:
 * another texture or blend mode, a clip change, or the end of the frame. Drawing belongs between
 * beginFrame, which sets the scale and empties the state, and endFrame, which draws the rest and
 * publishes the counters. Clips form a stack whose entries are already intersected with those
 * below them. Without an SDL renderer the same calls run and count quads, but nothing is drawn.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/detail/RenderContext.h"

namespace cw {

namespace detail {
namespace {
// Goes up by one for each destroyed renderer, so code that noted the number earlier can tell that
// its SDL objects belonged to one that is gone.
unsigned& generationCounter() {
    static unsigned generation = 1;
    return generation;
}
}  // namespace
unsigned rendererGeneration() { return generationCounter(); }
void rendererDestroyed() { ++generationCounter(); }
}  // namespace detail

namespace {

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Rounds an axis-aligned span to whole pixels, keeping at least one pixel.
void snapSpan(float& lo, float& hi) {
    // Mirrored quads arrive with hi below lo; the span is handled in ascending order and turned
    // back at the end, so the mirroring survives.
    const bool flipped = hi < lo;
    float a = flipped ? hi : lo;
    float b = flipped ? lo : hi;
    a = std::round(a);
    b = std::round(b);
    // For example 10.2 to 10.4 rounds to 10 and 10, and becomes 10 to 11.
    if (b - a < 1.f) {
        b = a + 1.f;
    }
    lo = flipped ? b : a;
    hi = flipped ? a : b;
}

}  // namespace

// All vertices waiting here share this texture and blend mode.
struct Renderer::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
};

Renderer::Renderer() : batch_(std::make_unique<Batch>()) {
    // Room for 1024 quads at 4 vertices and 6 indices each; larger batches simply grow.
    batch_->vertices.reserve(4096);
    batch_->indices.reserve(6144);
}

// Defined here because unique_ptr needs the complete Batch type to delete it.
Renderer::~Renderer() = default;

void Renderer::beginFrame(SDL_Renderer* sdl, float pixelsPerUnit, float visibleHeight) {
    sdl_ = sdl;
    pixelsPerUnit_ = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
    visibleHeight_ = visibleHeight;
    clips_.clear();
    drawCalls_ = 0;
    quads_ = 0;
    batch_->vertices.clear();
    batch_->indices.clear();
    batch_->texture = nullptr;
    if (sdl_ != nullptr) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
}

void Renderer::endFrame() {
    flush();
    if (sdl_ != nullptr && !clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    }
    clips_.clear();
    // Copied after the flush, which may still add a draw call.
    lastDrawCalls_ = drawCalls_;
    lastQuads_ = quads_;
}

void Renderer::drawQuad(Texture* texture, const Quad& quad, const Color4B& color, BlendMode blend) {
    // With alpha or additive blending a quad of zero alpha changes nothing. With None it
    // overwrites what lies below, so it has to be drawn.
    if (color.a == 0 && blend != BlendMode::None) {
        return;
    }
    Batch& b = *batch_;
    if (!b.vertices.empty() && (texture != b.texture || blend != b.blend)) {
        flush();
    }
    b.texture = texture;
    b.blend = blend;

    float px[4];
    float py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = quad.pos[i].x * pixelsPerUnit_;
        // Flips the axis: world y runs up from the bottom, pixel y down from the top. With a
        // visible height of 600 and 2 pixels per unit, y = 500 lands at pixel 200.
        py[i] = (visibleHeight_ - quad.pos[i].y) * pixelsPerUnit_;
    }
    // Axis-aligned (bl-br level, bl-tl upright): snap to whole pixels.
    constexpr float kTol = 0.01f;
    if (std::fabs(py[0] - py[1]) < kTol && std::fabs(py[2] - py[3]) < kTol &&
        std::fabs(px[0] - px[2]) < kTol && std::fabs(px[1] - px[3]) < kTol) {
        // Two corners are snapped and the others copied from them, so that the four stay an exact
        // rectangle.
        snapSpan(px[0], px[1]);
        px[2] = px[0];
        px[3] = px[1];
        snapSpan(py[0], py[2]);
        py[1] = py[0];
        py[3] = py[2];
    } else if (std::fabs(px[0] - px[1]) < kTol && std::fabs(px[2] - px[3]) < kTol &&
               std::fabs(py[0] - py[2]) < kTol && std::fabs(py[1] - py[3]) < kTol) {
        // Turned a quarter: bl-br upright, bl-tl level.
        snapSpan(py[0], py[1]);
        py[2] = py[0];
        py[3] = py[1];
        snapSpan(px[0], px[2]);
        px[1] = px[0];
        px[3] = px[2];
    }
    const int base = static_cast<int>(b.vertices.size());
    const SDL_Color c{color.r, color.g, color.b, color.a};
    for (int i = 0; i < 4; ++i) {
        b.vertices.push_back(
            SDL_Vertex{SDL_FPoint{px[i], py[i]}, c, SDL_FPoint{quad.uv[i].x, quad.uv[i].y}});
    }
    // Two triangles sharing the diagonal from bottom-right to top-left. The second quad of a batch
    // has base 4 and adds 4, 5, 6, 6, 5, 7.
    const int idx[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    b.indices.insert(b.indices.end(), idx, idx + 6);
    ++quads_;
}

void Renderer::flush() {
    Batch& b = *batch_;
    if (b.vertices.empty()) {
        return;
    }
    if (sdl_ != nullptr) {
        SDL_Texture* tex = nullptr;
        bool ok = true;
        if (b.texture != nullptr) {
            // The SDL texture is looked up only now, for the current renderer. If there is none,
            // the batch is dropped and no draw call is counted.
            tex = b.texture->textureFor(sdl_);
            ok = tex != nullptr;
            if (ok) {
                SDL_SetTextureBlendMode(tex, toSdl(b.blend));
            }
        } else {
            SDL_SetRenderDrawBlendMode(sdl_, toSdl(b.blend));
        }
        if (ok) {
            SDL_RenderGeometry(sdl_, tex, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
            ++drawCalls_;
        }
    }
    b.vertices.clear();
    b.indices.clear();
}

// Flushes first, because quads already collected belong to the previous clip.
void Renderer::pushClip(const Rect& world) {
    flush();
    Rect clip = world;
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(clip.getMinX(), outer.getMinX());
        const float y0 = std::max(clip.getMinY(), outer.getMinY());
        const float x1 = std::min(clip.getMaxX(), outer.getMaxX());
        const float y1 = std::min(clip.getMaxY(), outer.getMaxY());
        // Clips that do not overlap give a size of zero rather than a negative one.
        clip = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    clips_.push_back(clip);
    if (sdl_ != nullptr) {
        SDL_Rect r;
        r.x = static_cast<int>(std::floor(clip.getMinX() * pixelsPerUnit_));
        // The upper world edge becomes the top in pixels, since y is flipped.
        r.y = static_cast<int>(std::floor((visibleHeight_ - clip.getMaxY()) * pixelsPerUnit_));
        r.w = static_cast<int>(std::ceil(clip.size.width * pixelsPerUnit_));
        r.h = static_cast<int>(std::ceil(clip.size.height * pixelsPerUnit_));
        // An empty clip rectangle would switch clipping off in SDL: clip to a point instead.
        if (r.w <= 0 || r.h <= 0) {
            r.w = r.h = 0;
            r.x = r.y = -1;
        }
        SDL_RenderSetClipRect(sdl_, &r);
    }
}

void Renderer::popClip() {
    flush();
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    if (sdl_ == nullptr) {
        return;
    }
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    } else {
        // Re-apply the outer clip.
        const Rect outer = clips_.back();
        // pushClip puts the entry back. Intersecting it again with the clip below changes nothing,
        // as it was already cut to that one when first pushed.
        clips_.pop_back();
        pushClip(outer);
    }
}

}  // namespace cw
