/*
 * Holds images on the CPU side and creates their SDL textures when textureFor is first called with
 * a renderer. An ordinary texture keeps its whole RGBA surface, so it can be uploaded again to a
 * new renderer; an upload-only one keeps just the regions still waiting. Writes through
 * replaceRegion touch memory alone and are gathered, as one dirty rectangle or a list of regions,
 * until the next textureFor sends them. A renderer generation number stored at creation tells
 * whether an SDL texture still belongs to the current renderer.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/detail/RenderContext.h"

namespace cw {

namespace {

// Numbering starts at 1, so the first textures differ from the field's initial 0.
unsigned nextTextureSerial() {
    static unsigned serial = 0;
    return ++serial;
}

// Textures alive. A plain number, so that textures destroyed at exit after every other
// static can still count themselves out.
size_t& liveTextures() {
    static size_t live = 0;
    return live;
}

// Shared edges count as covered: {0,0,10,10} covers {4,4,6,6}, since 4 + 6 = 10.
bool regionCovers(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// Owns the surface, the SDL texture and the waiting regions. Upload-only textures leave `surface`
// null and use `pending`; ordinary ones use `surface` and `dirty`.
struct Texture::Impl {
    struct Pending {
        SDL_Rect area;
        SDL_Surface* pixels;  // RGBA32, area-sized
    };
    SDL_Surface* surface = nullptr;  // RGBA32, kept so the texture can be uploaded again
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    // Value of detail::rendererGeneration() when `texture` was made; it means nothing while
    // `texture` is null.
    unsigned generation = 0;
    SDL_Rect dirty{0, 0, 0, 0};  // changed since the upload
    // Upload-only: regions written since the last upload, oldest first.
    bool uploadOnly = false;
    // Stays set once set, even after a new SDL texture is made, because the earlier regions are
    // not in it.
    bool lost = false;
    std::vector<Pending> pending;

    void dropPending() {
        for (Pending& p : pending) {
            SDL_FreeSurface(p.pixels);
        }
        pending.clear();
    }

    // SDL destroys a renderer's textures along with it, so a handle from an older generation is
    // forgotten rather than destroyed a second time.
    void dropTexture() {
        if (texture != nullptr && generation == detail::rendererGeneration()) {
            SDL_DestroyTexture(texture);
        }
        texture = nullptr;
        owner = nullptr;
    }
    ~Impl() {
        dropTexture();
        dropPending();
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
};

Texture::Texture() : impl_(std::make_unique<Impl>()), serial_(nextTextureSerial()) {
    ++liveTextures();
}

// Defined here, where Impl is complete, as the unique_ptr needs that to delete it.
Texture::~Texture() { --liveTextures(); }

size_t Texture::getLiveCount() { return liveTextures(); }

// The caller gives up the surface in every case, including a failed conversion. One already in
// RGBA32 is adopted without a copy.
RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (rgba == nullptr) {
            logWarning("Texture: cannot convert an image to RGBA: %s", SDL_GetError());
            return nullptr;
        }
    }
    auto texture = makeRef<Texture>();
    texture->impl_->surface = rgba;
    texture->width_ = rgba->w;
    texture->height_ = rgba->h;
    return texture;
}

// Makes no SDL call: the texture itself appears at the first textureFor, and regions written
// before then wait in `pending`.
RefPtr<Texture> Texture::createUploadOnly(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    auto texture = makeRef<Texture>();
    texture->impl_->uploadOnly = true;
    texture->width_ = width;
    texture->height_ = height;
    return texture;
}

// Two tests are needed: the generation reveals a replaced renderer before anyone draws, and `lost`
// remembers it after textureFor has dropped the handle. A texture not uploaded yet is not lost,
// since its regions still wait in memory.
bool Texture::isContentLost() const {
    const Impl& d = *impl_;
    return d.uploadOnly &&
           (d.lost || (d.texture != nullptr && d.generation != detail::rendererGeneration()));
}

// Counts surfaces by pitch times height; the SDL texture is left out. An upload-only texture with
// nothing waiting therefore reports 0.
size_t Texture::getMemoryBytes() const {
    const Impl& d = *impl_;
    size_t bytes = 0;
    if (d.surface != nullptr) {
        bytes += static_cast<size_t>(d.surface->pitch) * d.surface->h;
    }
    for (const Impl::Pending& p : d.pending) {
        bytes += static_cast<size_t>(p.pixels->pitch) * p.pixels->h;
    }
    return bytes;
}

RefPtr<Texture> Texture::createWithFile(const std::string& fullPath) {
    if (fullPath.empty()) {
        log("Texture::createWithFile: empty path");
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (surface == nullptr) {
        logWarning("Texture: cannot load '%s': %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    return createWithSurface(surface);
}

RefPtr<Texture> Texture::createWithRGBA(const unsigned char* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        log("Texture::createWithRGBA: no pixels");
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        logWarning("Texture::createWithRGBA: %s", SDL_GetError());
        return nullptr;
    }
    // Copied row by row because SDL may pad the surface's rows, while the input is packed at width
    // * 4 bytes.
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                    pixels + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
    }
    return createWithSurface(surface);
}

// Reads the memory surface, so writes show up before they are uploaded. Upload-only textures have
// none and give zeros.
void Texture::getPixel(int x, int y, unsigned char rgba[4]) const {
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
    const SDL_Surface* s = impl_->surface;
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return;
    }
    std::memcpy(rgba, static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * 4, 4);
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer) {
    Impl& d = *impl_;
    // The address alone is not enough, as a new renderer can be allocated where the old one was;
    // the generation tells them apart.
    if (d.texture != nullptr &&
        (d.owner != renderer || d.generation != detail::rendererGeneration())) {
        d.dropTexture();
        if (d.uploadOnly) {
            d.lost = true;  // what was uploaded went with the old renderer
        }
    }
    if (d.uploadOnly) {
        return uploadOnlyTexture(renderer);
    }
    if (d.texture == nullptr && d.surface != nullptr && renderer != nullptr) {
        d.texture = SDL_CreateTextureFromSurface(renderer, d.surface);
        if (d.texture == nullptr) {
            logWarning("Texture: cannot upload a %dx%d image: %s", width_, height_, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeLinear);
        d.owner = renderer;
        d.generation = detail::rendererGeneration();
        // The fresh texture was made from the current surface, so earlier changes are already in
        // it.
        d.dirty = SDL_Rect{0, 0, 0, 0};
    }
    // Sends just the changed rectangle. The pointer starts at its first pixel, but the pitch stays
    // that of the full surface: with pitch 4096, a rectangle at (10,2) starts at byte 2 * 4096 +
    // 10 * 4 = 8232.
    if (d.texture != nullptr && d.dirty.w > 0 && d.dirty.h > 0) {
        const auto* pixels = static_cast<const unsigned char*>(d.surface->pixels) +
                             d.dirty.y * d.surface->pitch + d.dirty.x * 4;
        SDL_UpdateTexture(d.texture, &d.dirty, pixels, d.surface->pitch);
        d.dirty = SDL_Rect{0, 0, 0, 0};
    }
    return d.texture;
}

SDL_Texture* Texture::uploadOnlyTexture(SDL_Renderer* renderer) {
    Impl& d = *impl_;
    if (d.texture == nullptr && renderer != nullptr) {
        d.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      width_, height_);
        if (d.texture == nullptr) {
            log("Texture: cannot make a %dx%d texture: %s", width_, height_, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(d.texture, SDL_ScaleModeLinear);
        d.owner = renderer;
        d.generation = detail::rendererGeneration();
        // Cleared in bands, so that no page-sized buffer is ever held.
        constexpr int kBand = 64;
        // A new SDL texture has undefined contents, so it is zeroed before any region goes in. At
        // width 1024 the buffer takes 1024 * 4 * 64 = 262144 bytes.
        const std::vector<unsigned char> zero(static_cast<size_t>(width_) * 4 * kBand, 0);
        for (int y = 0; y < height_; y += kBand) {
            // The last band is cut to the rows left: height 100 gives bands of 64 and 36.
            const SDL_Rect band{0, y, width_, std::min(kBand, height_ - y)};
            SDL_UpdateTexture(d.texture, &band, zero.data(), width_ * 4);
        }
    }
    if (d.texture != nullptr) {
        // Oldest first, so that where regions overlap the newest pixels win. Without a texture the
        // regions are kept for a later call.
        for (const Impl::Pending& p : d.pending) {
            SDL_UpdateTexture(d.texture, &p.area, p.pixels->pixels, p.pixels->pitch);
        }
        d.dropPending();
    }
    return d.texture;
}

// `src` stays the caller's, but its blend mode is left at NONE so that alpha is copied as it is
// instead of being blended. For a clear border on all sides, w and h must exceed the image by 2: a
// 30x10 image needs at least 32x12.
void Texture::replaceRegion(int x, int y, int w, int h, SDL_Surface* src) {
    Impl& d = *impl_;
    if (d.uploadOnly) {
        SDL_Rect area{x, y, w, h};
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (pixels == nullptr) {
            log("Texture::replaceRegion: %s", SDL_GetError());
            return;
        }
        SDL_FillRect(pixels, nullptr, 0);
        if (src != nullptr) {
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_Rect at{1, 1, src->w, src->h};
            SDL_BlitSurface(src, nullptr, pixels, &at);
        }
        // A region written over in full never needs its older pixels.
        auto hidden =
            std::remove_if(d.pending.begin(), d.pending.end(), [&](const Impl::Pending& p) {
                // Freed inside the predicate, which remove_if calls once per element. Regions
                // covered in part stay and are drawn over later.
                if (regionCovers(area, p.area)) {
                    SDL_FreeSurface(p.pixels);
                    return true;
                }
                return false;
            });
        d.pending.erase(hidden, d.pending.end());
        d.pending.push_back(Impl::Pending{area, pixels});
        return;
    }
    if (d.surface == nullptr) {
        return;
    }
    SDL_Rect area{x, y, w, h};
    SDL_FillRect(d.surface, &area, 0);
    if (src != nullptr) {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_Rect at{x + 1, y + 1, src->w, src->h};
        SDL_BlitSurface(src, nullptr, d.surface, &at);
    }
    if (d.dirty.w <= 0 || d.dirty.h <= 0) {
        d.dirty = area;
    } else {
        // One bounding rectangle is kept: {0,0,10,10} and {100,0,10,10} become {0,0,110,10}, so
        // the unchanged gap is sent too.
        SDL_UnionRect(&d.dirty, &area, &d.dirty);
    }
}

}  // namespace cw
