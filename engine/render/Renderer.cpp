/*
 * Turns quads in design units into commands in window pixels, keeps them until the frame is
 * complete, then redraws only where the list differs from the one drawn before. The calls go
 * beginFrame, drawQuad between pushClip and popClip, endFrame, drawFrame; beginFrame comes first
 * because positions and clips are converted with its scale at once. drawFrame compares frame_ with
 * shown_, drawRegion replays the commands touching each differing rectangle, and the two lists
 * then swap. Commands are replayed in the order collected: batching joins neighbours and never
 * reorders.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"
#include "engine/render/detail/RenderContext.h"

namespace cw {

namespace detail {
namespace {
unsigned& generationCounter() {
    static unsigned generation = 1;
    return generation;
}
}  // namespace
unsigned rendererGeneration() { return generationCounter(); }
// Moves the number on, so a generation remembered before this call no longer equals the current
// one.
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
    // Alpha ends up here, and so would a value outside the enum.
    return SDL_BLENDMODE_BLEND;
}

// Rounds an axis-aligned span to whole pixels, keeping at least one pixel.
void snapSpan(float& lo, float& hi) {
    // The direction of the span is kept, so each corner stays with its texture coordinate and the
    // image is not mirrored. 10.2 to 10.4 becomes 10 to 11; 20.6 to 10.3 becomes 21 to 10.
    const bool flipped = hi < lo;
    float a = flipped ? hi : lo;
    float b = flipped ? lo : hi;
    a = std::round(a);
    b = std::round(b);
    if (b - a < 1.f) {
        b = a + 1.f;
    }
    lo = flipped ? b : a;
    hi = flipped ? a : b;
}

}  // namespace

using PixelRect = Renderer::PixelRect;

namespace {

bool emptyRect(const PixelRect& r) { return r.w <= 0 || r.h <= 0; }

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a zero size, which emptyRect recognises: spans 0..10 and
    // 20..30 give x0 = 20, x1 = 10, width 0.
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The smallest rectangle around both. Pass no empty one: its position would still stretch the
// result.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

bool sameRect(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Within `gap` pixels of each other.
bool near(const PixelRect& a, const PixelRect& b, int gap) {
    return a.x <= b.x + b.w + gap && b.x <= a.x + a.w + gap && a.y <= b.y + b.h + gap &&
           b.y <= a.y + a.h + gap;
}

long areaOf(const PixelRect& r) { return static_cast<long>(r.w) * r.h; }

// Rectangles to draw again, joined where they touch, and into one when they are many.
class Damage {
public:
    // After each add no two stored rectangles are within kGap of each other, so they never overlap
    // and no pixel is drawn for two regions.
    void add(PixelRect r) {
        if (emptyRect(r)) {
            return;
        }
        for (size_t i = 0; i < rects_.size();) {
            if (near(rects_[i], r, kGap)) {
                r = unite(r, rects_[i]);
                rects_.erase(rects_.begin() + static_cast<long>(i));
                // The grown rectangle may now reach ones already passed over, so the search starts
                // again. Each join removes an entry, so it ends.
                i = 0;
            } else {
                ++i;
            }
        }
        rects_.push_back(r);
        // Each rectangle costs a walk over the whole frame in drawRegion, so a ninth separate one
        // collapses them all into their bounding box.
        if (rects_.size() > kMaxRects) {
            PixelRect all = rects_[0];
            for (const PixelRect& q : rects_) {
                all = unite(all, q);
            }
            rects_.assign(1, all);
        }
    }
    [[nodiscard]] const std::vector<PixelRect>& rects() const { return rects_; }

private:
    static constexpr int kGap = 8;
    static constexpr size_t kMaxRects = 8;
    std::vector<PixelRect> rects_;
};

}  // namespace

struct Renderer::Command {
    RefPtr<Texture> texture;  // held, so that its address cannot come back as another's
    BlendMode blend = BlendMode::Alpha;
    // Without this, new pixels in the same texture at the same place would compare equal and not
    // be redrawn.
    unsigned content = 0;
    bool clipped = false;
    bool fill = false;  // an opaque upright rectangle of one colour
    PixelRect clip;
    PixelRect bounds;  // the pixels it can touch, inside its clip
    SDL_Vertex v[4];

    // fill and bounds are left out because they follow from the compared fields. The clip counts
    // only when clipped, since an unclipped command carries a leftover one. The vertices are
    // compared bit by bit, so any difference in position, colour or texture coordinate counts.
    [[nodiscard]] bool operator==(const Command& o) const {
        return texture == o.texture && blend == o.blend && content == o.content &&
               clipped == o.clipped && (!clipped || sameRect(clip, o.clip)) &&
               std::memcmp(v, o.v, sizeof v) == 0;
    }
};

// Quads waiting for one SDL call. The texture is a plain pointer because the commands in frame_
// hold the reference while drawing; clip is the rectangle now set in SDL.
struct Renderer::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool clipSet = false;
    PixelRect clip;
    int drawCalls = 0;
};

Renderer::Renderer() : batch_(std::make_unique<Batch>()) {
    // Room for 1024 quads at 4 vertices and 6 indices each; larger batches simply grow.
    batch_->vertices.reserve(4096);
    batch_->indices.reserve(6144);
    frame_.reserve(1024);
    shown_.reserve(1024);
}

// Defined here because destroying the members needs the full Batch and Command types.
Renderer::~Renderer() = default;

void Renderer::beginFrame(SDL_Renderer* sdl, float pixelsPerUnit, float visibleHeight,
                          int outputWidth, int outputHeight) {
    sdl_ = sdl;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    pixelsPerUnit_ = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
    visibleHeight_ = visibleHeight;
    // Clips left open by the last frame must not reach into this one. shown_ stays, as drawFrame
    // still compares against it.
    clips_.clear();
    clipped_ = false;
    frame_.clear();
}

void Renderer::endFrame() {
    clips_.clear();
    clipped_ = false;
    lastQuads_ = static_cast<int>(frame_.size());
    // SDL calls of the frame drawn in full: one per run of one texture, blend and clip.
    int calls = 0;
    for (size_t i = 0; i < frame_.size(); ++i) {
        const Command& c = frame_[i];
        if (c.clipped && emptyRect(c.clip)) {
            continue;
        }
        const Command* p = i > 0 ? &frame_[i - 1] : nullptr;
        if (p == nullptr || p->texture != c.texture || p->blend != c.blend ||
            p->clipped != c.clipped || (c.clipped && !sameRect(p->clip, c.clip))) {
            ++calls;
        }
    }
    lastDrawCalls_ = calls;
}

// With shownValid_ off, the next drawFrame covers the whole screen. Clearing the list also lets go
// of the textures it held.
void Renderer::forgetLastFrame() {
    shownValid_ = false;
    shown_.clear();
}

void Renderer::drawQuad(Texture* texture, const Quad& quad, const Color4B& color, BlendMode blend,
                        unsigned content) {
    // Zero alpha changes nothing when blended or added, but None overwrites, so such a quad is
    // still recorded.
    if (color.a == 0 && blend != BlendMode::None) {
        return;
    }
    float px[4];
    float py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = quad.pos[i].x * pixelsPerUnit_;
        // World y runs up and pixel y down: with a visible height of 720 and scale 2, y = 700
        // lands 40 pixels from the top.
        py[i] = (visibleHeight_ - quad.pos[i].y) * pixelsPerUnit_;
    }
    // Axis-aligned (bl-br level, bl-tl upright): snap to whole pixels.
    constexpr float kTol = 0.01f;
    bool upright = true;
    if (std::fabs(py[0] - py[1]) < kTol && std::fabs(py[2] - py[3]) < kTol &&
        std::fabs(px[0] - px[2]) < kTol && std::fabs(px[1] - px[3]) < kTol) {
        snapSpan(px[0], px[1]);
        // Only two corners are rounded per axis and the others copy them, so the edges come out
        // exactly straight.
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
    } else {
        // Other angles keep their fractional corners; rounding each one separately would bend the
        // shape.
        upright = false;
    }
    Command c;
    c.texture = RefPtr<Texture>(texture);
    c.blend = blend;
    c.content = content;
    c.clipped = clipped_;
    c.clip = clip_;
    // An opaque colour blended gives its own pixels: filled without blending, far cheaper in
    // software.
    c.fill = upright && texture == nullptr && color.a == 255 && blend == BlendMode::Alpha;
    const SDL_Color sc{color.r, color.g, color.b, color.a};
    float x0 = px[0];
    float x1 = px[0];
    float y0 = py[0];
    float y1 = py[0];
    for (int i = 0; i < 4; ++i) {
        c.v[i] = SDL_Vertex{SDL_FPoint{px[i], py[i]}, sc, SDL_FPoint{quad.uv[i].x, quad.uv[i].y}};
        x0 = std::min(x0, px[i]);
        x1 = std::max(x1, px[i]);
        y0 = std::min(y0, py[i]);
        y1 = std::max(y1, py[i]);
    }
    // A pixel of margin: edges that blend into their neighbours.
    const int bx = static_cast<int>(std::floor(std::max(-1e6f, x0))) - 1;
    const int by = static_cast<int>(std::floor(std::max(-1e6f, y0))) - 1;
    // A quad from x = 10 to 20 gets bounds from 9 to 21, one spare pixel on each side.
    c.bounds = PixelRect{bx, by, static_cast<int>(std::ceil(std::min(1e6f, x1))) + 1 - bx,
                         static_cast<int>(std::ceil(std::min(1e6f, y1))) + 1 - by};
    if (c.clipped) {
        // A quad wholly outside its clip gets empty bounds, so it adds no damage and is skipped in
        // drawRegion.
        c.bounds = intersect(c.bounds, c.clip);
    }
    frame_.push_back(std::move(c));
}

void Renderer::flushBatch() {
    Batch& b = *batch_;
    if (b.vertices.empty()) {
        return;
    }
    SDL_Texture* tex = nullptr;
    bool ok = true;
    if (b.texture != nullptr) {
        tex = b.texture->textureFor(sdl_);
        // With no SDL texture to draw from, the waiting quads are dropped, and the batch is still
        // emptied below so they do not join the next one.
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
        ++b.drawCalls;
    }
    b.vertices.clear();
    b.indices.clear();
}

// Needs a command with fill set, and its clip already set in SDL. Three corners are enough: in
// both snapped orientations, corners 0, 1 and 2 include both ends of each axis.
void Renderer::fillRect(const Command& c) {
    const SDL_Vertex* v = c.v;
    const float x0 = std::min(std::min(v[0].position.x, v[1].position.x), v[2].position.x);
    const float x1 = std::max(std::max(v[0].position.x, v[1].position.x), v[2].position.x);
    const float y0 = std::min(std::min(v[0].position.y, v[1].position.y), v[2].position.y);
    const float y1 = std::max(std::max(v[0].position.y, v[1].position.y), v[2].position.y);
    const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, v[0].color.r, v[0].color.g, v[0].color.b, v[0].color.a);
    SDL_RenderFillRectF(sdl_, &r);
    ++batch_->drawCalls;
}

void Renderer::drawRegion(const PixelRect& region) {
    Batch& b = *batch_;
    const SDL_Rect whole{region.x, region.y, region.w, region.h};
    SDL_RenderSetClipRect(sdl_, &whole);
    b.clipSet = false;
    b.clip = region;
    // The region is first painted opaque black. The target still holds old pixels, and blended
    // quads would otherwise pile up on them.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderFillRect(sdl_, &whole);
    b.texture = nullptr;
    for (const Command& c : frame_) {
        if (emptyRect(intersect(c.bounds, region))) {
            continue;
        }
        const PixelRect clip = c.clipped ? intersect(c.clip, region) : region;
        if (emptyRect(clip)) {
            continue;
        }
        if (c.fill) {
            // Waiting quads were collected before this rectangle and must lie beneath it, so they
            // are drawn first.
            flushBatch();
            if (!sameRect(clip, b.clip)) {
                const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
                SDL_RenderSetClipRect(sdl_, &r);
                b.clip = clip;
            }
            fillRect(c);
            b.texture = nullptr;
            continue;
        }
        // Waiting quads belong to the old texture, blend and clip, so they must go out before any
        // of these change.
        if (!b.vertices.empty() &&
            (c.texture.get() != b.texture || c.blend != b.blend || !sameRect(clip, b.clip))) {
            flushBatch();
        }
        if (!sameRect(clip, b.clip)) {
            const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
            SDL_RenderSetClipRect(sdl_, &r);
            b.clip = clip;
        }
        b.texture = c.texture.get();
        b.blend = c.blend;
        const int base = static_cast<int>(b.vertices.size());
        b.vertices.insert(b.vertices.end(), c.v, c.v + 4);
        // Two triangles sharing the diagonal from bottom-right to top-left; base 8 gives 8, 9, 10
        // and 10, 9, 11.
        const int idx[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
        b.indices.insert(b.indices.end(), idx, idx + 6);
    }
    // The last run is still waiting, and must be drawn while its own clip is set.
    flushBatch();
    drawnPixels_ += areaOf(region);
}

bool Renderer::drawFrame(bool full, std::vector<PixelRect>& changed) {
    changed.clear();
    drawnPixels_ = 0;
    if (sdl_ == nullptr) {
        return false;
    }
    int w = outputWidth_;
    int h = outputHeight_;
    if (w <= 0 || h <= 0) {
        SDL_GetRendererOutputSize(sdl_, &w, &h);
    }
    const PixelRect screen{0, 0, w, h};
    // If the target's pixels are unknown or its size has changed, a comparison would be
    // meaningless.
    if (full || !shownValid_ || w != shownWidth_ || h != shownHeight_) {
        changed.push_back(screen);
    } else {
        // What lies between the longest equal start and end of the two frames.
        const size_t n = shown_.size();
        const size_t m = frame_.size();
        size_t head = 0;
        while (head < n && head < m && shown_[head] == frame_[head]) {
            ++head;
        }
        size_t tail = 0;
        // Stopping at head keeps a command from being matched twice. Shown A B C D against A X C D
        // gives head 1 and tail 2, leaving B against X.
        while (tail < n - head && tail < m - head && shown_[n - 1 - tail] == frame_[m - 1 - tail]) {
            ++tail;
        }
        Damage damage;
        // With equal counts the middle is compared pair by pair, so unchanged commands between two
        // changes cost nothing.
        if (n - head == m - head) {
            for (size_t i = head; i < n - tail; ++i) {
                if (!(shown_[i] == frame_[i])) {
                    // The old place must be erased and the new one painted, so both are damaged.
                    damage.add(intersect(shown_[i].bounds, screen));
                    damage.add(intersect(frame_[i].bounds, screen));
                }
            }
        } else {
            // Positions in the lists no longer pair up, so everything in the middle of both is
            // damaged.
            for (size_t i = head; i < n - tail; ++i) {
                damage.add(intersect(shown_[i].bounds, screen));
            }
            for (size_t i = head; i < m - tail; ++i) {
                damage.add(intersect(frame_[i].bounds, screen));
            }
        }
        // SDL scales a textured rectangle cut by a clip from a slightly different start:
        // such a rectangle is drawn whole, so that its pixels come out as in a full frame.
        for (int round = 0; round < 4; ++round) {
            bool grown = false;
            Damage wider;
            for (PixelRect r : damage.rects()) {
                for (const Command& c : frame_) {
                    const PixelRect b = intersect(c.bounds, screen);
                    // Damage over 0..10 cutting a textured quad at 5..25 widens to 0..25. That may
                    // cut a quad checked earlier, hence the further rounds, at most four in all.
                    if (c.texture && !emptyRect(intersect(b, r)) && !sameRect(unite(b, r), r)) {
                        r = unite(r, b);
                        grown = true;
                    }
                }
                wider.add(r);
            }
            damage = wider;
            if (!grown) {
                break;
            }
        }
        long area = 0;
        for (const PixelRect& r : damage.rects()) {
            area += areaOf(r);
        }
        // Above half the screen one full pass is used: on 1000 x 500 pixels, that is damage over
        // 250000.
        if (area * 2 > areaOf(screen)) {
            changed.push_back(screen);
        } else {
            changed = damage.rects();
        }
    }
    batch_->drawCalls = 0;
    for (const PixelRect& r : changed) {
        drawRegion(r);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    // The drawn frame becomes the next one's reference. frame_ ends up empty, so a new frame must
    // be collected before the next call.
    shown_.swap(frame_);
    frame_.clear();
    shownValid_ = true;
    shownWidth_ = w;
    shownHeight_ = h;
    return !changed.empty();
}

void Renderer::pushClip(const Rect& world) {
    Rect clip = world;
    // The top entry is already cut by all those below it, so intersecting with it alone is enough.
    // Clips that do not meet are still pushed, with zero size, so that each popClip matches its
    // push.
    if (!clips_.empty()) {
        const Rect& outer = clips_.back();
        const float x0 = std::max(clip.getMinX(), outer.getMinX());
        const float y0 = std::max(clip.getMinY(), outer.getMinY());
        const float x1 = std::min(clip.getMaxX(), outer.getMaxX());
        const float y1 = std::min(clip.getMaxY(), outer.getMaxY());
        clip = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    clips_.push_back(clip);
    applyClip();
}

void Renderer::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void Renderer::applyClip() {
    // Commands copy clip_ as they are recorded, so a change here affects later quads only.
    clipped_ = !clips_.empty();
    if (!clipped_) {
        return;
    }
    const Rect& clip = clips_.back();
    PixelRect r;
    r.x = static_cast<int>(std::floor(clip.getMinX() * pixelsPerUnit_));
    // The clip's top edge in the world is its smallest pixel y: height 720, top 700 and scale 1.5
    // give 30.
    r.y = static_cast<int>(std::floor((visibleHeight_ - clip.getMaxY()) * pixelsPerUnit_));
    r.w = static_cast<int>(std::ceil(clip.size.width * pixelsPerUnit_));
    r.h = static_cast<int>(std::ceil(clip.size.height * pixelsPerUnit_));
    if (r.w <= 0 || r.h <= 0) {
        // An empty clip leaves clipped_ on, so it hides later quads instead of lifting the
        // clipping.
        r = PixelRect{};
    }
    clip_ = r;
}

}  // namespace cw
